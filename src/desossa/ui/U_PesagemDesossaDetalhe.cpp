/*
 * A weighing window over a PesagemDesossaDetalhe session: the window owns only widgets, and the
 * session holds all state in its controles() map, its queries and its flags. The window builds its
 * widgets once and registers each under a name. Operator actions go to the session through
 * encaminha, and the session calls back through hooks (mudou, fechar, pesquisa, message and dialog
 * hooks) that inicia installs and the destructor clears. render copies each named Controle into
 * its widget, then refreshes the lookup lists, the weighings grid and the totals from the
 * session's queries. Focus entering and leaving a registered control is reported as entrou/saiu,
 * and focus the session asks for is applied on the next event-loop turn.
 */
#include "desossa/ui/U_PesagemDesossaDetalhe.h"
#include "desossa/ui/U_PesagemDesossaRetorno.h"

#include <QCoreApplication>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "database/Errors.h"
#include "desossa/ui/U_MensagensPesagemDesossa.h"
#include "desossa/ui/U_PesagemDesossaDetalheEstorno.h"
#include "desossa/ui/U_PesagemDesossaLeituraEtiqueta.h"
#include "desossa/ui/U_PesagemDesossa.h"
#include "devices/portas/Portas.h"
#include "devices/portas/PortasSessao.h"
#include "forms/ErrorRouter.h"
#include "forms/ui/C_PesquisaGlobal5.h"
#include "forms/ui/FormKeys.h"
#include "forms/ui/NumEdit.h"
#include "forms/ui/ResultTableModel.h"
#include "forms/ui/StationStyle.h"
#include "labels/saida/ImpressoraEstacao.h"
#include "labels/ui/U_ImpressaoEtiquetaInternaGRF.h"
#include "labels/ui/U_PesagemQuarteioImpressora.h"

namespace kavro::ui {

// Cleared by the destructor only when it still points at the window being destroyed.
TF_PesagemDesossaDetalhe* F_PesagemDesossaDetalhe = nullptr;

namespace {

// Indexed by the radio button ids 0–3 given in montaCabecalho; the same index goes to escolheModo
// and comes back from sessao_->modo() in renderModos.
const char* const kModos[4] = {QT_TRANSLATE_NOOP("kavro::ui::TF_PesagemDesossaDetalhe", "Balança"), QT_TRANSLATE_NOOP("kavro::ui::TF_PesagemDesossaDetalhe", "Manual"),
                               QT_TRANSLATE_NOOP("kavro::ui::TF_PesagemDesossaDetalhe", "Leitor"),
                               QT_TRANSLATE_NOOP("kavro::ui::TF_PesagemDesossaDetalhe", "Leitor e Balança")};

// The screen writes numbers with a decimal point and a thousands comma.
QString formataPeso(double v, int casas) {
  // Built once; English grouping gives, for example, 1234.5 with casas 3 → "1,234.500", and with
  // casas 2 → "1,234.50".
  static const QLocale ingles(QLocale::English);
  return ingles.toString(v, 'f', casas);
}

// "0000": at least four digits.
QString formataQuantidade(double v) {
  // Rounded before padding, and the sign is put in front of the padded absolute value: -7.6 → -8 →
  // "-0008"; 12345 stays "12345", since four is only the minimum width.
  const qlonglong n = qRound64(v);
  const QString digitos = QStringLiteral("%1").arg(n < 0 ? -n : n, 4, 10, QChar(u'0'));
  return n < 0 ? u'-' + digitos : digitos;
}

// Compares lookup keys whose types may differ between a combo's item data and a query value: null
// matches only null, two values that both convert to double compare as numbers (5 and "5.0"
// match), anything else compares as text.
bool mesmaChave(const QVariant& a, const QVariant& b) {
  if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
  bool okA = false, okB = false;
  const double da = a.toDouble(&okA), db = b.toDouble(&okB);
  if (okA && okB) return da == db;
  return a.toString() == b.toString();
}

// True only when shape, column names and every value are equal; renderGrade relies on this to skip
// replacing the model's result, which would reset the selection and column widths.
bool mesmoResultado(const db::Result& a, const db::Result& b) {
  if (a.rowCount() != b.rowCount() || a.columnCount() != b.columnCount()) return false;
  for (int c = 0; c < a.columnCount(); ++c)
    if (a.columnName(c) != b.columnName(c)) return false;
  for (int r = 0; r < a.rowCount(); ++r)
    for (int c = 0; c < a.columnCount(); ++c)
      if (a.value(r, c) != b.value(r, c)) return false;
  return true;
}

// Font colour of captions and displays.
QColor corDaFonte(Cor cor) {
  // An invalid QColor means the session chose no colour, and callers then fall back to the style's
  // colour.
  switch (cor) {
    case Cor::Verde: return QColor(0, 128, 0);
    case Cor::Vermelho: return QColor(255, 0, 0);
    case Cor::Amarelo: return QColor(255, 255, 0);
    default: return QColor();
  }
}

// The session's font colour on a caption; a disabled control keeps the
// style's grey, so the operator still sees it cannot be used.
void pintaTexto(QWidget* w, QPalette::ColorRole papel, Cor cor) {
  // For an invalid colour the application palette's colour for the same role is written back,
  // undoing an earlier session colour.
  const QColor escolhida = corDaFonte(cor);
  const QPalette padrao = QApplication::palette(w);
  QPalette p = w->palette();
  bool mudou = false;
  // Only the Active and Inactive groups change; the Disabled group keeps the style's grey.
  for (QPalette::ColorGroup grupo : {QPalette::Active, QPalette::Inactive}) {
    const QColor desejada = escolhida.isValid() ? escolhida : padrao.color(grupo, papel);
    if (p.color(grupo, papel) != desejada) {
      p.setColor(grupo, papel, desejada);
      mudou = true;
    }
  }
  // setPalette only on a real change, so a render pass that changes nothing does not repaint the
  // widget.
  if (mudou) w->setPalette(p);
}

// Background of edit boxes.
QColor corDeFundo(Cor cor, const QPalette& paleta) {
  // Janela is plain white and FaceBotao is the Button colour of the given palette; an invalid
  // result makes renderControle use the palette's Base colour.
  switch (cor) {
    case Cor::Janela: return Qt::white;
    case Cor::FaceBotao: return paleta.color(QPalette::Button);
    case Cor::Verde: return QColor(0, 128, 0);
    case Cor::Vermelho: return QColor(255, 0, 0);
    case Cor::Amarelo: return QColor(255, 255, 0);
    default: return QColor();
  }
}

// The displays are lit digits on a dark panel: green, red or yellow as
// the session colours them, pale green otherwise.
QString estiloDisplay(Cor cor, int pontos) {
  // pontos becomes the font size; the red, yellow and green choices only change the digit colour,
  // and the dark panel stays the same.
  QString digitos = QStringLiteral("#7CFC00");
  if (cor == Cor::Vermelho) digitos = QStringLiteral("#FF3B3B");
  else if (cor == Cor::Amarelo) digitos = QStringLiteral("#FFE135");
  else if (cor == Cor::Verde) digitos = QStringLiteral("#39D353");
  return QStringLiteral("QLabel { background: #101418; color: %1; border: 2px solid #2c3440; border-radius: 6px;"
                        " padding: 2px 10px; font-family: 'DejaVu Sans Mono', monospace; font-size: %2pt;"
                        " font-weight: bold; }")
      .arg(digitos)
      .arg(pontos);
}

// Takes the font by value, so the caller's font is left untouched and a modified copy comes back.
QFont negrito(QFont f, int pontos) {
  f.setPointSize(pontos);
  f.setBold(true);
  return f;
}

// Which list feeds a lookup box, with its key and shown columns (empty:
// the first column, and the first description column).
struct Lista {
  const char* nome;
  // Member pointer into the session; renderListas reads the list's rows through
  // sessao_->*(l.query).
  TQuery PesagemDesossaDetalhe::*query;
  const char* chave;
  const char* texto;
};

// ligaListas and renderListas both walk this table by widget name; each entry here names both the
// key and the text column, so the empty-name fallbacks below are not used by it.
const Lista kListas[] = {
    {"cmbOrdemProducao", &PesagemDesossaDetalhe::Q_OrdemProducao, "ID_ORDEM_PRODUCAO", "DESCRICAO_OP"},
    {"cmbBalanca", &PesagemDesossaDetalhe::qryBalanca, "ID_PARAMETRO_BALANCA_ITEM", "DESCRICAO_BALANCA"},
    {"DBLookupComboBox1", &PesagemDesossaDetalhe::Q_Especie, "ID_ESPECIE_GADO", "DESCRICAO"},
    {"DBLookupComboBox2", &PesagemDesossaDetalhe::Q_Tipificacao, "ID_TIPIFICACAO_GADO", "DESCRICAO"},
    {"DBLookupComboBox3", &PesagemDesossaDetalhe::Q_Qualidade, "ID_QUALIDADE_CARCACA", "DESCRICAO"},
    {"DBLookupComboBox4", &PesagemDesossaDetalhe::Q_Enderecamento, "ID_ENDERECO_ALMOXARIFADO", "DESCRICAO"},
    {"cmbRecipienteIndustrial", &PesagemDesossaDetalhe::Q_RecipienteIndustrial, "CODIGO", "DESCRICAO"},
};

// An empty name means column 0, or -1 for a result without columns; renderListas leaves a list
// empty when either index is negative.
int colunaChave(const db::Result& r, const char* nome) {
  if (*nome) return r.columnIndex(QString::fromLatin1(nome));
  return r.columnCount() > 0 ? 0 : -1;
}

// With no name given: the first column whose name contains "DESCRI", else column 1, else the last
// column; for columns ID, CODIGO, DESCRICAO that is 2, and for a single column it is 0.
int colunaTexto(const db::Result& r, const char* nome) {
  if (*nome) return r.columnIndex(QString::fromLatin1(nome));
  for (int c = 0; c < r.columnCount(); ++c)
    if (r.columnName(c).contains(QStringLiteral("DESCRI"), Qt::CaseInsensitive)) return c;
  return r.columnCount() > 1 ? 1 : r.columnCount() - 1;
}

// Decimals of the numeric boxes: tares of trolley and hook rail to 0.1 kg,
// the rocker tare and the weight to the gram, counts whole.
int casasDe(const QString& nome) {
  // Any other name, including the count boxes such as edtVaras and nEdtQtdManual, gets no
  // decimals.
  if (nome == u"NumEdit1" || nome == u"edtTaraGancheira") return 1;
  if (nome == u"edtTaraBalancim" || nome == u"Edit2") return 3;
  return 0;
}

}  // namespace

// ---------------------------------------------------------------- grid

// The weighings of the order: weights "##,###,##0.000", numbers "0000",
// the traceability column titled as the session says.
class GradePesagens : public ResultTableModel {
 public:
  using ResultTableModel::ResultTableModel;
  // Header text for the ETIQUETA_RASTREABILIDADE column, copied from the session by renderGrade;
  // while it is empty the column keeps its plain title.
  QString tituloEtiqueta;

