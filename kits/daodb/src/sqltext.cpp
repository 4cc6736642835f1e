// Tokens of SQL texts and the translation of bracketed names.
#include "sqltext.h"
#include "engine.h"
#include <daodb/daodb.h>
#include <cstring>
#include <set>

namespace daodb {

namespace {

// Bytes from 0x80 up count as letters, so a name with UTF-8 characters of several bytes stays one
// word.
bool IsWordStart(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80; }
bool IsWordChar(unsigned char c) { return IsWordStart(c) || (c >= '0' && c <= '9') || c == '$'; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The end of a literal closed by q, where a doubled q stands for itself.
size_t EndOfQuoted(std::string const &s, size_t at, char q) {
  // Starts behind the opening quote. For 'it''s' the pair at 3 and 4 is stepped over and the quote
  // at 6 ends the literal, giving 7. An unclosed literal runs to the end of the text.
  size_t i = at + 1;
  while (i < s.size()) {
    if (s[i] == q) {
      if (i + 1 < s.size() && s[i + 1] == q) {
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  return s.size();
}

// Drops the opening quote, and the closing one if present, and keeps one of each doubled q: "a""b"
// gives a"b.
std::string Unquote(std::string const &text, char q) {
  size_t end = text.size();
  if (end >= 2 && text.back() == q) --end; // the closing quote
  std::string out;
  for (size_t i = 1; i < end; ++i) {
    out += text[i];
    if (text[i] == q && i + 1 < end && text[i + 1] == q) ++i;
  }
  return out;
}

// Returns the end of the token that starts at i and sets its kind; i must lie inside s. Comments,
// literals and bracketed names left open reach to the end of the text.
size_t Scan(std::string const &s, size_t i, Token::Kind &kind) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t n = s.size();
  if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
    kind = Token::Space;
    while (i < n && std::strchr(" \t\r\n\f\v", s[i])) ++i;
    return i;
  }
  if (c == '-' && i + 1 < n && s[i + 1] == '-') {
    kind = Token::Comment;
    // The newline stays outside the comment and begins the next Space token.
    size_t end = s.find('\n', i);
    return end == std::string::npos ? n : end;
  }
  if (c == '/' && i + 1 < n && s[i + 1] == '*') {
    kind = Token::Comment;
    size_t end = s.find("*/", i + 2);
    return end == std::string::npos ? n : end + 2;
  }
  if (c == '\'') {
    kind = Token::String;
    return EndOfQuoted(s, i, '\'');
  }
  if (c == '"' || c == '`') {
    kind = Token::Quoted;
    return EndOfQuoted(s, i, static_cast<char>(c));
  }
  if (c == '[') {
    kind = Token::Bracketed;
    // The first ']' ends the name; unlike quotes, brackets have no doubled form.
    size_t end = s.find(']', i);
    return end == std::string::npos ? n : end + 1;
  }
  if (IsWordStart(c)) {
    kind = Token::Word;
    while (i < n && IsWordChar(static_cast<unsigned char>(s[i]))) ++i;
    return i;
  }
  if (IsDigit(c) || (c == '.' && i + 1 < n && IsDigit(static_cast<unsigned char>(s[i + 1])))) {
    kind = Token::Number;
    while (i < n && (IsDigit(static_cast<unsigned char>(s[i])) || s[i] == '.')) ++i;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
      // The exponent is taken only when a digit follows: "1e-3" is one number, while "1e+" gives
      // the number 1, the word e and a '+'.
      size_t j = i + 1;
      if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
      if (j < n && IsDigit(static_cast<unsigned char>(s[j]))) {
        i = j;
        while (i < n && IsDigit(static_cast<unsigned char>(s[i]))) ++i;
      }
    }
    return i;
  }
  kind = Token::Other;
  // Two-character operators stay together, so that a rule's operator is one token.
  if (i + 1 < n) {
    std::string two = s.substr(i, 2);
    if (two == "<=" || two == ">=" || two == "<>" || two == "!=" || two == "==" || two == "||") return i + 2;
  }
  return i + 1;
}

} // namespace

std::string Token::name() const {
  switch (kind) {
  case Quoted:
    return Unquote(text, text[0]);
  case Bracketed:
    return text.size() >= 2 && text.back() == ']' ? text.substr(1, text.size() - 2) : text.substr(1);
  default:
    return text;
  }
}

bool Token::is(char const *upperWord) const {
  // Only the token's text is folded to upper case, so upperWord must be passed in upper case.
  // Quoted and bracketed names never match, which keeps a column called [select] from passing for
  // a keyword.
  if (kind != Word || text.size() != std::strlen(upperWord)) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != upperWord[i]) return false;
  }
  return true;
}

// The tokens cover the text without gaps, spaces and comments included, so joining their texts
// gives the SQL back. TranslateSql relies on this to copy what it does not change.
std::vector<Token> Tokenize(std::string const &sql) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < sql.size()) {
    Token t;
    size_t end = Scan(sql, i, t.kind);
    if (end <= i) end = i + 1;
    t.at = i;
    t.length = end - i;
    t.text = sql.substr(i, end - i);
    tokens.push_back(t);
    i = end;
  }
  return tokens;
}

