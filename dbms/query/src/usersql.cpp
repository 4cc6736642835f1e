// The dialect of user queries. The text is cut into tokens; each level of
// parentheses becomes a list of items (operands, operators, boundaries such
// as keywords and commas, white space), in which the Access forms are
// replaced; a level's items are joined back into text for the level above.
// Nothing grows faster than the text: every rule adds a fixed amount, and
// levels nested deeper than the engine would take are passed on as written.
#include <dbms/usersql.h>
#include <daodb/daoquerydef.h>
#include <dbms/dbvalues.h>
#include <windows.h>
#include <cstdio>
#include <cwctype>
#include <vector>

namespace {

// ---------------------------------------------------------------- tokens

enum class Tok { Space, Comment, Word, Number, String, Quoted, Bracketed, Date, Open, Close, Other };

// A token is a range of the source text, not a copy: `at` is its first character and `len` its
// length.
struct Token {
  Tok kind;
  size_t at;
  size_t len;
};

// Any character from 0x80 up counts as a letter, so names in other scripts stay in one piece.
bool IsWordStart(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_' || c >= 0x80; }
bool IsWordChar(wchar_t c) { return IsWordStart(c) || (c >= L'0' && c <= L'9') || c == L'$'; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\f' || c == L'\v'; }

// The end of a literal closed by q, where a doubled q stands for itself.
size_t EndOfQuoted(std::wstring const &s, size_t at, wchar_t q) {
  size_t i = at + 1;
  while (i < s.size()) {
    if (s[i] == q) {
      // In 'it''s' the pair in the middle is stepped over, and the end is the position after the
      // last quote.
      if (i + 1 < s.size() && s[i + 1] == q) {
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  // A literal that is not closed takes the rest of the text.
  return s.size();
}

// Reads 1 to `most` digits at i; false when there are none or more.
bool Digits(std::wstring const &s, size_t &i, int least, int most, int &value) {
  // On failure i may already have moved. With at most 2 digits allowed, "123" reads 12, sees
  // another digit and fails.
  int n = 0;
  value = 0;
  while (i < s.size() && IsDigit(s[i]) && n < most) {
    value = value * 10 + (s[i] - L'0');
    ++i;
    ++n;
  }
  return n >= least && !(i < s.size() && IsDigit(s[i]));
}

bool Expect(std::wstring const &s, size_t &i, wchar_t c) {
  if (i >= s.size() || s[i] != c) return false;
  ++i;
  return true;
}

int DaysInMonth(int y, int m) {
  static int const days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // m must be 1 to 12, as it indexes the table; ScanDate tests the month before it calls this.
  return m == 2 && leap ? 29 : days[m - 1];
}

// A date literal "#m/d/yyyy#" or "#m/d/yyyy h:mm:ss#" at i: its end and its
// date number (days since 30 December 1899, the time as the fraction; before
// that day the fraction counts forward from the day, as the database keeps it).
size_t ScanDate(std::wstring const &s, size_t i, double *value) {
  int month, day, year, hour = 0, minute = 0, second = 0;
  // Work is done on p and 0 means "no date"; a real end can't be 0, since it lies past the opening
  // #.
  size_t p = i + 1;
  if (!Digits(s, p, 1, 2, month) || !Expect(s, p, L'/') || !Digits(s, p, 1, 2, day) || !Expect(s, p, L'/') ||
      !Digits(s, p, 4, 4, year))
    return 0;
  if (p < s.size() && s[p] == L' ') {
    ++p;
    if (!Digits(s, p, 1, 2, hour) || !Expect(s, p, L':') || !Digits(s, p, 2, 2, minute) || !Expect(s, p, L':') ||
        !Digits(s, p, 2, 2, second))
      return 0;
  }
  if (!Expect(s, p, L'#')) return 0;
  if (year < 100 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
      minute > 59 || second > 59)
    return 0;
  if (value) {
    // 25569 is the number of days from 30 December 1899 to 1 January 1970, so noon on the latter
    // gives 25569.5. For 6:00 on 29 December 1899 days is -1 and the fraction 0.25, which gives
    // -1.25.
    double days = static_cast<double>(DaysFromCivil(year, month, day) + 25569);
    double fraction = (hour * 3600 + minute * 60 + second) / 86400.0;
    *value = days < 0 ? days - fraction : days + fraction;
  }
  return p;
}

// Returns the position after the token that starts at i, which must lie inside the text. Comments
// are tested before operators, or "--" would come out as two minus signs.
size_t Scan(std::wstring const &s, size_t i, Tok &kind) {
  wchar_t c = s[i];
  size_t n = s.size();
  if (IsSpace(c)) {
    kind = Tok::Space;
    while (i < n && IsSpace(s[i])) ++i;
    return i;
  }
  if (c == L'-' && i + 1 < n && s[i + 1] == L'-') {
    kind = Tok::Comment;
    // The line break is left out of the comment and becomes a white space token of its own.
    size_t end = s.find(L'\n', i);
    return end == std::wstring::npos ? n : end;
  }
  if (c == L'/' && i + 1 < n && s[i + 1] == L'*') {
    kind = Tok::Comment;
    size_t end = s.find(L"*/", i + 2);
    return end == std::wstring::npos ? n : end + 2;
  }
  if (c == L'\'') {
    kind = Tok::String;
    return EndOfQuoted(s, i, c);
  }
  if (c == L'"' || c == L'`') {
    kind = Tok::Quoted;
    return EndOfQuoted(s, i, c);
  }
  if (c == L'[') {
    kind = Tok::Bracketed;
    size_t end = s.find(L']', i);
    return end == std::wstring::npos ? n : end + 1;
  }
  // A # that starts no valid date falls through and ends up as a single Other character.
  if (c == L'#') {
    size_t end = ScanDate(s, i, nullptr);
    if (end) {
      kind = Tok::Date;
      return end;
    }
  }
  if (IsWordStart(c)) {
    kind = Tok::Word;
    while (i < n && IsWordChar(s[i])) ++i;
    return i;
  }
  if (IsDigit(c) || (c == L'.' && i + 1 < n && IsDigit(s[i + 1]))) {
    kind = Tok::Number;
    while (i < n && (IsDigit(s[i]) || s[i] == L'.')) ++i;
    // The exponent is taken only if digits follow: "1e5" is one number, but "1em" is the number 1
    // and the word "em".
    if (i < n && (s[i] == L'e' || s[i] == L'E')) {
      size_t j = i + 1;
      if (j < n && (s[j] == L'+' || s[j] == L'-')) ++j;
      if (j < n && IsDigit(s[j])) {
        i = j;
        while (i < n && IsDigit(s[i])) ++i;
      }
    }
    return i;
  }
  if (c == L'(') {
    kind = Tok::Open;
    return i + 1;
  }
  if (c == L')') {
    kind = Tok::Close;
    return i + 1;
  }
  kind = Tok::Other;
  if (i + 1 < n) {
    std::wstring two = s.substr(i, 2);
    if (two == L"<=" || two == L">=" || two == L"<>" || two == L"!=" || two == L"==" || two == L"||") return i + 2;
  }
  return i + 1;
}

// The tokens cover the text without gaps or overlaps, so a run of them can be copied from the
// source by its outer positions. The test on `end` guarantees progress.
std::vector<Token> Tokenize(std::wstring const &s) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < s.size()) {
    Token t;
    size_t end = Scan(s, i, t.kind);
    if (end <= i) end = i + 1;
    t.at = i;
    t.len = end - i;
    tokens.push_back(t);
    i = end;
  }
  return tokens;
}

// Only a to z change, so the result does not depend on the locale.
std::wstring Upper(std::wstring s) {
  for (wchar_t &c : s)
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  return s;
}

// ---------------------------------------------------------------- items

struct Item {
  // The kinds decide how far an operand of & reaches. Operators such as + or the dot of a
  // qualified name lie inside it; a Boundary or another Amp ends it. Comments are kept as Space,
  // and Amp items are gone once JoinTexts has run.
  enum Kind { Space, Operand, Operator, Boundary, Amp };
  Kind kind;
  std::wstring text;
  std::wstring word; // a keyword or name in upper case
  bool call = false; // a name that a parenthesised list follows
  bool joined = false; // an operand already made null-safe for &
};

Item MakeItem(Item::Kind kind, std::wstring text, std::wstring word = std::wstring()) {
  Item item;
  item.kind = kind;
  item.text = std::move(text);
  item.word = std::move(word);
  return item;
}

std::wstring Join(std::vector<Item> const &items, size_t from = 0, size_t to = std::wstring::npos) {
  std::wstring out;
  if (to > items.size()) to = items.size();
  for (size_t i = from; i < to; ++i) out += items[i].text;
  return out;
}

// LEFT and RIGHT are also function names; word() asks here only when no parenthesis follows, so
// LEFT JOIN gives a keyword and LEFT(a,2) a call.
bool IsKeyword(std::wstring const &w) {
  static wchar_t const *const words[] = {
      L"SELECT", L"FROM", L"WHERE", L"AND",   L"OR",     L"NOT",    L"LIKE",   L"IS",      L"IN",     L"BETWEEN",
      L"AS",     L"ON",   L"THEN",  L"ELSE",  L"WHEN",   L"END",    L"CASE",   L"ORDER",   L"GROUP",  L"HAVING",
      L"BY",     L"UNION", L"ALL",  L"DISTINCT", L"LIMIT", L"OFFSET", L"SET",  L"VALUES",  L"INTO",   L"JOIN",
      L"INNER",  L"OUTER", L"LEFT", L"RIGHT", L"CROSS",  L"FULL",   L"ASC",    L"DESC",    L"ESCAPE", L"UPDATE",
      L"DELETE", L"INSERT", L"EXISTS", L"WITH", L"EXCEPT", L"INTERSECT", L"COLLATE", L"GLOB", L"REGEXP", L"MATCH"};
  for (wchar_t const *k : words)
    if (w == k) return true;
  return false;
}

// Operators not listed here, such as + and the dot, become Item::Operator and stay part of an
// operand. With || listed, a || b & c makes only b and c null-safe.
bool IsBoundaryOperator(std::wstring const &t) {
  static wchar_t const *const ops[] = {L"=", L"<>", L"!=", L"<", L">", L"<=", L">=", L"==", L",", L";", L"||"};
  for (wchar_t const *o : ops)
    if (t == o) return true;
  return false;
}

// The texts of a parenthesised list, split at its commas; none when it holds only white space.
std::vector<std::wstring> SplitArgs(std::vector<Item> const &items) {
  std::vector<std::wstring> args;
  bool any = false;
  for (auto const &item : items)
    if (item.kind != Item::Space) any = true;
  if (!any) return args;
  // Commas in nested parentheses don't split, because an inner list is already part of one
  // operand's text. White space around an argument is kept.
  args.emplace_back();
  for (auto const &item : items) {
    if (item.kind == Item::Boundary && item.text == L",") args.emplace_back();
    else args.back() += item.text;
  }
  return args;
}

// field must be a two-character format such as "%Y". Adding 2415018.5, the Julian day of midnight
// on 30 December 1899, turns a date number into the Julian day that strftime reads: 25569 becomes
// 2440587.5, whose year is 1970. The cast turns a text such as '01' into the number 1.
std::wstring DatePart(char const *field, std::wstring const &arg) {
  std::wstring f(field, field + 2);
  return L"CAST(strftime('" + f + L"',(" + arg + L")+2415018.5) AS INTEGER)";
}

// The engine's form of an Access function call; false when the name or the
// number of arguments is none that is translated.
bool CallFunction(std::wstring const &name, std::vector<std::wstring> const &a, std::wstring &out) {
  // The name must be in upper case. Both name and argument count have to fit, so a call with an
  // unexpected count is left as written. LEFT(s,2) becomes substr(s,1,2); NZ with one argument
  // falls back to the empty text.
  size_t n = a.size();
  if (name == L"IIF" && n == 3) out = L"iif(" + a[0] + L"," + a[1] + L"," + a[2] + L")";
  else if (name == L"NZ" && n == 1) out = L"coalesce(" + a[0] + L",'')";
  else if (name == L"NZ" && n == 2) out = L"coalesce(" + a[0] + L"," + a[1] + L")";
  else if (name == L"LEFT" && n == 2) out = L"substr(" + a[0] + L",1," + a[1] + L")";
  // The last n characters; none for 0 (a start past the end).
  else if (name == L"RIGHT" && n == 2) out = L"substr(" + a[0] + L",coalesce(nullif(-(" + a[1] + L"),0),2147483647))";
  else if (name == L"MID" && n == 2) out = L"substr(" + a[0] + L"," + a[1] + L")";
  else if (name == L"MID" && n == 3) out = L"substr(" + a[0] + L"," + a[1] + L"," + a[2] + L")";
  else if (name == L"LEN" && n == 1) out = L"length(" + a[0] + L")";
  else if (name == L"UCASE" && n == 1) out = L"upper(" + a[0] + L")";
  else if (name == L"LCASE" && n == 1) out = L"lower(" + a[0] + L")";
  else if (name == L"TRIM" && n == 1) out = L"trim(" + a[0] + L")";
  else if (name == L"NOW" && n == 0) out = L"(julianday('now','localtime')-2415018.5)";
  else if (name == L"DATE" && n == 0) out = L"(julianday('now','localtime','start of day')-2415018.5)";
  else if (name == L"YEAR" && n == 1) out = DatePart("%Y", a[0]);
  else if (name == L"MONTH" && n == 1) out = DatePart("%m", a[0]);
  else if (name == L"DAY" && n == 1) out = DatePart("%d", a[0]);
  else return false;
  return true;
}

// A text literal's content, each doubled quote as one.
std::wstring Unquote(std::wstring const &text) {
  wchar_t q = text[0];
  std::wstring out;
  // The text must be a terminated literal; its outer quotes are skipped. For "a""b" the loop
  // copies a, copies one quote, steps over its twin and copies b.
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    out += text[i];
    if (text[i] == q && i + 2 < text.size() && text[i + 1] == q) ++i;
  }
  return out;
}

std::wstring SingleQuoted(std::wstring const &content) {
  std::wstring out = L"'";
  for (wchar_t c : content) {
    out += c;
    if (c == L'\'') out += c;
  }
  return out + L"'";
}

bool Terminated(std::wstring const &text) {
  if (text.size() < 2 || text.back() != text[0]) return false;
  // A closing quote that is the second of a doubled pair does not close.
  size_t run = 0;
  // The opening quote is not counted. '' has a run of 1 and is closed; 'a'' has a run of 2, a
  // doubled quote, and is still open.
  for (size_t i = text.size() - 1; i > 0 && text[i] == text[0]; --i) ++run;
  return run % 2 == 1;
}

// ---------------------------------------------------------------- & joining texts

// Where the operand before the end of `out` begins: operands and the
// arithmetic between them (which binds closer than & in Access), back to a
// keyword, comparison, comma or another &; two operands side by side end it.
size_t OperandStart(std::vector<Item> const &out) {
  size_t k = out.size();
  size_t start = k;
  // True while an operand may come next on the way left. In x = a + b the walk passes b, + and a,
  // then stops at =, so the start is a. The result is out.size() when no operand stands there.
  bool wantOperand = true;
  while (k > 0) {
    Item const &item = out[k - 1];
    if (item.kind == Item::Space) {
      --k;
      continue;
    }
    if (item.kind == Item::Boundary || item.kind == Item::Amp) break;
    if (item.kind == Item::Operand) {
      if (!wantOperand) break;
      wantOperand = false;
    } else {
      wantOperand = true;
    }
    start = --k;
  }
  return start;
}

// Where the operand that starts at `from` ends.
size_t OperandEnd(std::vector<Item> const &in, size_t from) {
  size_t end = from;
  // This mirrors OperandStart. A leading sign is taken in, as in -b, and trailing white space is
  // left out because `end` moves only past other items. It returns `from` when there is no
  // operand.
  bool wantOperand = true;
  for (size_t k = from; k < in.size(); ++k) {
    Item const &item = in[k];
    if (item.kind == Item::Space) continue;
    if (item.kind == Item::Boundary || item.kind == Item::Amp) break;
    if (item.kind == Item::Operand) {
      if (!wantOperand) break;
      wantOperand = false;
    } else {
      wantOperand = true;
    }
    end = k + 1;
  }
  return end;
}

Item NullSafe(std::wstring const &operand) {
  Item item = MakeItem(Item::Operand, L"coalesce(" + operand + L",'')");
  // The mark lets a following & use this item as its left side without wrapping it a second time.
  item.joined = true;
  return item;
}

// Every a & b becomes coalesce(a,'') || coalesce(b,''): the engine's || binds
// closer than its arithmetic and gives null for a null operand; Access's &
// binds looser than arithmetic and takes a null as the empty text.
std::vector<Item> JoinTexts(std::vector<Item> const &in) {
  // In a & b & c the first & wraps a and b. The second finds b already marked as joined and wraps
  // only c, giving coalesce(a,'') || coalesce(b,'') || coalesce(c,'').
  std::vector<Item> out;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i].kind != Item::Amp) {
      out.push_back(in[i]);
      continue;
    }
    size_t spaces = out.size();
    while (spaces > 0 && out[spaces - 1].kind == Item::Space) --spaces;
    // White space before the & is taken off, so that the operand is the last item, and put back
    // after the wrapped operand.
    std::vector<Item> between(out.begin() + static_cast<long>(spaces), out.end());
    out.resize(spaces);
    if (out.empty() || !out.back().joined) {
      size_t start = OperandStart(out);
      if (start < out.size()) {
        std::wstring operand = Join(out, start);
        out.resize(start);
        out.push_back(NullSafe(operand));
      }
    }
    out.insert(out.end(), between.begin(), between.end());
    out.push_back(MakeItem(Item::Boundary, L"||"));
    size_t j = i + 1;
    while (j < in.size() && in[j].kind == Item::Space) out.push_back(in[j++]);
    size_t end = OperandEnd(in, j);
    if (end > j) out.push_back(NullSafe(Join(in, j, end)));
    // The loop's own step then goes on at `end`. Without a right operand, `end` equals j and
    // nothing is skipped.
    i = end - 1;
  }
  return out;
}