  // Looked up by upper-cased column name, so "peso" and "PESO" share a title; an unknown column
  // gives an empty string and headerData then uses the base model's header.
  static QString titulo(const QString& coluna) {
    static const QHash<QString, const char*> titulos = {
        {QStringLiteral("NUMERO"), QT_TRANSLATE_NOOP("kavro::ui::GradePesagens", "Número")},
        {QStringLiteral("PESO"), QT_TRANSLATE_NOOP("kavro::ui::GradePesagens", "Peso")},
        {QStringLiteral("CODIGO_PRODUTO"), QT_TRANSLATE_NOOP("kavro::ui::GradePesagens", "Produto")},
        {QStringLiteral("DESCRICAO_PRODUTO"), QT_TRANSLATE_NOOP("kavro::ui::GradePesagens", "Descrição")},
        {QStringLiteral("NUMERO_LOTE"), QT_TRANSLATE_NOOP("kavro::ui::GradePesagens", "Lote")},
        {QStringLiteral("DESCRICAO_LOTE"), QT_TRANSLATE_NOOP("kavro::ui::GradePesagens", "Descrição Lote")},
        {QStringLiteral("ESPECIE"), QT_TRANSLATE_NOOP("kavro::ui::GradePesagens", "Espécie")},
        {QStringLiteral("TIPIFICACAO"), QT_TRANSLATE_NOOP("kavro::ui::GradePesagens", "Tipificação")},
        {QStringLiteral("QUALIDADE"), QT_TRANSLATE_NOOP("kavro::ui::GradePesagens", "Qualidade")},
        {QStringLiteral("PESO_RECIPIENTE"), QT_TRANSLATE_NOOP("kavro::ui::GradePesagens", "Tara Recipiente")},
        {QStringLiteral("TARA_TOTAL_VARA"), QT_TRANSLATE_NOOP("kavro::ui::GradePesagens", "Tara Varas")},
        {QStringLiteral("USUARIO"), QT_TRANSLATE_NOOP("kavro::ui::GradePesagens", "Usuário")},
        {QStringLiteral("NOME_TERMINAL"), QT_TRANSLATE_NOOP("kavro::ui::GradePesagens", "Terminal")},
        {QStringLiteral("FORMA_ENTRADA"), QT_TRANSLATE_NOOP("kavro::ui::GradePesagens", "Entrada")},
        {QStringLiteral("DATA_MOVIMENTO"), QT_TRANSLATE_NOOP("kavro::ui::GradePesagens", "Data")},
        {QStringLiteral("TARA_CARRETILHA"), QT_TRANSLATE_NOOP("kavro::ui::GradePesagens", "Tara Carretilha")},
        {QStringLiteral("TARA_GANCHEIRA"), QT_TRANSLATE_NOOP("kavro::ui::GradePesagens", "Tara Gancheira")},
        {QStringLiteral("TARA_BALANCIM"), QT_TRANSLATE_NOOP("kavro::ui::GradePesagens", "Tara Balancim")},
        {QStringLiteral("QTDE_VARA"), QT_TRANSLATE_NOOP("kavro::ui::GradePesagens", "Varas")},
        {QStringLiteral("QUANTIDADE"), QT_TRANSLATE_NOOP("kavro::ui::GradePesagens", "Qtde")},
        {QStringLiteral("DESCRICAO_RECIPIENTE"), QT_TRANSLATE_NOOP("kavro::ui::GradePesagens", "Recipiente")},
    };
    const char* t = titulos.value(coluna.toUpper());
    return t ? QCoreApplication::translate("kavro::ui::GradePesagens", t) : QString();
  }

  // True for "PESO" and for any "PESO_" or "TARA_" prefix, e.g. PESO_RECIPIENTE and
  // TARA_TOTAL_VARA.
  static bool ehPeso(const QString& coluna) {
    const QString c = coluna.toUpper();
    return c == u"PESO" || c.startsWith(QStringLiteral("PESO_")) || c.startsWith(QStringLiteral("TARA_"));
  }

  // Display formatting only: a numeric weight column gives three decimals (1234.5 → "1,234.500"),
  // NUMERO gives four digits (42 → "0042"), and a date-time gives day/month/year with seconds. A
  // weight held as a string is shown as stored, even when it parses as a number.
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::DisplayRole && index.isValid()) {
      const QString coluna = columnName(index.column());
      const QVariant v = value(index.row(), index.column());
      if (!v.isNull()) {
        bool numero = false;
        const double d = v.toDouble(&numero);
        if (numero && ehPeso(coluna) && v.typeId() != QMetaType::QString) return formataPeso(d, 3);
        if (numero && coluna.compare(QStringLiteral("NUMERO"), Qt::CaseInsensitive) == 0) return formataQuantidade(d);
        if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
      }
    }
    // Non-null values that convert to double and are not strings are right-aligned; text stays
    // with the base model's alignment.
    if (role == Qt::TextAlignmentRole && index.isValid()) {
      const QVariant v = value(index.row(), index.column());
      if (v.typeId() != QMetaType::QString && !v.isNull() && v.canConvert<double>())
        return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    return ResultTableModel::data(index, role);
  }

  // The session's traceability title wins over the fixed table, and the fixed table wins over the
  // base model's header.
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
      const QString coluna = columnName(section);
      if (coluna.compare(QStringLiteral("ETIQUETA_RASTREABILIDADE"), Qt::CaseInsensitive) == 0 && !tituloEtiqueta.isEmpty())
        return tituloEtiqueta;
      const QString t = titulo(coluna);
      if (!t.isEmpty()) return t;
    }
    return ResultTableModel::headerData(section, orientation, role);
  }
};

// ---------------------------------------------------------------- totals

// One totals panel, a strip: its caption, then the registered and the
// remaining quantity and weight, and the unit of the weights.
class PainelTotal : public QFrame {
 public:
  // Column 0 holds the caption over both rows; row 0 has the "Registrado" and "Restante" captions,
  // each spanning a quantity and a weight column; row 1 holds the four values and, in column 5,
  // the unit, which takes the spare width.
  PainelTotal(const QString& titulo, const QString& sufixo, QWidget* parent) : QFrame(parent), sufixo_(sufixo) {
    setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(this);
    g->setContentsMargins(8, 2, 8, 4);
    g->setHorizontalSpacing(14);
    g->setVerticalSpacing(0);
    auto rotulo = [this](const QString& t) {
      auto* l = new QLabel(t, this);
      l->setFont(negrito(font(), 9));
      l->setStyleSheet(QStringLiteral("color: #505050;"));
      l->setAlignment(Qt::AlignCenter);
      return l;
    };
    auto valor = [this](int largura) {
      auto* l = new QLabel(this);
      l->setFont(negrito(font(), 16));
      l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      l->setMinimumWidth(largura);
      return l;
    };
    titulo_ = new QLabel(titulo, this);
    titulo_->setFont(negrito(font(), 14));
    titulo_->setFixedWidth(100);
    g->addWidget(titulo_, 0, 0, 2, 1);
    g->addWidget(rotulo(QCoreApplication::translate("kavro::ui::PainelTotal", "Registrado")), 0, 1, 1, 2);
    g->addWidget(rotulo(QCoreApplication::translate("kavro::ui::PainelTotal", "Restante")), 0, 3, 1, 2);
    // Quantity labels get a minimum width of 60 pixels, weight labels 110.
    for (const char* item : {"qtdeRegistrada", "pesoRegistrado", "qtdeRestante", "pesoRestante"})
      itens_[QLatin1String(item)] = valor(QByteArray(item).startsWith("qtde") ? 60 : 110);
    g->addWidget(itens_[QStringLiteral("qtdeRegistrada")], 1, 1);
    g->addWidget(itens_[QStringLiteral("pesoRegistrado")], 1, 2);
    g->addWidget(itens_[QStringLiteral("qtdeRestante")], 1, 3);
    g->addWidget(itens_[QStringLiteral("pesoRestante")], 1, 4);
    unidade_ = new QLabel(QStringLiteral("KG"), this);
    unidade_->setFont(negrito(font(), 11));
    g->addWidget(unidade_, 1, 5);
    // Unit and caption are kept in itens_ as well, so texto() can read them by the same names.
    itens_[QStringLiteral("unidade")] = unidade_;
    itens_[QStringLiteral("titulo")] = titulo_;
    g->setColumnStretch(5, 1);
  }

  // Values come from row 0 of r, in the column named base plus "_" plus this panel's suffix, e.g.
  // PESO_REGISTRADO_OP. A null result, an empty result, a missing column or a null value leaves
  // the label blank. When quantidades is false, the two quantity labels are hidden.
  void mostra(const db::Result* r, const QString& unidade, bool quantidades) {
    auto coluna = [&](const QString& base) -> QVariant {
      if (!r || r->rowCount() == 0) return {};
      const int c = r->columnIndex(base + u'_' + sufixo_);
      return c < 0 ? QVariant() : r->value(0, c);
    };
    auto qtde = [&](const QString& base) {
      const QVariant v = coluna(base);
      return v.isNull() ? QString() : formataQuantidade(v.toDouble());
    };
    auto peso = [&](const QString& base) {
      const QVariant v = coluna(base);
      return v.isNull() ? QString() : formataPeso(v.toDouble(), 2);
    };
    itens_[QStringLiteral("qtdeRegistrada")]->setText(qtde(QStringLiteral("QTDE_REGISTRADA")));
    itens_[QStringLiteral("pesoRegistrado")]->setText(peso(QStringLiteral("PESO_REGISTRADO")));
    itens_[QStringLiteral("qtdeRestante")]->setText(qtde(QStringLiteral("QTDE_RESTANTE")));
    itens_[QStringLiteral("pesoRestante")]->setText(peso(QStringLiteral("PESO_RESTANTE")));
    unidade_->setText(unidade);
    for (const char* q : {"qtdeRegistrada", "qtdeRestante"}) itens_[QLatin1String(q)]->setVisible(quantidades);
  }

  // The text shown for an item, empty for one that is hidden.
  QString texto(const QString& item) const {
    // isHidden tests an explicit hide, so the answer is the same while the window itself is not
    // shown.
    QLabel* l = itens_.value(item);
    return l && !l->isHidden() ? l->text() : QString();
  }

 private:
  QString sufixo_;
  QLabel* titulo_ = nullptr;
  QLabel* unidade_ = nullptr;
  QHash<QString, QLabel*> itens_;
};

namespace {
// The workDir of the database settings; if reading them throws a std::exception, the installation
// settings' workDir is used instead.
QString pastaTrabalho() {
  try {
    return dataBase().settings().workDir;
  } catch (const std::exception&) {
    return InstallationSettings().workDir;
  }
}
// The printer choice lives as long as the window; its port is the
// session's until the session's own setting replaces it.
void ligaImpressora(QWidget* janela, PesagemDesossaDetalhe* sessao) {
  // The chooser is a child of the window, so it exists exactly as long as the window; the
  // session's port starts as the chooser's.
  auto* escolha = new TF_PesagemQuarteioImpressora(etiquetas::arquivoPortIni(pastaTrabalho()),
                                                   [] { return etiquetas::filasImpressao(); }, janela);
  sessao->portaImpressora = escolha->porta();
  // The QPointer lets the hook do nothing once the window and its chooser are gone; after exec the
  // session takes whatever port the chooser then holds.
  sessao->mostraImpressora = [sessao, escolha = QPointer<TF_PesagemQuarteioImpressora>(escolha)] {
    if (!escolha) return;  // the session outlived its window
    escolha->setPorta(sessao->portaImpressora);
    escolha->exec();
    sessao->portaImpressora = escolha->porta();
  };
  // The GRF dialog is created fresh on each call and lives only for that exec.
  sessao->mostraCarregarGrf = [janela = QPointer<QWidget>(janela)] {
    if (!janela) return;
    TF_ImpressaoEtiquetaInternaGRF grf(dataBase(), etiquetas::arquivoPortIni(pastaTrabalho()), janela);
    grf.exec();
  };
}

}  // namespace

