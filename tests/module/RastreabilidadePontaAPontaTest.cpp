// Carcass quarters read by their slaughter traceability labels through the
// module as the plant reads them: the host's connection handed over, the
// production entry list opened by the export, the demo plant's traced
// quarters chosen (DESOSSA QUARTOS RASTREADOS, "Leitor e Balança"), the
// weighing window opened from the list, the barcode reader simulator on one
// pseudo-terminal and the scale simulator on another. A hook of several
// quarters collects its labels in the real "Etiquetas Lidas" window, which
// stays over the weighing window without blocking it; an operator closes
// every modal box after reading it and leaves that window alone.
#include <QAbstractButton>
#include <QCheckBox>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

#include "EstacaoLeitorPontaAPonta.h"
#include "desossa/ui/U_PesagemDesossaLeituraEtiqueta.h"
#include "labels/Impressora.h"
#include "support/ImpressoraGravada.h"

using namespace kavro;
using namespace kavro::ui;
using namespace kavro::test;

namespace {

// DESOSSA QUARTOS RASTREADOS reads in "Leitor e Balança"; 12011 debones the
// traced hindquarters of slaughter lot 503.
constexpr int kLinha = 12, kTraseiro = 12011;
const QStringList kGancheira{"R000000000060311", "R000000000060411", "R000000000060511"};

// The window's opening may put up its own boxes (this order's product fixes
// the hook rail's tare): each body starts once the weighing window is the
// one the operator faces.
class RastreabilidadePontaAPonta : public EstacaoLeitorPontaAPonta {
 protected:
  RastreabilidadePontaAPonta()
      : EstacaoLeitorPontaAPonta({kLinha}, 9461, "OPERADOR RASTREIO", Abertura::QuandoModal) {}

  // the table's market prints a label for every weighing: kept here, in
  // place of the module's printer
  void aoCarregar() override { etiquetas::setImpressora(&impressora); }
  void aoDescarregar() override { etiquetas::setImpressora(nullptr); }
  // Only modal boxes are closed: the summary is a window of its own that
  // never blocks the weighing window, and closing it would be the operator
  // asking to leave the hook's reading.
  bool deixaAberta(QWidget* m) const override { return qobject_cast<TF_PesagemDesossaLeituraEtiqueta*>(m); }

  // The weighings of the order after `desde`: label, register, side, grams.
  QStringList pesagens(int ordem, int desde) {
    const db::Result r = su->exec(
        "SELECT etiqueta_rastreabilidade, id_registro_abate, banda, round(peso * 1000) FROM kavro_pec.pesagem_desossa"
        " WHERE id_ordem_producao = :o AND id_pesagem_desossa > :d ORDER BY id_pesagem_desossa",
        {{"o", ordem}, {"d", desde}});
    QStringList l;
    for (int i = 0; i < r.rowCount(); ++i)
      l << QString("%1 %2 %3 %4").arg(r.value(i, 0).toString(), r.value(i, 1).toString(), r.value(i, 2).toString(),
                                      QString::number(r.value(i, 3).toLongLong()));
    return l;
  }
  int todasPesagens() { return su->exec("SELECT count(*) FROM kavro_pec.pesagem_desossa").value(0, 0).toInt(); }
  // The quarters' boxes in stock: code and cancelled.
  QString caixas(const QStringList& codigos) {
    return su->exec("SELECT string_agg(numero_caixa || ':' || cancelado, ',' ORDER BY numero_caixa)"
                    " FROM kavro_pcp.lote_entrada WHERE numero_caixa = ANY(string_to_array(:c, ','))",
                    {{"c", codigos.join(',')}})
        .value(0, 0)
        .toString();
  }

