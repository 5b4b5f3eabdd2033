/*
 * Holds the application's error dialog and the screen that lists accounting inconsistencies.
 * TF_Erro::Translate handles an escaped exception in one of two ways. For most exceptions a server
 * function words the raw text, the wording goes to Memo1 and on to the dialogs service, and the
 * raw text stays in sMensagemTecnica for the copy action. A message containing CTB_ONLINE instead
 * makes the server record the inconsistencies, which are then shown in
 * TF_ProcessarContabilizacaoInconsistencia through the replaceable mostraInconsistencias and
 * cleared afterwards. The screen's reabre fills its grid from the query, and its print button
 * reads the same result into a report.
 */
#include "forms/ui/U_Erro.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "forms/Dialogs.h"
#include "forms/ErrorRouter.h"
#include "forms/ui/Relatorio.h"
#include "forms/ui/StationStyle.h"
#include "module/Lifecycle.h"
#include "module/ModuleClock.h"

namespace kavro::ui {

// The destructor reports whether this pointer names some dialog other than the one being
// destroyed.
TF_Erro* F_Erro = nullptr;

QString relatorioErro(const QString& mostrada, const QString& tecnica) {
  // Joins five parts with newlines: the shown heading, the shown text, an empty line, the
  // technical heading and the technical text.
  return QStringList{QCoreApplication::translate("kavro::ui::TF_Erro", "****** Mensagem Exibida ******"), mostrada, QString(),
                     QCoreApplication::translate("kavro::ui::TF_Erro", "****** Mensagem Técnica ******"), tecnica}
      .join(u'\n');
}

// ---------------------------------------------------------------- inconsistency screen

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent) {
  setWindowTitle(tr("Inconsistências Contábeis"));
  B_Imprime = barra()->adicionaBotao(tr("&Imprime"), tr("Imprimir o relatório"),
                                     QStyle::SP_DialogSaveButton);
  connect(B_Imprime, &QToolButton::clicked, this, [this] { guarded([this] { B_ImprimeClick(); }); });
  Grid = new QTableWidget(0, 6, this);
  Grid->setHorizontalHeaderLabels({tr("Empresa"), tr("Data"), tr("Chave"),
                                   tr("Espécie"), tr("Documento"), tr("Descrição")});
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->horizontalHeader()->setStretchLastSection(true);
  Grid->verticalHeader()->hide();
  corpo()->addWidget(Grid);
  resize(1000, 560);
  // substr keeps the first 250 characters of the error as descricao for the grid, while the
  // printed report reads the full descricao_erro.
  Q_Inconsistencia.SQL << QStringLiteral("SELECT i.*, substr(i.descricao_erro, 1, 250) AS descricao")
                       << QStringLiteral("  FROM kavro_fis.inconsistencia_contabilizacao i")
                       << QStringLiteral(" ORDER BY i.data, i.especie");
  sEmpresaContabil = NomeEmpresa(EmpresaAtual());
  // Both ends of the report's period are the server's current date, not the station's, formatted
  // as a short date and joined by " a ".
  const QString hoje = DataHoraServidor().date().toString(formatoDataCurta());
  sPeriodoContabil = hoje + QStringLiteral(" a ") + hoje;
}

int TF_ProcessarContabilizacaoInconsistencia::reabre() {
  Q_Inconsistencia.open();
  const db::Result& r = Q_Inconsistencia.result();
  Grid->setRowCount(r.rowCount());
  // The order matches the header labels set in the constructor; descricao is the shortened alias
  // from the query.
  const char* cols[] = {"codigo_empresa", "data", "chave", "especie", "documento", "descricao"};
  for (int i = 0; i < r.rowCount(); ++i) {
    for (int c = 0; c < 6; ++c) {
      const QVariant v = r.value(i, QString::fromLatin1(cols[c]));
      // Timestamps get the short date format, and every other value is shown by
      // QVariant::toString.
      const QString text = v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(formatoDataCurta()) : v.toString();
      Grid->setItem(i, c, new QTableWidgetItem(text));
    }
  }
  // Translate uses this count to skip showing the screen when there is nothing to list.
  return r.rowCount();
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick() {
  RelatorioTabela rel;
  rel.tituloRelatorio = tr("Relação Inconsistências Contabilização");
  rel.cabecalho << tr("Empresa: ") + sEmpresaContabil << tr("Período: ") + sPeriodoContabil;
  // The report's columns come in a different order from the grid's. The widths are relative:
  // Descrição takes 5 of the 11.4 parts.
  rel.colunas = {{tr("Empresa"), 1}, {tr("Espécie"), 1.2}, {tr("Documento"), 1.5},
                 {tr("Descrição"), 5}, {tr("Data"), 1.2}, {tr("Chave"), 1.5}};
  const db::Result& r = Q_Inconsistencia.result();
  for (int i = 0; i < r.rowCount(); ++i) {
    // Each row's values must follow the same order as rel.colunas.
    rel.linhas.push_back({r.value(i, QStringLiteral("codigo_empresa")).toString(), r.value(i, QStringLiteral("especie")).toString(),
                          r.value(i, QStringLiteral("documento")).toString(), r.value(i, QStringLiteral("descricao_erro")).toString(),
                          r.value(i, QStringLiteral("data")).toDateTime().toString(formatoDataCurta()),
                          r.value(i, QStringLiteral("chave")).toString()});
  }
  rel.imprime(&impressora);
}

// ---------------------------------------------------------------- error dialog

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent) {
  // Without a frame, paintEvent draws the dialog's background and edge itself.
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  aplicaFonteEstacao(this, 14);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 16);
  auto* top = new QHBoxLayout;
  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(64, 64));
  icon->setAlignment(Qt::AlignTop);
  top->addWidget(icon);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setReadOnly(true);
  Memo1->setFrameShape(QFrame::NoFrame);
  Memo1->setStyleSheet(QStringLiteral("background: transparent;"));
  // A custom policy makes the copy/close menu below replace the editor's own context menu.
  Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
  aplicaFonteEstacao(Memo1, 16);
  top->addWidget(Memo1, 1);
  layout->addLayout(top, 1);
  auto* row = new QHBoxLayout;
  row->addStretch();
  SpeedButton1 = new QToolButton(this);
  SpeedButton1->setMinimumSize(120, 48);
  connect(SpeedButton1, &QToolButton::clicked, this, &QDialog::accept);
  row->addWidget(SpeedButton1);
  layout->addLayout(row);

  auto* menu = new QMenu(this);
  copiar_ = menu->addAction(QString());
  fechar_ = menu->addAction(QString());
  fechar_->setShortcut(QKeySequence(Qt::Key_Return));
  connect(copiar_, &QAction::triggered, this, [this] { Copiarinformaestcnicas1Click(); });
  connect(fechar_, &QAction::triggered, this, &QDialog::accept);
  // Captions are set only once both actions exist; changeEvent checks fechar_ for the same reason.
  traduz();
  connect(Memo1, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& pos) { menu->exec(Memo1->mapToGlobal(pos)); });
  resize(620, 300);

  // By default the screen is shown modally; tests replace this with their own handler.
  mostraInconsistencias = [](TF_ProcessarContabilizacaoInconsistencia& tela) { tela.exec(); };
}

