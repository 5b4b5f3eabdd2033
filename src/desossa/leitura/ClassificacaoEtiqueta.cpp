/*
 * Sorts a read code into a label kind by its leading characters and takes out the fields that kind
 * carries. classificaEtiqueta trims the code, tests the prefixes in a fixed order and hands "R"
 * codes to lerRastreabilidade. The EtiquetaClassificada it returns is the only input of the
 * refusal, pre-check and route functions. Every refusal made here comes from falha, so all share
 * the multi-line dialog and type size 20.
 */
#include "desossa/leitura/ClassificacaoEtiqueta.h"

#include <QCoreApplication>

namespace kavro::leitura {

namespace {
// the context of these texts in the translation files
struct Tr {
  Q_DECLARE_TR_FUNCTIONS(kavro::LeituraEtiqueta)
};
}  // namespace

namespace {

// Empty text is no number, and only ASCII digits pass, so a sign or a blank makes the field fail
// before toLongLong sees it.
bool soDigitos(QStringView s) {
  if (s.isEmpty()) return false;
  for (QChar c : s)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// A positive id that fits the database's ids, else nothing.
std::optional<qint64> idNumerico(QStringView s) {
  if (!soDigitos(s)) return std::nullopt;
  bool ok = false;
  const qint64 v = s.toLongLong(&ok);
  // Digits alone can still overflow qint64: twenty nines pass soDigitos, but toLongLong reports
  // failure.
  if (!ok) return std::nullopt;
  return v;
}

Recusa falha(const QString& texto, Desfecho d = Desfecho::Falha) {
  Recusa r;
  r.texto = texto;
  r.forma = FormaMensagem::MultiLinha;
  r.fonte = 20;
  r.desfecho = d;
  return r;
}

QString apara(const QString& s) { return aparaCodigo(s); }

}  // namespace

// Readers end codes with CR/LF and some pad them with NULs: every control
// character and blank at either end goes, as the suite's Trim does.
QString aparaCodigo(const QString& s) {
  // Both ends close in past every character at or below 0x20: "  R123\r\n" keeps "R123", and a
  // code of blanks alone becomes empty.
  qsizetype i = 0, f = s.size();
  while (i < f && s.at(i).unicode() <= 0x20) ++i;
  while (f > i && s.at(f - 1).unicode() <= 0x20) --f;
  return s.mid(i, f - i);
}

std::optional<CodigoRastreabilidade> lerRastreabilidade(const QString& bruto) {
  const QString c = apara(bruto);
  // Example: "R0000000012345A2" gives register "0000000012345", id 12345, side 'A' so band 1,
  // piece 2; a 15- or 17-character code gives nothing.
  if (c.size() != 16 || c.at(0) != u'R') return std::nullopt;
  const QStringView v(c);
  const auto registro = idNumerico(v.mid(1, 13));
  if (!registro) return std::nullopt;
  CodigoRastreabilidade r;
  r.registro = c.mid(1, 13);
  r.idRegistroAbate = *registro;
  r.ladoLido = c.at(14);
  switch (r.ladoLido.unicode()) {
    case u'1': case u'A': r.banda = 1; break;
    case u'2': case u'B': r.banda = 2; break;
    default: return std::nullopt;
  }
  const QChar peca = c.at(15);
  if (peca < u'1' || peca > u'3') return std::nullopt;
  r.tipoPeca = peca.unicode() - u'0';
  return r;
}

EtiquetaClassificada classificaEtiqueta(const QString& bruto) {
  EtiquetaClassificada e;
  e.codigo = apara(bruto);
  const QString& c = e.codigo;
  if (c.isEmpty()) return e;
  if (c.startsWith(u'G')) {
    e.tipo = TipoEtiqueta::Gancheira;
    // At most the 15 characters after "G" are taken, then trimmed again; a bare "G" leaves an
    // empty id, which recusaAntesDaLeitura refuses.
    e.idGancheira = apara(c.mid(1, 15));
  } else if (c.startsWith(u'P')) {
    e.tipo = TipoEtiqueta::Pallet;
    e.idPallet = apara(c.mid(1));
  } else if (c.startsWith(QLatin1String("OP")) || c.startsWith(QLatin1String("RP"))) {
    e.tipo = TipoEtiqueta::PalletAgrupado;
    // 19 is 2 prefix letters, 9 key digits and 8 product digits; any other shape leaves agrupado
    // empty, and the label is later refused as a pallet not found.
    if (c.size() == 19) {
      const QStringView v(c);
      const auto chave = idNumerico(v.mid(2, 9));
      if (chave && soDigitos(v.mid(11, 8))) e.agrupado = CodigoAgrupado{c.left(2), *chave, c.mid(11, 8)};
    }
  } else if (c.startsWith(u'R')) {
    e.tipo = TipoEtiqueta::Rastreabilidade;
    // An "R" code that misses the layout keeps the kind Rastreabilidade with rastreio empty.
    e.rastreio = lerRastreabilidade(c);
  } else {
    e.tipo = TipoEtiqueta::Caixa;
  }
  return e;
}

std::optional<Recusa> recusaAntesDaLeitura(const EtiquetaClassificada& e, ModoEntrada modo) {
  switch (e.tipo) {
    case TipoEtiqueta::Gancheira:
      if (modo != ModoEntrada::Leitor)
        return falha(Tr::tr(
            "É Necessário informar a Forma de Entrada Leitor para a leitura de Etiqueta de Gancheira! "));
      if (!idNumerico(e.idGancheira))
        return falha(Tr::tr("A Etiqueta de Gancheira não Encontrada no Sistema! "));
      return std::nullopt;
    case TipoEtiqueta::PalletAgrupado:
      if (modo != ModoEntrada::LeitorBalanca)
        return falha(Tr::tr("É Necessário informar a Forma de Entrada Leitor e Balança para a leitura de "
                                    "Produtos Agrupados por Lote! "));
      if (!e.agrupado) return falha(Tr::tr("Pallet não Encontrado!"), Desfecho::SomErroUsb);
      return std::nullopt;
    case TipoEtiqueta::Pallet:
      if (!idNumerico(e.idPallet)) return falha(Tr::tr("Pallet não Encontrado!"), Desfecho::SomErroUsb);
      return std::nullopt;
    // Traceability, box and empty labels are never refused here.
    default:
      return std::nullopt;
  }
}

PreChecagem preChecagem(const EtiquetaClassificada& e) {
  switch (e.tipo) {
    case TipoEtiqueta::Vazia:
    case TipoEtiqueta::PalletAgrupado:
      return PreChecagem::Nenhuma;
    case TipoEtiqueta::Rastreabilidade:
      return PreChecagem::Rastreabilidade;
    default:
      return PreChecagem::Outra;
  }
}

// Only the 15th character of the trimmed code is looked at, so an "R" code that failed
// lerRastreabilidade can still route here; one shorter than 15 goes to box validation.
RotaCaixa rotaVersao1(const EtiquetaClassificada& e) {
  // a side printed as a letter is the same side as its digit
  return e.tipo == TipoEtiqueta::Rastreabilidade && e.codigo.size() >= 15 &&
                 QStringView(u"12AB").contains(e.codigo.at(14))
             ? RotaCaixa::Rastreabilidade
             : RotaCaixa::ValidaEtiquetaCaixa;
}

RotaCaixa rotaOutrasVersoes(const EtiquetaClassificada& e, ModoEntrada modo, bool operacaoReprocesso) {
  // Leitor and reprocessing are tested before the kind, so even a traceability label goes to box
  // validation.
  if (modo == ModoEntrada::Leitor || operacaoReprocesso) return RotaCaixa::ValidaEtiquetaCaixa;
  if (modo == ModoEntrada::LeitorBalanca) {
    const bool lado0 = e.codigo.size() >= 15 && e.codigo.at(14) == u'0';
    return e.tipo != TipoEtiqueta::Rastreabilidade || lado0 ? RotaCaixa::ValidaEtiquetaCaixa
                                                            : RotaCaixa::Rastreabilidade;
  }
  // Every remaining mode goes to the traceability reading, whatever the kind.
  return RotaCaixa::Rastreabilidade;
}

}  // namespace kavro::leitura
