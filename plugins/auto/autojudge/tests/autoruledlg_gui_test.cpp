// The rule dialog over data set 1 of a copy of the demo project: a category
// is edited and tried on a file, the signals are found and stepped through
// with their rules' results, the rule table's texts and steps, the rule
// clipboard, and OK and Cancel.
#include <gtest/gtest.h>
#include <testsupport/windowtest.h>

// The fixture stores a rule file, names it in AutoOpt, reads and locates a tube, and opens the
// sort dialog, whose rule dialog is the one under test. editCategory puts a category into a
// working copy, and commands, table clicks and the clipboard act on that copy. OK hands it to the
// sort dialog's sort, while Cancel leaves that sort as it was. Nearly every test therefore starts
// with editCategory and compares getWorking() with sortDlg->getSort().
static TestApplication app("Auto Rule Test");

#include "panelfixture.h"
#include <autojudge/autoruledlg.h>
#include <autojudge/autosortdlg.h>
#include <tavik/jcombobox.h>
#include <tavik/jlabel.h>
#include <tavik/jmessagewin.h>
#include <tavik/jtablewin.h>
#include <testsupport/printed.h>

namespace {

AutoRule Rule(wchar_t const *meas, int type, double from, double to) {
  AutoRule r;
  r.meas = meas;
  r.type = type;
  r.from = from;
  r.to = to;
  return r;
}

class AutoRuleDlgGui : public AutoPanelGui {
protected:
  // Only the sort dialog is created and deleted here; the rule dialog is obtained from it, so dlg
  // must not be used after sortDlg is gone.
  AutoSortDlg *sortDlg = nullptr;
  AutoRuleDlg *dlg = nullptr;

  // The free-span category of the demo cal with two rules.
  void SetUp() override {
    AutoPanelGui::SetUp();
    AutoSort sort;
    sort.gen_model = L"DEMO-SG";
    AutoCategory c;
    c.name = L"free span";
    c.region = L"Free Span";
    c.from = TubeLoc("01H", 0);
    c.to = TubeLoc("03H", 0);
    c.sp = 90;
    c.thresh = 300;
    c.code = L"DNT";
    c.rules.add(Rule(POINT_RANGE, RULE_POINTS, 3, 10000));
    c.rules.add(Rule(L"Vpp", RULE_VOLTS, 0, 1000));
    sort.categories.add(c);
    // The file has to exist and be named in AutoOpt before the sort dialog is created, because
    // that is where the dialog's category comes from.
    ASSERT_TRUE(sort.store(JString(L"auto_rules\\rules.rul")));
    AutoOpt.sort_file = L"auto_rules\\rules.rul";
    read(5);
    // From and To name the landmarks 01H and 03H, so they can only be found on the data once the
    // file just read has been located.
    locate();
    sortDlg = new AutoSortDlg(panel);
    sortDlg->setDeleteOnUnmap(false);
    sortDlg->show(true);
    dlg = sortDlg->getRuleDlg();
  }
  void TearDown() override {
    // The dialog goes before the base class takes down the panel it was opened on.
    delete sortDlg;
    AutoPanelGui::TearDown();
  }
  std::string status() {
    JMessageWin *m = dlg->getMessageWin();
    // An absent message window reads as empty text, so a comparison fails instead of crashing.
    return m ? Narrow(m->field(0)->getText()) : std::string();
  }
  std::string result(int row, int col) { return Narrow(dlg->resultCell(row, col)); }
};

} // namespace