// ---------------------------------------------------------------- window

TF_PesagemDesossaDetalhe::TF_PesagemDesossaDetalhe(QWidget* parent) : QDialog(parent) {
  // The session is built on the list's data and its stop control, so without an open list there is
  // nothing to build it from.
  if (!F_PesagemDesossa) throw Error(tr("A lista de entrada da produção não está aberta."));
  // The ports come before the session because the session is given a pointer to them; the
  // destructor frees them in the reverse order.
  portas_ = std::make_unique<PortasSessaoEstacao>(dataBase(), nullptr);
  // Stops are reported to the list's production-stop control.
  propria_ = std::make_unique<PesagemDesossaDetalhe>(dataBase(), F_PesagemDesossa->lista, portas_.get(),
                                                     &F_PesagemDesossa->lista.parada());
  // From here on the window uses only sessao_, whichever constructor set it.
  sessao_ = propria_.get();
  // Scale and reader input arrive outside any window event, so each is wrapped in guarded like the
  // operator's actions.
  portas_->aoMensagemBalanca = [this](const QString& texto, devices::LeituraBalanca::Origem origem) {
    guarded([&] { sessao_->chegadaBalanca(texto, origem); });
  };
  portas_->aoCodigoLeitor = [this](const QString& codigo) { guarded([&] { sessao_->chegadaLeitor(codigo); }); };
  portas_->dialogoConfiguracao = [this](TComPort& porta) { return configuraPortaSerial(porta, this); };
  inicia();
}

// The caller owns this session; no ports are created, so ligaRetornoMateriaPrima is given a null
// ports pointer.
TF_PesagemDesossaDetalhe::TF_PesagemDesossaDetalhe(PesagemDesossaDetalhe* sessao, QWidget* parent)
    : QDialog(parent), sessao_(sessao) {
  if (!sessao_) throw Error(tr("A sessão de pesagem não foi informada."));
  inicia();
}

// Hooks are cleared before the session is touched, so FormDestroy, or a session that outlives the
// window, cannot call back into a half-destroyed window. The message and reversal hooks are
// cleared only if this window installed them. The owned session is freed before the ports it
// points at.
TF_PesagemDesossaDetalhe::~TF_PesagemDesossaDetalhe() {
  if (F_PesagemDesossaDetalhe == this) F_PesagemDesossaDetalhe = nullptr;
  // Also makes fecha do nothing, so destroying a window that was never closed does not run the
  // close routines.
  fechada_ = true;  // focus changes of the controls going away are no operator's
  if (preview_) preview_->disconnect(this);
  // The session may outlive the window (tests): it must not call back into it.
  sessao_->mudou = nullptr;
  sessao_->fechar = nullptr;
  sessao_->pesquisa = nullptr;
  if (instalouMensagens_) sessao_->mostraMensagemPesagem = nullptr;
  sessao_->dialogoAberto = nullptr;
  sessao_->mostraResumoLeitura = nullptr;
  if (instalouEstorno_) sessao_->mostraEstornoEtiquetas = nullptr;
  // Only when inicia reached FormCreate; a constructor that threw before that has no created
  // session to destroy.
  if (criada_) guarded([this] { sessao_->FormDestroy(); });
  propria_.reset();
  portas_.reset();
}

// Order matters: widgets exist before any hook can call render; the hooks are in place before
// FormCreate, so the create routine can already ask for searches, messages and redraws; criada_ is
// set before FormCreate, so a failing create is still paired with FormDestroy.
void TF_PesagemDesossaDetalhe::inicia() {
  setWindowTitle(tr("Detalhes Entrada Produção"));
  setObjectName(QStringLiteral("F_PesagemDesossaDetalhe"));
  resize(1366, 768);
  monta();
  ligaSessao();
  ligaImpressora(this, sessao_);
  ligaRetornoMateriaPrima(this, sessao_, portas_.get());
  ligaMensagens();
  criada_ = true;
  guarded([this] { sessao_->FormCreate(); });
  render();
}

void TF_PesagemDesossaDetalhe::ligaMensagens() {
  // The weighing's blocking refusals (lot, weight limits, family) appear
  // here, in large type, acknowledged only: the release button is hidden.
  instalouMensagens_ = !sessao_->mostraMensagemPesagem;
  // A hook already present, for instance one a test set, is left in place.
  if (instalouMensagens_)
    sessao_->mostraMensagemPesagem = [this](const QString& texto, int fonte) {
      // Records whether the message's own action already wrote the log, so each refusal is logged
      // once whichever way the message closes.
      bool registrado = false;
      TF_MensagensPesagemDesossa mensagem(
          sessao_->Cancelou,
          [this, &registrado] {
            registrado = true;
            sessao_->GravaLog();
          },
          this);
      mensagem.B_Continuar->hide();
      mensagem.setTexto(texto, fonte);
      mensagem.exec();
      // however it was closed, the refusal is on record
      if (!registrado) sessao_->GravaLog();
    };
  // Any modal window over this one (a message, the error dialog, a search)
  // is a dialog the operator is answering.
  sessao_->dialogoAberto = [this] {
    // Asked at the moment of the call, so it covers any modal window opened after this hook was
    // set.
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != this;
  };
  // The hook's reading summary stays over this window without blocking it;
  // it goes when the session frees the summary.
  sessao_->mostraResumoLeitura = [this](ResumoLeituraEtiquetas& resumo) {
    // Parented to this window and not run with exec, so the weighing goes on while it is shown.
    new TF_PesagemDesossaLeituraEtiqueta(&resumo, this);
  };
  // Alt+F10: the reversal dialog, modal, reading with a reader port of its
  // own while the session's is closed.
  instalouEstorno_ = !sessao_->mostraEstornoEtiquetas;
  // As with the messages, a hook someone else set is kept.
  if (instalouEstorno_)
    sessao_->mostraEstornoEtiquetas = [this] {
      // A reader port of its own for this dialog, living only for the call; the reversal object is
      // created over it by the session.
      PortasSessaoEstacao leitor(dataBase(), nullptr);
      std::unique_ptr<PesagemDesossaDetalheEstorno> estorno = sessao_->criaEstornoEtiquetas(&leitor);
      PesagemDesossaDetalheEstorno* e = estorno.get();
      // The reader's codes go to the reversal object, not to the session, while the dialog is
      // open.
      leitor.aoCodigoLeitor = [e](const QString& codigo) { guarded([&] { e->ComDataPacket1Packet(codigo); }); };
      TF_PesagemDesossaDetalheEstorno dialogo(e, this);
      leitor.dialogoConfiguracao = [&dialogo](TComPort& porta) { return configuraPortaSerial(porta, &dialogo); };
      dialogo.exec();
      // Unhooked before the reversal object and the dialog go out of scope at the end of the call.
      leitor.aoCodigoLeitor = nullptr;
      // however it closed, the dialog's port settings are the station's
      // PORT.INI of the temporary folder
      if (e->leitorSerial()) GravarConfiguracaoPorta(leitor.ComPortLeitor());
    };
}

template <class F>
void TF_PesagemDesossaDetalhe::encaminha(F&& acao) {
  // Drops operator actions raised while render is writing into the widgets, so the session never
  // hears its own state echoed back as an operator's input.
  if (rendering_) return;
  guarded(std::forward<F>(acao));
}

// Both maps are filled: widgets_ finds a widget by name for rendering and focus, and nomes_ finds
// a name by widget for focus and keys. Only focusable widgets are watched for focus events.
// autoDefault is off, so a focused push button does not become the dialog's default button for
// Enter.
void TF_PesagemDesossaDetalhe::registra(const QString& nome, QWidget* w) {
  widgets_.insert(nome, w);
  nomes_.insert(w, nome);
  w->setObjectName(nome);
  if (w->focusPolicy() != Qt::NoFocus) w->installEventFilter(this);
  if (auto* b = qobject_cast<QPushButton*>(w)) b->setAutoDefault(false);
}

QString TF_PesagemDesossaDetalhe::nomeDe(const QWidget* w) const {
  // Walks up the parents, so a child of a registered widget, such as the line edit inside a combo,
  // reports the registered name; the walk stops at the window and gives an empty name for anything
  // not registered.
  for (; w && w != this; w = w->parentWidget()) {
    auto it = nomes_.constFind(w);
    if (it != nomes_.constEnd()) return *it;
  }
  return {};
}

// ---------------------------------------------------------------- layout

