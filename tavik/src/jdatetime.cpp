/*
 * Converts between a 32-bit count of seconds since 1970 and local calendar fields or text. For
 * output, LocalCalendar splits the count and FormatCalendarTime sends the fields through
 * FormatInto and FormatCode into a bounded CutWriter. For input, set cuts the text into words,
 * reads their numbers with ReadFields and lets the run time turn the local fields back into
 * seconds. A count of -1 marks a time that could not be represented, and 0 is what empty text
 * gives.
 */
#include <tavik/jdatetime.h>
#include <climits>
#include <cstring>
#include <ctime>

static_assert(sizeof(JDateTime) == 4, "JDateTime is stored as 4 bytes");

namespace {

// The run time's 64-bit calendar functions are the ones every Windows run time
// has; values stay 32-bit outside these few lines.
// A local time before 1970 has no 32-bit value and fails, whatever the run time.
bool LocalCalendar(int32_t seconds, struct tm *out) {
  __time64_t t = seconds;
  struct tm *local = _localtime64(&t);
  // tm_year counts from 1900, so 70 means 1970. Even a count of 0 can fail here: five hours west
  // of Greenwich it is 19:00 on 31 December 1969.
  if (!local || local->tm_year < 70) return false;
  *out = *local;
  return true;
}

char const *const WEEKDAYS[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
char const *const MONTHS[12] = {"January", "February", "March",     "April",   "May",      "June",
                                "July",    "August",   "September", "October", "November", "December"};

// Writes into a fixed buffer, dropping what does not fit.
class CutWriter {
public:
  // One byte is held back for the terminating zero, which FormatCalendarTime writes at out[n]. A
  // size of 1 therefore leaves no room for text.
  CutWriter(char *out, int size) : out(out), room(size > 0 ? size - 1 : 0), n(0) {}
  void put(char c) {
    if (n < room) out[n++] = c;
  }
  void put(char const *s) {
    while (*s) put(*s++);
  }
  void put(char const *s, int count) {
    for (int i = 0; i < count && s[i]; ++i) put(s[i]);
  }
  // A number with at least `digits` digits; `trim` drops the leading zeros.
  void number(int v, int digits, bool trim) {
    char text[16];
    int len = 0;
    // Negating in unsigned arithmetic gives INT_MIN its magnitude without a signed overflow.
    unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
    // Digits are stored lowest first and written out backwards. With digits at 2, the value 7 is
    // held as '7', '0' and comes out as 07, or as 7 when trim is set.
    do {
      text[len++] = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u);
    if (!trim)
      while (len < digits) text[len++] = '0';
    if (v < 0) put('-');
    while (len) put(text[--len]);
  }
  int length() const { return n; }

private:
  char *out;
  int room;
  int n;
};

// Hours 0 and 12 both give 12, and 13 gives 1.
int TwelveHour(int hour) { return hour % 12 == 0 ? 12 : hour % 12; }
// Weeks start on firstWeekday (0 Sunday, 1 Monday), and the days before the first such weekday are
// week 0. If 1 January is a Wednesday, Sunday weeks give (0 + 7 - 3) / 7 = 0 for it, and (4 + 7 -
// 0) / 7 = 1 for the Sunday four days later.
int WeekOfYear(struct tm const &t, int firstWeekday) {
  int weekday = (t.tm_wday + 7 - firstWeekday) % 7;
  return (t.tm_yday + 7 - weekday) / 7;
}

// Declared ahead because it and FormatCode call each other. The formats that c, x and X expand to
// hold no such code themselves, so the nesting stops after one level.
void FormatInto(CutWriter &w, char const *format, struct tm const &t);

// One strftime code; the '#' flag drops leading zeros and asks for the long date forms.
void FormatCode(CutWriter &w, char code, bool alternate, struct tm const &t) {
  // An out-of-range month or weekday picks the first name instead of reading outside the tables.
  // The numeric codes still print the field as given.
  int month = t.tm_mon >= 0 && t.tm_mon < 12 ? t.tm_mon : 0;
  int weekday = t.tm_wday >= 0 && t.tm_wday < 7 ? t.tm_wday : 0;
  switch (code) {
  case 'a': w.put(WEEKDAYS[weekday], 3); break;
  case 'A': w.put(WEEKDAYS[weekday]); break;
  case 'b': w.put(MONTHS[month], 3); break;
  case 'B': w.put(MONTHS[month]); break;
  // The expanded format has no '#' of its own, so its numbers keep their leading zeros even in the
  // long form.
  case 'c': FormatInto(w, alternate ? "%A, %B %d, %Y %H:%M:%S" : "%m/%d/%y %H:%M:%S", t); break;
  case 'd': w.number(t.tm_mday, 2, alternate); break;
  case 'H': w.number(t.tm_hour, 2, alternate); break;
  case 'I': w.number(TwelveHour(t.tm_hour), 2, alternate); break;
  case 'j': w.number(t.tm_yday + 1, 3, alternate); break;
  case 'm': w.number(t.tm_mon + 1, 2, alternate); break;
  case 'M': w.number(t.tm_min, 2, alternate); break;
  case 'p': w.put(t.tm_hour < 12 ? "AM" : "PM"); break;
  case 'S': w.number(t.tm_sec, 2, alternate); break;
  case 'U': w.number(WeekOfYear(t, 0), 2, alternate); break;
  case 'w': w.number(t.tm_wday, 1, alternate); break;
  case 'W': w.number(WeekOfYear(t, 1), 2, alternate); break;
  case 'x': FormatInto(w, alternate ? "%A, %B %d, %Y" : "%m/%d/%y", t); break;
  case 'X': FormatInto(w, "%H:%M:%S", t); break;
  case 'y': w.number((t.tm_year + 1900) % 100, 2, alternate); break;
  case 'Y': w.number(t.tm_year + 1900, 1, alternate); break;
  case 'z':
  // _tzname holds the standard name first and the daylight name second. A negative tm_isdst,
  // meaning unknown, gives the standard name.
  case 'Z': w.put(_tzname[t.tm_isdst > 0 ? 1 : 0]); break;
  case '%': w.put('%'); break;
  default:
    // An unknown code stays visible instead of emptying the whole text.
    w.put('%');
    if (alternate) w.put('#');
    w.put(code);
  }
}

void FormatInto(CutWriter &w, char const *format, struct tm const &t) {
  for (char const *p = format; *p; ++p) {
    if (*p != '%') {
      w.put(*p);
      continue;
    }
    bool alternate = p[1] == '#';
    if (alternate) ++p;
    // A format that ends in "%" or "%#" has no code to read, so those characters are written as
    // text and the loop stops before passing the terminator.
    if (!p[1]) {
      w.put('%');
      if (alternate) w.put('#');
      break;
    }
    FormatCode(w, *++p, alternate, t);
  }
}

// Blank-separated words, each cut to 99 characters.
int SplitWords(char const *text, char words[][100], int maxWords) {
  int count = 0;
  char const *p = text;
  while (count < maxWords) {
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    if (!*p) break;
    int n = 0;
    // The whole word is consumed even after 99 characters are stored; otherwise its tail would be
    // returned as another word.
    for (; *p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n'; ++p)
      if (n < 99) words[count][n++] = *p;
    words[count][n] = 0;
    ++count;
  }
  return count;
}

// Reads up to `max` integers separated by `sep`, as sscanf("%d<sep>%d...") does;
// returns how many were read. Overlong numbers saturate instead of overflowing.
int ReadFields(char const *s, char sep, int *fields[], int max) {
  int read = 0;
  while (read < max) {
    bool negative = *s == '-';
    if (*s == '-' || *s == '+') ++s;
    // A field without digits ends the reading and leaves its target untouched, which is how the
    // defaults in set survive. "12:30" with ':' fills two fields and returns 2.
    if (*s < '0' || *s > '9') break;
    long long v = 0;
    // Once v reaches INT_MAX further digits are skipped, not added, so v stays far below the
    // 64-bit limit.
    for (; *s >= '0' && *s <= '9'; ++s)
      if (v < INT_MAX) v = v * 10 + (*s - '0');
    if (v > INT_MAX) v = INT_MAX;
    *fields[read++] = static_cast<int>(negative ? -v : v);
    if (*s != sep) break;
    ++s;
  }
  return read;
}

// Two-digit years turn over at 68: 68 becomes 2068 and 69 becomes 1969. Years above 99 are kept.
int FullYear(int year) {
  if (year <= 68) return 2000 + year;
  if (year <= 99) return 1900 + year;
  return year;
}

} // namespace

// Returns the length without the terminator. A null format yields an empty string; a null buffer
// or a size below 1 writes nothing and returns 0.
int FormatCalendarTime(char *out, int size, char const *format, struct tm const &t) {
  if (!out || size <= 0) return 0;
  CutWriter w(out, size);
  if (format) FormatInto(w, format, t);
  out[w.length()] = 0;
  return w.length();
}

JDateTime::JDateTime() { setCurrent(); }

// The system clock read directly, in the run time's seconds since 1970: the
// run time's own time() costs microseconds a call under Wine, and a report
// conversion makes a hundred thousand entries, each stamped when made.
void JDateTime::setCurrent() {
  long long const ticksPerSecond = 10000000, from1601To1970 = 11644473600LL;
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER ticks;
  ticks.LowPart = now.dwLowDateTime;
  ticks.HighPart = now.dwHighDateTime;
  seconds = static_cast<int32_t>(static_cast<long long>(ticks.QuadPart) / ticksPerSecond - from1601To1970);
}

// The three results are written on failure too, each as -1, so the pointers must be valid in both
// cases.
bool JDateTime::splitDate(int *month, int *day, int *year) const {
  struct tm t;
  bool ok = LocalCalendar(seconds, &t);
  *month = ok ? t.tm_mon + 1 : -1;
  *day = ok ? t.tm_mday : -1;
  *year = ok ? t.tm_year + 1900 : -1;
  return ok;
}

bool JDateTime::splitTime(int *hour, int *minute, int *second) const {
  struct tm t;
  bool ok = LocalCalendar(seconds, &t);
  *hour = ok ? t.tm_hour : -1;
  *minute = ok ? t.tm_min : -1;
  *second = ok ? t.tm_sec : -1;
  return ok;
}

JString JDateTime::to_string(char const *format) const {
  if (seconds == -1) return JString("???");
  struct tm t;
  if (!LocalCalendar(seconds, &t)) return JString("NULL");
  // Text beyond 99 characters is cut by FormatCalendarTime, whatever the format asks for.
  char text[100];
  FormatCalendarTime(text, sizeof text, format ? format : "%m/%d/%Y %H:%M:%S", t);
  return JString(text);
}

// Date and time may come in either order, but just the first two words are looked at. "3-15-05
// 14:30" gives 15 March 2005, 14:30:00. Without a year the default 1900 stays, which lies before
// 1970 and ends as -1.
void JDateTime::set(char const *text) {
  char words[2][100];
  int count = SplitWords(text ? text : "", words, 2);
  if (!count) {
    seconds = 0;
    return;
  }
  int month = 1, day = 1, year = 1900, hour = 0, minute = 0, second = 0;
  for (int i = 0; i < count; ++i) {
    if (!std::strpbrk(words[i], "/-")) continue;
    // Dashes become slashes so that one separator serves both spellings and a dash is not read as
    // a minus sign.
    for (char *p = words[i]; *p; ++p)
      if (*p == '-') *p = '/';
    int *date[] = {&month, &day, &year};
    if (ReadFields(words[i], '/', date, 3) == 3) year = FullYear(year);
    break;
  }
  for (int i = 0; i < count; ++i) {
    if (!std::strchr(words[i], ':')) continue;
    int *time[] = {&hour, &minute, &second};
    ReadFields(words[i], ':', time, 3);
    break;
  }
  struct tm t = {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  // -1 makes the run time work out whether daylight saving applies on that date.
  t.tm_isdst = -1;
  // Fields beyond their range are carried over, so 2/30/2005 becomes 2 March. Failure, or a result
  // outside 0 to INT32_MAX, is stored as -1.
  __time64_t local = _mktime64(&t);
  seconds = local >= 0 && local <= INT32_MAX ? static_cast<int32_t>(local) : -1;
}

JDateTime operator+(JDateTime const &a, int secs) {
  JDateTime r(a);
  r += secs;
  return r;
}

JDateTime operator-(JDateTime const &a, int secs) {
  JDateTime r(a);
  r -= secs;
  return r;
}

JDateTime operator+(JDateTime const &a, JDateTime const &b) {
  JDateTime r(a);
  r += b;
  return r;
}

JDateTime operator-(JDateTime const &a, JDateTime const &b) {
  JDateTime r(a);
  r -= b;
  return r;
}

int compare_times(JDateTime const &a, JDateTime const &b) {
  // Subtracting in 64 bits and clamping keeps the sign right for counts too far apart for an int
  // difference.
  long long d = static_cast<long long>(a.getSeconds()) - b.getSeconds();
  if (d > INT_MAX) return INT_MAX;
  if (d < INT_MIN) return INT_MIN;
  return static_cast<int>(d);
}

int compare_times(JDateTime const *a, JDateTime const *b) { return compare_times(*a, *b); }
