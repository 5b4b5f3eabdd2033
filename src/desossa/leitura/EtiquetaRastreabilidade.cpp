/*
 * Decides what a traceability code alone allows and builds each refusal the reading may show.
 * Codes are normalised first, so a side printed "A"/"B" compares as "1"/"2". etapaRastreabilidade
 * picks the step, then recusaTamanhoRastreabilidade and confereCodigoRastreabilidade check the
 * code. The remaining functions turn facts the session gathered into a value or a message. All
 * refusals go through recusa, so they carry the outcome Falha and differ only in text, dialog form
 * and type size.
 */
#include "desossa/leitura/EtiquetaRastreabilidade.h"

#include <QCoreApplication>

#include "desossa/leitura/ClassificacaoEtiqueta.h"

namespace kavro::leitura {

namespace {
// the context of these texts in the translation files
struct Tr {
  Q_DECLARE_TR_FUNCTIONS(kavro::LeituraEtiqueta)
};
}  // namespace

namespace {

// The only length a traceability code may have; the size refusal and the code checks both use it.
constexpr int kTamanho = 16;

Recusa recusa(const QString& texto, FormaMensagem forma, int fonte) {
  Recusa r;
  r.texto = texto;
  r.forma = forma;
  r.fonte = fonte;
  r.desfecho = Desfecho::Falha;
  return r;
}

bool soDigitos(QStringView s) {
  if (s.isEmpty()) return false;
  for (QChar c : s)
    if (c < u'0' || c > u'9') return false;
  return true;
}

}  // namespace

QString normalizaCodigoRastreabilidade(const QString& bruto) {
  QString c = aparaCodigo(bruto);
  // Only index 14 is rewritten, and only when it exists: "R0000000012345B3" becomes
  // "R000000001234523"; a lower-case letter stays.
  if (c.size() >= 15) {
    if (c.at(14) == u'A') c[14] = u'1';
    else if (c.at(14) == u'B') c[14] = u'2';
  }
  return c;
}

EtapaRastreabilidade etapaRastreabilidade(ModoEntrada modo, bool processoEtiqueta) {
  // The quartering step is tested first, so a reader mode without quartering labels never reaches
  // the mode refusal; Confere needs Leitor e Balança and this first test failing.
  if (!processoEtiqueta && modoLeitor(modo)) return EtapaRastreabilidade::Quarteio;
  if (modo != ModoEntrada::LeitorBalanca) return EtapaRastreabilidade::RecusaModo;
  return EtapaRastreabilidade::Confere;
}

std::optional<Recusa> recusaTamanhoRastreabilidade(const QString& codigoNormalizado, ModoEntrada modo) {
  // Outside the reader modes no size refusal is made; the length counted is that of the trimmed,
  // normalised code.
  if (!modoLeitor(modo) || codigoNormalizado.size() == kTamanho) return std::nullopt;
  return recusa(Tr::tr("Etiqueta inválida!"), FormaMensagem::MultiLinha, 27);
}

ConferenciaRastreabilidade confereCodigoRastreabilidade(const QString& bruto) {
  const QString c = normalizaCodigoRastreabilidade(bruto);
  ConferenciaRastreabilidade r;
  // The first failing check wins: a 15-character code is refused for its length even when its
  // piece type is wrong too.
  if (c.size() != kTamanho || c.at(0) != u'R') {
    r.recusa = recusa(Tr::tr("Código de Barras Inválido!\nCodBar deve ter 16 posições!"),
                      FormaMensagem::MultiLinha, 27);
    return r;
  }
  const QChar peca = c.at(15);
  if (peca < u'1' || peca > u'3') {
    r.recusa = recusa(Tr::tr("Código de Barras com Origem (%1) Inválida!").arg(peca),
                      FormaMensagem::Painel, 23);
    return r;
  }
  const QChar lado = c.at(14);
  // Normalisation already turned the letters into digits, so only '1' and '2' remain valid.
  if (lado != u'1' && lado != u'2') {
    r.recusa = recusa(Tr::tr("Código de Barras com Banda (%1) Inválida!").arg(lado),
                      FormaMensagem::Painel, 23);
    return r;
  }
  // 13 digits always fit: the largest register is 9999999999999
  const QString registro = c.mid(1, 13);
  // "R00000000123X512" passes piece and side but is refused here, showing "00000000123X5".
  if (!soDigitos(registro)) {
    r.recusa = recusa(Tr::tr("Registro Abate(%1) Inválido!").arg(registro),
                      FormaMensagem::Painel, 20);
    return r;
  }
  r.etiqueta = EtiquetaRastreabilidade{c, registro.toLongLong(), QString(lado), peca.unicode() - u'0'};
  return r;
}

Recusa recusaModoRastreabilidade() {
  return recusa(Tr::tr("Operação não permitida!\nPara ler etiqueta da Rastreabilidade é necessário informar a "
                               "forma entrada \"Leitor e Balança\"!"),
                FormaMensagem::MultiLinha, 20);
}

// Same text as recusaJaLidaNaGancheira, but in the panel.
Recusa recusaJaPesadaNaOrdem() { return recusa(Tr::tr("Etiqueta já Lida!"), FormaMensagem::Painel, 30); }

Recusa recusaJaLidaNaGancheira() {
  return recusa(Tr::tr("Etiqueta já Lida!"), FormaMensagem::MultiLinha, 30);
}

Recusa recusaRegistroNaoEncontrado(qint64 idRegistroAbate) {
  return recusa(Tr::tr("Registro Abate (%1) não encontrado!").arg(QString::number(idRegistroAbate)),
                FormaMensagem::Painel, 20);
}

double idCarcacaPesagemAceita(double idCarcacaPesagem, const QString& tipoRecepcao) {
  const QString t = tipoRecepcao.trimmed();
  // Only a zero is replaced, and only for a trimmed type of exactly "R", "E" or "C": 0 with " E "
  // gives 1, 0 with "X" stays 0, and 57 stays 57 whatever the type.
  if (idCarcacaPesagem == 0 && (t == u"R" || t == u"E" || t == u"C")) return 1;
  return idCarcacaPesagem;
}

Recusa recusaSemPesagemCarcaca() {
  return recusa(Tr::tr("Não foi encontrada a pesagem da carcaça para esta etiqueta lida!"),
                FormaMensagem::MultiLinha, 20);
}

// Day first with a four-digit year; an invalid date gives an empty text.
QString textoData(const QDate& data) { return data.toString(QStringLiteral("dd/MM/yyyy")); }

Recusa recusaDataAbateDiferente(const QString& dataRegistro, const QString& dataEntrada) {
  return recusa(Tr::tr("Operação não permitida!\nEsta etiqueta pertence ao abate de \"%1\", diferente da data de "
                       "abate informada no lote \"%2\"!")
                    .arg(dataRegistro, dataEntrada),
                FormaMensagem::MultiLinha, 20);
}

Recusa recusaGancheiraCompleta(int lidas) {
  return recusa(Tr::tr("Já foram lidas todas as %1 etiquetas informadas na Gancheira!\nPese o Produto ou aumente a "
                       "quantidade de Peças da Gancheira.")
                    .arg(QString::number(lidas)),
                FormaMensagem::MultiLinha, 20);
}

Recusa recusaSemQuarteio() {
  return recusa(Tr::tr("Operação não permitida!\nNão foi gerado Quarteio para esta Etiqueta!"),
                FormaMensagem::MultiLinha, 20);
}

QString campoPecaLida(const QString& banda, int tipoPeca) {
  const QString b = banda.trimmed();
  // The piece type is checked before the side, and the side also takes its printed letter: ("2",
  // 3) gives "B3", ("A", 1) gives "A1", ("0", 1) or ("1", 4) gives empty.
  if (tipoPeca < 1 || tipoPeca > 3) return {};
  if (b == u"1" || b == u"A") return QStringLiteral("A") + QString::number(tipoPeca);
  if (b == u"2" || b == u"B") return QStringLiteral("B") + QString::number(tipoPeca);
  return {};
}

// Panel at type size 23, like the piece and side refusals of the code checks.
Recusa recusaPecaJaLida() { return recusa(Tr::tr("A Etiqueta já foi lida!"), FormaMensagem::Painel, 23); }

}  // namespace kavro::leitura