  // The hook rail ticked with `pecas` quarters, through the window's own
  // check box and piece count.
  static void marcaGancheira(TF_PesagemDesossaDetalhe& janela, int pecas) {
    auto* cb = janela.findChild<QCheckBox*>(QStringLiteral("cbGancheira"));
    auto* spin = janela.findChild<QSpinBox*>(QStringLiteral("SpinGancheira"));
    ASSERT_TRUE(cb && spin);
    ASSERT_TRUE(cb->isVisible() && cb->isEnabled());
    ASSERT_FALSE(cb->isChecked()) << "the order opens with the rail unticked";
    cb->click();
    ASSERT_TRUE(spin->isEnabled());
    spin->setValue(pecas);
    QApplication::processEvents();
    ASSERT_TRUE(janela.sessao().c("cbGancheira").marcado);
    ASSERT_EQ(janela.sessao().c("SpinGancheira").valor, pecas);
  }
  // The weighing window's F1: "F1-&Abrir" while no weighing is open.
  static QString botaoF1(TF_PesagemDesossaDetalhe& janela) {
    auto* b = janela.findChild<QAbstractButton*>(QStringLiteral("SpeedButton10"));
    return b ? b->text() : QString();
  }
  static TF_PesagemDesossaLeituraEtiqueta* resumoVisivel(TF_PesagemDesossaDetalhe& janela) {
    auto* r = janela.findChild<TF_PesagemDesossaLeituraEtiqueta*>();
    return r && r->isVisible() ? r : nullptr;
  }
  static QStringList codigosDaGrade(const TF_PesagemDesossaLeituraEtiqueta& r) {
    QStringList l;
    for (int i = 0; i < r.cxGridEtiquetas->rowCount(); ++i)
      l << (r.cxGridEtiquetas->item(i, 1) ? r.cxGridEtiquetas->item(i, 1)->text() : QString());
    return l;
  }
  static QString contadores(const TF_PesagemDesossaLeituraEtiqueta& r) {
    return r.lblGancheira->text() + ' ' + r.lblLidas->text() + ' ' + r.lblRestantes->text();
  }

  ImpressoraGravada impressora;
};

}  // namespace

// One quarter: the label read opens the weighing and nothing is written
// until the scale's stable weight, which records the quarter with its
// label, register and side (the net weight: gross less the tare shown) and
// takes its box out of stock.
TEST_F(RastreabilidadePontaAPonta, ALabelFromTheReaderBecomesAWeighingOfItsRegisterOnceTheScaleWeighs) {
  const QString codigo = QStringLiteral("R000000000060111");
  const int desde = ultimaPesagem();
  bool abriu = false;
  int antesDaBalanca = -1;
  double tara = -1;
  naSessao(kLinha, kTraseiro, [&](TF_PesagemDesossaDetalhe& janela) {
    PesagemDesossaDetalhe& s = janela.sessao();
    EXPECT_EQ(s.modo(), 3) << "Leitor e Balança";
    le(codigo);
    abriu = espera([&] { return s.Pesando() && botaoF1(janela) == PesagemDesossaDetalhe::captionEncerrar(); }, 5000);
    QTest::qWait(300);
    antesDaBalanca = pesagens(kTraseiro, desde).size();
    tara = s.taraTotal();
    pesa(72.4);
    EXPECT_TRUE(espera([&] { return pesagens(kTraseiro, desde).size() == 1; }, 5000)) << ditas().toStdString();
    EXPECT_EQ(resumoVisivel(janela), nullptr) << "one quarter needs no summary";
  });
  EXPECT_TRUE(abriu) << ditas().toStdString();
  EXPECT_EQ(antesDaBalanca, 0) << "nothing recorded before the scale weighed";
  ASSERT_GE(tara, 0);
  EXPECT_EQ(pesagens(kTraseiro, desde), QStringList{QString("R000000000060111 601 1 %1").arg(qRound64((72.4 - tara) * 1000))})
      << ditas().toStdString();
  EXPECT_EQ(caixas({codigo}), codigo + ":1") << "the quarter left stock";
  EXPECT_TRUE(ditas().isEmpty()) << ditas().toStdString();
}