// ---------------------------------------------------------------- the dialect

int const MAX_DEPTH = 100;

// Construction cuts the text into tokens and pairs the parentheses; run() then translates from the
// outermost level. level() handles a range of tokens, and group() calls it again for the inside of
// each pair, so inner text is finished before the level around it is joined.
class Translator {
public:
  explicit Translator(std::wstring const &sql) : src(sql), tokens(Tokenize(sql)) { matchParens(); }

  std::wstring run() { return Join(level(0, tokens.size(), 0)); }

private:
  std::wstring text(Token const &t) const { return src.substr(t.at, t.len); }
  bool significant(size_t i) const { return tokens[i].kind != Tok::Space && tokens[i].kind != Tok::Comment; }

  void matchParens() {
    // Each partner holds the other's index, and npos marks a parenthesis without one. In "(a))"
    // tokens 0 and 2 are paired and token 3 is left alone. Parentheses in literals or comments
    // don't count, since they are not tokens of their own.
    match.assign(tokens.size(), std::wstring::npos);
    std::vector<size_t> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
      if (tokens[i].kind == Tok::Open) open.push_back(i);
      else if (tokens[i].kind == Tok::Close && !open.empty()) {
        match[open.back()] = i;
        match[i] = open.back();
        open.pop_back();
      }
    }
  }

  // The next significant token before `end`, or npos.
  size_t nextSignificant(size_t i, size_t end) const {
    for (++i; i < end; ++i)
      if (significant(i)) return i;
    return std::wstring::npos;
  }

  bool isOther(size_t i, wchar_t const *t) const {
    // npos is accepted, so the result of nextSignificant() can be passed straight in.
    return i != std::wstring::npos && tokens[i].kind == Tok::Other && text(tokens[i]) == t;
  }

  // skip is how many significant items to pass over from the end: 0 gives the last, 1 the one
  // before it, and null means there are too few.
  static Item const *lastSignificant(std::vector<Item> const &out, size_t skip = 0) {
    for (size_t i = out.size(); i-- > 0;) {
      if (out[i].kind == Item::Space) continue;
      if (skip-- == 0) return &out[i];
    }
    return nullptr;
  }

  static bool lastWordIs(std::vector<Item> const &out, wchar_t const *word, size_t skip = 0) {
    Item const *item = lastSignificant(out, skip);
    return item && item->kind == Item::Boundary && item->word == word;
  }

  // TOP counts as a row limit only here, after SELECT, SELECT DISTINCT or SELECT ALL; elsewhere it
  // stays a name.
  static bool afterSelect(std::vector<Item> const &out) {
    return lastWordIs(out, L"SELECT") ||
           ((lastWordIs(out, L"DISTINCT") || lastWordIs(out, L"ALL")) && lastWordIs(out, L"SELECT", 1));
  }

  std::vector<Item> level(size_t begin, size_t end, int depth);
  void group(std::vector<Item> &out, size_t &i, size_t end, int depth);
  void word(std::vector<Item> &out, size_t &i, size_t end, long long &limit, size_t &limitAt);
  void literal(std::vector<Item> &out, Token const &t);

  // This is a reference, so the source string must outlive the Translator.
  std::wstring const &src;
  std::vector<Token> tokens;
  std::vector<size_t> match;
};