void TF_PesagemDesossaDetalhe::monta() {
  // The frame supplies the toolbar and the body layout that the rest of monta fills.
  const Moldura m = montaMoldura(this, true, QMargins(10, 6, 10, 8));
  barra_ = m.barra;
  auto ferramenta = [this](const char* nome, const QString& caption, const QString& dica, QStyle::StandardPixmap glifo) {
    QToolButton* b = barra_->adicionaBotao(caption, dica, glifo);
    registra(QString::fromLatin1(nome), b);
    return b;
  };
  auto* leitor = ferramenta("B_ConfLeitor", tr("&Leitor"), tr("Configurar a porta do leitor"),
                            QStyle::SP_DriveNetIcon);
  auto* impressora = ferramenta("b_Impressora", tr("&Impressora"), tr("Impressora do quarteio"),
                                QStyle::SP_FileDialogDetailedView);
  auto* retorno = ferramenta("btnRetornarMateriaPrima", tr("&Retornar Matéria-Prima"),
                             tr("Pesagem de retorno de matéria-prima"), QStyle::SP_ArrowBack);
  auto* grf = ferramenta("B_CarregarGRF", tr("&Carregar GRF"), tr("Carregar pacotes GRF"),
                         QStyle::SP_DialogOpenButton);
  auto* sair = ferramenta("B_Sair", tr("&Sair"), tr("Fechar a tela"), QStyle::SP_DialogCloseButton);
  // The toolbar order follows this list, not the order in which the buttons were created.
  barra_->ordena({sair, nullptr, leitor, impressora, retorno, grf});
  connect(leitor, &QToolButton::clicked, this, [this] { encaminha([this] { sessao_->B_ConfLeitorClick(); }); });
  connect(impressora, &QToolButton::clicked, this, [this] { encaminha([this] { sessao_->b_ImpressoraClick(); }); });
  connect(retorno, &QToolButton::clicked, this,
          [this] { encaminha([this] { sessao_->btnRetornarMateriaPrimaClick(); }); });
  connect(grf, &QToolButton::clicked, this, [this] { encaminha([this] { sessao_->B_CarregarGRFClick(); }); });
  connect(sair, &QToolButton::clicked, this, [this] { encaminha([this] { sessao_->B_SairClick(); }); });

  // The body layout's parent widget owns every control built below.
  QWidget* corpo = m.corpo->parentWidget();
  auto* meio = new QHBoxLayout;
  meio->setSpacing(12);
  auto* esquerda = new QVBoxLayout;
  esquerda->setSpacing(6);
  auto* direita = new QVBoxLayout;
  direita->setSpacing(6);
  // The left column, with the data entry and the grid, takes 57 parts of the width; the displays
  // and totals on the right take 43.
  meio->addLayout(esquerda, 57);
  meio->addLayout(direita, 43);
  montaCabecalho(corpo, esquerda);
  montaDados(corpo, esquerda);
  montaTaras(corpo, esquerda);
  grade_ = new QTableView(corpo);
  modeloGrade_ = new GradePesagens(grade_);
  // Key columns the session needs in its result but the operator does not see.
  for (const char* id : {"ID_PESAGEM_DESOSSA", "ID_ORDEM_PRODUCAO", "ID_ESPECIE_GADO", "ID_TIPIFICACAO_GADO",
                         "ID_QUALIDADE_CARCACA", "SEQUENCIAL_PRODUTO", "ID_PARAMETRO_LOTE", "ID_LOTE_ENTRADA", "ID_QUARTEIO",
                         "ID_LOCAL_PRODUCAO", "ID_RECIPIENTE_INDUSTRIAL"})
    modeloGrade_->setColumnHidden(QString::fromLatin1(id));
  grade_->setModel(modeloGrade_);
  grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grade_->setSelectionMode(QAbstractItemView::SingleSelection);
  grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grade_->verticalHeader()->hide();
  grade_->verticalHeader()->setDefaultSectionSize(30);
  grade_->horizontalHeader()->setHighlightSections(false);
  grade_->setAlternatingRowColors(true);
  grade_->setStyleSheet(QStringLiteral("QTableView::item:selected { background: rgb(10, 36, 106); color: white; }"));
  registra(QStringLiteral("DBGrid1"), grade_);
  esquerda->addWidget(grade_, 1);
  // the bar of a pallet's boxes, over the grid (placed when it shows)
  auto* progresso = new QProgressBar(grade_);
  progresso->setMinimumHeight(28);
  progresso->setFormat(QStringLiteral("%v / %m"));
  progresso->hide();
  registra(QStringLiteral("pnlProgresso"), progresso);

  montaDisplays(corpo, direita);
  m.corpo->addLayout(meio, 1);
  montaTeclas(corpo, m.corpo);
  ligaListas();

  // A row for controles() names the screen has no widget for; the trailing stretch keeps inserted
  // captions on the left, and the row stays hidden until criaAvulso adds one.
  linhaAvulsos_ = new QWidget(corpo);
  auto* avulsos = new QHBoxLayout(linhaAvulsos_);
  avulsos->setContentsMargins(0, 0, 0, 0);
  avulsos->addStretch();
  linhaAvulsos_->hide();
  m.corpo->addWidget(linhaAvulsos_);

  // Keys pass through teclaPressionada before any control handles them, so function keys work
  // wherever the focus is.
  preview_ = new KeyPreview(this);
  connect(preview_, &KeyPreview::keyPressed, this, [this](QKeyEvent* e, bool* handled) { teclaPressionada(e, handled); });
}

void TF_PesagemDesossaDetalhe::montaCabecalho(QWidget* pai, QVBoxLayout* coluna) {
  auto* g = new QGridLayout;
  g->setHorizontalSpacing(8);
  g->setVerticalSpacing(4);
  auto* rotuloOrdem = new QLabel(tr("Ordem Produção"), pai);
  auto* ordem = new QComboBox(pai);
  ordem->setMinimumHeight(38);
  // The popup is wider than the closed box, so long order descriptions are readable while
  // choosing.
  ordem->view()->setMinimumWidth(500);
  ordem->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  ordem->setMinimumContentsLength(20);
  registra(QStringLiteral("cmbOrdemProducao"), ordem);
  auto* op = new QLabel(pai);
  op->setFont(negrito(op->font(), 16));
  op->setMinimumWidth(70);
  op->setToolTip(tr("O.P."));
  registra(QStringLiteral("txtOrdemProducao"), op);
  auto* lblBalanca = new QLabel(tr("Balança"), pai);
  registra(QStringLiteral("lblBalanca"), lblBalanca);
  auto* balanca = new QComboBox(pai);
  balanca->setMinimumHeight(38);
  balanca->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  balanca->setMinimumContentsLength(12);
  registra(QStringLiteral("cmbBalanca"), balanca);
  auto* lblTerminal = new QLabel(tr("Terminal"), pai);
  registra(QStringLiteral("lblTerminal"), lblTerminal);
  auto* terminal = new QLabel(pai);
  terminal->setFont(negrito(terminal->font(), 13));
  registra(QStringLiteral("txtTerminal"), terminal);
  g->addWidget(rotuloOrdem, 0, 0);
  g->addWidget(ordem, 0, 1, 1, 3);
  g->addWidget(new QLabel(tr("O.P."), pai), 0, 4);
  g->addWidget(op, 0, 5);
  g->addWidget(lblBalanca, 1, 0);
  g->addWidget(balanca, 1, 1);
  g->addWidget(lblTerminal, 1, 2, Qt::AlignRight);
  g->addWidget(terminal, 1, 3, 1, 3);
  g->setColumnStretch(1, 3);
  g->setColumnStretch(3, 2);
  coluna->addLayout(g);

  auto* linhaModo = new QHBoxLayout;
  linhaModo->setSpacing(8);
  auto* rotuloModo = new QLabel(tr("Forma de Entrada"), pai);
  registra(QStringLiteral("lblFormaEntrada"), rotuloModo);
  linhaModo->addWidget(rotuloModo);
  auto* grupo = new QGroupBox(pai);
  auto* h = new QHBoxLayout(grupo);
  h->setContentsMargins(8, 2, 8, 2);
  // Ids 0–3 match kModos and the session's mode numbers.
  modos_ = new QButtonGroup(grupo);
  for (int i = 0; i < 4; ++i) {
    auto* r = new QRadioButton(tr(kModos[i]), grupo);
    r->setFont(negrito(r->font(), 13));
    r->setMinimumHeight(32);
    r->setStyleSheet(QStringLiteral("QRadioButton::indicator { width: 22px; height: 22px; }"));
    modos_->addButton(r, i);
    h->addWidget(r);
    // Each radio button maps to the group's name without being registered itself, so focus in any
    // of them reports "cxRadioGroup1", while widgets_ keeps the group box for rendering.
    nomes_.insert(r, QStringLiteral("cxRadioGroup1"));
    r->installEventFilter(this);
  }
  registra(QStringLiteral("cxRadioGroup1"), grupo);
  // idClicked carries the button id, which is the mode index the session expects.
  connect(modos_, &QButtonGroup::idClicked, this, [this](int i) { encaminha([&] { sessao_->escolheModo(i); }); });
  linhaModo->addWidget(grupo, 1);
  coluna->addLayout(linhaModo);
}

void TF_PesagemDesossaDetalhe::montaDados(QWidget* pai, QVBoxLayout* coluna) {
  auto edicao = [&](const char* nome, int largura) {
    auto* e = new QLineEdit(pai);
    e->setMinimumHeight(38);
    e->setFont(negrito(e->font(), 14));
    if (largura) e->setFixedWidth(largura);
    registra(QString::fromLatin1(nome), e);
    // textEdited fires only for the operator's typing, not for setText, so render writing the
    // session's text does not come back as input.
    connect(e, &QLineEdit::textEdited, this, [this, n = QString::fromLatin1(nome)](const QString& t) {
      encaminha([&] { sessao_->digita(n, t); });
    });
    return e;
  };
  auto pesquisa = [&](const char* nome) {
    auto* b = new QPushButton(pai);
    b->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    b->setIconSize(QSize(24, 24));
    b->setFixedSize(44, 38);
    // The search buttons take no focus, so clicking one leaves the focus, and the session's exit
    // routines, where they were.
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(tr("Pesquisar (F3)"));
    registra(QString::fromLatin1(nome), b);
    return b;
  };
  auto descricao = [&](const char* nome) {
    auto* l = new QLabel(pai);
    l->setFont(negrito(l->font(), 13));
    l->setMinimumWidth(60);
    // Ignored width keeps a long description from widening the grid row.
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    registra(QString::fromLatin1(nome), l);
    return l;
  };
  auto lookup = [&](const char* nome) {
    auto* c = new QComboBox(pai);
    c->setMinimumHeight(38);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(8);
    registra(QString::fromLatin1(nome), c);
    return c;
  };

  auto* g = new QGridLayout;
  g->setHorizontalSpacing(8);
  g->setVerticalSpacing(4);
  g->addWidget(new QLabel(tr("Produto"), pai), 0, 0);
  g->addWidget(edicao("Edit3", 130), 0, 1);
  auto* produto = pesquisa("SpeedButton1");
  g->addWidget(produto, 0, 2);
  g->addWidget(descricao("Label13"), 0, 3);
  g->addWidget(new QLabel(tr("Lote"), pai), 1, 0);
  g->addWidget(edicao("Edit4", 130), 1, 1);
  auto* lote = pesquisa("SpeedButton12");
  g->addWidget(lote, 1, 2);
  g->addWidget(descricao("Label16"), 1, 3);
  g->setColumnStretch(3, 1);
  coluna->addLayout(g);
  connect(produto, &QPushButton::clicked, this, [this] { encaminha([this] { sessao_->SpeedButton1Click(); }); });
  connect(lote, &QPushButton::clicked, this, [this] { encaminha([this] { sessao_->SpeedButton12Click(); }); });

  auto* especie = new QWidget(pai);
  registra(QStringLiteral("pnlDadosEspecie"), especie);
  auto* he = new QHBoxLayout(especie);
  he->setContentsMargins(0, 0, 0, 0);
  he->setSpacing(6);
  const char* nomesLookup[] = {"DBLookupComboBox1", "DBLookupComboBox2", "DBLookupComboBox3"};
  const QString rotulos[] = {tr("Espécie"), tr("Tipificação"), tr("Qualidade")};
  for (int i = 0; i < 3; ++i) {
    he->addWidget(new QLabel(rotulos[i], especie));
    he->addWidget(lookup(nomesLookup[i]), 1);
  }
  coluna->addWidget(especie);

  auto* linha = new QHBoxLayout;
  linha->setSpacing(8);
  auto* endereco = new QWidget(pai);
  registra(QStringLiteral("Panel_Enderecamento"), endereco);
  auto* hn = new QHBoxLayout(endereco);
  hn->setContentsMargins(0, 0, 0, 0);
  hn->addWidget(new QLabel(tr("Endereçamento"), endereco));
  hn->addWidget(lookup("DBLookupComboBox4"), 1);
  linha->addWidget(endereco, 1);

  auto* etiqueta = new QWidget(pai);
  registra(QStringLiteral("Panel_Etiqueta"), etiqueta);
  auto* ht = new QHBoxLayout(etiqueta);
  ht->setContentsMargins(0, 0, 0, 0);
  ht->addWidget(new QLabel(tr("Etiqueta"), etiqueta));
  ht->addWidget(edicao("Edit6", 0), 1);
  auto* manual = new QCheckBox(tr("F12 - Manual "), etiqueta);
  manual->setFont(negrito(manual->font(), 12));
  manual->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 22px; height: 22px; }"));
  registra(QStringLiteral("CheckBox2"), manual);
  connect(manual, &QCheckBox::clicked, this, [this](bool v) { encaminha([&] { sessao_->CheckBox2Click(v); }); });
  ht->addWidget(manual);
  auto* btnOp = new QPushButton(tr("O.P."), etiqueta);
  btnOp->setMinimumHeight(38);
  btnOp->setFocusPolicy(Qt::NoFocus);
  registra(QStringLiteral("btnOp"), btnOp);
  connect(btnOp, &QPushButton::clicked, this, [this] { encaminha([this] { sessao_->btnOpClick(); }); });
  ht->addWidget(btnOp);
  linha->addWidget(etiqueta, 1);
  coluna->addLayout(linha);
}

