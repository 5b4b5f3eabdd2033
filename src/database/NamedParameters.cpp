/*
 * Rewrites `:name` placeholders into the server's `$n` form in a single left-to-right pass. Quoted
 * strings, quoted identifiers, comments and dollar-quoted bodies are copied untouched. Each branch
 * of the loop consumes one lexical item, and copyUntil appends the source up to a position and
 * moves i there. An unterminated string, comment or body runs to the end of the text instead of
 * failing.
 */
#include "database/NamedParameters.h"

namespace kavro::db {
namespace {

bool isIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
// $ may continue an identifier, so a $ right after one is not taken as the start of a dollar
// quote.
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// Length of a dollar-quote delimiter ($tag$ or $$) starting at i, or 0.
qsizetype dollarTagLength(const QString& s, qsizetype i) {
  // At "$fn$" j walks over "fn" and finds $, giving 4. "$1" gives 0, so positional parameters pass
  // through unchanged.
  qsizetype j = i + 1;
  if (j < s.size() && s[j] == u'$') return 2;
  if (j >= s.size() || !isIdentStart(s[j])) return 0;
  while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == u'_')) ++j;
  return (j < s.size() && s[j] == u'$') ? j - i + 1 : 0;
}

}  // namespace

ParsedStatement parseNamedParameters(const QString& sql) {
  ParsedStatement out;
  QString& text = out.text;
  text.reserve(sql.size() + 8);
  const qsizetype n = sql.size();
  qsizetype i = 0;

  auto copyUntil = [&](qsizetype end) {
    text += QStringView(sql).mid(i, end - i);
    i = end;
  };

  while (i < n) {
    const QChar c = sql[i];
    const QChar next = i + 1 < n ? sql[i + 1] : QChar();

    if (c == u'\'') {
      // E'...' strings take backslash escapes; standard strings only ''.
      const bool escapes = i > 0 && (sql[i - 1] == u'E' || sql[i - 1] == u'e') &&
                           (i < 2 || !isIdentChar(sql[i - 2]));
      qsizetype j = i + 1;
      while (j < n) {
        // A backslash skips the next character, so in E'a\'b' the escaped quote does not end the
        // string.
        if (escapes && sql[j] == u'\\') { j += 2; continue; }
        if (sql[j] == u'\'') {
          if (j + 1 < n && sql[j + 1] == u'\'') { j += 2; continue; }
          break;
        }
        ++j;
      }
      // j sits on the closing quote, so +1 copies the quote too; qMin keeps an unterminated string
      // inside the text.
      copyUntil(qMin(j + 1, n));
      continue;
    }
    if (c == u'"') {
      qsizetype j = i + 1;
      while (j < n) {
        if (sql[j] == u'"') {
          if (j + 1 < n && sql[j + 1] == u'"') { j += 2; continue; }
          break;
        }
        ++j;
      }
      copyUntil(qMin(j + 1, n));
      continue;
    }
    if (c == u'-' && next == u'-') {
      qsizetype j = sql.indexOf(u'\n', i);
      // The newline itself is left for the default branch to copy.
      copyUntil(j < 0 ? n : j);
      continue;
    }
    if (c == u'/' && next == u'*') {
      int depth = 0;
      qsizetype j = i;
      while (j < n) {
        if (sql[j] == u'/' && j + 1 < n && sql[j + 1] == u'*') { ++depth; j += 2; continue; }
        if (sql[j] == u'*' && j + 1 < n && sql[j + 1] == u'/') {
          j += 2;
          if (--depth == 0) break;
          continue;
        }
        ++j;
      }
      copyUntil(j);
      continue;
    }
    if (c == u'$' && (i == 0 || !isIdentChar(sql[i - 1]))) {
      const qsizetype tagLen = dollarTagLength(sql, i);
      if (tagLen > 0) {
        const QString tag = sql.mid(i, tagLen);
        const qsizetype close = sql.indexOf(tag, i + tagLen);
        copyUntil(close < 0 ? n : close + tagLen);
        continue;
      }
    }
    if (c == u':') {
      // Casts and := are copied as a pair, so their second character is never read as the start of
      // a parameter.
      if (next == u':' || next == u'=') { copyUntil(i + 2); continue; }
      const QChar prev = i > 0 ? sql[i - 1] : QChar();
      // A colon after an identifier, ] or ) separates operands, as in a[1:2], and is not a
      // parameter.
      const bool afterOperand = !prev.isNull() && (isIdentChar(prev) || prev == u']' || prev == u')');
      // Digits may start a name, so :1 and :2 become parameters named 1 and 2.
      if (!afterOperand && !next.isNull() && (next.isLetterOrNumber() || next == u'_')) {
        qsizetype j = i + 1;
        while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_')) ++j;
        const QString name = sql.mid(i + 1, j - i - 1);
        qsizetype index = -1;
        // "SELECT :a, :B, :A" gives "SELECT $1, $2, $1" with names a and B, because the later :A
        // reuses the first index.
        for (qsizetype k = 0; k < out.names.size(); ++k)
          if (out.names[k].compare(name, Qt::CaseInsensitive) == 0) { index = k; break; }
        if (index < 0) { out.names << name; index = out.names.size() - 1; }
        text += u'$';
        text += QString::number(index + 1);
        i = j;
        continue;
      }
    }
    text += c;
    ++i;
  }
  return out;
}

}  // namespace kavro::db
