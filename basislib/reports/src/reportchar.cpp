#include <basislib/reportchar.h>
#include <basislib/recordio.h>

void ReportChar::clear() {
  ch = L' ';
  style = 0;
  macro = 0;
  textColor = 0;
  backColor = 0xFFFFFF;
}

void IO(JFile &f, ReportChar *c) {
  IOVersion(f, ReportChar::VERSION, "report character");
  f.IO(&c->ch);
  f.IO(&c->style);
  f.IO(&c->macro);
  f.IO(&c->textColor);
  f.IO(&c->backColor);
}
