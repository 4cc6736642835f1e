// The tick parameters dialog on real windows: both frames for the automatic
// parameters, one frame without the automatic controls for the manual ones,
// lengths kept apart on OK and the option file written, Cancel's question.
#include "forgefixture.h"
#include <tavik/jbutton.h>
#include <tubeforge/autotickdlg.h>
#include <testsupport/tubeforgebytes.h>

// ForgeFixture casts App to TestApplication, so the application object has to be of this type.
static TestApplication app("TubeForge");

namespace tb = tubeforgebytes;

namespace {

using AutoTickGui = ForgeFixture;

std::string DialogStatus(JDialog *d) { return Narrow(d->getMessageWin()->field(0)->getText()); }

TEST_F(AutoTickGui, AutomaticParametersStoredWithLengthsApart) {
  AutoTickOpt = TickOptions("auto");
  std::string od, by;
  bool rowsAndCols = false;
  // ShowAutoTickDlg below blocks until its dialog closes, so the steps are set up first. A step
  // returns false while the dialog or the state it needs is not there yet.
  TickSteps steps({[&] {
    AutoTickDlg *d = OpenDialog<AutoTickDlg>(L"Auto Tick Param");
    if (!d) return false;
    TickControls const &row = d->getControls(TickOptions::ROW), &col = d->getControls(TickOptions::COL);
    rowsAndCols = row.used && col.used && row.tickLength && col.tickLength;
    od = DialogStatus(d);
    by = Narrow(row.firstLastBy->getText());
    SaveWindowBmp(d->getWindow(), L"tubeforge_auto_ticks");
    // Posted, so the click is handled after this step has returned; the next step looks for its
    // effect.
    PostCheck(col.used); // column ticks used from now on
    row.tickLength->setValue(1.0);
    row.maxLength->setValue(1.0);
    row.inc->arrowHandler(1, false);
    return true;
  },
                   [&] {
                     AutoTickDlg *d = OpenDialog<AutoTickDlg>(L"Auto Tick Param");
                     // Waits for the posted check to arrive; pressing OK earlier would store the
                     // column ticks as unused.
                     if (!d->getControls(TickOptions::COL).used->getState()) return false;
                     PostClick(d->getOkButton());
                     return true;
                   }});
  EXPECT_TRUE(ShowAutoTickDlg(forge, AUTO_TICK_ROWS | AUTO_TICK_COLS | AUTO_TICK_AUTOMATIC));
  ASSERT_TRUE(steps.done());
  EXPECT_TRUE(rowsAndCols);
  EXPECT_EQ(od, "TUBE OD=0.875.");
  EXPECT_EQ(by, "SEC");
  // Both lengths were entered as 1.0; OK stores the maximum 0.1 above the tick length.
  EXPECT_DOUBLE_EQ(AutoTickOpt.param[TickOptions::ROW].maxLength, 1.1);
  EXPECT_EQ(AutoTickOpt.param[TickOptions::ROW].inc, 6);
  EXPECT_TRUE(AutoTickOpt.param[TickOptions::COL].used);
  tb::TickParam row, col;
  // The file is compared byte for byte, so these two fields are set and the others are expected at
  // the defaults of TickParam.
  row.maxLength = 1.0 + 0.1;
  row.inc = 6;
  EXPECT_EQ(ReadFileBytes(L"config\\tubeforge\\auto_tick.opt"), tb::TickOptionFile(row, col).get());
}

TEST_F(AutoTickGui, ManualParametersOfOneKindAndCancel) {
  ManualTickOpt = TickOptions("manual");
  bool automaticControls = true, otherKind = true;
  TickSteps steps({[&] {
                     AutoTickDlg *d = OpenDialog<AutoTickDlg>(L"Manual Tick Param");
                     if (!d) return false;
                     TickControls const &col = d->getControls(TickOptions::COL);
                     // A control that the dialog did not build is a null pointer, which is how its
                     // absence is seen here.
                     automaticControls = col.used != nullptr || col.inc != nullptr;
                     otherKind = d->getControls(TickOptions::ROW).tickLength != nullptr;
                     SaveWindowBmp(d->getWindow(), L"tubeforge_manual_ticks");
                     // Changes a value, so that Cancel has something to ask about.
                     col.closestTube->arrowHandler(1, false);
                     PostClick(d->getCancelButton());
                     return true;
                   }});
  // The answer must be queued before the call, which returns after the question has been dealt
  // with.
  boxes.answer(IDNO);
  EXPECT_FALSE(ShowAutoTickDlg(forge, AUTO_TICK_COLS));
  EXPECT_FALSE(automaticControls);
  EXPECT_FALSE(otherKind);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.lastText(), "Do you wish to save changes?");
  // No discards the arrow step, so the options still hold 1.0.
  EXPECT_DOUBLE_EQ(ManualTickOpt.param[TickOptions::COL].closestTube, 1.0);
  EXPECT_FALSE(FileExists(L"config\\tubeforge\\manual_tick.opt"));
  EXPECT_EQ(Narrow(FirstLastByText(3)), "GROUP");
  // An index without a name gives question marks instead of failing.
  EXPECT_EQ(Narrow(FirstLastByText(7)), "???");
}

} // namespace
