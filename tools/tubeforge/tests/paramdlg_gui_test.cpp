// The parameters dialog on real windows, over the main window on a copy of
// the demo project: its seven tabs (a picture of each), OK without a change,
// landmark entries (legs, names, inserted rows, the REQ title), a range value
// out of range, the lengths recomputed from a new bend radius, Cancel's
// question, and Print offered on the Landmarks tab only.
#include "forgefixture.h"
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jprompt.h>
#include <tavik/jtablewin.h>
#include <tavik/jtabwin.h>
#include <tubeforge/paramdlg.h>
#include <cmath>

// Runs lambdas inside the dialog's own loop, then checks the model once the dialog has closed.
// RunParams sets up the steps before it opens the dialog; a step finds the dialog with Params,
// works its controls and posts a click on OK or Cancel. What the controls show is copied into
// locals of the test while the dialog is open, and the main window's status, the undo history and
// SG are checked afterwards. One static application object serves the whole file.
static TestApplication app("TubeForge");

namespace {

using ParamGui = ForgeFixture;

// Looks the dialog up by its title, which holds the demo model's name. A step that gets null
// returns false, so that it can be tried again on a later tick.
ParamDlg *Params() { return OpenDialog<ParamDlg>(L"Parameters for model 'DEMO-SG'"); }

std::string DialogStatus(JDialog *d) { return Narrow(d->getMessageWin()->field(0)->getText()); }

// Opens the dialog through its toggle and runs the steps in its loop.
void RunParams(TubeForge *forge, std::vector<TickSteps::Step> steps) {
  // Must exist before ShowParamDlg, whose loop gives the steps their chance to run. The done()
  // check afterwards keeps a test from passing when its steps never finished.
  TickSteps run(std::move(steps));
  forge->getParamToggle()->setState(true, false, false);
  ShowParamDlg(forge, forge->getParamToggle());
  EXPECT_TRUE(run.done());
  // Closing the dialog, by OK or by Cancel, has to release the toggle that was set on above.
  EXPECT_FALSE(forge->getParamToggle()->getState());
}

TEST_F(ParamGui, SevenTabsAndOkWithoutAChange) {
  std::vector<std::string> tabs, printState;
  std::string combo, modelName;
  int landmarks = -1, lengths = -1, groups = -1, tubes = -1;
  RunParams(forge, {[&] {
    ParamDlg *d = Params();
    if (!d) return false;
    JTabWin *t = d->getTabs();
    for (int i = 0; i < 7; ++i) {
      tabs.push_back(Narrow(t->getTab(i)->name));
      t->setCurTab(i, false);
      // Calls the handler for an opening menu by hand, so that the Print item's state is brought
      // in line with the tab just chosen before it is read.
      d->initMenuHandler(WM_INITMENU, d->getMenu());
      printState.push_back((GetMenuState(d->getMenu(), ParamDlg::CMD_PRINT, MF_BYCOMMAND) & MF_GRAYED) ? "grey" : "on");
      d->update();
      SaveWindowBmp(d->getWindow(), L"tubeforge_parameters_" + std::to_wstring(i));
    }
    t->setCurTab(ParamDlg::TAB_LANDMARKS, false);
    combo = Narrow(d->getSetCombo()->getListString(0)) + "|" + std::to_string(d->getSetCombo()->getCurItem());
    modelName = Narrow(d->getText(1)->getText());
    landmarks = d->getLandmarkTable()->numRow();
    lengths = d->getLengthTable()->numRow();
    groups = d->getGroupTable()->numRow();
    tubes = d->getTubeTable()->numRow();
    // The click is posted, not carried out here, so the step can return before the dialog goes
    // away. The values above are read first for the same reason.
    PostClick(d->getOkButton());
    return true;
  }});
  EXPECT_EQ(tabs, (std::vector<std::string>{"Parameters", "Landmarks", "Lengths", "Tube Labels", "Attributes", "Groups",
                                            "Tubes"}));
  EXPECT_EQ(printState, (std::vector<std::string>{"grey", "on", "grey", "grey", "grey", "grey", "grey"}));
  // The list text of the first set, a bar, and the index of the chosen item.
  EXPECT_EQ(combo, "  0|0");
  EXPECT_EQ(modelName, "DEMO-SG");
  EXPECT_EQ(landmarks, 9);
  EXPECT_EQ(lengths, 1);
  EXPECT_EQ(groups, 1);
  EXPECT_EQ(tubes, 200);
  EXPECT_EQ(status(), "Parameters unchanged.");
  EXPECT_TRUE(forge->getHistory().empty());
  EXPECT_FALSE(SG.isModified());
}

TEST_F(ParamGui, LandmarkEntries) {
  std::vector<std::string> legs;
  std::string legError, fb, req;
  int rows = 0;
  RunParams(forge, {[&] {
    ParamDlg *d = Params();
    if (!d) return false;
    JTableWin *t = d->getLandmarkTable();
    t->setCellString(1, LAND_LEG, JString(L"h"));
    legs.push_back(Narrow(t->getCellString(1, LAND_LEG)));
    t->setCellString(1, LAND_LEG, JString(L"cold"));
    legs.push_back(Narrow(t->getCellString(1, LAND_LEG)));
    // The refused "x" leaves the OUTLET that "cold" put there, so the third entry repeats the
    // second. The message is read at once, before later entries can replace it.
    t->setCellString(1, LAND_LEG, JString(L"x"));
    legs.push_back(Narrow(t->getCellString(1, LAND_LEG)));
    legError = DialogStatus(d);
    t->setCellString(2, LAND_NAME, JString(L"tsp-02 h"));
    t->setCellString(2, LAND_TYPE, JString(L"fb"));
    // Once row 2 is of type FB its position cell goes blank and its fan-bar cell shows 0.000,
    // which gives "|0.000".
    fb = Narrow(t->getCellString(2, LAND_POS)) + "|" + Narrow(t->getCellString(2, LAND_FB_INT));
    // The REQ title: every landmark's flag becomes the opposite of the first one's.
    TableWinTitleEvent title(t, nullptr, LAND_REQ);
    MouseEvent press;
    press.kind = Event::MOUSE_PRESS | Event::MOUSE_LEFT;
    title.mouseEvent = &press;
    t->sendEvent(title);
    // Rows 0 and 8 are the first and last of the nine landmarks. "NN" means the first one was
    // required before the press.
    req = Narrow(t->getCellString(0, LAND_REQ)) + Narrow(t->getCellString(8, LAND_REQ));
    TableWinCellEvent insert(TableWinCellEvent::INSERT_ROW, 9, 0);
    t->sendEvent(insert);
    t->update(t->numRow() + 1);
    rows = t->numRow();
    PostClick(d->getOkButton());
    return true;
  }});
  EXPECT_EQ(legs, (std::vector<std::string>{"INLET", "OUTLET", "OUTLET"}));
  EXPECT_EQ(legError, "(04-1006) Type 'I' or 'H' for INLET, 'O' or 'C' for OUTLET, 'U' for UBEND.");
  EXPECT_EQ(fb, "|0.000");
  EXPECT_EQ(req, "NN");
  EXPECT_EQ(rows, 10);
  EXPECT_EQ(status(), "Parameters were modified.");
  EXPECT_EQ(undoText(), "Undo Parameters\tCtrl+Z");
  ASSERT_EQ(SG.landmark_sets[0].numLand(), 10);
  EXPECT_EQ(SG.landmark_sets[0][1].leg, 0);
  EXPECT_EQ(Narrow(SG.landmark_sets[0][2].name), "TSP_02H");
  EXPECT_EQ(Narrow(SG.landmark_sets[0][2].type), "FB");
  EXPECT_EQ(Narrow(SG.landmark_sets[0][9].type), "SP");
  EXPECT_EQ(Narrow(SG.landmark_sets[0][9].name), "???");
  EXPECT_FALSE(SG.landmark_sets[0][0].required);
  EXPECT_TRUE(SG.isModified());
}

TEST_F(ParamGui, RangeValuesAndTheLengthsRecomputed) {
  float angleBefore = SG.bw_angle;
  RunParams(forge, {[&] {
    ParamDlg *d = Params();
    if (!d) return false;
    d->getTabs()->setCurTab(ParamDlg::TAB_ATTRIBUTES, false);
    JRangeBtn<float> *batwingAngle = d->getAttribute(4);
    // Focus, text and change handler together stand in for typing. The 200 must not reach the
    // model: bw_angle is compared with its value from before the dialog.
    batwingAngle->setFocus();
    batwingAngle->setText(JString(L"200")); // outside 0 to 180
    batwingAngle->editChangeHandler();
    d->getFirstSquareUbend()->setValue(5);
    d->getAttribute(8)->arrowHandler(1, false); // the square bend radius: 10.01
    PostClick(d->getOkButton());
    return true;
  }});
  EXPECT_FLOAT_EQ(SG.bw_angle, angleBefore);
  EXPECT_NEAR(SG.square_bend_rad, 10.01f, 1e-4);
  EXPECT_EQ(SG.first_square_ubend, 5);
  // Rows from 5 bend square: two straight pieces and two quarter circles.
  Tube const &round = SG[SG.findTube(4, 1, 0)], &square = SG[SG.findTube(5, 1, 0)];
  // Row 4 comes before the first square row, 5, and keeps a half circle: pi * 5 = 15.708. Row 5
  // gives 2 * (6 - 10.01) + pi * 10.01 = -8.02 + 31.447 = 23.427.
  EXPECT_NEAR(round.ubend_len, M_PI * 5, 1e-3);
  EXPECT_NEAR(square.ubend_len, 2 * (6 - 10.01) + M_PI * 10.01, 1e-3);
}

TEST_F(ParamGui, CancelAfterAChangeAsks) {
  // The answers are queued before the dialog opens and used in order, one for each Cancel click:
  // IDCANCEL for the first, IDNO for the second.
  boxes.answer(IDCANCEL);
  boxes.answer(IDNO);
  int shown = 0;
  RunParams(forge, {[&] {
                ParamDlg *d = Params();
                if (!d) return false;
                // This edit gives Cancel something to ask about. The 250 must be dropped in the
                // end, so base_len is still 300.
                d->getLengthTable()->setCellString(0, 3, JString(L"250"));
                PostClick(d->getCancelButton()); // Cancel: the dialog stays
                return true;
              },
              [&] {
                // The first click was only posted, so this step waits until its box has been
                // recorded. Going on earlier would click Cancel again before the first question
                // was answered.
                if (boxes.count() < 1) return false;
                ParamDlg *d = Params();
                if (!d) return false;
                ++shown;
                PostClick(d->getCancelButton()); // No: closed, nothing taken
                return true;
              }});
  EXPECT_EQ(shown, 1);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.lastText(), "Do you wish to save changes?");
  EXPECT_EQ(status(), "Parameters unchanged.");
  EXPECT_DOUBLE_EQ(SG.straight_lens[0].base_len, 300);
  EXPECT_TRUE(forge->getHistory().empty());
}

} // namespace
