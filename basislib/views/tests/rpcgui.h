// The screen of the rotating-probe window tests: an RPC panel beside a
// C-scan window with its measurement pane, on data set 1 reading the demo
// project's rotating-probe cal.
#pragma once
#include "viewsgui.h"
#include <basislib/datalinker.h>
#include <basislib/rpcpanel.h>
#include <basislib/rpcsettingsdlg.h>
#include <basislib/rpcwindow.h>
#include <basislib/trigger.h>
#include <gtest/gtest.h>
#include <tavik/jbutton.h>
#include <tavik/jprompt.h>
#include <testsupport/dialogdriver.h>

namespace rpcgui {

inline std::wstring Wide(JString const &s) { return std::wstring(static_cast<wchar_t const *>(s)); }

inline RpcPanel *panel = nullptr;
inline RpcWindow *cscan = nullptr;

inline void BuildScreen(JForm *f, ViewsLayout *l) {
  l->rpc = true;
  panel = MakeRpcPanel(f, &empty_arg_list);
  f->attachForm(panel, SIDE_LEFT, SIDE_TOP);
  l->bar = MakeLocBar(f, &empty_arg_list);
  f->attachForm(l->bar, SIDE_LEFT, SIDE_BOTTOM);
  f->attach(l->bar, SIDE_TOP, panel);
  JArgList args;
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_MAKE_RPC_MEAS, true);
  cscan = MakeRpcWindow(f, &args, 0);
  f->attachForm(cscan, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  f->attach(cscan, SIDE_LEFT, panel);
}

// A press and a release where no double click can follow: quicker than Click.
inline void Tap(JWindow *w, int x, int y, int button = LEFT, int keys = NO_KEYS) {
  Press(w, x, y, button, keys);
  Release(w, x, y, button, keys);
}

class RpcGui : public ::testing::Test {
protected:
  static TestApplication *application;
  ViewScreen *screen = nullptr;
  DataSet *ds = nullptr;
  Trigger *trig = nullptr;
  BoxRecorder boxes;

  void SetUp() override {
    Trig[0] = Trigger();
    screen = new ViewScreen(*application, BuildScreen, 760, 640);
    ds = Dset[0];
    trig = &Trig[0];
    trig->bind(ds, 0);
    ds->data_dir = L"rpcdata\\";
    ds->getCalList();
    ASSERT_EQ(1, ds->cal_list.numCal());
    ds->cal = ds->cal_list[0];
    ds->linker->scanCal(ds->cal);
    ds->setCal();
  }
  void TearDown() override {
    delete screen;
    screen = nullptr;
    Trig[0] = Trigger();
  }

  // Reads the file, learns the trigger on its first revolutions and reads it again.
  void readAndTrain() {
    ASSERT_TRUE(ds->readFile(0, 0));
    ds->setScreen(ds->strip_top_point, ds->strip_scale, 400, ds->exp_scale, 50, 50, 0);
    trig->trig_chan = 0;
    trig->trainTrigger();
    Settle(50);
    ASSERT_TRUE(trig->valid);
    cscan->setChan(1);
    Settle(50);
  }
  JWindow *drawing() const { return cscan->getCScanWindow(); }
  COLORREF pixel(JWindow *w, int x, int y) const { return WindowPixel(w->getWindow(), x, y); }
  int count(JWindow *w, COLORREF c) const { return CountWindowPixels(w->getWindow(), c); }
  // A visible point of a shown scan near the middle of the drawing.
  bool visiblePoint(int &scan, int &point) const {
    RpcScans const &d = cscan->displayScans();
    int W = drawing()->width(), H = drawing()->height();
    for (int s = d.shownScans() / 2; s < d.shownScans() - 1; ++s)
      for (int k = 10; k < d.pointsPerScan() - 10; ++k) {
        Point3d const &p = d.at(s, k);
        if (p.visible && p.sx > 20 && p.sx < W - 20 && p.sy > 20 && p.sy < H - 20) {
          scan = s;
          point = k;
          return true;
        }
      }
    return false;
  }
};

} // namespace rpcgui
