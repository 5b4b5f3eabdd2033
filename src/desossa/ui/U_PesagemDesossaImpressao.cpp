/*
 * Previews and prints the boning weighing report. RelatorioPesagemDesossa turns DadosRelatorio
 * into a flat list of bands at construction: species, product and quality headings, detail lines,
 * subtotals and totals. paginas and imprime both measure every band for the given printer and
 * assign pages with the same pagina routine. imprime then draws each band under a page header and
 * foot that repeat on every page. TF_PesagemDesossaImpressao holds the report-type and
 * quality-break options, asks impressao_ for the data with them, and either previews the report or
 * prints it after a printer is chosen.
 */
#include "desossa/ui/U_PesagemDesossaImpressao.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QVBoxLayout>

#include "database/U_Datamodule_Library.h"
#include "forms/ui/StationStyle.h"

namespace kavro::ui {

namespace {

// Formats v with d decimals through the session's number format.
QString n(double v, int d) { return PesagemDesossaImpressao::numero(v, d); }

}  // namespace

// ---------------------------------------------------------------- the pages

RelatorioPesagemDesossa::RelatorioPesagemDesossa(DadosRelatorio dados, QImage logo, QDateTime impressoEm)
    : dados_(std::move(dados)), logo_(std::move(logo)), impressoEm_(std::move(impressoEm)) {
  montaBandas();
}

void RelatorioPesagemDesossa::montaBandas() {
  // Bands come in reading order, depth first, with nivel as the indent (0 to 3). Example, analytic
  // with the quality break, one species, one product, one quality with two lines: Especie,
  // Produto, Qualidade, Detalhe, Detalhe, Subtotal, TotalProduto, TotalEspecie, Resumo.
  const bool analitico = dados_.tipo == TipoRelatorio::Analitico;
  // Pieces show two decimals in the analytic report and none in the summary.
  auto pecas = [&](double v) { return QCoreApplication::translate("kavro::ui::RelatorioPesagemDesossa", "Peças: %1").arg(analitico ? n(v, 2) : n(v, 0)); };
  auto kg = [&](double v, int d) { return QCoreApplication::translate("kavro::ui::RelatorioPesagemDesossa", "Kg: %1").arg(n(v, d)); };
  for (const GrupoEspecie& e : dados_.especies) {
    bandas_.push_back({Tipo::Especie, QCoreApplication::translate("kavro::ui::RelatorioPesagemDesossa", "Espécie: %1").arg(e.descricao), {}, 0});
    for (const GrupoProduto& p : e.produtos) {
      bandas_.push_back({Tipo::Produto, QCoreApplication::translate("kavro::ui::RelatorioPesagemDesossa", "Produto: %1 - %2").arg(p.codigo, p.descricao), {}, 1});
      for (const GrupoQualidade& q : p.qualidades) {
        if (analitico) {
          if (dados_.quebraQualidade) bandas_.push_back({Tipo::Qualidade, QCoreApplication::translate("kavro::ui::RelatorioPesagemDesossa", "Qualidade: %1").arg(q.descricao), {}, 2});
          for (const LinhaPesos& l : q.linhas) bandas_.push_back({Tipo::Detalhe, l.texto(), {}, 3});
          if (dados_.quebraQualidade)
            bandas_.push_back({Tipo::Subtotal, QCoreApplication::translate("kavro::ui::RelatorioPesagemDesossa", "Subtotal"), {pecas(q.pecas), kg(q.peso, 3)}, 2});
        } else if (dados_.quebraQualidade) {
          bandas_.push_back({Tipo::QualidadeSintetico, QCoreApplication::translate("kavro::ui::RelatorioPesagemDesossa", "Qualidade: %1").arg(q.descricao),
                             {pecas(q.pecas), kg(q.peso, 3)}, 2});
        }
      }
      // The analytic product total also carries the average tare as a third value and shows its
      // weight with two decimals; the summary total shows three.
      if (analitico)
        bandas_.push_back({Tipo::TotalProduto, QCoreApplication::translate("kavro::ui::RelatorioPesagemDesossa", "Total do Produto: "),
                           {pecas(p.pecas), kg(p.peso, 2), QCoreApplication::translate("kavro::ui::RelatorioPesagemDesossa", "Tara Média: %1").arg(n(p.taraMedia, 3))}, 1});
      else
        bandas_.push_back({Tipo::TotalProduto, QCoreApplication::translate("kavro::ui::RelatorioPesagemDesossa", "Total Produto:"), {pecas(p.pecas), kg(p.peso, 3)}, 1});
    }
    bandas_.push_back({Tipo::TotalEspecie, analitico ? QCoreApplication::translate("kavro::ui::RelatorioPesagemDesossa", "Total da Espécie: ") : QCoreApplication::translate("kavro::ui::RelatorioPesagemDesossa", "Total Espécie:"),
                       {pecas(e.pecas), kg(e.peso, analitico ? 2 : 3)}, 0});
  }
  bandas_.push_back({Tipo::Resumo, analitico ? QCoreApplication::translate("kavro::ui::RelatorioPesagemDesossa", "Total Geral") : QCoreApplication::translate("kavro::ui::RelatorioPesagemDesossa", "Total Geral:"),
                     {pecas(dados_.totalPecas), kg(dados_.totalPeso, 3)}, 0});
}

namespace {

// Where each band goes: its page and its top.
struct Posicao {
  int pagina;
  double y;
  // The band's measured height, also used as the height of its drawing rectangle.
  double altura;
};

struct Geometria {
  QRectF pagina;
  double linha;         // height of a text line
  double topoCorpo;     // below the page header
  double fimCorpo;      // above the page foot
  double recuo;         // one level of indentation
  QFont base, negrito, titulo, pequeno;
};

Geometria geometria(QPrinter* printer, QPainter& p) {
  Geometria g;
  const QRectF r = printer->pageRect(QPrinter::DevicePixel);
  // Only the size of the printable area is kept; bands are drawn in coordinates that start at
  // (0,0).
  g.pagina = QRectF(0, 0, r.width(), r.height());
  g.base = QFont(QStringLiteral("DejaVu Sans"), 9);
  g.negrito = g.base;
  g.negrito.setBold(true);
  g.titulo = QFont(QStringLiteral("DejaVu Sans"), 13, QFont::Bold);
  g.pequeno = QFont(QStringLiteral("DejaVu Sans"), 7);
  // Every vertical measure is a multiple of this line height (the base font's height plus 25%).
  // The body starts 7.2 lines down, below the header, and ends 1.8 lines above the bottom, above
  // the foot.
  g.linha = QFontMetricsF(g.base, p.device()).height() * 1.25;
  g.topoCorpo = g.linha * 7.2;
  g.fimCorpo = g.pagina.height() - g.linha * 1.8;
  // One indent level is three average character widths of the base font.
  g.recuo = QFontMetricsF(g.base, p.device()).averageCharWidth() * 3;
  return g;
}

// The caption area of total bands: the left 40% of the page, before the first value column.
double larguraTexto(const Geometria& g) { return g.pagina.width() * 0.40; }

double alturaBanda(const RelatorioPesagemDesossa::Banda& b, const Geometria& g, QPainter& p) {
  using T = RelatorioPesagemDesossa::Tipo;
  // Detail text wraps to the width left after its indentation, so its height is measured with word
  // wrap, plus 0.3 line of gap. Species and grand-total bands take 1.5 lines and every other band
  // 1.15.
  if (b.tipo == T::Detalhe) {
    const double w = g.pagina.width() - b.nivel * g.recuo;
    const QRectF r = QFontMetricsF(g.base, p.device())
                         .boundingRect(QRectF(0, 0, w, 1e9), Qt::TextWordWrap | Qt::AlignLeft, b.texto);
    return r.height() + g.linha * 0.3;
  }
  if (b.tipo == T::Especie || b.tipo == T::Resumo) return g.linha * 1.5;
  return g.linha * 1.15;
}

bool ehCabecalho(RelatorioPesagemDesossa::Tipo t) {
  using T = RelatorioPesagemDesossa::Tipo;
  return t == T::Especie || t == T::Produto || t == T::Qualidade;
}

// Lays the bands down the page and starts a new page when one does not fit. For a heading, the
// height needed also counts the headings that follow it and the first band after them, so headings
// move to the next page with their content. Example: for Especie, Produto, Detalhe, the height
// needed at Especie is the sum of all three. A band on a fresh page is never moved, so an
// oversized band stays on its page and the loop always advances.
std::vector<Posicao> pagina(const std::vector<RelatorioPesagemDesossa::Banda>& bandas, const Geometria& g, QPainter& p) {
  std::vector<Posicao> pos;
  int pg = 0;
  double y = g.topoCorpo;
  std::vector<double> alturas;
  for (const auto& b : bandas) alturas.push_back(alturaBanda(b, g, p));
  for (size_t i = 0; i < bandas.size(); ++i) {
    // a group's heading is never the last thing on a page
    double precisa = alturas[i];
    for (size_t k = i; k + 1 < bandas.size() && ehCabecalho(bandas[k].tipo); ++k) precisa += alturas[k + 1];
    if (y + precisa > g.fimCorpo && y > g.topoCorpo) {
      ++pg;
      y = g.topoCorpo;
    }
    pos.push_back({pg, y, alturas[i]});
    y += alturas[i];
  }
  return pos;
}

}  // namespace

int RelatorioPesagemDesossa::paginas(QPrinter* printer) {
  QPainter p(printer);
  const Geometria g = geometria(printer, p);
  const std::vector<Posicao> pos = pagina(bandas_, g, p);
  // Same measuring and paging as imprime, so the count matches what is drawn; with no bands this
  // is one page.
  return pos.empty() ? 1 : pos.back().pagina + 1;
}

void RelatorioPesagemDesossa::imprime(QPrinter* printer) {
  QPainter p(printer);
  const Geometria g = geometria(printer, p);
  const std::vector<Posicao> pos = pagina(bandas_, g, p);
  // Used for the "Página n de m" text in every foot.
  const int total = pos.empty() ? 1 : pos.back().pagina + 1;
  const double W = g.pagina.width();
  const QColor faixa(232, 236, 244);

  auto cabecalhoPagina = [&](int numero) {
    // The logo, scaled to three lines high, sits at the top left and the title is centred over it.
    // The six fields follow in three rows of two: even indexes at 14% of the width and odd ones at
    // 56%, with a caption 20% wide and a value 22% wide.
    double y = 0;
    if (!logo_.isNull()) {
      const double h = g.linha * 3;
      const QImage img = logo_.scaledToHeight(int(h), Qt::SmoothTransformation);
      p.drawImage(QPointF(0, 0), img);
    }
    p.setFont(g.titulo);
    p.drawText(QRectF(0, y, W, g.linha * 1.8), Qt::AlignHCenter | Qt::AlignVCenter, dados_.titulo);
    y += g.linha * 2.2;
    const QList<QPair<QString, QString>> campos = {
        {QCoreApplication::translate("kavro::ui::RelatorioPesagemDesossa", "Ordem de Produção:"), dados_.ordemProducao}, {QCoreApplication::translate("kavro::ui::RelatorioPesagemDesossa", "Procedência:"), dados_.procedencia},
        {QCoreApplication::translate("kavro::ui::RelatorioPesagemDesossa", "Data:"), dados_.data}, {QCoreApplication::translate("kavro::ui::RelatorioPesagemDesossa", "Placa:"), dados_.placa},
        {QCoreApplication::translate("kavro::ui::RelatorioPesagemDesossa", "Total Estimado:"), dados_.totalEstimado}, {QCoreApplication::translate("kavro::ui::RelatorioPesagemDesossa", "N. Certificado:"), dados_.certificado}};
    for (int i = 0; i < campos.size(); ++i) {
      const double x = (i % 2) ? W * 0.56 : W * 0.14;
      const double yy = y + (i / 2) * g.linha;
      p.setFont(g.negrito);
      p.drawText(QRectF(x, yy, W * 0.2, g.linha), Qt::AlignLeft | Qt::AlignVCenter, campos[i].first);
      p.setFont(g.base);
      p.drawText(QRectF(x + W * 0.2, yy, W * 0.22, g.linha), Qt::AlignLeft | Qt::AlignVCenter, campos[i].second);
    }
    y += 3 * g.linha + g.linha * 0.5;
    p.setPen(QPen(Qt::black, g.linha * 0.06));
    p.drawLine(QPointF(0, y), QPointF(W, y));
    // foot
    const double yf = g.pagina.height() - g.linha * 1.3;
    p.drawLine(QPointF(0, yf - g.linha * 0.2), QPointF(W, yf - g.linha * 0.2));
    p.setFont(g.pequeno);
    p.drawText(QRectF(0, yf, W, g.linha), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Kavro - Sistemas Corporativos"));
    p.drawText(QRectF(0, yf, W, g.linha), Qt::AlignHCenter | Qt::AlignVCenter,
               impressoEm_.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    p.drawText(QRectF(0, yf, W, g.linha), Qt::AlignRight | Qt::AlignVCenter,
               QCoreApplication::translate("kavro::ui::RelatorioPesagemDesossa", "Página %1 de %2").arg(numero).arg(total));
  };

  // the value columns: pieces, weight, average tare
  const double colunas[3][2] = {{W * 0.40, W * 0.56}, {W * 0.57, W * 0.75}, {W * 0.76, W}};
  // A page change draws that page's header and foot; newPage is called only from the second page
  // on, because the printer already starts on a page.
  int atual = -1;
  for (size_t i = 0; i < bandas_.size(); ++i) {
    const Banda& b = bandas_[i];
    const Posicao& ps = pos[i];
    if (ps.pagina != atual) {
      if (atual >= 0) printer->newPage();
      atual = ps.pagina;
      cabecalhoPagina(atual + 1);
    }
    const double x = b.nivel * g.recuo;
    const QRectF linha(x, ps.y, W - x, ps.altura);
    switch (b.tipo) {
      case Tipo::Especie:
        // The species heading is drawn on a shaded strip 0.2 line below the band's top.
        p.fillRect(QRectF(0, ps.y + g.linha * 0.2, W, g.linha * 1.15), faixa);
        p.setFont(g.negrito);
        p.drawText(QRectF(x + g.recuo * 0.3, ps.y + g.linha * 0.2, W, g.linha * 1.15), Qt::AlignLeft | Qt::AlignVCenter, b.texto);
        break;
      case Tipo::Produto:
      case Tipo::Qualidade:
        p.setFont(g.negrito);
        p.drawText(linha, Qt::AlignLeft | Qt::AlignVCenter, b.texto);
        break;
      case Tipo::Detalhe:
        p.setFont(g.base);
        p.drawText(linha, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, b.texto);
        break;
      default: {
        // Product, species and grand totals are bold and get a rule over the value columns, from
        // 38% of the width; subtotals and summary quality lines use the plain font.
        const bool forte = b.tipo != Tipo::Subtotal && b.tipo != Tipo::QualidadeSintetico;
        p.setFont(forte ? g.negrito : g.base);
        if (b.tipo == Tipo::TotalEspecie || b.tipo == Tipo::Resumo || b.tipo == Tipo::TotalProduto)
          p.drawLine(QPointF(W * 0.38, ps.y + g.linha * 0.05), QPointF(W, ps.y + g.linha * 0.05));
        const QRectF rotulo(x, ps.y, larguraTexto(g) - x, g.linha * 1.15);
        p.drawText(rotulo, Qt::AlignLeft | Qt::AlignVCenter, b.texto);
        // Up to three values are drawn right-aligned in the pieces, weight and average-tare
        // columns; any further values are not drawn.
        for (int c = 0; c < b.valores.size() && c < 3; ++c)
          p.drawText(QRectF(colunas[c][0], ps.y, colunas[c][1] - colunas[c][0], g.linha * 1.15),
                     Qt::AlignRight | Qt::AlignVCenter, b.valores[c]);
      }
    }
  }
  // With no bands, one page with only the header and foot is drawn.
  if (bandas_.empty()) cabecalhoPagina(1);
}

// ---------------------------------------------------------------- the screen

TF_PesagemDesossaImpressao::TF_PesagemDesossaImpressao(QWidget* parent, const ParametrosRelatorio& base)
    : TF_Print_Form5(parent), impressao_(dataBase()), base_(base) {
  setWindowTitle(tr("Impressão Pesagens Desossa"));
  auto* tipo = new QGroupBox(tr("Tipo de Impressão do Relatório"), this);
  auto* l = new QVBoxLayout(tipo);
  rbAnalitico = new QRadioButton(tr("&Analítico"), tipo);
  rbSintetico = new QRadioButton(tr("&Sintético (Resumo)"), tipo);
  // By default the report is analytic, with the quality break.
  rbAnalitico->setChecked(true);
  l->addWidget(rbAnalitico);
  l->addWidget(rbSintetico);
  corpo()->addWidget(tipo);
  cbQuebraQualidade = new QCheckBox(tr("Fazer Quebra Pela Qualidade da Carcaça"), this);
  cbQuebraQualidade->setChecked(true);
  corpo()->addWidget(cbQuebraQualidade);
  corpo()->addStretch(1);
  resize(460, 260);
  // The base form's preview and print events both come here. The printer choice is a replaceable
  // callback; by default it is the Qt print dialog with print-to-file allowed.
  EventoVisualizaFilho = [this] { B_VisualizaClick(false); };
  EventoImprimeFilho = [this] { B_VisualizaClick(true); };
  escolheImpressora = [this](QPrinter& printer) {
    QPrintDialog dialogo(&printer, this);
    dialogo.setOption(QAbstractPrintDialog::PrintToFile, true);
    return dialogo.exec() == QDialog::Accepted;
  };
}

ParametrosRelatorio TF_PesagemDesossaImpressao::parametros() const {
  // The caller's base parameters, with only the type and the quality break taken from the screen.
  ParametrosRelatorio p = base_;
  p.tipo = rbSintetico->isChecked() ? TipoRelatorio::Sintetico : TipoRelatorio::Analitico;
  p.quebraQualidade = cbQuebraQualidade->isChecked();
  return p;
}

const QImage& TF_PesagemDesossaImpressao::logo() {
  if (!logoLido_) {
    // Set before reading, so a missing logo or a failed read is not tried again and leaves a null
    // image, which the page header skips.
    logoLido_ = true;
    try {
      if (const auto bytes = LogotipoEmpresaBytes()) logo_ = QImage::fromData(*bytes);
    } catch (const std::exception&) {
      // the report goes without the logo
    }
  }
  return logo_;
}

void TF_PesagemDesossaImpressao::B_VisualizaClick(bool imprimir) {
  const std::optional<DadosRelatorio> dados = impressao_.monta(parametros());
  // When no data is built, nothing is shown or printed.
  if (!dados) return;
  RelatorioPesagemDesossa relatorio(*dados, logo());
  if (imprimir) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(relatorio.titulo());
    // Printing happens only when a chooser exists and accepts; otherwise nothing is printed.
    if (escolheImpressora && escolheImpressora(printer)) relatorio.imprime(&printer);
    return;
  }
  Preview(relatorio);
}

}  // namespace kavro::ui