// Handles the tokens from begin up to but not including end. group() and word() may move i over
// tokens they have used, leaving it on the last one. The limit is local, so a subquery's TOP gives
// a LIMIT inside its own parentheses.
std::vector<Item> Translator::level(size_t begin, size_t end, int depth) {
  std::vector<Item> out;
  long long limit = -1;
  size_t limitAt = 0;
  for (size_t i = begin; i < end; ++i) {
    Token const &t = tokens[i];
    switch (t.kind) {
    case Tok::Space:
    case Tok::Comment: out.push_back(MakeItem(Item::Space, text(t))); break;
    case Tok::Open: group(out, i, end, depth); break;
    // A closing parenthesis seen here has no partner, because group() steps over the paired ones.
    case Tok::Close: out.push_back(MakeItem(Item::Boundary, text(t))); break;
    case Tok::Word: word(out, i, end, limit, limitAt); break;
    case Tok::Number:
    case Tok::Bracketed: out.push_back(MakeItem(Item::Operand, text(t))); break;
    case Tok::Date: {
      double value = 0;
      ScanDate(src, t.at, &value);
      char number[40];
      // 17 digits keep the double exact. Negative values get parentheses because a-#12/29/1899#
      // would otherwise become a--1, where -- starts a comment.
      std::snprintf(number, sizeof number, value < 0 ? "(%.17g)" : "%.17g", value);
      out.push_back(MakeItem(Item::Operand, std::wstring(number, number + std::char_traits<char>::length(number))));
      break;
    }
    case Tok::String:
    case Tok::Quoted: literal(out, t); break;
    case Tok::Other: {
      std::wstring s = text(t);
      if (s == L"&") out.push_back(MakeItem(Item::Amp, s));
      else out.push_back(MakeItem(IsBoundaryOperator(s) ? Item::Boundary : Item::Operator, s));
      break;
    }
    }
  }
  // Joining waits until the level is complete, as an & needs the operand on its right as well.
  out = JoinTexts(out);
  if (limit >= 0) {
    // SELECT TOP 5 name FROM t; becomes SELECT name FROM t LIMIT 5; with the limit placed before
    // the semicolon. It also goes before trailing white space and comments, since after a --
    // comment it would be part of that comment.
    size_t at = limitAt;
    while (at < out.size() && !(out[at].kind == Item::Boundary && out[at].text == L";")) ++at;
    while (at > limitAt && out[at - 1].kind == Item::Space) --at;
    out.insert(out.begin() + static_cast<long>(at), MakeItem(Item::Boundary, L" LIMIT " + std::to_wstring(limit)));
  }
  return out;
}

