// The radial array and tube id dialogs on real windows, over the main window
// on a copy of the demo project: the array's centre picked on the map, its
// copies, its errors; one tube id dialog at a time, ids edited on tubes
// picked on the map, INC ALL, the clash refused at OK, and Cancel putting the
// model back.
#include "forgefixture.h"
#include <tavik/jlabel.h>
#include <tavik/jprompt.h>
#include <tubeforge/radialarray.h>
#include <tubeforge/tubeiddlg.h>
#include <cmath>

// Drives the two dialogs with menu commands and posted clicks, then reads the outcome from the
// shared model SG, the recorded message boxes, the status line and the undo history. The radial
// array command returns while its dialog is open, so those tests work on it from the test body and
// pump messages until it reacts. The tube id command comes back only when its dialog is finished,
// so its steps are handed to TickSteps beforehand and must be done when the command returns.
static TestApplication app("TubeForge");

namespace {

using TubeDialogs = ForgeFixture;

// Looks the window up anew on each call; a null result is how the tests see that the dialog has
// closed.
RadialArrayDlg *Radial() { return OpenDialog<RadialArrayDlg>(L"Radial Array"); }

// Writes plain texts, so input that is no number, such as abc, reaches the dialog too. Texts
// already picked on the map are overwritten.
void Fill(RadialArrayDlg *d, wchar_t const *x, wchar_t const *y, wchar_t const *angle, wchar_t const *count) {
  d->getX()->setText(JString(x));
  d->getY()->setText(JString(y));
  d->getAngle()->setText(JString(angle));
  d->getCount()->setText(JString(count));
}

TEST_F(TubeDialogs, RadialArrayOfNinetyDegreesInThree) {
  // Stands in for a right click on tube (2, 2), which has to come before the command so that there
  // is a group to replicate.
  forge->rememberClick(pixelOf(2, 2), false);
  forge->menuHandler(CMD_RADIAL_ARRAY, 0);
  EXPECT_EQ(forge->getMode(), TubeForge::MODE_RADIAL_ARRAY);
  RadialArrayDlg *d = Radial();
  ASSERT_NE(d, nullptr);
  // A click on the map puts its model coordinates into X and Y.
  JPOINT p = pixelOf(5, 5);
  // The click is handled only while messages are pumped. The wait takes the first text in X as the
  // sign of it, which relies on X being empty until then.
  PostClick(forge->getMap(), p.x, p.y);
  ASSERT_TRUE(PumpUntil([&] { return d->getX()->getText().notNull(); }));
  char x[32], y[32];
  // The expected text comes from the clicked pixel through the map's own conversion, because a
  // whole pixel need not fall exactly on the tube's centre.
  snprintf(x, sizeof x, "%.3f", forge->getMap()->x_to_X(p.x));
  snprintf(y, sizeof y, "%.3f", forge->getMap()->y_to_Y(p.y));
  EXPECT_EQ(Narrow(d->getX()->getText()), x);
  EXPECT_EQ(Narrow(d->getY()->getText()), y);
  d->update();
  SaveWindowBmp(d->getWindow(), L"tubeforge_radial_array");
  // Ten units below tube (1, 20), which stands at (9.5, 2).
  Fill(d, L"9.5", L"-8", L"90", L"3");
  PostClick(d->getOkButton());
  ASSERT_TRUE(PumpUntil([] { return Radial() == nullptr; }));
  EXPECT_EQ(forge->getMode(), TubeForge::MODE_NORMAL);
  EXPECT_EQ(undoText(), "Undo Radial Array\tCtrl+Z");
  // The original group counts as one of the three, so 200 tubes become 3 * 200 = 600.
  ASSERT_EQ(SG.numGroup(), 3);
  EXPECT_EQ(SG.numTube(), 600);
  EXPECT_EQ(field(TubeForge::FIELD_TUBES), "600 Tubes");
  // The angle is the whole sweep and not the step: 90 / (3 - 1) = 45, so the copies stand at 45
  // and 90 degrees.
  EXPECT_FLOAT_EQ(SG.getTubeGroup(1).angle, 45);
  EXPECT_FLOAT_EQ(SG.getTubeGroup(2).angle, 90);
  // Rows 1 to 10 go on as 11 to 20 and 21 to 30.
  int at45 = SG.findTube(11, 20, 0), at90 = SG.findTube(21, 20, 0);
  // findTube gives -1 for a missing tube, so both results are checked before they serve as
  // indexes.
  ASSERT_GE(at45, 0);
  ASSERT_GE(at90, 0);
  // Tube (1, 20) is 10 straight above the centre (9.5, -8). Turned anticlockwise by 45 degrees it
  // comes to (9.5 - 7.071, -8 + 7.071) = (2.429, -0.929), and by 90 degrees to (-0.5, -8).
  double r = 10 * std::sqrt(0.5);
  EXPECT_NEAR(SG[at45].center.x, 9.5 - r, 1e-3);
  EXPECT_NEAR(SG[at45].center.y, -8 + r, 1e-3);
  EXPECT_NEAR(SG[at90].center.x, -0.5, 1e-3);
  EXPECT_NEAR(SG[at90].center.y, -8, 1e-3);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(TubeDialogs, RadialArrayErrorsCloseTheDialog) {
  struct Case {
    wchar_t const *angle, *count;
    char const *title, *text;
  };
  // In the third case neither text is a number, and the single box expected is the one for the
  // count: unreadable text there is treated as a count below 2.
  Case const cases[] = {{L"90", L"1", "TubeForge (04-1007)", "Count must be >= 2."},
                        {L"0", L"3", "TubeForge (04-1008)", "Angle must not be 0."},
                        {L"abc", L"x", "TubeForge (04-1007)", "Count must be >= 2."},
                        {L"10", L"5000", "TubeForge (04-1012)", "Count must be <= 1000."}};
  for (Case const &c : cases) {
    boxes.clear();
    forge->rememberClick(pixelOf(2, 2), false);
    forge->menuHandler(CMD_RADIAL_ARRAY, 0);
    RadialArrayDlg *d = Radial();
    ASSERT_NE(d, nullptr);
    Fill(d, L"0", L"0", c.angle, c.count);
    PostClick(d->getOkButton());
    // The posted OK acts during pumping, so the box and the mode can be read only once the dialog
    // has gone.
    ASSERT_TRUE(PumpUntil([] { return Radial() == nullptr; })) << c.text;
    ASSERT_EQ(boxes.count(), 1u) << c.text;
    EXPECT_EQ(boxes.lastTitle(), c.title);
    EXPECT_EQ(boxes.lastText(), c.text);
    EXPECT_EQ(forge->getMode(), TubeForge::MODE_NORMAL);
  }
  // Checked once after all the cases: a refused array that still recorded a step or added a group
  // would show here.
  EXPECT_TRUE(forge->getHistory().empty());
  EXPECT_EQ(SG.numGroup(), 1);
  // Cancel ends the mode too.
  forge->rememberClick(pixelOf(2, 2), false);
  forge->menuHandler(CMD_RADIAL_ARRAY, 0);
  PostClick(Radial()->getCancelButton());
  ASSERT_TRUE(PumpUntil([] { return Radial() == nullptr; }));
  EXPECT_EQ(forge->getMode(), TubeForge::MODE_NORMAL);
  // A group that does not exist, or has no tubes, is no group to replicate.
  ShowRadialArrayDlg(forge, 4);
  // This refusal goes to the status line, without a dialog.
  EXPECT_EQ(status(), "(04-1009) No group to replicate.");
  EXPECT_EQ(Radial(), nullptr);
}

// Makes the tube the only selected one and the last selected one, the state from which the tube id
// dialog takes its first ids. The tube must exist, since its index is used directly.
int Current(int row, int col) {
  int t = SG.findTube(row, col, 0);
  SG.clearSelected();
  SG[t].selected = true;
  SG.last_selected = t;
  return t;
}

// The -1 values mark a step that never ran, so the checks on the recorded ids fail in that case.
struct Ids {
  int sec = -1, row = -1, col = -1;
};

Ids Shown(TubeIDDlg *d) {
  return {d->getSecField()->getValue(), d->getRowField()->getValue(), d->getColField()->getValue()};
}

// Posts the press and the release and returns before the button has acted, so the effect can be
// seen only in a later step. The release carries no button flag because the button is up by then.
void Release(JWindow *w, bool right) {
  UINT down = right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, up = right ? WM_RBUTTONUP : WM_LBUTTONUP;
  PostMessageW(w->getWindow(), down, right ? MK_RBUTTON : MK_LBUTTON, MAKELPARAM(3, 3));
  PostMessageW(w->getWindow(), up, 0, MAKELPARAM(3, 3));
}

// A step that returns false is tried again, so each one first waits for the effect of the step
// before it. The tube picked second goes from column 5 to 6 by INC ALL, to 7 by the arrow, where
// it clashes, and at last to 500.
TEST_F(TubeDialogs, TubeIdsEditedOnPickedTubes) {
  Current(3, 20);
  // Taken while this tube still has column 5; after INC ALL it stands at the same place as column
  // 6.
  JPOINT fifth = pixelOf(3, 5);
  Ids opened, afterInc, picked;
  std::string labels, incText;
  bool single = false, stayedOpen = false;
  TickSteps steps({[&] {
                     TubeIDDlg *d = OpenDialog<TubeIDDlg>(L"Edit Tube ID");
                     if (!d) return false;
                     opened = Shown(d);
                     labels = Narrow(d->getSecField()->getPrompt()) + "|" + Narrow(d->getRowField()->getPrompt()) + "|" +
                              Narrow(d->getColField()->getPrompt());
                     incText = Narrow(static_cast<JLabel *>(d->getIncButton())->getText());
                     SaveWindowBmp(d->getWindow(), L"tubeforge_tube_id");
                     forge->menuHandler(CMD_TUBE_ID, 0); // a second one is not made
                     single = TubeIdDialog == d;
                     Release(d->getIncButton(), false);
                     return true;
                   },
                   [&] {
                     TubeIDDlg *d = OpenDialog<TubeIDDlg>(L"Edit Tube ID");
                     // Column 21 in place of 20 shows that the posted INC ALL has been carried
                     // out.
                     if (Shown(d).col != 21) return false;
                     afterInc = Shown(d);
                     PostClick(forge->getMap(), fifth.x, fifth.y);
                     return true;
                   },
                   [&] {
                     TubeIDDlg *d = OpenDialog<TubeIDDlg>(L"Edit Tube ID");
                     if (Shown(d).col != 6) return false;
                     picked = Shown(d);
                     d->getColField()->arrowHandler(1, false); // onto the next tube's id
                     PostClick(d->getOkButton());
                     return true;
                   },
                   [&] {
                     // Column 7 already belongs to the tube that was column 6, so OK must bring a
                     // box and leave the dialog open.
                     if (boxes.count() < 1) return false;
                     TubeIDDlg *d = OpenDialog<TubeIDDlg>(L"Edit Tube ID");
                     stayedOpen = d != nullptr;
                     // Ends the steps if the dialog did close, so that the check of stayedOpen
                     // fails and the test does not wait for a window that is gone.
                     if (!d) return true;
                     d->getColField()->setValue(500);
                     // Called directly so that the new value is taken over whether or not setValue
                     // reports a change.
                     d->idChangeHandler(nullptr, nullptr);
                     PostClick(d->getOkButton());
                     return true;
                   }});
  forge->menuHandler(CMD_TUBE_ID, 0);
  ASSERT_TRUE(steps.done());
  EXPECT_EQ(opened.row, 3);
  EXPECT_EQ(opened.col, 20);
  EXPECT_EQ(opened.sec, 0);
  EXPECT_EQ(labels, "SEC|ROW|TUB");
  EXPECT_EQ(incText, "INC ALL TUB IN ROW");
  EXPECT_TRUE(single);
  EXPECT_EQ(afterInc.col, 21);
  EXPECT_EQ(picked.col, 6); // column 5 before INC ALL
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.lastTitle(), "TubeForge (04-1010)");
  EXPECT_EQ(boxes.lastText(), "Two tubes have the id ROW=3 TUB=7.\nGive one of them another id.");
  EXPECT_EQ(TubeIdDialog, nullptr);
  EXPECT_EQ(undoText(), "Undo Edit Tube ID\tCtrl+Z");
  // INC ALL turned columns 1 to 20 of row 3 into 2 to 21, which leaves column 1 without a tube.
  EXPECT_GE(SG.findTube(3, 500, 0), 0);
  EXPECT_GE(SG.findTube(3, 21, 0), 0);
  EXPECT_EQ(SG.findTube(3, 1, 0), -1);
  // last_selected is an index, so it has to name the edited tube even if the new id changes the
  // tube's place in the order.
  EXPECT_EQ(SG.last_selected, SG.findTube(3, 500, 0));
  EXPECT_EQ(FindDuplicateTube(SG), -1);
  // The undo step holds the model as the dialog found it.
  forge->menuHandler(CMD_UNDO, 0);
  // One undo takes back INC ALL and the single edits together.
  EXPECT_GE(SG.findTube(3, 1, 0), 0);
  EXPECT_EQ(SG.findTube(3, 21, 0), -1);
}

TEST_F(TubeDialogs, CancelPutsTheIdsBackAndIncAllRefusesAMerge) {
  SG[SG.findTube(3, 19, 0)].col = 998;
  SG[SG.findTube(3, 20, 0)].col = 999;
  // The ids were written straight into the tubes, so the order is restored before the copy is made
  // that is later compared index by index.
  SG.sortRowCol();
  Current(3, 999);
  SteamGen before(SG);
  TickSteps steps({[&] {
                     TubeIDDlg *d = OpenDialog<TubeIDDlg>(L"Edit Tube ID");
                     if (!d) return false;
                     Release(d->getIncButton(), false); // 998 and 999 would both be 999
                     return true;
                   },
                   [&] {
                     if (boxes.count() < 1) return false;
                     TubeIDDlg *d = OpenDialog<TubeIDDlg>(L"Edit Tube ID");
                     d->getRowField()->arrowHandler(1, false); // tube (3, 999) becomes (4, 999)
                     // The answer has to be set before Cancel is clicked, because the question
                     // comes up while that click is handled. IDNO drops the arrow's edit.
                     boxes.answer(IDNO);
                     PostClick(d->getCancelButton());
                     return true;
                   }});
  forge->menuHandler(CMD_TUBE_ID, 0);
  ASSERT_TRUE(steps.done());
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.all()[0].title, L"TubeForge (04-1011)");
  EXPECT_EQ(Narrow(boxes.all()[0].text), "Cannot change the ids: two tubes would be ROW=3 TUB=999.");
  EXPECT_EQ(boxes.lastText(), "Do you wish to save changes?");
  EXPECT_EQ(status(), "Tube ID's unchanged.");
  // Equal counts are required first, so that the loop can index both models.
  ASSERT_EQ(SG.numTube(), before.numTube());
  for (int i = 0; i < SG.numTube(); ++i) {
    EXPECT_EQ(SG[i].row, before[i].row);
    EXPECT_EQ(SG[i].col, before[i].col);
  }
  EXPECT_TRUE(forge->getHistory().empty());
}

} // namespace