TEST_F(AutoRuleDlgGui, FindsStepsAndScreensTheSignalsOfAFile) {
  dlg->editCategory(0);
  Settle();
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(-1, dlg->getCodeBox()->findStringExact(L"NDD")) << "NDD is never a category's code";
  EXPECT_GE(dlg->getCodeBox()->findStringExact(L"DNT"), 0);
  dlg->testCommand(AutoRuleDlg::FIND_SIGNALS);
  EXPECT_EQ(1, dlg->getDisplayMode());
  int n = dlg->getWorking().signals.getCount();
  ASSERT_GT(n, 0);
  EXPECT_EQ(n == 1 ? "1 Signals" : std::to_string(n) + " Signals", status());

  // Stepping forward starts from the cursor, so the cursor is moved to the beginning of the data
  // to reach signal 0 and not a later one.
  Dset[0]->scrollTo(0, 1);
  dlg->nextSignal(1, false);
  ASSERT_EQ(0, dlg->getCurSignal());
  AutoSignal const &s = dlg->getWorking().signals[0];
  EXPECT_NEAR(2400, s.first, 40) << "the free-span indication at 80 inches";
  // The texts count signals and rules from 1, whereas getCurSignal and the lists count from 0.
  EXPECT_EQ("SIG 1 of " + std::to_string(n), Narrow(static_cast<JLabel *>(dlg->getTestButton(AutoRuleDlg::NEXT_SIGNAL))->getText()));
  ASSERT_EQ(2, dlg->getRows().getCount()) << "one row for each rule";
  EXPECT_EQ("  1", result(0, AutoRuleDlg::XC_SIG));
  EXPECT_EQ("", result(1, AutoRuleDlg::XC_SIG)) << "SIG# only on the signal's first row";
  EXPECT_EQ("  1", result(0, AutoRuleDlg::XC_RULE));
  EXPECT_EQ("  2", result(1, AutoRuleDlg::XC_RULE));
  EXPECT_EQ("PASS", result(1, AutoRuleDlg::XC_HIT));
  std::string expectedStatus = "Signal 1 Npt=" + std::to_string(s.last - s.first + 1) + " pt1=" +
                               std::to_string(s.first) + " pt2=" + std::to_string(s.last);
  // Only the beginning is compared, since the line may go on after the signal's points. Npt counts
  // both ends, hence the + 1 above.
  EXPECT_EQ(expectedStatus, status().substr(0, expectedStatus.size()));

  dlg->testCommand(AutoRuleDlg::SCREEN_DATA);
  // Stepping shows the rows of one signal, but this command fills the table with those of all n
  // signals, two rules each.
  EXPECT_EQ(2 * n, dlg->getRows().getCount());
  EXPECT_EQ(0, Dset[0]->report.numEntry()) << "trying out makes no entries";
  Settle();
  SaveWindowBmp(dlg->getWindow(), L"autojudge_rules");

  dlg->testCommand(AutoRuleDlg::SHOW_RANGE);
  EXPECT_EQ(2, dlg->getDisplayMode());
  EXPECT_EQ(2, Dset[0]->loc_bar_sigs.getCount()) << "the two free spans between 01H and 03H";
}

TEST_F(AutoRuleDlgGui, AFailingPrevSigShowsItsMessage) {
  dlg->editCategory(0);
  // In front of the two existing rules, Prev Sig is tested first. Signal 0 has no predecessor, so
  // the test ends there and the table holds a single row, with the message in the location column.
  dlg->getWorking().rules.insert(Rule(PREV_SIG, RULE_VOLTS, 0, 0), 0);
  dlg->testCommand(AutoRuleDlg::FIND_SIGNALS);
  dlg->goToSignal(0);
  ASSERT_EQ(1, dlg->getRows().getCount());
  EXPECT_EQ("No Prev Sig", result(0, AutoRuleDlg::XC_LOCATION));
  EXPECT_EQ("FAIL", result(0, AutoRuleDlg::XC_HIT));
}

TEST_F(AutoRuleDlgGui, NextSignalWithoutSignalsAndScreenSigWithoutOne) {
  dlg->editCategory(0);
  // No command has looked for signals yet, so the list is empty. Stepping reports this in a box,
  // while SCREEN_SIG writes to the status line and leaves the current signal at -1.
  dlg->nextSignal(1, false);
  EXPECT_EQ("No signals.", boxes.lastText());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("12-1009"));
  dlg->testCommand(AutoRuleDlg::SCREEN_SIG);
  EXPECT_EQ("cur_sig=-1 but num_sig=0.", status());
}