// A hook of three quarters: the first label brings up "Etiquetas Lidas"
// with the hook's count and the label; the weighing opens only with the
// third; the scale's weight becomes three weighings, one per register,
// whose grams add up to the net weight; the summary goes after it.
TEST_F(RastreabilidadePontaAPonta, AHookOfThreeQuartersCollectsItsLabelsInTheSummaryAndSplitsTheWeight) {
  const int desde = ultimaPesagem();
  QStringList vistos;  // what the summary showed after each label
  QStringList botaoAntesDaTerceira;  // F1 after the first two labels
  bool abriu = false, resumoFoi = false;
  double tara = -1;
  int antesDaBalanca = -1;
  naSessao(kLinha, kTraseiro, [&](TF_PesagemDesossaDetalhe& janela) {
    PesagemDesossaDetalhe& s = janela.sessao();
    marcaGancheira(janela, 3);
    if (::testing::Test::HasFatalFailure()) return;
    for (int i = 0; i < 3; ++i) {
      le(kGancheira[i]);
      if (i < 2) {
        EXPECT_TRUE(espera([&] { return s.resumoLeitura() && s.resumoLeitura()->lidas() == i + 1; }, 5000))
            << ditas().toStdString();
        TF_PesagemDesossaLeituraEtiqueta* r = nullptr;
        EXPECT_TRUE(espera([&] { return (r = resumoVisivel(janela)) != nullptr; }, 2000)) << "the summary is up";
        if (!r) return;
        EXPECT_EQ(r->parentWidget(), &janela);
        EXPECT_FALSE(r->isModal()) << "the weighing window is not blocked";
        vistos << contadores(*r) + " " + codigosDaGrade(*r).join(',');
        botaoAntesDaTerceira << botaoF1(janela);
      }
    }
    abriu = espera([&] { return botaoF1(janela) == PesagemDesossaDetalhe::captionEncerrar(); }, 5000);
    QTest::qWait(300);
    antesDaBalanca = pesagens(kTraseiro, desde).size();
    tara = s.taraTotal();
    pesa(201.0);
    EXPECT_TRUE(espera([&] { return pesagens(kTraseiro, desde).size() == 3; }, 8000)) << ditas().toStdString();
    resumoFoi = espera([&] { return !janela.findChild<TF_PesagemDesossaLeituraEtiqueta*>(); }, 2000);
  });
  EXPECT_EQ(vistos, (QStringList{"003 001 002 R000000000060311", "003 002 001 R000000000060311,R000000000060411"}))
      << ditas().toStdString();
  EXPECT_EQ(botaoAntesDaTerceira, QStringList(2, PesagemDesossaDetalhe::captionAbrir()))
      << "the weighing stays closed until every label was read";
  EXPECT_TRUE(abriu) << ditas().toStdString();
  EXPECT_EQ(antesDaBalanca, 0) << "nothing recorded before the scale weighed";
  EXPECT_TRUE(resumoFoi) << "the summary window went with the weighing";

  const QStringList l = pesagens(kTraseiro, desde);
  ASSERT_EQ(l.size(), 3) << ditas().toStdString();
  ASSERT_GE(tara, 0);
  const qint64 liquido = qRound64((201.0 - tara) * 1000);
  qint64 soma = 0;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(l[i].section(' ', 0, 2), QString("%1 %2 1").arg(kGancheira[i]).arg(603 + i)) << l[i].toStdString();
    const qint64 g = l[i].section(' ', 3).toLongLong();
    soma += g;
    EXPECT_LE(std::abs(3 * g - liquido), 6) << "a third of " << liquido << " g: " << l[i].toStdString();
  }
  EXPECT_EQ(soma, liquido) << "the weight is split to the gram";
  EXPECT_EQ(caixas(kGancheira), kGancheira.join(":1,") + ":1") << "each quarter left stock";
  EXPECT_TRUE(ditas().isEmpty()) << ditas().toStdString();
}

// The operator cancels the summary after two of three labels: the summary
// goes and the scale's weight then records nothing, nor takes any quarter
// out of stock.
TEST_F(RastreabilidadePontaAPonta, CancellingTheSummaryRecordsNothing) {
  const int antes = todasPesagens();
  const QString estoqueAntes = caixas(kGancheira);
  bool cancelou = false, pesandoDepois = true;
  naSessao(kLinha, kTraseiro, [&](TF_PesagemDesossaDetalhe& janela) {
    PesagemDesossaDetalhe& s = janela.sessao();
    marcaGancheira(janela, 3);
    if (::testing::Test::HasFatalFailure()) return;
    le(kGancheira.mid(0, 2).join(','));
    TF_PesagemDesossaLeituraEtiqueta* r = nullptr;
    EXPECT_TRUE(espera([&] { return (r = resumoVisivel(janela)) && r->cxGridEtiquetas->rowCount() == 2; }, 5000))
        << ditas().toStdString();
    if (!r) return;
    EXPECT_EQ(r->SpeedButton1->text(), QStringLiteral("&Cancela"));
    r->SpeedButton1->click();
    cancelou = espera([&] { return !resumoVisivel(janela); }, 2000);
    pesandoDepois = s.Pesando();
    pesa(140.0);
    QTest::qWait(500);
  });
  EXPECT_TRUE(cancelou) << "the summary went when cancelled";
  EXPECT_FALSE(pesandoDepois) << "no weighing is open for the cancelled hook";
  EXPECT_EQ(todasPesagens(), antes) << ditas().toStdString();
  EXPECT_EQ(caixas(kGancheira), estoqueAntes);
  EXPECT_EQ(estoqueAntes, kGancheira.join(":0,") + ":0");
}