// The first significant token decides. A text that is empty or holds only comments counts as a
// select.
short StatementType(std::string const &sql) {
  for (auto const &t : Tokenize(sql)) {
    if (!t.significant()) continue;
    if (t.is("SELECT") || t.is("WITH") || t.is("VALUES")) return dbQSelect;
    if (t.is("DELETE")) return dbQDelete;
    if (t.is("UPDATE")) return dbQUpdate;
    if (t.is("INSERT") || t.is("REPLACE")) return dbQAppend;
    if (t.is("CREATE") || t.is("DROP") || t.is("ALTER")) return dbQDDL;
    return dbQAction;
  }
  return dbQSelect;
}

std::string ParamName(size_t i) { return ":daodb_p" + std::to_string(i + 1); }

namespace {

std::string Upper(std::string s) {
  for (char &c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

bool IsAggregate(Token const &t) {
  static char const *const names[] = {"COUNT", "SUM", "AVG", "MIN", "MAX", "TOTAL", "GROUP_CONCAT"};
  for (char const *n : names)
    if (t.is(n)) return true;
  return false;
}

// The significant token before and after position i, or null.
Token const *Previous(std::vector<Token> const &tokens, size_t i) {
  // The test comes before the decrement, so the search begins at i - 1 and ends cleanly when i is
  // 0.
  while (i-- > 0)
    if (tokens[i].significant()) return &tokens[i];
  return nullptr;
}

Token const *Next(std::vector<Token> const &tokens, size_t i) {
  for (++i; i < tokens.size(); ++i)
    if (tokens[i].significant()) return &tokens[i];
  return nullptr;
}

bool IsOther(Token const *t, char const *text) { return t && t->kind == Token::Other && t->text == text; }

} // namespace

// Works in two passes: the first gathers the known names, the second writes the SQL. One pass
// would not do, since a select list can use names of tables that only appear later, in FROM.
TranslatedSql TranslateSql(Engine &engine, std::string const &sql) {
  TranslatedSql out;
  // Which brackets become parameters depends on the tables and columns known now, so the result is
  // tied to this schema generation.
  out.generation = engine.generation();
  std::vector<Token> tokens = Tokenize(sql);

  // What the statement's names may stand for: its tables and views (and their
  // columns), and the aliases it defines.
  std::set<std::string> known;
  for (size_t i = 0; i < tokens.size(); ++i) {
    Token const &t = tokens[i];
    if (!t.isName()) continue;
    std::string name = t.name();
    // '#' is not a word character and arrives as a token of its own, so it is joined to the word
    // before the lookup.
    if (t.kind == Token::Word && i + 1 < tokens.size() && tokens[i + 1].text == "#") name += "#";
    TableSchema const *table = engine.table(name);
    if (table) {
      known.insert(Lower(name));
      for (auto const &f : table->fields) known.insert(Lower(Utf8(f.name)));
    }
    Token const *before = Previous(tokens, i);
    if (before && before->is("AS")) known.insert(Lower(name));
  }

  bool first = true;
  bool ended = false;
  for (size_t i = 0; i < tokens.size(); ++i) {
    Token const &t = tokens[i];
    // Checked before ended is set, and further semicolons are let pass: "SELECT 1;;" has nothing
    // trailing, "SELECT 1; x" has.
    if (t.significant() && ended && t.text != ";") out.trailing = true;
    if (t.kind == Token::Other && t.text == ";") ended = true;
    if (t.significant() && first) {
      first = false;
      out.firstWord = Upper(t.text);
      if (t.is("SELECT")) {
        Token const *next = Next(tokens, i);
        if (next && (next->is("DISTINCT") || next->is("ALL"))) out.grouped = next->is("DISTINCT") || out.grouped;
        // The word itself is not yet appended, so its length is added: for "SELECT a" this is 0 +
        // 6. Comments or spaces ahead of it are already counted in out.sql.
        out.afterSelect = out.sql.size() + t.text.size();
      }
    }
    if (t.is("DISTINCT") || t.is("GROUP") || t.is("HAVING") || t.is("UNION") || t.is("INTERSECT") ||
        t.is("EXCEPT") || (IsAggregate(t) && IsOther(Next(tokens, i), "(")))
      out.grouped = true;
    if (t.kind == Token::Bracketed) {
      std::string name = t.name();
      // A name beside a dot is part of a qualified name such as [t].[c], where a parameter could
      // not stand, so it stays a name even when unknown.
      bool qualified = IsOther(Previous(tokens, i), ".") || IsOther(Next(tokens, i), ".");
      if (!qualified && !known.count(Lower(name))) {
        size_t p = 0;
        while (p < out.params.size() && !SameName(out.params[p], name)) ++p;
        // A name used again shares its parameter: [Lo], [Hi], [Lo] become :daodb_p1, :daodb_p2,
        // :daodb_p1, and params holds two names.
        if (p == out.params.size()) out.params.push_back(name);
        out.sql += ParamName(p);
        continue;
      }
      out.sql += QuoteName(name);
      continue;
    }
    // A view's name ending in "#" written without brackets.
    if (t.kind == Token::Word && i + 1 < tokens.size() && tokens[i + 1].text == "#" &&
        known.count(Lower(t.text + "#"))) {
      out.sql += QuoteName(t.text + "#");
      // Steps over the "#" token, which is already inside the quoted name.
      ++i;
      continue;
    }
    out.sql += t.text;
  }
  return out;
}

} // namespace daodb