TEST_F(AutoRuleDlgGui, RuleTableTexts) {
  // INFINITE appears in the two situations in which the engine ignores TO: the value 10000, and a
  // TO below FROM as in 5 and 2.
  struct Case {
    AutoRule rule;
    char const *from, *to;
  } const cases[] = {
      {Rule(L"Vpp", RULE_VOLTS, 1.5, 20), "1.500", "20.000"},
      {Rule(L"Vpp", RULE_PHASE, 40, 140), "40\xB0", "140\xB0"},
      {Rule(L"Vpp", RULE_PERCENT, 20, 100), "20%", "100%"},
      {Rule(L"Vst", RULE_STRAIGHT, 0.5, 1), "0.50", "1.00"},
      {Rule(POINT_RANGE, RULE_POINTS, 3, 12), "3 Pt", "12 Pt"},
      {Rule(POINT_RANGE, RULE_POINTS, 3, 10000), "3 Pt", "INFINITE"},
      {Rule(POINT_RANGE, RULE_POINTS, 5, 2), "5 Pt", "INFINITE"},
  };
  for (Case const &c : cases) {
    EXPECT_EQ(c.from, Narrow(RuleFromText(c.rule)));
    EXPECT_EQ(c.to, Narrow(RuleToText(c.rule)));
  }
  dlg->editCategory(0);
  AutoRule off = Rule(L"Vpp", RULE_VOLTS, 1, 2);
  off.on = 0;
  // The category already has rules 0 and 1, so the two added here become rows 2 and 3, and row 4
  // is the empty one for inserting.
  dlg->getWorking().rules.add(off);
  dlg->getWorking().rules.add(Rule(NEXT_SIG, RULE_VOLTS, 1, 2));
  EXPECT_EQ("  1", Narrow(dlg->ruleCell(0, AutoRuleDlg::RC_RULE)));
  EXPECT_EQ("Point Range", Narrow(dlg->ruleCell(0, AutoRuleDlg::RC_CLASS)));
  EXPECT_EQ("Points", Narrow(dlg->ruleCell(0, AutoRuleDlg::RC_TYPE)));
  EXPECT_EQ("", Narrow(dlg->ruleCell(2, AutoRuleDlg::RC_CLASS))) << "a rule that is off shows its number only";
  EXPECT_EQ("  3", Narrow(dlg->ruleCell(2, AutoRuleDlg::RC_RULE)));
  EXPECT_EQ("Next Sig", Narrow(dlg->ruleCell(3, AutoRuleDlg::RC_CLASS)));
  EXPECT_EQ("", Narrow(dlg->ruleCell(3, AutoRuleDlg::RC_TYPE)));
  EXPECT_EQ("*", Narrow(dlg->ruleCell(4, AutoRuleDlg::RC_RULE))) << "the insertion row";
}

TEST_F(AutoRuleDlgGui, SteppingBounds) {
  // Volts step by 0.01, or by 0.1 with Shift, and Vsl by 0.001. A phase first loses its fraction:
  // 40.7 becomes 40, and one step down gives 39. Stepping up from the upper bound starts again at
  // 0, as for 10000 points and 100 percent. Direction 0 does not step but sets the bound, here to
  // 1.
  struct Case {
    AutoRule rule;
    bool to;
    int direction, modifiers;
    double expected;
  } const cases[] = {
      {Rule(L"Vpp", RULE_VOLTS, 1.5, 20), false, 1, 0, 1.51},
      {Rule(L"Vpp", RULE_VOLTS, 1.5, 20), false, 1, Event::MODIFIER_SHIFT, 1.6},
      {Rule(L"Vpp", RULE_PHASE, 40.7, 140), false, -1, 0, 39},
      {Rule(L"Vsl", RULE_VOLTS, 0.001, 1), false, 1, 0, 0.002},
      {Rule(POINT_RANGE, RULE_POINTS, 3, 10000), true, 1, 0, 0},
      {Rule(POINT_RANGE, RULE_POINTS, 3, 12), false, 0, 0, 1},
      {Rule(L"Vpp", RULE_PERCENT, 100, 100), false, 1, 0, 0},
  };
  for (Case const &c : cases) {
    AutoRule r = c.rule;
    StepRuleBound(r, c.to, c.direction, c.modifiers);
    // Steps such as 1.5 + 0.01 are not exact in binary floating point, so a small tolerance is
    // needed.
    EXPECT_NEAR(c.expected, c.to ? r.to : r.from, 1e-9) << Narrow(r.meas) << " " << r.type;
  }
}

