// The repair editor on real windows: stepping through the visible repairs
// with wrap (each step selecting the repair and its tube), Cancel putting back
// every repair it stepped past, OK marking the shown repair changed, dates and
// numbers read from their fields, 3-1100 with nothing to edit; and the
// stepping arithmetic as a table.
#include "repairdialog.h"

using namespace repairdialog;
using namespace repairtable;

namespace {

// Drives the repair editor by window messages while the repairs dialog runs. The window tests hand
// run() a list of steps; a step returns false while its window is not ready, to be called again,
// and true once it has done its part. What the steps see goes into local variables that are
// checked after run() has returned. The stepping arithmetic needs no window and is called
// directly.
RepairInfoDlg *Editor() { return ShownWindow<RepairInfoDlg>(); }

class RepairEditor : public Ground {};

// Posts a press and its release at the point (4, 4) of the control, so the calling step can finish
// before either is handled. The release drops the button bits and keeps the other keys: a press
// with MK_LBUTTON | MK_SHIFT is followed by a release with MK_SHIFT alone.
void PostButton(JWindow *w, UINT down, UINT up, WPARAM keys = 0) {
  PostMessageW(w->getWindow(), down, keys, MAKELPARAM(4, 4));
  PostMessageW(w->getWindow(), up, keys & ~static_cast<WPARAM>(MK_LBUTTON | MK_RBUTTON | MK_MBUTTON), MAKELPARAM(4, 4));
}

} // namespace

TEST(RepairNumber, StepsWithWrap) {
  int const L = Event::MOUSE_PRESS | Event::MOUSE_LEFT, R = Event::MOUSE_PRESS | Event::MOUSE_RIGHT,
            M = Event::MOUSE_PRESS | Event::MOUSE_MIDDLE;
  int const SHIFT = Event::MODIFIER_SHIFT, CTRL = Event::MODIFIER_CONTROL;
  // Left goes forward, right back, middle to the first; Shift makes the step 10, Ctrl 100, both
  // together 1000. A step past an end stops at the opposite end and carries nothing over: 45 + 10
  // of 50 gives 0, not 5, and 5 - 10 gives 49. With fewer than two repairs, or on a release, the
  // index stays and the result is false.
  struct Case {
    int index, count, kind, modifiers;
    bool steps;
    int expected;
  } const cases[] = {
      {0, 5, L, 0, true, 1},         {4, 5, L, 0, true, 0},          {0, 5, R, 0, true, 4},
      {3, 5, M, 0, true, 0},         {0, 50, L, SHIFT, true, 10},    {45, 50, L, SHIFT, true, 0},
      {5, 50, R, SHIFT, true, 49},   {0, 500, L, CTRL, true, 100},   {0, 5000, L, SHIFT | CTRL, true, 1000},
      {0, 1, L, 0, false, 0},        {0, 0, L, 0, false, 0},         {2, 5, Event::MOUSE_RELEASE | Event::MOUSE_LEFT, 0, false, 2},
  };
  for (Case const &c : cases) {
    // The index is changed in place, so each case works on a copy.
    int index = c.index;
    EXPECT_EQ(StepRepairIndex(index, c.count, c.kind, c.modifiers), c.steps) << c.index << " of " << c.count;
    EXPECT_EQ(index, c.expected) << c.index << " of " << c.count;
  }
}