void Translator::group(std::vector<Item> &out, size_t &i, size_t end, int depth) {
  size_t close = match[i];
  bool closed = close != std::wstring::npos && close < end;
  // Without a closing partner the list runs to the end of the range, and i stops at end - 1 so
  // that the caller's step reaches `end`.
  size_t innerEnd = closed ? close : end;
  size_t next = closed ? close : end - 1;
  // This caps the recursion. The source is copied with its parentheses as one operand, so an &
  // around it still works.
  if (depth >= MAX_DEPTH) {
    size_t stop = closed ? tokens[close].at + 1 : (end < tokens.size() ? tokens[end].at : src.size());
    out.push_back(MakeItem(Item::Operand, src.substr(tokens[i].at, stop - tokens[i].at)));
    i = next;
    return;
  }
  std::vector<Item> inner = level(i + 1, innerEnd, depth + 1);
  i = next;
  // A call: the name and the list become one operand, translated when it is an Access function.
  size_t callee = out.size();
  while (callee > 0 && out[callee - 1].kind == Item::Space) --callee;
  if (callee > 0 && out[callee - 1].call) {
    Item &name = out[callee - 1];
    std::wstring call;
    // An unclosed call is not translated, and no closing parenthesis is added to it.
    if (closed && CallFunction(name.word, SplitArgs(inner), call)) {
      out.resize(callee - 1);
      out.push_back(MakeItem(Item::Operand, call));
      return;
    }
    name.text += Join(out, callee) + L"(" + Join(inner) + (closed ? L")" : L"");
    // The arguments are now part of the name, so a further parenthesis must not be taken as its
    // list.
    name.call = false;
    out.resize(callee);
    return;
  }
  out.push_back(MakeItem(Item::Operand, L"(" + Join(inner) + (closed ? L")" : L"")));
}

