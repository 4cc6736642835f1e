#include <basislib/screenparam.h>
#include <basislib/recordio.h>

ScreenParam::ScreenParam() : screen(0), view(0), dset(0), chan(0) {}

ScreenParam::ScreenParam(int screen, JString const &kind, int view, int dset, int chan)
    : screen(screen), kind(kind), view(view), dset(dset), chan(chan) {}

bool ScreenParam::operator==(ScreenParam const &o) const {
  return screen == o.screen && kind == o.kind && view == o.view && dset == o.dset && chan == o.chan;
}

void IO(JFile &f, ScreenParam *p) {
  int v = ScreenParam::version;
  f.IO(&v);
  f.IO(&p->screen);
  f.IO(&p->kind);
  f.IO(&p->view);
  f.IO(&p->dset);
  f.IO(&p->chan);
}

void LissParam::IOBody(JFile &f) { IOTexts(f, *this, "defect code"); }

void IO(JFile &f, LissParam *p) {
  int v = LissParam::version;
  f.IO(&v);
  p->IOBody(f);
}