void TF_Erro::traduz() {
  setWindowTitle(tr("Mensagem"));
  SpeedButton1->setText(tr("&OK"));
  copiar_->setText(tr("Copiar informações técnicas"));
  fechar_->setText(tr("Fechar"));
}

void TF_Erro::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange && fechar_) traduz();
  QDialog::changeEvent(event);
}

TF_Erro::~TF_Erro() { notaDestruicao(QStringLiteral("F_Erro"), F_Erro != this); }

void TF_Erro::paintEvent(QPaintEvent*) {
  // the background picture: a calm gradient with a red band, readable from afar
  QPainter p(this);
  // The gradient runs from near white at the top to light grey at the bottom, with a 6-pixel red
  // band across the top. The adjusted rectangle keeps the grey border's right and bottom lines
  // inside the widget.
  QLinearGradient g(0, 0, 0, height());
  g.setColorAt(0, QColor(0xfd, 0xfd, 0xfd));
  g.setColorAt(1, QColor(0xe9, 0xec, 0xf1));
  p.fillRect(rect(), g);
  p.fillRect(QRect(0, 0, width(), 6), QColor(0xc0, 0x39, 0x2b));
  p.setPen(QColor(0x9a, 0x9a, 0x9a));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TF_Erro::Copiarinformaestcnicas1Click() {
  // Copies the text as shown together with the raw exception text, laid out by relatorioErro.
  QGuiApplication::clipboard()->setText(relatorioErro(Memo1->toPlainText(), sMensagemTecnica));
}

void TF_Erro::Translate(QObject*, const std::exception& error) {
  const QString message = QString::fromUtf8(error.what());
  // Only messages containing CTB_ONLINE take the inconsistency path; every other message is shown
  // as an error.
  if (!message.contains(QStringLiteral("CTB_ONLINE"))) {
    sMensagemTecnica = message;
    QString texto;
    try {
      const db::Result r = dataBase().exec(QStringLiteral("SELECT kavro.pkg_erro__mensagem_erro(:1) AS mensagem"),
                                           {{QStringLiteral("1"), message}});
      // An empty result leaves the text empty.
      texto = r.empty() ? QString() : r.value(0, 0).toString();
    } catch (const std::exception&) {
      // The server could not word it (the connection is what failed, most
      // often): the operator reads the error's own words rather than nothing.
      texto = message;
    }
    // Memo1 keeps the shown text for the copy action, while the operator sees it through
    // dialogs().message under this dialog's translated title.
    Memo1->setPlainText(texto);
    MessageRequest request;
    request.caption = windowTitle();
    request.text = Memo1->toPlainText();
    request.kind = MsgKind::Error;
    request.technical = message;
    dialogs().message(request);
    return;
  }
  TDatabase& db = dataBase();
  // The server records the inconsistencies before the screen reads them. If this call throws,
  // nothing is shown or cleared.
  db.exec(QStringLiteral("CALL kavro_fis.pkg_inconsistencia_contabil__grava_inconsistencia()"));
  std::exception_ptr failure;
  try {
    // created inside the guard: a screen that cannot even be built must not
    // keep the inconsistencies from being cleared
    auto tela = std::make_unique<TF_ProcessarContabilizacaoInconsistencia>();
    // The screen is shown only when at least one row was read.
    if (tela->reabre() > 0) mostraInconsistencias(*tela);
  } catch (...) {
    failure = std::current_exception();
  }  // the screen is released before the clearing, whatever happened
  db.exec(QStringLiteral("DO $$BEGIN"
                         " CALL kavro_fis.pkg_inconsistencia_contabil__zera_inconsistencia();"
                         " DELETE FROM kavro_fis.inconsistencia_contabilizacao;"
                         " END$$"));
  // A failure from building or showing the screen reaches the caller only after the table has been
  // cleared.
  if (failure) std::rethrow_exception(failure);
}

}  // namespace kavro::ui
