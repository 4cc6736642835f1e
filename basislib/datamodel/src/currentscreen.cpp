/*
 * Gives the data model access to the current screen and to some options without handling layouts
 * itself. Calls go through Current, which picks the layout at Lay.index, and fall back to 0, false
 * or no action when there is none.
 */
#include <basislib/currentscreen.h>
#include <basislib/channel.h>
#include <basislib/landmarkdlg.h>
#include <basislib/lissajous.h>
#include <basislib/stripchart.h>
#include <basislib/layoutlist.h>
#include <basislib/systemoptions.h>

namespace {
// Null for an index out of range as well as for an empty slot, so callers test the result before
// using it.
Layout *Current() { return Lay.index >= 0 && Lay.index < LayoutList::NUM_SCREEN ? Lay.layouts[Lay.index] : nullptr; }
} // namespace

int ScreenExpHeight() { return Current() ? Current()->expHeight() : 0; }
int ScreenStripHeight() { return Current() ? Current()->stripHeight() : 0; }
int ScreenNumStrip() { return Current() ? Current()->numStrip() : 0; }
bool ScreenHasTest() { return Current() && Current()->hasTest(); }
bool ScreenHasRpc() { return Current() && Current()->hasRpc(); }
int ScreenNumLissCol() { return Current() ? Current()->numLissCol() : 0; }

void ScreenResetLocBar(int dset, bool redraw) {
  if (Current()) Current()->resetLocBar(dset, redraw);
}

void ScreenUpdateLocBar(int dset) {
  if (Current()) Current()->updateLocBar(dset);
}

void ScreenDrawLocBar(int dset, bool redraw) {
  if (Current()) Current()->drawLocBar(dset, redraw);
}

// Leaves value untouched when it returns false: no layout, no lissajous for the data set, no
// channel, or a point outside 0 to numPoint() - 1.
bool ScreenLissData(int dset, int point, JPoint<int> &value) {
  Lissajous *liss = Current() ? Current()->getDsetLiss(dset, false) : nullptr;
  Channel *chan = liss ? liss->getChan() : nullptr;
  if (!chan || point < 0 || point >= chan->numPoint()) return false;
  value = chan->points[point];
  return true;
}

JArray<Landmark> const &UserLandmarks() { return LandOpt.landmarks; }

void ScreenSetReportTable() {
  if (Current()) Current()->setReportTable();
}

// Unlike the other queries, this one answers true when there is no layout.
bool ScreenLoadsSetup() { return !Current() || Current()->loadSetup(); }

DataAccessor *ScreenView(Layout *layout, JString const &kind, int index) {
  if (!layout) return nullptr;
  if (kind == L"LISS") return layout->getLiss(index);
  if (kind == L"STRIP") return layout->getStrip(index);
  return nullptr;
}

// Takes the first strip that shows dset. The loop has no count to go by: a null from getStrip
// marks the end of the strips.
bool ScreenStripCursor(int dset, int &pixels) {
  if (!Current()) return false;
  for (int i = 0;; ++i) {
    StripChart *strip = Current()->getStrip(i);
    if (!strip) return false;
    if (strip->dsetNum() != dset) continue;
    pixels = strip->getCursorPos();
    return true;
  }
}

double OptionLocProx() { return Optn.locProx(); }
double OptionMinSPI() { return Optn.getMinSPI(); }
double OptionScalePercent() { return Optn.scalePercent(); }