void TF_PesagemDesossaDetalhe::ligaListas() {
  for (const Lista& l : kListas) {
    auto* c = widget<QComboBox>(QString::fromLatin1(l.nome));
    if (!c) continue;
    const QString nome = QString::fromLatin1(l.nome);
    // activated is raised only by the operator's choice; the chosen item's data, the list key, is
    // what the session receives. The order list and the scale have routines of their own, and
    // every other list goes through escolheLookup with its widget name.
    connect(c, &QComboBox::activated, this, [this, c, nome](int i) {
      encaminha([&] {
        const QVariant chave = c->itemData(i);
        if (nome == u"cmbOrdemProducao") sessao_->escolheOrdem(chave);
        else if (nome == u"cmbBalanca") sessao_->escolheBalanca(chave);
        else sessao_->escolheLookup(nome, chave);
      });
    });
  }
}

void TF_PesagemDesossaDetalhe::montaTaras(QWidget* pai, QVBoxLayout* coluna) {
  // Decimal places come from casasDe by widget name, and the box's value goes to the session on
  // each edit, read back through Value().
  auto numero = [&](QWidget* dono, const char* nome, int largura) {
    auto* n = new TNumEdit(dono);
    n->setSeparadores(u'.', u',');
    const QString s = QString::fromLatin1(nome);
    n->setDecimals(casasDe(s));
    n->setMinimumHeight(36);
    n->setFixedWidth(largura);
    n->setFont(negrito(n->font(), 13));
    registra(s, n);
    connect(n, &QLineEdit::textEdited, this, [this, n, s] { encaminha([&] { sessao_->defineValor(s, n->Value()); }); });
    return n;
  };
  auto caixa = [&](QWidget* dono, const char* nome, const QString& caption) {
    auto* c = new QCheckBox(caption, dono);
    c->setFont(negrito(c->font(), 12));
    c->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 22px; height: 22px; }"));
    registra(QString::fromLatin1(nome), c);
    return c;
  };

  auto* area = new QFrame(pai);
  area->setFrameShape(QFrame::StyledPanel);
  registra(QStringLiteral("Panel3"), area);
  auto* ha = new QHBoxLayout(area);
  ha->setContentsMargins(6, 4, 6, 4);

  auto* gancheira = new QWidget(area);
  registra(QStringLiteral("pnlTaraGancheira"), gancheira);
  auto* hg = new QHBoxLayout(gancheira);
  hg->setContentsMargins(0, 0, 0, 0);
  hg->setSpacing(6);
  auto* cb = caixa(gancheira, "cbGancheira", tr("Gancheira"));
  // The tares' handlers change the boxes without telling the window: it
  // shows the piece count, the hook's tare and the tare display at once
  // rather than at the next scale message.
  connect(cb, &QCheckBox::clicked, this, [this](bool v) {
    encaminha([&] { sessao_->cbGancheiraClick(v); });
    // Rendered after the handler even if it failed, so the boxes always show the session's state
    // again.
    render();
  });
  hg->addWidget(cb);
  auto* pecas = new QSpinBox(gancheira);
  pecas->setMinimumHeight(36);
  pecas->setFixedWidth(70);
  pecas->setFont(negrito(pecas->font(), 13));
  pecas->setToolTip(tr("Peças na gancheira"));
  registra(QStringLiteral("SpinGancheira"), pecas);
  // Also fires on setValue, but render blocks the box's signals and encaminha ignores calls made
  // during rendering.
  connect(pecas, &QSpinBox::valueChanged, this,
          [this](int v) { encaminha([&] { sessao_->defineValor(QStringLiteral("SpinGancheira"), v); }); });
  hg->addWidget(pecas);
  auto* lblGancho = new QLabel(tr("Tara Gancheira"), gancheira);
  registra(QStringLiteral("lblTaraGancho"), lblGancho);
  hg->addWidget(lblGancho);
  hg->addWidget(numero(gancheira, "edtTaraGancheira", 80));
  auto* lblCarretilha = new QLabel(tr("Tara Carretilha"), gancheira);
  registra(QStringLiteral("lblTaraCarretilha"), lblCarretilha);
  hg->addWidget(lblCarretilha);
  hg->addWidget(numero(gancheira, "NumEdit1", 80));
  auto* balancim = caixa(gancheira, "chkBalancim", tr("Balancim"));
  connect(balancim, &QCheckBox::clicked, this, [this](bool v) {
    encaminha([&] { sessao_->chkBalancimClick(v); });
    render();
  });
  hg->addWidget(balancim);
  auto* taraBalancim = numero(gancheira, "edtTaraBalancim", 90);
  // renderControle later sets read-only from the session's somenteLeitura for this box as for
  // every number box.
  taraBalancim->setReadOnly(true);
  hg->addWidget(taraBalancim);
  hg->addStretch();
  ha->addWidget(gancheira, 1);

  auto* recipiente = new QWidget(area);
  registra(QStringLiteral("pnlRecipienteIndustrial"), recipiente);
  auto* hr = new QHBoxLayout(recipiente);
  hr->setContentsMargins(0, 0, 0, 0);
  hr->setSpacing(6);
  hr->addWidget(new QLabel(tr("Recipiente"), recipiente));
  auto* cmb = new QComboBox(recipiente);
  cmb->setMinimumHeight(36);
  cmb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cmb->setMinimumContentsLength(10);
  registra(QStringLiteral("cmbRecipienteIndustrial"), cmb);
  hr->addWidget(cmb, 1);
  hr->addWidget(new QLabel(tr("Varas"), recipiente));
  hr->addWidget(numero(recipiente, "edtVaras", 60));
  auto* resumo = new QFrame(recipiente);
  resumo->setFrameShape(QFrame::StyledPanel);
  auto* gr = new QGridLayout(resumo);
  gr->setContentsMargins(6, 0, 6, 0);
  gr->setVerticalSpacing(0);
  // Three captions over three values, the two tares and their total, filled by the session under
  // these names.
  const char* nomes[] = {"lblTaraCarrinho", "lblTaraVara", "lblTaraTotalRecipiente"};
  const QString rotulos[] = {tr("Recipiente"), tr("Vara"), tr("Total Tara")};
  for (int i = 0; i < 3; ++i) {
    gr->addWidget(new QLabel(rotulos[i], resumo), 0, i, Qt::AlignHCenter);
    auto* v = new QLabel(resumo);
    v->setFont(negrito(v->font(), 12));
    v->setAlignment(Qt::AlignCenter);
    registra(QString::fromLatin1(nomes[i]), v);
    gr->addWidget(v, 1, i);
  }
  hr->addWidget(resumo);
  ha->addWidget(recipiente, 1);
  coluna->addWidget(area);
}

void TF_PesagemDesossaDetalhe::montaDisplays(QWidget* pai, QVBoxLayout* coluna) {
  auto* painel = new QFrame(pai);
  painel->setObjectName(QStringLiteral("Panel9"));
  painel->setStyleSheet(QStringLiteral("#Panel9 { background: #1b2129; border-radius: 8px; }"
                                       "#Panel9 QLabel#rotuloDisplay { color: #c8d0da; font-weight: bold; }"));
  registra(QStringLiteral("Panel9"), painel);
  auto* g = new QGridLayout(painel);
  g->setContentsMargins(10, 6, 10, 10);
  g->setHorizontalSpacing(10);
  g->setVerticalSpacing(2);
  const char* nomes[] = {"Label8", "Label19", "Label22"};
  const QString rotulos[] = {tr("BRUTO"), tr("TARA"), tr("LÍQUIDO")};
  for (int i = 0; i < 3; ++i) {
    auto* r = new QLabel(rotulos[i], painel);
    r->setObjectName(QStringLiteral("rotuloDisplay"));
    // The net display is larger, 40 points against 26 for gross and tare.
    const int pontos = i == 2 ? 40 : 26;
    auto* d = new QLabel(painel);
    d->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    d->setMinimumHeight(i == 2 ? 86 : 64);
    d->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The "pontos" property is what renderControle uses to recognise a display, and the size it
    // passes back to estiloDisplay when the colour changes.
    d->setProperty("pontos", pontos);
    d->setStyleSheet(estiloDisplay(Cor::Padrao, pontos));
    registra(QString::fromLatin1(nomes[i]), d);
    // gross and tare side by side; the net, what the operator looks for,
    // the whole width under them
    if (i < 2) {
      g->addWidget(r, 0, i);
      g->addWidget(d, 1, i);
    } else {
      g->addWidget(r, 2, 0, 1, 2);
      g->addWidget(d, 3, 0, 1, 2);
    }
  }
  g->setColumnStretch(0, 1);
  g->setColumnStretch(1, 1);
  coluna->addWidget(painel);

  auto* linha = new QHBoxLayout;
  linha->setSpacing(8);
  linha->addWidget(new QLabel(tr("Número"), pai));
  auto* numero = new QLineEdit(pai);
  // Read-only and unfocusable; renderControle never applies the session's somenteLeitura to Edit1,
  // so it stays read-only.
  numero->setReadOnly(true);
  numero->setFocusPolicy(Qt::NoFocus);
  numero->setFixedWidth(90);
  numero->setMinimumHeight(40);
  numero->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  numero->setFont(negrito(numero->font(), 18));
  registra(QStringLiteral("Edit1"), numero);
  linha->addWidget(numero);
  linha->addWidget(new QLabel(tr("Peso (kg)"), pai));
  auto* peso = new TNumEdit(pai);
  peso->setSeparadores(u'.', u',');
  peso->setDecimals(3);
  peso->setMinimumHeight(44);
  peso->setFixedWidth(170);
  peso->setFont(negrito(peso->font(), 20));
  registra(QStringLiteral("Edit2"), peso);
  connect(peso, &QLineEdit::textEdited, this,
          [this, peso] { encaminha([&] { sessao_->defineValor(QStringLiteral("Edit2"), peso->Value()); }); });
  linha->addWidget(peso);
  // A plain label that renderControle draws as a round lamp, lit when the session marks it.
  auto* liga = new QLabel(pai);
  liga->setFixedSize(40, 40);
  liga->setToolTip(tr("Pesagem aberta"));
  registra(QStringLiteral("b_Liga"), liga);
  linha->addWidget(liga);
  linha->addStretch();
  coluna->addLayout(linha);

  auto* opcoes = new QHBoxLayout;
  opcoes->setSpacing(10);
  auto caixa = [&](const char* nome, const QString& caption) {
    auto* c = new QCheckBox(caption, pai);
    c->setFont(negrito(c->font(), 12));
    c->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 22px; height: 22px; }"));
    registra(QString::fromLatin1(nome), c);
    return c;
  };
  auto* automatica = caixa("CheckBox1", tr("&Pesagem Automática"));
  connect(automatica, &QCheckBox::clicked, this, [this](bool v) { encaminha([&] { sessao_->CheckBox1Click(v); }); });
  auto* manual = caixa("ChkPesagemManual", tr("Pesagem Manual"));
  connect(manual, &QCheckBox::clicked, this, [this](bool v) { encaminha([&] { sessao_->ChkPesagemManualClick(v); }); });
  opcoes->addWidget(automatica);
  opcoes->addWidget(manual);
  auto* qtd = new QWidget(pai);
  registra(QStringLiteral("pnlQtdManual"), qtd);
  auto* hq = new QHBoxLayout(qtd);
  hq->setContentsMargins(0, 0, 0, 0);
  hq->addWidget(new QLabel(tr("Quantidade"), qtd));
  auto* nq = new TNumEdit(qtd);
  nq->setSeparadores(u'.', u',');
  nq->setDecimals(0);
  nq->setFixedWidth(80);
  nq->setMinimumHeight(36);
  nq->setFont(negrito(nq->font(), 14));
  registra(QStringLiteral("nEdtQtdManual"), nq);
  connect(nq, &QLineEdit::textEdited, this,
          [this, nq] { encaminha([&] { sessao_->defineValor(QStringLiteral("nEdtQtdManual"), nq->Value()); }); });
  hq->addWidget(nq);
  opcoes->addWidget(qtd);
  opcoes->addStretch();
  coluna->addLayout(opcoes);

  auto* avisos = new QHBoxLayout;
  auto* aguardando = new QLabel(tr("Aguardando Pesagem ..."), pai);
  aguardando->setFont(negrito(aguardando->font(), 16));
  registra(QStringLiteral("lblAguardandoPesagem"), aguardando);
  auto* confirmado = new QLabel(tr("Peso Confirmado!"), pai);
  confirmado->setFont(negrito(confirmado->font(), 18));
  confirmado->setStyleSheet(QStringLiteral("color: #0a7a0a;"));
  registra(QStringLiteral("Label28"), confirmado);
  avisos->addWidget(aguardando);
  avisos->addWidget(confirmado);
  avisos->addStretch();
  coluna->addLayout(avisos);

  auto* mensagem = new QFrame(pai);
  mensagem->setObjectName(QStringLiteral("pnlMensagem"));
  mensagem->setStyleSheet(QStringLiteral("#pnlMensagem { background: #fff4b0; border: 1px solid #c9b458; }"));
  registra(QStringLiteral("pnlMensagem"), mensagem);
  auto* hm = new QHBoxLayout(mensagem);
  hm->setContentsMargins(8, 2, 8, 2);
  auto* lblMensagem = new QLabel(tr("Mensagem de Leitura"), mensagem);
  lblMensagem->setFont(negrito(lblMensagem->font(), 14));
  lblMensagem->setMinimumHeight(30);
  registra(QStringLiteral("lblMensagem"), lblMensagem);
  hm->addWidget(lblMensagem, 1);
  coluna->addWidget(mensagem);

  auto* totais = new QVBoxLayout;
  totais->setSpacing(4);
  // Widget name, caption, and the suffix PainelTotal appends to the totals query's column names.
  const std::pair<const char*, std::pair<QString, QString>> paineis[] = {
      {"pnlTotalOP", {tr("O.P."), QStringLiteral("OP")}},
      {"pnlTotalProduto", {tr("Produto"), QStringLiteral("PRODUTO")}},
      {"pnlTotalDIA", {tr("Dia"), QStringLiteral("DIA")}},
  };
  for (const auto& [nome, legenda] : paineis) {
    auto* p = new PainelTotal(legenda.first, legenda.second, pai);
    registra(QString::fromLatin1(nome), p);
    totais_.insert(QString::fromLatin1(nome), p);
    totais->addWidget(p);
  }
  coluna->addLayout(totais);
  coluna->addStretch();
}

