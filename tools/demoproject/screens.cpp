// The default screens, on the standard layout: F1 "Review" (strip charts,
// two Lissajous views and the report editor) and F2 "Acquire" (the same with
// the test panel on the VELD-200 and the 200-series pusher, whose simulated
// instrument and controller scripts/run starts beside the program); and the state the
// analysis program starts in: the review screen on the demo cal's tube R2 C5
// (file 3), whose indication lies 0.5 inch above 02H, with the Lissajous
// range of the cal's set-up (50 samples either side).
#include "demoproject.h"
#include <basislib/layoutlist.h>
#include <basislib/systemstate.h>
#include <standard/standardlayout.h>

namespace {

int const CAL_NUM = 1;
int const REVIEW_FILE = 3;
int const REVIEW_POINT = 3615; // 120.5 inches at 30 samples an inch
int const LISS_HALF = 50;

StandardLayout *Screen(int index, wchar_t const *name) {
  Layout *made = standard_layout_type.makeLayout();
  Lay.layouts[index] = made;
  made->name = name;
  auto *screen = static_cast<StandardLayout *>(made);
  screen->s.comp[COMP_REPORT] = true;
  return screen;
}

// The state as the program would have stored it, not the live one of this writer.
class DemoState : public SystemState {
public:
  void storeHandler() override {}
};

} // namespace

DEMO_PART(80, "default screens and start-up state") {
  for (Layout *&l : Lay.layouts) {
    delete l;
    l = nullptr;
  }
  Screen(0, L"Review");
  StandardLayout *acquire = Screen(1, L"Acquire");
  acquire->s.comp[COMP_TEST] = true;
  acquire->s.testerType = L"VELD-200";
  acquire->s.pusherType = L"SpoolRun-200";
  Lay.setIndex(0);
  if (!Lay.store(JString(DEFAULT_SCREEN_FILE), true)) DemoFail("cannot write the screens");
  DemoState state;
  state.screen = 0;
  state.dset[0].cal = CAL_NUM;
  state.dset[0].file = REVIEW_FILE;
  state.dset[0].position = REVIEW_POINT;
  state.dset[0].lissFirst = LISS_HALF;
  state.dset[0].lissLast = LISS_HALF;
  if (!state.store()) DemoFail("cannot write the start-up state");
}
