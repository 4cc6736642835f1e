// The views a KTA screen made (its strip charts, Lissajous views and location
// bar) and the answers every screen gives about them. The lists are valid
// while the screen's form lives; the layouts ask only then.
#pragma once
#include <basislib/lissajous.h>
#include <basislib/locbar.h>
#include <basislib/stripchart.h>
#include <vector>

struct LayoutViews {
  std::vector<StripChart *> strips;
  std::vector<Lissajous *> lisses;
  LocBar *locBar = nullptr;

  void clear() {
    strips.clear();
    lisses.clear();
    locBar = nullptr;
  }
  LocBar *getLocBar(int i) const { return i == 0 ? locBar : nullptr; }
  Lissajous *getLiss(int i) const { return i >= 0 && i < numLiss() ? lisses[i] : nullptr; }
  StripChart *getStrip(int i) const { return i >= 0 && i < numStrip() ? strips[i] : nullptr; }
  // The first Lissajous view of the data set; else view 0 with the fallback.
  Lissajous *getDsetLiss(int dset, bool fallback) const {
    for (Lissajous *l : lisses)
      if (l->dsetNum() == dset) return l;
    return fallback ? getLiss(0) : nullptr;
  }
  int expHeight() const { return lisses.empty() ? 0 : lisses[0]->expHeight(); }
  int stripHeight() const { return strips.empty() ? 1 : strips[0]->dataWinHeight(); }
  void dropStripCursors(int dset) const {
    for (StripChart *s : strips)
      if (s->dsetNum() == dset) s->dropCursor();
  }
  void liftStripCursors(int dset) const {
    for (StripChart *s : strips)
      if (s->dsetNum() == dset) s->liftCursor();
  }
  int numStrip() const { return static_cast<int>(strips.size()); }
  int numLiss() const { return static_cast<int>(lisses.size()); }
};