void TF_PesagemDesossaDetalhe::montaTeclas(QWidget* pai, QVBoxLayout* corpo) {
  struct Tecla {
    const char* nome;
    QString caption;
    void (*acao)(PesagemDesossaDetalhe&);
  };
  // Thirteen keys, laid out seven to a row in this order; each calls its session routine through
  // encaminha. The first caption comes from the session, not from tr.
  const Tecla teclas[] = {
      {"SpeedButton10", PesagemDesossaDetalhe::captionAbrir(), [](PesagemDesossaDetalhe& s) { s.F1PeloOperador(); }},
      {"SpeedButton9", tr("F2-P&roduto"), [](PesagemDesossaDetalhe& s) { s.F2(); }},
      {"SpeedButton8", tr("F3-&Espécie"), [](PesagemDesossaDetalhe& s) { s.F3(); }},
      {"SpeedButton7", tr("F4-&Tipif."), [](PesagemDesossaDetalhe& s) { s.F4(); }},
      {"B_Confirma", tr("F5 - &Confirma"), [](PesagemDesossaDetalhe& s) { s.B_ConfirmaClick(); }},
      {"SpeedButton6", tr("F6-&Qual."), [](PesagemDesossaDetalhe& s) { s.F6(); }},
      {"SpeedButton5", tr("F7-Pe&so"), [](PesagemDesossaDetalhe& s) { s.F7(); }},
      {"SpeedButton4", tr("F8-&Gancheira"), [](PesagemDesossaDetalhe& s) { s.SpeedButton4Click(true); }},
      {"SpeedButton2", tr("F9-&Tara"), [](PesagemDesossaDetalhe& s) { s.SpeedButton2Click(); }},
      {"SpeedButton11", tr("F10-&Ultima"), [](PesagemDesossaDetalhe& s) { s.SpeedButton11Click(); }},
      {"btnEstornarEtiquetas", tr("Alt+F10-Et&iq."),
       [](PesagemDesossaDetalhe& s) { s.btnEstornarEtiquetasClick(); }},
      {"SpeedButton13", tr("F11-&Lote"), [](PesagemDesossaDetalhe& s) { s.F11(); }},
      {"b_parar", tr("Alt+F12-Parar"), [](PesagemDesossaDetalhe& s) { s.b_pararClick(); }},
  };
  auto* g = new QGridLayout;
  g->setHorizontalSpacing(6);
  g->setVerticalSpacing(6);
  int i = 0;
  for (const Tecla& t : teclas) {
    auto* b = new QPushButton(t.caption, pai);
    b->setFont(negrito(b->font(), 14));
    b->setMinimumHeight(54);
    b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // like the plant's speed buttons, they leave the focus where the operator is typing
    b->setFocusPolicy(Qt::NoFocus);
    registra(QString::fromLatin1(t.nome), b);
    // Copied out because the table is local to montaTeclas and is gone when the button is clicked.
    auto acao = t.acao;
    connect(b, &QPushButton::clicked, this, [this, acao] { encaminha([&] { acao(*sessao_); }); });
    // b_parar is index 12, so its panel goes to row 1, column 5 (12 / 7 and 12 % 7); the session
    // can then show or hide it through "pnlParar".
    if (QLatin1String(t.nome) == QLatin1String("b_parar")) {
      // the stop key sits on a panel of its own, shown where stops are controlled
      auto* painel = new QWidget(pai);
      auto* hp = new QHBoxLayout(painel);
      hp->setContentsMargins(0, 0, 0, 0);
      b->setParent(painel);
      b->setStyleSheet(QStringLiteral("QPushButton { background: #f6d2d2; }"));
      hp->addWidget(b);
      registra(QStringLiteral("pnlParar"), painel);
      // Row and column from the index: i = 8 goes to row 1, column 1.
      g->addWidget(painel, i / 7, i % 7);
    } else {
      g->addWidget(b, i / 7, i % 7);
    }
    ++i;
  }
  for (int c = 0; c < 7; ++c) g->setColumnStretch(c, 1);
  corpo->addLayout(g);
}

// Called from render for a controles() name with no widget; the new label is registered under that
// name, so later passes find it and fill it like any other label.
QWidget* TF_PesagemDesossaDetalhe::criaAvulso(const QString& nome) {
  // A control this screen has no place for yet: shown as a caption, so no
  // state the session keeps for the operator goes unseen.
  auto* l = new QLabel(linhaAvulsos_);
  l->setToolTip(nome);
  auto* layout = static_cast<QHBoxLayout*>(linhaAvulsos_->layout());
  // Inserted before the trailing stretch, which is the last item of the row's layout.
  layout->insertWidget(layout->count() - 1, l);
  registra(nome, l);
  avulsos_.insert(nome, l);
  linhaAvulsos_->show();
  qInfo().noquote() << QStringLiteral("kavro: controle sem lugar na tela: %1").arg(nome);
  return l;
}

// ---------------------------------------------------------------- the session

void TF_PesagemDesossaDetalhe::ligaSessao() {
  // The session redraws by calling mudou and closes the window through fechar.
  sessao_->mudou = [this] { render(); };
  sessao_->fechar = [this] { close(); };
  // Gives nullopt when the search is cancelled and the chosen value otherwise; the window title is
  // put back by the Titulo destructor, also when Open throws.
  sessao_->pesquisa = [this](const PedidoPesquisa& pedido) -> std::optional<QVariant> {
    // One dialog serves the module; a test without the module gets its own.
    std::unique_ptr<TF_PesquisaGlobal5> propria;
    TF_PesquisaGlobal5* dialogo = F_PesquisaGlobal5;
    if (!dialogo) {
      propria = std::make_unique<TF_PesquisaGlobal5>(this);
      dialogo = propria.get();
    }
    const QString tituloAntes = dialogo->windowTitle();
    if (!pedido.titulo.isEmpty()) dialogo->setWindowTitle(pedido.titulo);
    struct Titulo {
      TF_PesquisaGlobal5* d;
      QString t;
      ~Titulo() { d->setWindowTitle(t); }
    } volta{dialogo, tituloAntes};
    QVariant escolhido;
    if (!dialogo->Open(pedido.sql.join(u'\n'), pedido.campoRetorno, escolhido, pedido.campoOrdem, pgWordSearch, 1, 1,
                       pedido.params))
      return std::nullopt;
    return escolhido;
  };
}

void TF_PesagemDesossaDetalhe::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // FormShow and maximising run on the first show only.
  if (mostrada_) return;
  mostrada_ = true;
  // The offscreen platform's screen is smaller than the station's monitor;
  // there the window keeps the monitor's size.
  if (QGuiApplication::platformName() != u"offscreen") setWindowState(windowState() | Qt::WindowMaximized);
  // FormShow runs after the window has been shown, so focus and sizes it sets apply to the visible
  // window.
  guarded([this] { sessao_->FormShow(); });
  render();
}

void TF_PesagemDesossaDetalhe::closeEvent(QCloseEvent* event) {
  // fecha runs once however the window is closed: by closeEvent, by done, or not at all when the
  // destructor comes first.
  fecha();
  QDialog::closeEvent(event);
}

void TF_PesagemDesossaDetalhe::done(int resultado) {
  // accept() and reject() end the dialog without a close event
  fecha();
  QDialog::done(resultado);
}

void TF_PesagemDesossaDetalhe::fecha() {
  // fechada_ also stops focus tracking from here on, so the controls' focus changes while closing
  // do not run exit routines.
  if (fechada_) return;
  fechada_ = true;
  // Two guarded calls, so a failing close query does not stop FormClose.
  guarded([this] { sessao_->FormCloseQuery(); });
  guarded([this] { sessao_->FormClose(); });
}

