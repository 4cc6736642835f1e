// The Config and Options pages on real windows with the reference
// configuration: the pages as a person sees them (screenshots, cell colours),
// presses posted to cells, titles and switches as the mouse gives them,
// refusals in the message area, Continuous Mode, and a held press that
// switches nothing twice.
#include "../../tests/referenceconfig.h"
#include "pagehost.h"
#include <gtest/gtest.h>
#include <tavik/jbutton.h>
#include <tavik/jlabel.h>
#include <tavik/jtablewin.h>
#include <testsupport/boxes.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/screenshot.h>

// One application object serves all the tests; the fixture only attaches and detaches its main
// window.
static TestApplication app("VELD-200 Pages Test");

namespace {

enum Button { LEFT, RIGHT, MIDDLE };

// The messages are only queued, so the caller has to pump before it can see an effect. Each
// button's up message is numbered one after its down message. The release carries keys alone,
// because by then the button is no longer held.
void PostPress(HWND w, Button b, int x, int y, WPARAM keys = 0) {
  UINT down = b == LEFT ? WM_LBUTTONDOWN : b == RIGHT ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
  WPARAM held = b == LEFT ? MK_LBUTTON : b == RIGHT ? MK_RBUTTON : MK_MBUTTON;
  PostMessageW(w, down, keys | held, MAKELPARAM(x, y));
  PostMessageW(w, down + 1, keys, MAKELPARAM(x, y));
}

// Aims at the middle of the cell. The scroll offset is subtracted because the cell rectangle is in
// table coordinates and the message in window coordinates: a cell at 200, 40 wide, scrolled by 50,
// is pressed at 170. ClickOf() adds the offset back.
void PostCell(JTableWin *t, int row, int col, Button b = LEFT, WPARAM keys = 0) {
  DCRect r = t->getCellRect(row, col);
  PostPress(t->cellWin()->getWindow(), b, r.x + r.width / 2 - t->getScrollOffset(), r.y + r.height / 2, keys);
}

// Only a box covering exactly this column counts, so a title spanning several columns is passed
// over. Without a match the failure is recorded and nothing is posted, and a caller that waits for
// the effect then runs into its time limit.
void PostTitle(JTableWin *t, int col, Button b = LEFT) {
  for (int i = 0; i < t->numTitleBox(); ++i) {
    JTitleBox box = t->getTitleBox(i);
    if (box.firstCol == col && box.lastCol == col) {
      PostPress(t->titleWin()->getWindow(), b, box.rect.x + box.rect.width / 2 - t->getScrollOffset(),
                box.rect.y + box.rect.height / 2);
      return;
    }
  }
  ADD_FAILURE() << "no title box of column " << col;
}

COLORREF CellColour(JTableWin *t, int row, int col) {
  // Paints still in the queue have to be done before the pixel is read, or it could show the
  // previous colour. The sample is taken near the cell's corner, to get the background and not the
  // text.
  PumpPending();
  DCRect r = t->getCellRect(row, col);
  return WindowPixel(t->cellWin()->getWindow(), r.x + 2 - t->getScrollOffset(), r.y + 3);
}

// Gives each test a new window on the reference configuration, so changes made by one test do not
// reach the next.
class PagesGui : public ::testing::Test {
protected:
  std::unique_ptr<PageHostWindow> window;
  BoxRecorder boxes;

  static void SetUpTestSuite() { RegisterToolkitClasses(); }

  void SetUp() override {
    window.reset(new PageHostWindow(ReferenceConfig()));
    window->build();
    app.setMainWindow(window.get());
  }
  void TearDown() override {
    // The application lets go of the window before it is destroyed, so it never keeps a pointer to
    // a dead one. The last pump clears queued messages before the next test starts.
    app.setMainWindow(nullptr);
    window.reset();
    PumpPending();
  }
  Veld200ConfigPage *page() { return window->config; }
  Veld200Config &cfg() { return window->cfg; }
  // Pumps messages until the condition holds or the limit runs out. Tests need it after every
  // posted press, since the press is handled only while messages are pumped.
  bool settled(std::function<bool()> const &done) { return PumpUntil(done, 5000); }
};

} // namespace