TEST_F(AutoRuleDlgGui, ClipboardAndNewCategory) {
  dlg->editCategory(0);
  dlg->getRuleTable()->setCurRow(1, false);
  dlg->cutRule();
  EXPECT_EQ(1, dlg->getWorking().rules.getCount());
  EXPECT_EQ("Vpp", Narrow(RuleClipboard.meas));
  dlg->getRuleTable()->setCurRow(0, false);
  // Pasting inserts before the current row, so Vpp, cut from row 1, is now the first rule and
  // Point Range the second.
  dlg->pasteRule();
  ASSERT_EQ(2, dlg->getWorking().rules.getCount());
  EXPECT_EQ("Vpp", Narrow(dlg->getWorking().rules[0].meas));
  // Starting a new category must first put the edited one back into the list. The check of
  // categories[0] after OK would find Point Range in front if the cut and paste were lost here.
  dlg->newCategory();
  EXPECT_EQ(2, dlg->getCategories().getCount());
  EXPECT_EQ("Category 2", Narrow(dlg->getWorking().name));
  EXPECT_EQ(1, dlg->getCurrent());
  dlg->okHandler();
  EXPECT_EQ(2, sortDlg->getSort().numCategory());
  EXPECT_TRUE(sortDlg->getSort().modified);
  EXPECT_EQ("Vpp", Narrow(sortDlg->getSort().categories[0].rules[0].meas));
  EXPECT_FALSE(dlg->isVisible());
}

TEST_F(AutoRuleDlgGui, ASortWithoutCategoriesGetsOne) {
  // Index 0 does not exist in an empty list, so editCategory has to create a category before it
  // can edit one.
  sortDlg->getSort().categories.clear();
  dlg->editCategory(0);
  ASSERT_EQ(1, dlg->getCategories().getCount());
  EXPECT_EQ("Category 1", Narrow(dlg->getWorking().name));
}

TEST_F(AutoRuleDlgGui, CancelAfterOnlySteppingThroughSignalsAsksNothing) {
  dlg->editCategory(0);
  dlg->testCommand(AutoRuleDlg::FIND_SIGNALS);
  // Finding signals fills the working category's signal list, so the working copy does differ from
  // the sort's category. That difference must not count as an edit, or Cancel would ask.
  dlg->nextSignal(1, true);
  size_t before = boxes.count();
  dlg->cancelHandler();
  EXPECT_EQ(before, boxes.count());
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_FALSE(sortDlg->getSort().modified);
}

TEST_F(AutoRuleDlgGui, PrintsTheRuleTableWithTheCategoryHeading) {
  ASSERT_FALSE(PdfDir().empty()) << "TOLVARAN_PDF_DIR is not set: run the tests through scripts/test";
  std::wstring title = UniqueDocTitle(L"rules");
  // The name doubles as the title by which the printed document is found again, so it has to be
  // unique. It is set before editCategory, which takes its working copy from the sort.
  sortDlg->getSort().categories[0].name = title.c_str();
  dlg->editCategory(0);
  dlg->menuHandler(AutoRuleDlg::CMD_PRINT, 0);
  std::vector<PrintedPdf> pdfs = WaitForPdfs(title, 1);
  ASSERT_EQ(1u, pdfs.size());
  EXPECT_EQ(1, pdfs[0].pages);
  std::string name = Narrow(title);
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"autojudge_rules_print",
                               {{1, "Category '" + name + "'"},
                                {1, "Report Code 'DNT'"},
                                {1, "Search 'Free Span'"},
                                {1, "Ubend 'OFF'"},
                                {1, "Min_Sep=10"},
                                {1, "Thresh=300"},
                                {1, "Point Range"},
                                {1, "INFINITE"},
                                {1, "Page 1 of 1"}}));
  RemovePdfs(pdfs);
}

