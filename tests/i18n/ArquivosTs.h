#pragma once
// Reads Qt Linguist .ts files and tells what is wrong with an entry: what
// the translation tests over translations/ share.
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <algorithm>

namespace kavro::test {

struct EntradaTs {
  QString contexto, fonte, comentario, traducao, tipo;
  // what identifies the entry for lupdate
  QString chave() const { return contexto + u'\x1f' + fonte + u'\x1f' + comentario; }
};

struct ArquivoTs {
  QString idioma;
  QList<EntradaTs> entradas;
  QString erro;  // the file could not be read
};

// An element's text as lupdate writes it: control characters are <byte
// value="xd"/> elements (hexadecimal after the x, else decimal); plural
// forms' texts are read one after the other.
inline QString textoTs(QXmlStreamReader& xml) {
  QString texto;
  int nivel = 1;
  while (nivel > 0 && !xml.atEnd()) {
    xml.readNext();
    if (xml.isCharacters()) texto += xml.text();
    else if (xml.isEndElement()) --nivel;
    else if (xml.isStartElement()) {
      ++nivel;
      if (xml.name() == u"byte") {
        const QString v = xml.attributes().value(QStringLiteral("value")).toString();
        bool ok = false;
        const uint c = v.startsWith(u'x') ? v.mid(1).toUInt(&ok, 16) : v.toUInt(&ok, 10);
        if (ok) texto += QChar(char16_t(c));
      }
    }
  }
  return texto;
}

inline ArquivoTs leTs(QXmlStreamReader& xml) {
  ArquivoTs arquivo;
  QString contexto;
  EntradaTs entrada;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const auto nome = xml.name();
      if (nome == u"TS") arquivo.idioma = xml.attributes().value(QStringLiteral("language")).toString();
      else if (nome == u"context") contexto.clear();
      else if (nome == u"name") contexto = xml.readElementText();
      else if (nome == u"message") entrada = EntradaTs{contexto, {}, {}, {}, {}};
      else if (nome == u"source") entrada.fonte = textoTs(xml);
      else if (nome == u"comment") entrada.comentario = textoTs(xml);
      else if (nome == u"translation") {
        entrada.tipo = xml.attributes().value(QStringLiteral("type")).toString();
        entrada.traducao = textoTs(xml);
      }
    } else if (xml.isEndElement() && xml.name() == u"message") {
      arquivo.entradas << entrada;
    }
  }
  if (xml.hasError()) arquivo.erro = xml.errorString();
  return arquivo;
}

inline ArquivoTs leTs(const QString& caminho) {
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly)) {
    ArquivoTs a;
    a.erro = f.errorString();
    return a;
  }
  QXmlStreamReader xml(&f);
  return leTs(xml);
}

// What a translation must carry over from its source as it is: the
// placeholders %1…, key names (F5, Alt+F10, Ctrl+P) and the mnemonic (how
// many letters are marked with &, "&&" being a plain ampersand).
inline QStringList marcasFixas(const QString& texto) {
  static const QRegularExpression re(QStringLiteral(R"(%\d+|%n|\b(?:Alt|Ctrl|Shift)\+\w+|\bF\d{1,2}\b)"));
  QStringList marcas;
  for (auto it = re.globalMatch(texto); it.hasNext();) marcas << it.next().captured();
  QString semDuplos = texto;
  semDuplos.replace(QStringLiteral("&&"), QString());
  static const QRegularExpression mnemonico(QStringLiteral(R"(&[^&\s;])"));
  qsizetype n = 0;
  for (auto it = mnemonico.globalMatch(semDuplos); it.hasNext(); it.next()) ++n;
  if (n) marcas << QStringLiteral("&x%1").arg(n);
  std::sort(marcas.begin(), marcas.end());
  return marcas;
}

// Why an entry is not finished for the station (empty: it is).
inline QString defeito(const EntradaTs& e) {
  if (e.tipo == u"vanished" || e.tipo == u"obsolete") return QStringLiteral("its source is no longer in the sources");
  if (e.tipo == u"unfinished") return QStringLiteral("unfinished");
  if (e.traducao.trimmed().isEmpty() && !e.fonte.trimmed().isEmpty()) return QStringLiteral("empty translation");
  const QStringList fonte = marcasFixas(e.fonte), traducao = marcasFixas(e.traducao);
  if (fonte != traducao)
    return QStringLiteral("placeholders, key names or mnemonic differ: source [%1], translation [%2]")
        .arg(fonte.join(u' '), traducao.join(u' '));
  return {};
}

}  // namespace kavro::test
