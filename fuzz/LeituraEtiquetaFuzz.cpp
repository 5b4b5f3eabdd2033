// Whatever a barcode reader or a typist sends: the classification of the
// code, the refusals before any reading and the box cut must never crash
// and must keep their properties (see LeituraEtiquetaEntrada.h).
//
// Input: the code's bytes, read as Latin-1 when the first byte is even
// (every byte a character, NULs and control characters included) and as
// UTF-8 otherwise.
#include <cstddef>
#include <cstdint>

#include "LeituraEtiquetaEntrada.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 4096) return 0;
  const char* corpo = reinterpret_cast<const char*>(data + 1);
  const auto n = static_cast<qsizetype>(size - 1);
  const QString codigo = (data[0] & 1) ? QString::fromUtf8(corpo, n) : QString::fromLatin1(corpo, n);
  kavro::leitura::fuzz::exercitaCodigo(codigo);
  return 0;
}