// Opened by a right release on an ENTRY cell, the editor shows that repair;
// presses on the repair number step with wrap, each selecting the repair and
// its tube; Cancel puts back every repair stepped past (their selection too),
// while the tubes selected in the map on the way stay selected.
TEST_F(RepairEditor, StepsThroughTheVisibleRepairsAndCancelPutsThemBack) {
  // The outage filter written next hides the fourth repair, so the editor counts 3 and not 4.
  seed({At(1, 1), At(2, 5), At(7, 3), At(4, 4, L"Plug", L"2022 FALL")});
  writeOptions(repairhistorybytes::RepairOptionsFile(VIEW_ALL, L"2024 SPRING", L"All"));
  struct Seen {
    std::string caption, number, rows, map;
  };
  std::vector<Seen> seen;
  std::string afterCancel, mapAfterCancel;
  bool firstTableRowShown = false;
  // Called before a step acts, so each entry shows what the previous step brought about; seen[0]
  // is the editor as it opened. In the rows a star marks a selected repair.
  auto note = [&](RepairInfoDlg *e, RepairDlg *d) {
    seen.push_back({CaptionOf(e), Narrow(e->getNumberLabel()->getText()), Rows(d), MapSelection()});
  };
  ASSERT_TRUE(run({[&] {
                     RepairDlg *d = Shown();
                     if (!d) return false;
                     // Table row 2 is repair 7/3, the last visible one, so the first step forward
                     // already has to wrap.
                     PostCellPress(d->getTable(), 2, 0, WM_RBUTTONDOWN, WM_RBUTTONUP);
                     return true;
                   },
                   [&] {
                     RepairInfoDlg *e = Editor();
                     if (!e) return false;
                     note(e, Shown());
                     WaitForPaint(e->getWindow());
                     SaveWindowBmp(e->getWindow(), L"dbms_repairs_editor");
                     // The field's text reaches the repair when the editor steps away from it; X3
                     // therefore shows up in the rows of seen[1].
                     e->getOutage()->setText(JString(L"X3"));
                     PostButton(e->getNumberLabel(), WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON);
                     return true;
                   },
                   [&] {
                     RepairInfoDlg *e = Editor();
                     note(e, Shown());
                     firstTableRowShown = Shown()->getTable()->firstRow() == 0;
                     e->getOutage()->setText(JString(L"X1"));
                     PostButton(e->getNumberLabel(), WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON);
                     return true;
                   },
                   [&] {
                     RepairInfoDlg *e = Editor();
                     note(e, Shown());
                     PostButton(e->getNumberLabel(), WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON);
                     return true;
                   },
                   [&] {
                     RepairInfoDlg *e = Editor();
                     note(e, Shown());
                     PostButton(e->getNumberLabel(), WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON);
                     return true;
                   },
                   [&] {
                     RepairInfoDlg *e = Editor();
                     note(e, Shown());
                     // X3 and X1 have been taken into their repairs by now, while X2 is still only
                     // in the field; Cancel has to get rid of both kinds of change.
                     e->getOutage()->setText(JString(L"X2"));
                     PostClick(e->getCancelButton());
                     return true;
                   },
                   [&] {
                     // The click was only posted, so the rows are read once the editor has gone
                     // and the repairs are back.
                     if (Editor()) return false;
                     RepairDlg *d = Shown();
                     afterCancel = Rows(d);
                     mapAfterCancel = MapSelection();
                     PostClick(d->getCancelButton());
                     return true;
                   }}));
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0].caption, "Repair " + Narrow(SG.idToString(7, 3, 0)));
  EXPECT_EQ(seen[0].number, "3 of     3");
  EXPECT_EQ(seen[0].rows, "1/1 Plug 2024 SPRING; 2/5 Plug 2024 SPRING; 7/3 Plug 2024 SPRING*; ");
  EXPECT_EQ(seen[0].map, "7/3 ");
  EXPECT_EQ(seen[1].number, "1 of     3") << "past the last comes the first";
  EXPECT_EQ(seen[1].caption, "Repair " + Narrow(SG.idToString(1, 1, 0)));
  EXPECT_EQ(seen[1].rows, "1/1 Plug 2024 SPRING*; 2/5 Plug 2024 SPRING; 7/3 Plug X3; ") << "the change taken on the step";
  EXPECT_EQ(seen[1].map, "1/1 ");
  EXPECT_TRUE(firstTableRowShown);
  EXPECT_EQ(seen[2].number, "3 of     3") << "before the first comes the last";
  EXPECT_EQ(seen[3].number, "1 of     3") << "the middle button goes to the first";
  EXPECT_EQ(seen[4].number, "2 of     3");
  EXPECT_EQ(seen[4].map, "2/5 ");
  EXPECT_EQ(afterCancel, "1/1 Plug 2024 SPRING; 2/5 Plug 2024 SPRING; 7/3 Plug 2024 SPRING*; ")
      << "every repair as before the editor opened, its selection included";
  EXPECT_EQ(mapAfterCancel, "2/5 ") << "the map keeps the tube selected last";
  // No question about saving came up either: the cancelled edits left the dialog unchanged.
  EXPECT_EQ(boxes.count(), 0u);
}

