// JDateTime: a date and time as signed 32-bit seconds since 1970 UTC. It is
// stored in files as exactly these 4 bytes, so no wider time type may leak in.
#pragma once
#include <tavik/jstring.h>
#include <cstdint>

class TAVIK_API JDateTime {
public:
  // The current time; a null date must be asked for (makeNull or = 0).
  JDateTime();
  explicit JDateTime(long secs) : seconds(static_cast<int32_t>(secs)) {}

  JDateTime &operator=(long secs) {
    seconds = static_cast<int32_t>(secs);
    return *this;
  }
  void makeNull() { seconds = 0; }
  void setCurrent();
  bool isNull() const { return seconds == 0; }
  bool isValid() const { return seconds > 0; }
  long getSeconds() const { return seconds; }

  bool operator==(JDateTime const &t) const { return seconds == t.seconds; }
  bool operator!=(JDateTime const &t) const { return seconds != t.seconds; }
  bool operator<(JDateTime const &t) const { return seconds < t.seconds; }
  bool operator<=(JDateTime const &t) const { return seconds <= t.seconds; }
  bool operator>(JDateTime const &t) const { return seconds > t.seconds; }
  bool operator>=(JDateTime const &t) const { return seconds >= t.seconds; }
  bool operator==(long t) const { return seconds == t; }
  bool operator!=(long t) const { return seconds != t; }
  bool operator<(long t) const { return seconds < t; }
  bool operator<=(long t) const { return seconds <= t; }
  bool operator>(long t) const { return seconds > t; }
  bool operator>=(long t) const { return seconds >= t; }

  // Sums wrap around in 32 bits as the stored value does.
  JDateTime &operator+=(int secs) {
    seconds = Wrap(static_cast<int64_t>(seconds) + secs);
    return *this;
  }
  JDateTime &operator-=(int secs) {
    seconds = Wrap(static_cast<int64_t>(seconds) - secs);
    return *this;
  }
  JDateTime &operator+=(JDateTime const &t) { return *this += static_cast<int>(t.seconds); }
  JDateTime &operator-=(JDateTime const &t) {
    seconds = Wrap(static_cast<int64_t>(seconds) - t.seconds);
    return *this;
  }

  // Local calendar parts; all -1 and false when the value cannot be converted.
  bool splitDate(int *month, int *day, int *year) const;
  bool splitTime(int *hour, int *minute, int *second) const;

  // strftime-style text ("%m/%d/%Y %H:%M:%S" for a null format); "???" for -1.
  JString to_string(char const *format = nullptr) const;
  // Parses "month/day/year hour:minute:second" in either order (see jdatetime.cpp).
  void set(char const *text);

private:
  int32_t seconds;
  static int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }
};

TAVIK_API JDateTime operator+(JDateTime const &a, int secs);
TAVIK_API JDateTime operator-(JDateTime const &a, int secs);
TAVIK_API JDateTime operator+(JDateTime const &a, JDateTime const &b);
TAVIK_API JDateTime operator-(JDateTime const &a, JDateTime const &b);

// a minus b, for sorting; held within the int range so the sign is always right.
TAVIK_API int compare_times(JDateTime const *a, JDateTime const *b);
TAVIK_API int compare_times(JDateTime const &a, JDateTime const &b);

// strftime of the C library's default locale, written here so that every code
// behaves the same everywhere: the result is cut at size - 1 characters and an
// unknown code is copied as it stands. Returns the length written.
TAVIK_API int FormatCalendarTime(char *out, int size, char const *format, struct tm const &t);