TEST_F(PagesGui, TheReferenceConfigurationAsAPersonSeesIt) {
  ASSERT_TRUE(WaitForPaint(window->getWindow()));
  SaveWindowBmp(window->getWindow(), L"veld200_page_config");
  EXPECT_EQ("8", Narrow(page()->numChanField()->getText())) << "eight data channels";
  EXPECT_EQ("2,000", Narrow(page()->sampleRateField()->getText()));
  EXPECT_EQ(4, page()->slotTable()->numRow());
  // Slice tables are indexed from zero, so index 3 is the fourth slot and index 4 is already past
  // those shown.
  ASSERT_NE(nullptr, page()->sliceTable(3));
  EXPECT_EQ(nullptr, page()->sliceTable(4)) << "four slots shown";
  EXPECT_EQ(nullptr, page()->coilMapTable()) << "no coil map without Array";
  ASSERT_NE(nullptr, page()->rftTable());
  EXPECT_EQ(nullptr, page()->switchOf(&Veld200Config::array_on));

  JTableWin *slot1 = page()->sliceTable(0);
  // Coil columns follow SLICE_COIL in coil order, so coil 3 is SLICE_COIL + 2. sliceColumn() turns
  // the kind into the column number used in the table.
  int coil1 = page()->sliceColumn(SLICE_COIL), coil3 = page()->sliceColumn(SLICE_COIL + 2);
  EXPECT_EQ(RGB(0, 255, 0), CellColour(slot1, 0, coil1)) << "a DIF coil";
  EXPECT_EQ(RGB(0, 128, 0), CellColour(slot1, 0, coil3)) << "an ABS coil";
  EXPECT_EQ(RGB(0, 0, 255), CellColour(page()->sliceTable(1), 0, page()->sliceColumn(SLICE_COIL + 4)))
      << "a TRG coil";
  EXPECT_EQ(RGB(233, 233, 233), CellColour(page()->slotTable(), 2, SLOT_COL_DELAY)) << "an unused slot";
  EXPECT_EQ("3", Narrow(slot1->getCellString(0, page()->sliceColumn(SLICE_COIL + 2))));
  EXPECT_EQ(" 25.000", Narrow(slot1->getCellString(1, page()->sliceColumn(SLICE_FREQ))));
  EXPECT_EQ("", Narrow(page()->sliceHeader()->getCellString(0, 0))) << "the header has titles only";
  EXPECT_EQ(0, page()->sliceHeader()->numRow());

  window->tabs->setCurTab(1, true);
  ASSERT_TRUE(WaitForPaint(window->getWindow()));
  SaveWindowBmp(window->getWindow(), L"veld200_page_options");
  JTableWin *coils = window->options->coilTable();
  EXPECT_EQ("DIF", Narrow(coils->getCellString(0, COIL_COL_MODE)));
  EXPECT_EQ("B", Narrow(coils->getCellString(2, COIL_COL_BANK)));
  EXPECT_EQ("DIF1", Narrow(coils->getCellString(0, COIL_COL_NAME)));
  EXPECT_EQ(RGB(233, 233, 233), CellColour(coils, 7, COIL_COL_MODE)) << "coil 8 is not used";
  // Neither page may have raised a message box while it was built and shown.
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(PagesGui, PressesOnCellsAndTitlesStepTheConfiguration) {
  JTableWin *slots = page()->slotTable();
  PostCell(slots, 0, SLOT_COL_DELAY);
  ASSERT_TRUE(settled([&] { return cfg().slots[0].delay == 51; }));
  EXPECT_EQ("51", Narrow(slots->getCellString(0, SLOT_COL_DELAY)));

  // Slot 3 has no coils on, so the press must end in the message area and not in a new delay.
  PostCell(slots, 2, SLOT_COL_DELAY);
  ASSERT_TRUE(settled([&] { return window->message().find("There are not coils") != std::string::npos; }));
  EXPECT_EQ("(16-1001) There are not coils on for this slot.", window->message());

  JTableWin *slot2 = page()->sliceTable(1);
  int drv = page()->sliceColumn(SLICE_DRV);
  PostCell(slot2, 0, drv, RIGHT);
  ASSERT_TRUE(settled([&] { return cfg().slots[1].slices[0].driver == 0; }));
  EXPECT_EQ(1, window->waveSlot) << "the waveform follows the edited slice";
  EXPECT_EQ(0, window->waveDriver);

  int coil8 = page()->sliceColumn(SLICE_COIL + 7);
  // The count is taken before the press is posted, so the later comparison sees only refreshes
  // from that point on.
  int before = window->refreshes;
  PostCell(slot2, 1, coil8);
  // The wait ends on a refusal as well as on success, so a wrong refusal fails at the check below
  // at once and not after the full time limit.
  ASSERT_TRUE(settled([&] { return window->message().find("There are no coils") != std::string::npos ||
                                   cfg().slots[1].slices[1].coil_on[7]; }));
  EXPECT_TRUE(cfg().slots[1].slices[1].coil_on[7]) << "a coil switches on in a slice without coils";
  EXPECT_GT(window->refreshes, before);
  EXPECT_EQ(RGB(255, 0, 0), CellColour(slot2, 1, coil8)) << "on, but the slice has no frequency";

  // A title press works on the whole column: the first slices of slots 1 and 2 both drop to zero,
  // while slot 5 keeps 0.75 because only four slots are shown.
  PostTitle(page()->sliceHeader(), page()->sliceColumn(SLICE_GAIN), MIDDLE);
  ASSERT_TRUE(settled([&] { return cfg().slots[0].slices[0].drive_gain == 0; }));
  EXPECT_EQ(0, cfg().slots[1].slices[0].drive_gain);
  EXPECT_EQ(0.75, cfg().slots[4].slices[0].drive_gain) << "slot 5 lies outside the view";
  EXPECT_EQ(0.25, cfg().slots[0].slices[0].comp_gain) << "the title sets the drive gains alone";

  // This title reaches further than the drive gain title: the step also arrives in slot 10,
  // outside the four slots shown.
  PostTitle(page()->gainTable(), 5);
  ASSERT_TRUE(settled([&] { return cfg().slots[9].gain_index[4] == 1; })) << "slot 1's stage stepped and copied";
  EXPECT_EQ(1, cfg().slots[1].gain_index[4]) << "slot 2's stage 3 too";
}

// Slot 2's coils must be hidden and not lost. The channel field falls from 8 to 6, the six coils
// of slot 1, and returns to 8 when the second press brings coils 5 and 6 back.
TEST_F(PagesGui, ContinuousModeHidesTheLaterSlotsCoilsAndBringsThemBack) {
  JToggleButton *box = page()->switchOf(&Veld200Config::continuous_mode);
  ASSERT_NE(nullptr, box);
  PostCheck(box);
  ASSERT_TRUE(settled([&] { return cfg().continuous_mode; }));
  EXPECT_EQ(0, cfg().slots[1].countCoils(true));
  EXPECT_EQ(6, cfg().slots[0].countCoils(true));
  EXPECT_EQ("6", Narrow(page()->numChanField()->getText()));
  PostCheck(box);
  ASSERT_TRUE(settled([&] { return !cfg().continuous_mode; }));
  EXPECT_TRUE(cfg().slots[1].slices[0].coil_on[4] && cfg().slots[1].slices[0].coil_on[5]);
  EXPECT_EQ("8", Narrow(page()->numChanField()->getText()));
}

TEST_F(PagesGui, TheSampleRateRefreshesTheTimingAsItChanges) {
  JRangeBtn<int> *rate = page()->sampleRateField();
  // Setting the value from code is followed by an explicit notification, which stands in for the
  // user's edit. At 40000 samples a second one period is 1/40000 s, or 25 microseconds; at 1000 it
  // is 1000 microseconds, which the slots do fit.
  rate->setValue(40000);
  rate->changeNotify();
  PumpPending();
  EXPECT_EQ(40000, cfg().sample_rate);
  EXPECT_FALSE(cfg().rate_ok) << "the reference slots do not fit 25 microseconds";
  EXPECT_EQ(RGB(255, 0, 0), rate->getInputBackground());
  PostPress(rate->getWindow(), RIGHT, 2, 2);
  rate->setValue(1000);
  rate->changeNotify();
  PumpPending();
  EXPECT_TRUE(cfg().rate_ok);
  EXPECT_EQ(RGB(255, 255, 255), rate->getInputBackground());
}

TEST_F(PagesGui, SlotMenusAndTheCoilMenuActThroughTheDialog) {
  // The commands go straight to the handlers, so no popup has to be opened and answered. Slots are
  // passed from zero but named from one: 0 gives "Replicate Slot 1".
  page()->slotMenuChosen(0, Veld200ConfigPage::CMD_SLOT_REPLICATE);
  ASSERT_EQ(1u, window->undo.size());
  EXPECT_EQ("Replicate Slot 1", window->undo[0]);
  EXPECT_EQ(100000, cfg().slots[3].slices[0].freq);
  page()->slotMenuChosen(2, Veld200ConfigPage::CMD_SLOT_CLEAR);
  EXPECT_EQ("Clear Slot 3", window->undo[1]);
  EXPECT_EQ(0, cfg().slots[2].countCoils(true));
  page()->coilMenuChosen(4, Veld200ConfigPage::CMD_COIL_ABS);
  EXPECT_EQ(VELD_COIL_ABS, cfg().coils[4].mode);

  PostPress(page()->slotLabel(3)->getWindow(), MIDDLE, 3, 3);
  // The third entry has to be this clear, which also shows that the coil mode change above added
  // no undo entry.
  ASSERT_TRUE(settled([&] { return window->undo.size() == 3; })) << "a middle press clears at once";
  EXPECT_EQ("Clear Slot 4", window->undo[2]);
  EXPECT_EQ(0, cfg().slots[3].countCoils(true));
}

TEST_F(PagesGui, TheOptionsPageStepsCoilsAndTakesTypedNames) {
  window->tabs->setCurTab(1, true);
  PumpPending();
  JTableWin *coils = window->options->coilTable();
  PostCell(coils, 1, COIL_COL_MODE);
  ASSERT_TRUE(settled([&] { return cfg().coils[1].mode == VELD_COIL_TRG; }));
  PostCell(coils, 2, COIL_COL_CAP, RIGHT);
  ASSERT_TRUE(settled([&] { return cfg().coils[2].cap_bits == 0x34; }));
  // The event is handed directly to coilCell() as typed text, without opening the cell's editor.
  // Row 3 is coil 4, which must be in use for the name to be taken.
  TableWinCellEvent typed(JString(L" ab 12 "), 3, COIL_COL_NAME, false);
  window->options->coilCell(coils, &typed, 3, COIL_COL_NAME);
  EXPECT_EQ(L"AB12", std::wstring(static_cast<wchar_t const *>(cfg().coils[3].name)));
  window->options->calModeBox()->setState(true, false, false);
  // The state set on the box reaches the host's calMode only through this read.
  window->readControls();
  EXPECT_TRUE(window->calMode);
}