// OK without a change still marks the shown repair changed; the fields are
// read back: dates as the toolkit reads them, numbers as far as they are numbers.
TEST_F(RepairEditor, OkTakesTheFieldsAndMarksTheRepairChanged) {
  seed({At(1, 1), At(2, 2)});
  // The outer step can be called again while the editor is open inside it; this flag keeps it from
  // starting a second edit.
  bool busy = false;
  // The start values differ from the expected ones, so a value that is never filled in fails its
  // check.
  struct {
    bool firstModified = false, dialogModified = false;
    std::vector<int> completed;
    float length = -1, offset = -1;
    bool scheduledNull = false, perm = true;
    std::string heat;
  } seen;
  // menuHandler() comes back only after the editor has closed. The step that fills the fields and
  // presses OK must therefore be set up before the call, and the repair can be read as soon as
  // edit() returns.
  auto edit = [&](RepairDlg *d, std::function<void(RepairInfoDlg *)> fill) {
    busy = true;
    TickSteps editor({[&] {
      RepairInfoDlg *e = Editor();
      if (!e) return false;
      fill(e);
      PostClick(e->getOkButton());
      return true;
    }});
    d->menuHandler(RepairDlg::CMD_EDIT, 0);
    busy = false;
  };
  ASSERT_TRUE(run({[&] {
    if (busy) return false;
    RepairDlg *d = Shown();
    if (!d) return false;
    edit(d, [](RepairInfoDlg *) {});
    // Read before the second edit, which changes fields and would hide whether the plain OK set
    // the mark.
    seen.firstModified = d->list.repairs[0].modified;
    seen.dialogModified = d->isModified();
    edit(d, [](RepairInfoDlg *e) {
      // The year 05 is read as 2005, and the seconds left out become 0.
      e->getDateCompleted()->setText(JString(L"3/4/05 10:30"));
      e->getDateScheduled()->setText(JString());
      e->getLength()->setText(JString(L"2.5"));
      e->getOffset()->setText(JString(L"abc"));
      e->getHeat1()->setText(JString(L"HN-7"));
      PostCheck(e->getPermanent());
    });
    RepairEntry const &r = d->list.repairs[0];
    int month, day, year, hour, minute, second;
    r.date_completed.splitDate(&month, &day, &year);
    r.date_completed.splitTime(&hour, &minute, &second);
    seen.completed = {month, day, year, hour, minute, second};
    seen.scheduledNull = r.date_scheduled.isNull();
    seen.length = r.length;
    seen.offset = r.loc_off;
    seen.heat = Narrow(r.heat1);
    seen.perm = r.is_perm;
    // The dialog now has changes, so its Cancel asks about saving; the answer has to be ready
    // before the click is handled.
    boxes.answer(IDNO);
    PostClick(d->getCancelButton());
    return true;
  }}));
  EXPECT_TRUE(seen.firstModified);
  EXPECT_TRUE(seen.dialogModified);
  EXPECT_EQ(seen.completed, (std::vector<int>{3, 4, 2005, 10, 30, 0}));
  EXPECT_TRUE(seen.scheduledNull) << "an empty date field gives no date";
  EXPECT_FLOAT_EQ(seen.length, 2.5f);
  EXPECT_FLOAT_EQ(seen.offset, 0) << "a text that is no number";
  EXPECT_EQ(seen.heat, "HN-7");
  EXPECT_FALSE(seen.perm) << "the check box cleared";
}

// Without seeded repairs the command shows its warning and returns with no editor opened, so the
// same step can go on to close the dialog.
TEST_F(RepairEditor, NothingToEditWarns) {
  ASSERT_TRUE(run({[&] {
    RepairDlg *d = Shown();
    if (!d) return false;
    d->menuHandler(RepairDlg::CMD_EDIT, 0);
    PostClick(d->getCancelButton());
    return true;
  }}));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.lastText(), "No repairs to edit.");
  EXPECT_NE(boxes.lastTitle().find("(03-1100)"), std::string::npos);
  EXPECT_TRUE(boxes.last().type & MB_ICONWARNING);
}
