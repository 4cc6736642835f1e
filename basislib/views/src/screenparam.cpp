/*
 * Stores and restores screen and Lissajous parameters, with one sequence of calls serving both
 * reading and writing. The order of the calls is therefore the file format.
 */
#include <basislib/screenparam.h>
#include <basislib/recordio.h>
#include <tavik/jexception.h>

ScreenParam::ScreenParam() : screen(0), view(0), dset(0), chan(0) {}

ScreenParam::ScreenParam(int screen, JString const &kind, int view, int dset, int chan)
    : screen(screen), kind(kind), view(view), dset(dset), chan(chan) {}

bool ScreenParam::operator==(ScreenParam const &o) const {
  return screen == o.screen && kind == o.kind && view == o.view && dset == o.dset && chan == o.chan;
}

void IO(JFile &f, ScreenParam *p) {
  // A local copy, so that reading cannot alter the class's own version.
  int v = ScreenParam::version;
  f.IO(&v);
  f.IO(&p->screen);
  f.IO(&p->kind);
  f.IO(&p->view);
  f.IO(&p->dset);
  f.IO(&p->chan);
}

void LissParam::IOBody(JFile &f) { IOTexts(f, *this, "defect code"); }

namespace {
int const MIN_LISS_PARAM_BYTES = 4 + 4; // its version and an empty list
int const MAX_LISS_PARAMS = 4096;
} // namespace

void IOLissParams(JFile &f, std::vector<LissParam> &lists) {
  int count = IOCount(f, static_cast<int>(lists.size()), MIN_LISS_PARAM_BYTES, "Lissajous parameter");
  if (Reading(f)) {
    // Checked before the list is sized, so a damaged count cannot cause a huge allocation. When
    // reading, the entries must exist before the shared loop fills them.
    if (count > MAX_LISS_PARAMS) throw TavikException(1, "Bad Lissajous count %d.\nFile \"%S\".", count, &f.getPath());
    lists.assign(static_cast<size_t>(count), LissParam());
  }
  for (LissParam &p : lists) ::IO(f, &p);
}

void IO(JFile &f, LissParam *p) {
  int v = LissParam::version;
  f.IO(&v);
  p->IOBody(f);
}