TEST_F(AutoRuleDlgGui, ClicksOnTheRuleTableStepItsCells) {
  dlg->editCategory(0);
  Settle();
  JTableWin *t = dlg->getRuleTable();
  // The reference stays valid through the clicks because they change the rule in place; adding or
  // removing a rule could move it.
  AutoRule const &second = dlg->getWorking().rules[1];
  PostCellPress(t, 1, AutoRuleDlg::RC_TYPE, WM_LBUTTONDOWN, WM_LBUTTONUP, 0);
  // The click is only posted, so messages have to be pumped until the edit has happened. Each
  // later click waits for the one before it.
  ASSERT_TRUE(PumpUntil([&] { return second.type == RULE_PHASE; }, 3000));
  EXPECT_EQ("Phase", Narrow(dlg->ruleCell(1, AutoRuleDlg::RC_TYPE)));
  EXPECT_DOUBLE_EQ(0, second.from) << "FROM kept inside the phase's bounds";
  PostCellPress(t, 1, AutoRuleDlg::RC_NOT, WM_LBUTTONDOWN, WM_LBUTTONUP, 0);
  ASSERT_TRUE(PumpUntil([&] { return second.isNot == 1; }, 3000));
  EXPECT_EQ("NOT", Narrow(dlg->ruleCell(1, AutoRuleDlg::RC_NOT)));
  PostCellPress(t, 1, AutoRuleDlg::RC_CLASS, WM_LBUTTONDOWN, WM_LBUTTONUP, 0);
  ASSERT_TRUE(PumpUntil([&] { return second.meas == L"Vmr"; }, 3000)) << "the next measurement after Vpp";
  PostCellPress(t, 1, AutoRuleDlg::RC_ON, WM_LBUTTONDOWN, WM_LBUTTONUP, 0);
  ASSERT_TRUE(PumpUntil([&] { return second.on == 0; }, 3000));
  EXPECT_EQ("", Narrow(dlg->ruleCell(1, AutoRuleDlg::RC_CLASS)));
  Settle();
  boxes.answer(IDNO);
  dlg->cancelHandler();
  EXPECT_EQ("Do you wish to save changes?", boxes.lastText());
  // The working rule has moved on to Vmr by now, and the sort's own rule still has Vpp.
  EXPECT_EQ("Vpp", Narrow(sortDlg->getSort().categories[0].rules[1].meas)) << "No throws the edits away";
}

TEST_F(AutoRuleDlgGui, ShowThreshAtTheCursorAndNearTheEnds) {
  dlg->editCategory(0);
  // The three balls below lie at the cursor and 3 points to each side of it: 2397, 2400 and 2403.
  Dset[0]->scrollTo(2400, 1);
  dlg->testCommand(AutoRuleDlg::SHOW_THRESH);
  for (int c = 0; c < Dset[0]->numChan(); ++c) {
    Meas const &m = Dset[0]->chans[c].meas;
    EXPECT_EQ("Thresh", Narrow(m.type_name)) << c;
    ASSERT_EQ(3, m.numBall()) << c;
    EXPECT_EQ(FuzzyBall(2397, 255, 4), m[0]);
    EXPECT_EQ(FuzzyBall(2400, 65280, 4), m[1]);
    EXPECT_EQ(FuzzyBall(2403, 16711680, 4), m[2]);
    EXPECT_EQ("(", Narrow(m.text).substr(0, 1)) << Narrow(m.text);
  }
  // Three points before point 2 would be -1, outside the data, so the command must report an error
  // instead of measuring.
  Dset[0]->scrollTo(2, 1);
  size_t before = boxes.count();
  dlg->testCommand(AutoRuleDlg::SHOW_THRESH);
  ASSERT_EQ(before + 1, boxes.count());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("12-1005"));
}

TEST_F(AutoRuleDlgGui, SyncAndNextPassedFindTheSignalsRows) {
  dlg->editCategory(0);
  dlg->testCommand(AutoRuleDlg::FIND_SIGNALS);
  dlg->testCommand(AutoRuleDlg::SCREEN_DATA);
  ASSERT_GE(dlg->getRows().getCount(), 2);
  AutoSignal const &s = dlg->getWorking().signals[0];
  // sync() looks for the signal at the cursor, so the cursor is put in the signal's middle; the
  // first of its rows should then be selected.
  Dset[0]->scrollTo((s.first + s.last) / 2, 1);
  dlg->sync();
  EXPECT_EQ(0, dlg->getResultTable()->curRow());
  dlg->nextPassed(1);
  EXPECT_EQ(1, dlg->getResultTable()->curRow()) << "the last row of a signal that passed all its rules";
  EXPECT_EQ(0, dlg->getCurSignal());
  // Unlike nextSignal, which leaves only the rows of the signal it steps to, nextPassed moves
  // within the existing table.
  EXPECT_EQ(2 * dlg->getWorking().signals.getCount(), dlg->getRows().getCount()) << "the table keeps its rows";
}