void Translator::word(std::vector<Item> &out, size_t &i, size_t end, long long &limit, size_t &limitAt) {
  std::wstring w = text(tokens[i]);
  std::wstring upper = Upper(w);
  size_t next = nextSignificant(i, end);
  bool call = next != std::wstring::npos && tokens[next].kind == Tok::Open;
  // A dot on either side makes the word part of a qualified name, so orders.No stays a column
  // instead of becoming 0.
  bool dotted = isOther(next, L".") || (i > 0 && tokens[i - 1].kind == Tok::Other && text(tokens[i - 1]) == L".");
  if (!call && !dotted && (upper == L"TRUE" || upper == L"YES")) {
    // The parentheses keep a-True from turning into a--1, where a comment would start.
    out.push_back(MakeItem(Item::Operand, L"(-1)"));
    return;
  }
  if (!call && !dotted && (upper == L"FALSE" || upper == L"NO")) {
    out.push_back(MakeItem(Item::Operand, L"0"));
    return;
  }
  if (upper == L"TOP" && limit < 0 && afterSelect(out) && next != std::wstring::npos && tokens[next].kind == Tok::Number) {
    std::wstring number = text(tokens[next]);
    size_t after = nextSignificant(next, end);
    // Nine digits at most keep stoll within range. TOP with a fraction, a longer number or PERCENT
    // is passed on as written.
    bool whole = number.find_first_not_of(L"0123456789") == std::wstring::npos && number.size() <= 9;
    if (whole && !(after != std::wstring::npos && tokens[after].kind == Tok::Word &&
                   Upper(text(tokens[after])) == L"PERCENT")) {
      limit = std::stoll(number);
      limitAt = out.size();
      i = next;
      // With TOP and its number gone, the white space on both sides would meet, so one of the two
      // is dropped.
      if (i + 1 < end && tokens[i + 1].kind == Tok::Space && !out.empty() && out.back().kind == Item::Space) ++i;
      return;
    }
  }
  if (!call && !dotted && IsKeyword(upper)) {
    out.push_back(MakeItem(Item::Boundary, w, upper));
    return;
  }
  Item name = MakeItem(Item::Operand, w, upper);
  // A name after a dot is not marked as a call, so t.Left(x,2) is not translated as a function.
  name.call = call && !dotted;
  out.push_back(name);
}

