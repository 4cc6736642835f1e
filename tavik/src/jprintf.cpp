// The toolkit's printf. Provisional: conversions are handed one at a time to
// the C library until the toolkit's own formatter replaces this file.
#include <tavik/jstring.h>
#include <cstdio>
#include <cstring>

void JString::_vsprint(char const *fmt, va_list args) {
  JStringBuff out;
  for (char const *p = fmt; *p; ++p) {
    if (*p != '%') {
      out += WidenChar(*p);
      continue;
    }
    char spec[32];
    int n = 0;
    spec[n++] = *p++;
    while (*p && std::strchr("-+0 #", *p) && n < 20) spec[n++] = *p++;
    int width = 0;
    while (*p >= '0' && *p <= '9') width = width * 10 + (*p++ - '0');
    int prec = -1;
    if (*p == '.') {
      ++p;
      prec = 0;
      while (*p >= '0' && *p <= '9') prec = prec * 10 + (*p++ - '0');
    }
    bool wide64 = false;
    while (*p == 'h' || *p == 'l' || *p == 'H') wide64 |= *p++ == 'H';
    char conv = *p;
    if (!conv) break;
    char buf[512];
    JString field;
    switch (conv) {
    case 'S': field = *va_arg(args, JString const *); break;
    case 'U': field = va_arg(args, wchar_t const *); break;
    case 's': field = va_arg(args, char const *); break;
    case 'C': field = JString(1, static_cast<wchar_t>(va_arg(args, int))); break;
    case 'c': field = JString(1, WidenChar(static_cast<char>(va_arg(args, int)))); break;
    case '%': field = L"%"; break;
    default: {
      std::snprintf(spec + n, sizeof spec - n, "%s%s%c", "", wide64 ? "ll" : "", conv);
      char f[40];
      if (prec >= 0)
        std::snprintf(f, sizeof f, "%.*s.%d%s", n, spec, prec, spec + n);
      else
        std::snprintf(f, sizeof f, "%s", spec);
      if (conv == 'f' || conv == 'e' || conv == 'g' || conv == 'E' || conv == 'G')
        std::snprintf(buf, sizeof buf, f, va_arg(args, double));
      else if (wide64)
        std::snprintf(buf, sizeof buf, f, va_arg(args, long long));
      else
        std::snprintf(buf, sizeof buf, f, va_arg(args, int));
      field = buf;
    }
    }
    if (prec >= 0 && (conv == 'S' || conv == 'U' || conv == 's')) field.trunc(prec);
    out.markPos();
    out += field;
    out.padField(width, spec[1] == '0' ? L'0' : L' ', spec[1] == '-');
  }
  JString result(out.getLength(), 0);
  std::memcpy(static_cast<wchar_t *>(result), out.getBuff(), out.getLength() * sizeof(wchar_t));
  *this = result;
}