// ---------------------------------------------------------------- keys and focus

void TF_PesagemDesossaDetalhe::teclaPressionada(QKeyEvent* e, bool* handled) {
  // Modifier keys pressed alone are ignored, so Alt or Shift held before a function key do not
  // reach the session.
  if (e->key() == Qt::Key_unknown || e->key() == Qt::Key_Shift || e->key() == Qt::Key_Control ||
      e->key() == Qt::Key_Alt || e->key() == Qt::Key_Meta)
    return;
  const QString focado = nomeDe(QApplication::focusWidget());
  // The key may change the focused box's value: the session sees the box as
  // the operator left it.
  guarded([&] { *handled = sessao_->teclaPressionada(e->key(), e->modifiers(), focado); });
  if (*handled) return;
  // Escape closes the window only when the session did not take the key and neither Ctrl nor Alt
  // is held.
  if (e->key() == Qt::Key_Escape && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    close();
    *handled = true;
    return;
  }
  *handled = enterAvanca(this, e, EnterRules{true, false});
}

bool TF_PesagemDesossaDetalhe::eventFilter(QObject* watched, QEvent* event) {
  // Only watches the focus events; the base class still handles every event.
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    if (auto* w = qobject_cast<QWidget*>(watched))
      foco(w, event->type() == QEvent::FocusIn, static_cast<QFocusEvent*>(event)->reason());
  }
  return QDialog::eventFilter(watched, event);
}

void TF_PesagemDesossaDetalhe::foco(QWidget* w, bool entrou, Qt::FocusReason razao) {
  // Another window (a message, a search) or a drop-down taking the focus is
  // not leaving the control; nor is the focus moved by the window itself
  // while rendering, or passing through a control on its way to the one the
  // session asked for.
  if (razao == Qt::ActiveWindowFocusReason || razao == Qt::PopupFocusReason) {
    // The window opening with the focus already in a control (the set-up
    // put it in the product in "Leitor"): the operator is in that control,
    // and leaving it must run its exit routine.
    if (entrou && entrado_.isEmpty() && !rendering_ && !fechada_) {
      const QString nome = nomeDe(w);
      if (!nome.isEmpty() && sessao_->controles().count(nome)) entrado_ = nome;
    }
    return;
  }
  // Focus moves made by render, by a pending focus request or after closing are not the
  // operator's.
  if (rendering_ || focoPendente_ || fechada_) return;
  const QString nome = nomeDe(w);
  if (nome.isEmpty() || !sessao_->controles().count(nome)) return;
  // Set while entrou or saiu runs, so a render they cause does not also change entrado_; Fim
  // clears it on every return path.
  emFoco_ = true;
  struct Fim {
    bool& f;
    ~Fim() { f = false; }
  } fim{emFoco_};
  if (entrou) {
    // A second focus-in on the control already entered, e.g. from its inner line edit, does not
    // run the entry routine again.
    if (entrado_ == nome) return;
    entrado_ = nome;
    guarded([&] { sessao_->entrou(nome); });
    return;
  }
  // Only the control last entered gets an exit; a focus-out from any other is ignored.
  if (entrado_ != nome) return;
  entrado_.clear();
  // the value as typed, before the exit routine reads it
  if (auto* n = qobject_cast<TNumEdit*>(w)) guarded([&] { sessao_->defineValor(nome, n->Value()); });
  guarded([&] { sessao_->saiu(nome); });
}

void TF_PesagemDesossaDetalhe::pedeFoco() {
  // sessao_->pedidoFoco changes with each request, so one request is applied once even though
  // render calls this on every pass.
  if (sessao_->pedidoFoco == pedidoFocoVisto_) return;
  pedidoFocoVisto_ = sessao_->pedidoFoco;
  if (focoPendente_) return;
  // At most one timer is waiting; a request arriving meanwhile is read by aplicaFoco from the
  // session when it runs.
  focoPendente_ = true;
  // Applied once the current event is over: the request may come from an
  // exit routine, while the focus is still on its way somewhere.
  QTimer::singleShot(0, this, [this] { aplicaFoco(); });
}

void TF_PesagemDesossaDetalhe::aplicaFoco() {
  // Cleared first, so the focus event caused by setFocus below is tracked by foco.
  focoPendente_ = false;
  QWidget* alvo = widgets_.value(sessao_->foco);
  // The mode group box takes no focus itself; the request goes to the checked radio button.
  if (alvo == widgets_.value(QStringLiteral("cxRadioGroup1")) && modos_->checkedButton()) alvo = modos_->checkedButton();
  // The control the focus came to on its way is the one the operator is in.
  const QString atual = nomeDe(QApplication::focusWidget());
  if (!alvo || !alvo->isVisible() || !alvo->isEnabled() || alvo->focusPolicy() == Qt::NoFocus) {
    // The target cannot take the focus: if no control is entered, the focused one counts as
    // entered, with no entry routine run.
    if (entrado_.isEmpty() && !atual.isEmpty() && sessao_->controles().count(atual)) entrado_ = atual;
    return;
  }
  // No focus event will come for a widget that already has the focus, so the entry is reported
  // here.
  if (alvo->hasFocus()) {
    if (entrado_ != sessao_->foco) {
      entrado_ = sessao_->foco;
      guarded([this] { sessao_->entrou(entrado_); });
    }
    return;
  }
  // OtherFocusReason makes foco treat the move as an ordinary entry and call entrou.
  alvo->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- rendering

void TF_PesagemDesossaDetalhe::render() {
  // A render asked for while rendering is not nested: it is queued and run as another pass of the
  // loop below.
  if (rendering_) {
    renderPendente_ = true;
    return;
  }
  rendering_ = true;
  int voltas = 0;
  do {
    renderPendente_ = false;
    for (const auto& [nome, c] : sessao_->controles()) {
      QWidget* w = widgets_.value(nome);
      if (!w) w = criaAvulso(nome);
      renderControle(nome, c, w);
    }
    renderModos();
    renderListas();
    renderGrade();
    renderTotais();
  } while (renderPendente_ && ++voltas < 3);
  rendering_ = false;
  // A focused control disabled or hidden just now handed the focus on: the
  // operator is now in the control that took it. (Not while the focus is
  // on its way between two controls: the one it reaches is told itself.)
  if (!focoPendente_ && !emFoco_ && !entrado_.isEmpty() && isActiveWindow()) {
    const QString atual = nomeDe(QApplication::focusWidget());
    // A focus widget that is not a session control clears entrado_.
    if (atual != entrado_) entrado_ = sessao_->controles().count(atual) ? atual : QString();
  }
  // After rendering_ is cleared, so the focus request is taken up from the fresh state.
  pedeFoco();
}

void TF_PesagemDesossaDetalhe::renderControle(const QString& nome, const Controle& c, QWidget* w) {
  // Signals are blocked while the session's values are written into the widget.
  const QSignalBlocker quieto(w);
  // isHidden equal to visivel means the widget disagrees with the session.
  if (w->isHidden() == c.visivel) w->setVisible(c.visivel);
  // The grid is never disabled, so the operator can still scroll and select in it.
  if (w->isEnabled() != c.habilitado && w != grade_) w->setEnabled(c.habilitado);
  // Progress bar: the maximum is raised to the minimum when the session's is lower.
  if (auto* barra = qobject_cast<QProgressBar*>(w)) {
    if (barra->minimum() != int(c.minimo) || barra->maximum() != int(c.maximo))
      barra->setRange(int(c.minimo), std::max(int(c.minimo), int(c.maximo)));
    if (barra->value() != int(c.valor)) barra->setValue(int(c.valor));
    if (QWidget* pai = barra->parentWidget(); pai && c.visivel) {
      // 20 pixels below the grid's top, centred on it
      const int largura = std::max(120, pai->width() * 2 / 3);
      barra->setGeometry((pai->width() - largura) / 2, 20, largura, barra->minimumHeight());
      barra->raise();
    }
    return;
  }

  if (nome == u"b_Liga") {
    // Bright green when marked, dark when not, and faded versions of both when disabled.
    QString fundo = c.marcado ? QStringLiteral("#22dd22") : QStringLiteral("#2f3a2f");
    if (!c.habilitado) fundo = c.marcado ? QStringLiteral("#88bb88") : QStringLiteral("#9a9a9a");
    const QString estilo =
        QStringLiteral("QLabel { background: %1; border: 3px solid #1b2129; border-radius: 20px; }").arg(fundo);
    if (w->styleSheet() != estilo) w->setStyleSheet(estilo);
    return;
  }
  // Displays are tested before the general label case, since they are labels too.
  if (auto* display = qobject_cast<QLabel*>(w); display && display->property("pontos").isValid()) {
    const QString estilo = estiloDisplay(c.cor, display->property("pontos").toInt());
    if (display->styleSheet() != estilo) display->setStyleSheet(estilo);
    if (display->text() != c.texto) display->setText(c.texto);
    return;
  }
  if (auto* caixa = qobject_cast<QCheckBox*>(w)) {
    // An empty session text keeps the caption set in monta.
    if (!c.texto.isEmpty() && caixa->text() != c.texto) caixa->setText(c.texto);
    if (caixa->isChecked() != c.marcado) caixa->setChecked(c.marcado);
    return;
  }
  // Tool buttons and push buttons: text and font colour only.
  if (auto* botao = qobject_cast<QAbstractButton*>(w)) {
    if (!c.texto.isEmpty() && botao->text() != c.texto) botao->setText(c.texto);
    pintaTexto(botao, QPalette::ButtonText, c.cor);
    return;
  }
  // TNumEdit is tested before QLineEdit because the number boxes are line edits too.
  if (auto* numero = qobject_cast<TNumEdit*>(w)) {
    numero->setReadOnly(c.somenteLeitura);
    // the box being typed in keeps the operator's text while it reads the same
    if (!numero->hasFocus() || std::abs(numero->Value() - c.valor) > 1e-9) numero->setValue(c.valor);
  } else if (auto* edicao = qobject_cast<QLineEdit*>(w)) {
    if (nome != u"Edit1") edicao->setReadOnly(c.somenteLeitura);
    if (edicao->text() != c.texto) edicao->setText(c.texto);
  } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
    spin->setReadOnly(c.somenteLeitura);
    // With no usable range from the session (maximum not above minimum), the upper limit is 9999.
    if (c.maximo > c.minimo) spin->setRange(int(c.minimo), int(c.maximo));
    else spin->setRange(int(c.minimo), 9999);
    if (spin->value() != int(c.valor)) spin->setValue(int(c.valor));
  } else if (auto* grupo = qobject_cast<QGroupBox*>(w)) {
    // A group box takes the session's text as its title only when that text is not empty.
    if (!totais_.contains(nome) && !c.texto.isEmpty() && grupo->title() != c.texto) grupo->setTitle(c.texto);
    return;
  } else if (auto* rotulo = qobject_cast<QLabel*>(w)) {
    if (rotulo->text() != c.texto) rotulo->setText(c.texto);
    pintaTexto(rotulo, QPalette::WindowText, c.cor);
    return;
  } else {
    // Any other widget (combos, the grid, panels) takes only visibility and enabled state here;
    // the combos are filled by renderListas.
    return;
  }
  // edit boxes: the background the session gives them
  QPalette p = w->palette();
  const QColor fundo = corDeFundo(c.cor, QApplication::palette(w));
  const QColor desejado = fundo.isValid() ? fundo : QApplication::palette(w).color(QPalette::Base);
  if (p.color(QPalette::Base) != desejado) {
    p.setColor(QPalette::Base, desejado);
    w->setPalette(p);
  }
}

