/*
 * Prints ZPL labels from template layouts and sends raw label files to printer ports.
 * ImprimirEtiquetaZPL picks the template that matches the station's printer resolution. It binds
 * the layout query's named parameters from a TParametrosEtiquetaList, converting each to its
 * declared type, then runs the query and fills the template once per row. Each filled text goes to
 * EnviaDadosImpressora. Both writers reach the printer only through FilaImpressao::executa, so the
 * printer work runs on the port's worker. The Msg functions give the exact texts that
 * EnviaArquivoPorta compares to sort printer errors.
 */
#include "labels/U_EtiquetaZPL.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>
#include <cmath>

#include "database/NamedParameters.h"
#include "forms/Mensagens.h"
#include "labels/FilaImpressao.h"
#include "labels/Impressora.h"

namespace kavro::etiquetas {

namespace {
// the context of these texts in the translation files
struct Tr {
  Q_DECLARE_TR_FUNCTIONS(kavro::Etiquetas)
};
}  // namespace

// ---------------------------------------------------------------- messages

QString MsgAbrirConexao(const QString& porta) {
  return Tr::tr("Problemas ao abrir conexão com a porta %1 da impressora !").arg(porta);
}
QString MsgAbrirPorta(const QString& porta) {
  return Tr::tr("Problemas ao abrir a porta %1 da impressora !").arg(porta);
}
QString MsgEnviarDados() { return Tr::tr("Problemas ao enviar dados para a impressora !"); }
QString MsgFecharConexao() { return Tr::tr("Problemas ao fechar a conexão com a impressora !"); }

// ---------------------------------------------------------------- parameter list

int TParametrosEtiquetaList::Add(PParametrosEtiqueta value) {
  itens_.emplace_back(value);
  // Returns the new item's index, counting from zero.
  return Count() - 1;
}

PParametrosEtiqueta TParametrosEtiquetaList::GetParam(const QString& ParamName) const {
  // Names match case-insensitively through the current locale's upper case. The first item with
  // the name wins, nullptr means none, and the returned pointer stays owned by the list.
  const QString procurado = QLocale().toUpper(ParamName);
  for (const auto& p : itens_)
    if (QLocale().toUpper(p->nome) == procurado) return p.get();
  return nullptr;
}

// ---------------------------------------------------------------- code page

QByteArray TextoWindows1252(const QString& texto) {
  // 0x80..0x9F are the only places where 1252 differs from Latin-1.
  static const char16_t k80[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                   0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  QByteArray out;
  out.reserve(texto.size());
  for (QChar ch : texto) {
    const char16_t u = ch.unicode();
    // ASCII and 0xA0..0xFF go out as the same byte value.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      out.append(static_cast<char>(u));
      continue;
    }
    char byte = '?';
    // Zero entries are skipped, so only a character found in the table gets a byte in 0x80..0x9F;
    // anything else becomes '?'.
    for (int i = 0; i < 32; ++i)
      if (k80[i] && k80[i] == u) byte = static_cast<char>(0x80 + i);
    out.append(byte);
  }
  return out;
}

// ---------------------------------------------------------------- template labels

QString TextoValorEtiqueta(const QVariant& valor) {
  // Null or invalid values print as nothing, so a missing value blanks its placeholder.
  if (valor.isNull() || !valor.isValid()) return QString();
  switch (valor.typeId()) {
    case QMetaType::QDate: return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
      const QDateTime dt = valor.toDateTime();
      // A date-time at midnight prints as its date alone.
      if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
      return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    default: return db::valueToText(valor);
  }
}

QString PreencheModeloEtiqueta(const QString& modelo, const QStringList& colunas, const QVariantList& valores) {
  QString texto = modelo;
  for (qsizetype i = 0; i < colunas.size(); ++i) {
    const QString& n = colunas[i];
    // Columns beyond the end of the values list fill with an empty text.
    const QVariant v = i < valores.size() ? valores[i] : QVariant();
    const QString simples = QStringLiteral("<<") + n + QStringLiteral(">>");
    // Each column fills both "<<NAME>>" and "<<UNICODE NAME>>"; a placeholder that names no column
    // stays in the text.
    if (texto.contains(simples, Qt::CaseSensitive))
      texto.replace(simples, TextoValorEtiqueta(v), Qt::CaseInsensitive);
    const QString unicode = QStringLiteral("<<UNICODE ") + n + QStringLiteral(">>");
    if (texto.contains(unicode, Qt::CaseSensitive)) {
      // the hexadecimal digits pass the code page unchanged; anything else
      // is cut where the digits stop
      const QString hex = QString::fromLatin1(TextoWindows1252(TextoValorEtiqueta(v)));
      texto.replace(unicode, HexParaTexto(hex), Qt::CaseInsensitive);
    }
  }
  return texto;
}

namespace {

QString idTexto(double id) { return db::valueToText(QVariant(id)); }

QString resolucaoEstacao(TDatabase& db) {
  const db::Result r = db.exec(QStringLiteral("SELECT resolucao_impressora_zebra FROM kavro_pcp.parametro_balanca "
                                              "WHERE codigo_empresa = :codigo_empresa AND estacao = :estacao"),
                               {{QStringLiteral("codigo_empresa"), EmpresaAtual(db)},
                                {QStringLiteral("estacao"), NomeEstacao()}});
  // A station without a setting has the common 203 dpi printer.
  if (r.empty() || r.isNull(0, 0)) return QStringLiteral("1");
  // The code is trimmed here and then compared as text with "1", "2" and "3" by
  // ImprimirEtiquetaZPL.
  return r.value(0, 0).toString().trimmed();
}

// The value converted to the parameter's type; nothing when it does not fit.
std::optional<QVariant> valorTipado(const TParametrosEtiqueta& p) {
  // An empty value is not a failure: it binds as null.
  if (p.valor.isNull() || !p.valor.isValid()) return QVariant();
  bool ok = false;
  switch (p.tipoDados) {
    case tdString: return QVariant(p.valor.toString());
    case tdInteger: {
      const QVariant v = p.valor;
      qlonglong n = 0;
      if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const double d = v.toDouble();
        if (!std::isfinite(d) || std::fabs(d) > 9.0e18) return std::nullopt;
        // Doubles round half away from zero, so 2.5 binds as 3. Values that are not finite, or
        // beyond ±9e18 (near the qlonglong limit), are rejected.
        n = static_cast<qlonglong>(std::llround(d));
        ok = true;
      } else {
        // Other values go through their trimmed text, so " 42 " gives 42 while "4.2" fails.
        n = v.toString().trimmed().toLongLong(&ok);
      }
      if (!ok) return std::nullopt;
      return QVariant(n);
    }
    case tdFloat: {
      double d = 0;
      if (p.valor.typeId() == QMetaType::QString) d = p.valor.toString().trimmed().toDouble(&ok);
      else d = p.valor.toDouble(&ok);
      if (!ok || !std::isfinite(d)) return std::nullopt;
      return QVariant(d);
    }
    case tdDateTime: {
      if (p.valor.typeId() == QMetaType::QDate) return QVariant(p.valor.toDate().startOfDay());
      if (p.valor.typeId() == QMetaType::QDateTime) return p.valor;
      const QString t = p.valor.toString().trimmed();
      // Day-first formats are tried from the most to the least precise, then ISO 8601; the first
      // valid parse wins.
      for (const char* f : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy"}) {
        const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
        if (dt.isValid()) return QVariant(dt);
      }
      const QDateTime iso = QDateTime::fromString(t, Qt::ISODate);
      if (iso.isValid()) return QVariant(iso);
      return std::nullopt;
    }
    // Any other data type makes the parameter fail.
    default: return std::nullopt;
  }
}

}  // namespace