void Translator::literal(std::vector<Item> &out, Token const &t) {
  std::wstring s = text(t);
  // Backquoted names and unclosed literals pass unchanged; Unquote() needs a closing quote.
  if (s[0] == L'`' || !Terminated(s)) {
    out.push_back(MakeItem(Item::Operand, s));
    return;
  }
  // Only a literal straight after LIKE is a pattern: LIKE "a*" becomes LIKE 'a%', while a * in
  // other texts stays.
  if (lastWordIs(out, L"LIKE")) {
    std::wstring pattern = Unquote(s);
    for (wchar_t &c : pattern) {
      if (c == L'*') c = L'%';
      else if (c == L'?') c = L'_';
    }
    out.push_back(MakeItem(Item::Operand, SingleQuoted(pattern)));
    return;
  }
  // Double quotes mark a text in Access but a name in the engine, so "O'Brien" becomes 'O''Brien'.
  out.push_back(MakeItem(Item::Operand, s[0] == L'"' ? SingleQuoted(Unquote(s)) : s));
}

} // namespace

// The Translator lives only within this expression, so its reference to sql stays valid.
std::wstring TranslateUserSql(std::wstring const &sql) { return Translator(sql).run(); }

JString TranslateUserSql(JString const &sql) {
  std::wstring out = TranslateUserSql(std::wstring(static_cast<wchar_t const *>(sql), static_cast<size_t>(sql.length())));
  return JString::fromUnits(out.data(), static_cast<int>(out.size()));
}

namespace {

std::wstring FromUtf8(std::string const &s) {
  // The first call only measures, the second fills the buffer. The length is passed explicitly, so
  // no terminator is counted, and empty text skips the second call.
  int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<size_t>(n), L'\0');
  if (n) MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), &w[0], n);
  return w;
}

std::string ToUtf8(std::wstring const &w) {
  // The last two arguments must be null for UTF-8, or the conversion fails.
  int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<size_t>(n), '\0');
  if (n) WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), &s[0], n, nullptr, nullptr);
  return s;
}

std::string StoredQueryDialect(std::string const &sql) { return ToUtf8(TranslateUserSql(FromUtf8(sql))); }

// Stored queries are users' queries too: their views read them in this dialect.
struct InstallDialect {
  // The constructor of the static object below registers the translator during static
  // initialisation, so no explicit call is needed.
  InstallDialect() { SetStoredQueryDialect(&StoredQueryDialect); }
} installDialect;

} // namespace
