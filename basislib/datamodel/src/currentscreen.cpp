#include <basislib/currentscreen.h>
#include <basislib/layoutlist.h>
#include <basislib/systemoptions.h>

namespace {
Layout *Current() { return Lay.index >= 0 && Lay.index < LayoutList::NUM_SCREEN ? Lay.layouts[Lay.index] : nullptr; }
} // namespace

int ScreenExpHeight() { return Current() ? Current()->expHeight() : 0; }
int ScreenStripHeight() { return Current() ? Current()->stripHeight() : 0; }
int ScreenNumStrip() { return Current() ? Current()->numStrip() : 0; }
bool ScreenHasTest() { return Current() && Current()->hasTest(); }
bool ScreenHasRpc() { return Current() && Current()->hasRpc(); }

// The location bars themselves come with the views.
void ScreenResetLocBar(int, bool) {}
void ScreenUpdateLocBar(int) {}
void ScreenDrawLocBar(int, bool) {}

void ScreenSetReportTable() {
  if (Current()) Current()->setReportTable();
}

bool ScreenLoadsSetup() { return !Current() || Current()->loadSetup(); }

// The Lissajous views and strip charts come with the views; until then a
// screen shows none.
DataAccessor *ScreenView(Layout *, JString const &, int) { return nullptr; }
bool ScreenStripCursor(int, int &) { return false; }

double OptionLocProx() { return Optn.locProx(); }
double OptionMinSPI() { return Optn.getMinSPI(); }
double OptionScalePercent() { return Optn.scalePercent(); }