bool ImprimirEtiquetaZPL(const TParametrosEtiquetaList& lista, const QString& porta, const QString& sqlFixa,
                         const QString& resolucao, double idLayout, TDatabase& db) {
  const QString id = idTexto(idLayout);
  // 1
  const QString res = resolucao.isEmpty() ? resolucaoEstacao(db) : resolucao;
  // 2
  const db::Result layout = db.exec(
      QStringLiteral("SELECT sql, layout_etiqueta, layout_etiqueta_300dpi, layout_etiqueta_600dpi "
                     "FROM kavro_ven.layout_exp WHERE id_layout_exp = :ID_LAYOUT_EXP AND novo_layout = 1"),
      {{QStringLiteral("ID_LAYOUT_EXP"), idLayout}});
  // Only layouts flagged novo_layout = 1 are found; any other id throws.
  if (layout.empty())
    throw Error(Tr::tr("Layout Etiqueta (%1) não localizado. Por favor verifique.").arg(id));
  const QString sqlLayout = layout.value(0, 0).toString();
  if (sqlLayout.trimmed().isEmpty())
    throw Error(Tr::tr("O campo Comando SQL do Layout Etiqueta (%1) está vazio. Por favor verifique.").arg(id));
  const struct {
    const char* codigo;
    int coluna;
    const char* dpi;
  } resolucoes[] = {{"1", 1, "203 dpi"}, {"2", 2, "300 dpi"}, {"3", 3, "600 dpi"}};
  QString modelo;  // any other resolution: an empty template
  // With an unknown code, such as "4", no entry matches. Every filled label is then empty, and
  // EnviaDadosImpressora sends nothing.
  for (const auto& r : resolucoes) {
    if (res != QLatin1String(r.codigo)) continue;
    // Resolution "2" reads layout_etiqueta_300dpi (column 2). An empty template for the chosen
    // resolution throws instead of printing blank labels.
    modelo = layout.value(0, r.coluna).toString();
    if (modelo.trimmed().isEmpty())
      throw Error(Tr::tr("O campo Código ZPL %1 do Layout Etiqueta (%2) está vazio. Por favor verifique.")
                      .arg(QLatin1String(r.dpi), id));
  }
  // 3
  const QString sqlDados = sqlFixa.isEmpty() ? sqlLayout : sqlFixa;
  // 4, 5
  db::Params params;
  // Each named parameter of the data query must exist in the list, compared case-insensitively. An
  // unknown name, or a value that fails conversion, throws before the query runs, so nothing is
  // printed.
  for (const QString& nome : db::parseNamedParameters(sqlDados).names) {
    const PParametrosEtiqueta p = lista.GetParam(nome);
    if (!p)
      throw Error(Tr::tr("Parâmetro (%1) informado no SQL do Layout de Etiqueta (%2) não previsto na Rotina de Impressão")
                      .arg(nome, id));
    const std::optional<QVariant> valor = valorTipado(*p);
    if (!valor)
      throw Error(Tr::tr("Atenção Problemas no parâmetro %1 com valor %2 e tipo de dados %3")
                      .arg(nome, p->valor.toString(), QString::number(p->tipoDados)));
    params.set(nome, *valor);
  }
  // 6
  const db::Result dados = db.exec(sqlDados, params);
  QStringList colunas;
  // The plant's database reports unquoted names in upper case, and the
  // templates were written with those names.
  for (int c = 0; c < dados.columnCount(); ++c) colunas << dados.columnName(c).toUpper();
  // Each row is one label, and the layout's use date is recorded after every label sent, not once
  // per call.
  for (int r = 0; r < dados.rowCount(); ++r) {
    QVariantList valores;
    for (int c = 0; c < dados.columnCount(); ++c) valores << dados.value(r, c);
    EnviaDadosImpressora(PreencheModeloEtiqueta(modelo, colunas, valores), porta);
    SetarDataUtilizacaoLayout(db.databaseName(), idLayout);
  }
  // Failures throw, so the result is never false.
  return true;
}

