// Whatever a barcode reader or a typist sends: the classification of the
// code, the refusals before any reading, the box cut and the traceability
// label's rules must never crash and must keep their properties (see
// LeituraEtiquetaEntrada.h).
//
// Input: the first byte chooses how the rest is read: as Latin-1 when its
// bit 0 is clear (every byte a character, NULs and control characters
// included), as UTF-8 otherwise; with bit 1 set the code is "R" followed by
// the rest, so half the runs are traceability codes whatever the mutations
// did to their first character.
#include <cstddef>
#include <cstdint>

#include "LeituraEtiquetaEntrada.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 4096) return 0;
  const char* corpo = reinterpret_cast<const char*>(data + 1);
  const auto n = static_cast<qsizetype>(size - 1);
  QString codigo = (data[0] & 1) ? QString::fromUtf8(corpo, n) : QString::fromLatin1(corpo, n);
  if (data[0] & 2) codigo.prepend(u'R');
  kavro::leitura::fuzz::exercitaCodigo(codigo);
  return 0;
}