void TF_PesagemDesossaDetalhe::renderModos() {
  for (int i = 0; i < 4; ++i) {
    QAbstractButton* r = modos_->button(i);
    const QSignalBlocker quieto(r);
    // modoHabilitado is read for the four buttons, by the same index as kModos.
    r->setEnabled(sessao_->modoHabilitado[i]);
  }
  // A mode outside 0–3 gives no button, and the checked button stays as it was.
  QAbstractButton* atual = modos_->button(sessao_->modo());
  if (atual && !atual->isChecked()) {
    const QSignalBlocker quieto(modos_);
    atual->setChecked(true);
  }
}

void TF_PesagemDesossaDetalhe::renderListas() {
  for (const Lista& l : kListas) {
    const QString nome = QString::fromLatin1(l.nome);
    auto* combo = widget<QComboBox>(nome);
    if (!combo) continue;
    const QSignalBlocker quieto(combo);
    const TQuery& q = sessao_->*(l.query);
    QList<std::pair<QVariant, QString>> itens;
    if (q.active()) {
      const db::Result& r = q.result();
      const int ck = colunaChave(r, l.chave), ct = colunaTexto(r, l.texto);
      if (ck >= 0 && ct >= 0)
        for (int i = 0; i < r.rowCount(); ++i) itens.append({r.value(i, ck), r.value(i, ct).toString()});
    }
    // The items are rebuilt only when a text or key differs, so an unchanged list is not cleared
    // under the operator.
    bool iguais = combo->count() == itens.size();
    for (int i = 0; iguais && i < itens.size(); ++i)
      iguais = combo->itemText(i) == itens[i].second && mesmaChave(combo->itemData(i), itens[i].first);
    if (!iguais) {
      combo->clear();
      for (const auto& [chave, texto] : itens) combo->addItem(texto, chave);
    }
    // The session's chosen key for this list; no control of that name gives a null key.
    const QVariant chave = sessao_->controles().count(nome) ? sessao_->c(nome).chave : QVariant();
    int indice = -1;
    for (int i = 0; i < combo->count(); ++i)
      if (mesmaChave(combo->itemData(i), chave)) {
        indice = i;
        break;
      }
    // A key that is absent, or not among the items, gives index -1, an empty box.
    if (combo->currentIndex() != indice) combo->setCurrentIndex(indice);
  }
}

void TF_PesagemDesossaDetalhe::renderGrade() {
  const TQuery& q = sessao_->Q_Principal;
  const db::Result vazio;
  // An inactive query shows as an empty grid.
  const db::Result& r = q.active() ? q.result() : vazio;
  const QString& titulo = sessao_->tituloColunaEtiqueta;
  const bool mudouTitulo = titulo != modeloGrade_->tituloEtiqueta;
  modeloGrade_->tituloEtiqueta = titulo;
  // The result is replaced only when it differs; then columns are resized and the first row, if
  // any, is selected.
  if (!mesmoResultado(r, modeloGrade_->result())) {
    const QSignalBlocker quieto(grade_);
    modeloGrade_->setResult(r);
    grade_->resizeColumnsToContents();
    if (modeloGrade_->rowCount() > 0) grade_->selectRow(0);
  } else if (mudouTitulo) {
    // Only the title changed: every horizontal header is told to repaint; with no columns the
    // range is 0 to 0.
    emit modeloGrade_->headerDataChanged(Qt::Horizontal, 0, qMax(0, modeloGrade_->columnCount() - 1));
  }
}

void TF_PesagemDesossaDetalhe::renderTotais() {
  const TQuery& q = sessao_->Q_Total;
  // Only an active query with at least one row is passed on; otherwise every panel blanks its
  // values.
  const db::Result* r = q.active() && q.result().rowCount() > 0 ? &q.result() : nullptr;
  for (auto it = totais_.cbegin(); it != totais_.cend(); ++it) {
    const bool produto = it.key() == u"pnlTotalProduto";
    // Only the product panel uses the session's unit and may hide its quantities; the order and
    // day panels show KG and always show quantities.
    it.value()->mostra(r, produto ? sessao_->unidadeProduto : QStringLiteral("KG"), !produto || sessao_->quantidadesProduto);
  }
}

// ---------------------------------------------------------------- what tests read

QString TF_PesagemDesossaDetalhe::textoTotal(const QString& painel, const QString& item) const {
  // An unknown panel name or item gives an empty string.
  PainelTotal* p = totais_.value(painel);
  return p ? p->texto(item) : QString();
}

QString TF_PesagemDesossaDetalhe::textoGrade(int linha, const QString& coluna) const {
  // The text the grid displays, formatted as in GradePesagens::data; an unknown column or a row
  // out of range gives an empty string.
  const int c = modeloGrade_->modelColumn(coluna);
  if (c < 0 || linha < 0 || linha >= modeloGrade_->rowCount()) return {};
  return modeloGrade_->data(modeloGrade_->index(linha, c), Qt::DisplayRole).toString();
}

QString TF_PesagemDesossaDetalhe::tituloGrade(const QString& coluna) const {
  const int c = modeloGrade_->modelColumn(coluna);
  // The header as shown, so the session's traceability title appears here once renderGrade has
  // copied it.
  return c < 0 ? QString() : modeloGrade_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
}

// ---------------------------------------------------------------- reader port settings

bool configuraPortaSerial(TComPort& porta, QWidget* parent) {
  // Edits a copy of the settings in the dialog and writes them into porta only on OK; returns
  // whether the operator accepted.
  QDialog d(parent);
  d.setWindowTitle(QCoreApplication::translate("kavro::ui::ConfiguracaoPortaLeitor", "Configuração da Porta do Leitor"));
  aplicaFonteEstacao(&d, 13);
  auto* form = new QFormLayout;
  auto* nome = new QComboBox(&d);
  // Editable, so a port missing from the system's list can still be typed.
  nome->setEditable(true);
  nome->addItems(portasSeriaisDoSistema());
  nome->setCurrentText(porta.Port);
  auto* velocidade = new QComboBox(&d);
  for (int v : {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200}) velocidade->addItem(QString::number(v), v);
  // A value not in the list selects the first entry: a baud rate of 14400 shows 1200, and 1200 is
  // then saved if the operator accepts.
  velocidade->setCurrentIndex(qMax(0, velocidade->findData(int(porta.BaudRate))));
  auto* dados = new QComboBox(&d);
  for (auto [t, v] : {std::pair{"5", QSerialPort::Data5}, {"6", QSerialPort::Data6}, {"7", QSerialPort::Data7},
                      {"8", QSerialPort::Data8}})
    dados->addItem(QString::fromLatin1(t), int(v));
  dados->setCurrentIndex(qMax(0, dados->findData(int(porta.DataBits))));
  auto* paridade = new QComboBox(&d);
  for (auto [t, v] : {std::pair{QT_TRANSLATE_NOOP("kavro::ui::ConfiguracaoPortaLeitor", "Nenhuma"), QSerialPort::NoParity},
                      {QT_TRANSLATE_NOOP("kavro::ui::ConfiguracaoPortaLeitor", "Par"), QSerialPort::EvenParity},
                      {QT_TRANSLATE_NOOP("kavro::ui::ConfiguracaoPortaLeitor", "Ímpar"), QSerialPort::OddParity},
                      {QT_TRANSLATE_NOOP("kavro::ui::ConfiguracaoPortaLeitor", "Marca"), QSerialPort::MarkParity},
                      {QT_TRANSLATE_NOOP("kavro::ui::ConfiguracaoPortaLeitor", "Espaço"), QSerialPort::SpaceParity}})
    paridade->addItem(QCoreApplication::translate("kavro::ui::ConfiguracaoPortaLeitor", t), int(v));
  paridade->setCurrentIndex(qMax(0, paridade->findData(int(porta.Parity))));
  auto* parada = new QComboBox(&d);
  for (auto [t, v] : {std::pair{"1", QSerialPort::OneStop}, {"1,5", QSerialPort::OneAndHalfStop},
                      {"2", QSerialPort::TwoStop}})
    parada->addItem(QString::fromLatin1(t), int(v));
  parada->setCurrentIndex(qMax(0, parada->findData(int(porta.StopBits))));
  auto* fluxo = new QComboBox(&d);
  for (auto [t, v] : {std::pair{QT_TRANSLATE_NOOP("kavro::ui::ConfiguracaoPortaLeitor", "Nenhum"), QSerialPort::NoFlowControl},
                      {"Hardware (RTS/CTS)", QSerialPort::HardwareControl},
                      {"Software (XON/XOFF)", QSerialPort::SoftwareControl}})
    fluxo->addItem(QCoreApplication::translate("kavro::ui::ConfiguracaoPortaLeitor", t), int(v));
  fluxo->setCurrentIndex(qMax(0, fluxo->findData(int(porta.FlowControl))));
  form->addRow(QCoreApplication::translate("kavro::ui::ConfiguracaoPortaLeitor", "Porta"), nome);
  form->addRow(QCoreApplication::translate("kavro::ui::ConfiguracaoPortaLeitor", "Velocidade"), velocidade);
  form->addRow(QCoreApplication::translate("kavro::ui::ConfiguracaoPortaLeitor", "Bits de dados"), dados);
  form->addRow(QCoreApplication::translate("kavro::ui::ConfiguracaoPortaLeitor", "Paridade"), paridade);
  form->addRow(QCoreApplication::translate("kavro::ui::ConfiguracaoPortaLeitor", "Bits de parada"), parada);
  form->addRow(QCoreApplication::translate("kavro::ui::ConfiguracaoPortaLeitor", "Controle de fluxo"), fluxo);
  auto* botoes = new QDialogButtonBox(&d);
  botoes->addButton(botaoGrande(QCoreApplication::translate("kavro::ui::ConfiguracaoPortaLeitor", "&OK"), &d, 130), QDialogButtonBox::AcceptRole);
  botoes->addButton(botaoGrande(QCoreApplication::translate("kavro::ui::ConfiguracaoPortaLeitor", "&Cancela"), &d, 130), QDialogButtonBox::RejectRole);
  QObject::connect(botoes, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  QObject::connect(botoes, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  auto* v = new QVBoxLayout(&d);
  v->addLayout(form);
  v->addWidget(botoes);
  if (d.exec() != QDialog::Accepted) return false;
  // Surrounding spaces typed into the editable box are dropped from the port name.
  porta.Port = nome->currentText().trimmed();
  porta.BaudRate = velocidade->currentData().toInt();
  porta.DataBits = QSerialPort::DataBits(dados->currentData().toInt());
  porta.Parity = QSerialPort::Parity(paridade->currentData().toInt());
  porta.StopBits = QSerialPort::StopBits(parada->currentData().toInt());
  porta.FlowControl = QSerialPort::FlowControl(fluxo->currentData().toInt());
  return true;
}

}  // namespace kavro::ui