// ---------------------------------------------------------------- writers

void EnviaDadosImpressora(const QString& dados, const QString& porta) {
  // Blank or whitespace-only text reaches no printer.
  if (dados.trimmed().isEmpty()) return;
  FilaImpressao::executa(porta, [&dados, &porta](Impressora& imp) { imp.enviaDados(dados, porta); });
}

bool EnviaArquivoPorta(const QString& arquivo, const QString& porta,
                       const std::function<void(const QString&)>& mensagem) {
  // erro turns true whenever a message is shown, and it is what the function returns.
  bool erro = false;
  auto mostra = [&](const QString& texto) {
    erro = true;
    if (mensagem) mensagem(texto);
    else MostraMensagemPadrao(texto, 20, true);
  };
  if (!QFileInfo::exists(arquivo)) return true;
  QString texto;
  {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
      mostra(Tr::tr("Problemas ao acessar o arquivo de impressão \"%1\"!").arg(arquivo));
      return erro;
    }
    // Label files are written in the plant's code page, which is Latin-1
    // everywhere a label uses it.
    const QByteArray bruto = f.readAll();
    if (f.error() != QFileDevice::NoError) {
      mostra(Tr::tr("Problemas ao ler o arquivo de impressão \"%1\"!").arg(arquivo));
      return erro;
    }
    // Line ends are removed and the lines are joined directly, so the whole file goes out as one
    // text with no breaks between lines.
    for (const QByteArray& linha : bruto.split('\n')) {
      QByteArray l = linha;
      if (l.endsWith('\r')) l.chop(1);
      texto += QString::fromLatin1(l);
    }
  }
  // An empty file sends nothing and shows nothing.
  if (texto.isEmpty()) return erro;
  // "PRN" here is the station's printer, as "TSPRN" is.
  const QString nome = porta == QLatin1String("PRN") ? QStringLiteral("TSPRN") : porta;
  // The printer's part runs on the port's worker, in turn with the
  // session's labels; its messages are shown here once it is over.
  QStringList falhas;
  auto trabalho = [&](Impressora& imp) {
    try {
      // GENERIC skips the text channel and sends the data under the port's own name.
      if (porta.compare(QLatin1String("GENERIC"), Qt::CaseInsensitive) == 0) {
        imp.enviaDados(texto, porta);
        return;
      }
      std::unique_ptr<CanalImpressao> canal = imp.abreTexto(nome);
      // Write failures and close failures are caught separately, so the channel is still closed
      // after a failed write.
      try {
        canal->escreveLinha(texto);
      } catch (const Error& e) {
        falhas << e.message();
      }
      try {
        canal->fecha();
      } catch (const Error& e) {
        falhas << e.message();
      }
    } catch (const Error& e) {
      const QString m = e.message();
      // The open error names the worker's port, so for PRN the message naming TSPRN is reworded to
      // name PRN, as the caller chose it. Any other unknown error becomes the connection message.
      if (m == MsgAbrirPorta(nome)) falhas << MsgAbrirPorta(porta);
      else if (m == MsgEnviarDados() || m == MsgFecharConexao()) falhas << m;
      else falhas << MsgAbrirConexao(porta);
    } catch (const std::exception&) {
      falhas << MsgAbrirConexao(porta);
    }
  };
  try {
    FilaImpressao::executa(nome, trabalho);
  } catch (const std::exception&) {
    falhas << MsgAbrirConexao(porta);  // no worker could be started
  }
  // Every collected failure is shown in order, and each one marks the call as failed.
  for (const QString& f : falhas) mostra(f);
  return erro;
}

}  // namespace kavro::etiquetas
