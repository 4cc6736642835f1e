// The standard test panel on a real screen with the simulated tester and
// pusher: two tubes acquired along a plan (their done counts written into the
// ".pln" in place, the number labels, the ACQUIRED count turning red), a tube
// acquired again after the question ("YES(2)"), refused when the answer is no,
// a standard labelled 999, the cal time text, moving through the plan with
// the axis buttons and number labels, and the defect tube on the fly, which
// deletes the cal's last file only when it is the panel's own empty file.
#include "panelfixture.h"

static TestApplication app("Standard Test Panel Test");

TEST_F(TestPanelWindow, AcquiresTwoTubesAlongThePlan) {
  EXPECT_EQ(L" 70", Text(panel->calLabel()));
  EXPECT_EQ(L"2", Text(panel->numberLabel(0)));
  EXPECT_EQ(L"5", Text(panel->numberLabel(1)));
  EXPECT_EQ(PlanEntry::doit_color, panel->numberLabel(0)->getBackground());
  JString count;
  count.set("ACQUIRED %*D of %*D", panel->digitWidth, 0, panel->digitWidth, 2);
  EXPECT_EQ(W(count), Text(panel->acquiredLabel()));
  EXPECT_EQ(RGB(255, 255, 255), panel->acquiredLabel()->getBackground());
  acquire();
  EXPECT_EQ(1, StoredDone(L"plans\\two.pln", 0));
  EXPECT_EQ(0, StoredDone(L"plans\\two.pln", 1));
  EXPECT_EQ(L"3", Text(panel->numberLabel(0)));
  EXPECT_EQ(L"10", Text(panel->numberLabel(1)));
  int n = Dset[0]->cal.numEntry();
  ASSERT_GE(n, 1);
  EXPECT_EQ(2, Dset[0]->cal[n - 1].row);
  EXPECT_EQ(5, Dset[0]->cal[n - 1].col);
  acquire();
  EXPECT_EQ(1, StoredDone(L"plans\\two.pln", 1));
  // Every tube done: the count turns white on red and the tube stays.
  EXPECT_EQ(RGB(255, 0, 0), panel->acquiredLabel()->getBackground());
  EXPECT_NE(std::wstring::npos, Text(panel->acquiredLabel()).find(L"2 of"));
  EXPECT_EQ(L"3", Text(panel->numberLabel(0)));
  EXPECT_EQ(PlanEntry::done_color, panel->numberLabel(0)->getBackground());
  SaveWindowBmp(main->getWindow(), L"standard_acquisition");
}

TEST_F(TestPanelWindow, ADoneTubeIsAcquiredAgainOnlyAfterYes) {
  acquire();
  // Moving through the plan skips done tubes; the number labels reach any.
  panel->nextTube(-1);
  EXPECT_EQ(L"3", Text(panel->numberLabel(0)));
  panel->tube[0].row = 2, panel->tube[0].col = 5;
  panel->lookupPanelTube();
  boxes.answer(IDNO);
  Click(panel->acquireToggle());
  EXPECT_FALSE(panel->acquireToggle()->isSet());
  ASSERT_GE(boxes.count(), 2u);
  EXPECT_EQ("This tube has already been acquired.\nDo you wish to acquire it again?", Narrow(boxes.all()[0].text));
  EXPECT_NE(std::string::npos, boxes.lastText().find("Inavlid tube for probe 1"));
  boxes.clear();
  boxes.answer(IDYES);
  acquire();
  EXPECT_EQ(2, StoredDone(L"plans\\two.pln", 0));
  EXPECT_EQ(L"YES(2)", W(testpanel::DoneText(panel->plan[0].done)));
  EXPECT_EQ(1, panel->plan.getNumDuplicate());
}

TEST_F(TestPanelWindow, AStandardIsLabelled999AndLeavesThePlan) {
  acquire(300, true);
  EXPECT_EQ(L"999", Text(panel->numberLabel(0)));
  EXPECT_EQ(L"999", Text(panel->numberLabel(1)));
  EXPECT_EQ(0, StoredDone(L"plans\\two.pln", 0));
  int n = Dset[0]->cal.numEntry();
  ASSERT_GE(n, 1);
  EXPECT_EQ(999, Dset[0]->cal[n - 1].row);
}

TEST_F(TestPanelWindow, TheCalTimeShowsTheTimeLeft) {
  panel->dispCalTime(0);
  int m = panel->calTimeLeft(0);
  EXPECT_EQ(W(testpanel::CalTimeText(240, m)), Text(panel->timeLabel()));
  struct Case {
    int timeout, minutes;
    wchar_t const *text;
  } const cases[] = {{0, 5, L"----"}, {240, 90, L"01:30"}, {240, 0, L"00:00"}, {240, -125, L"-02:05"},
                     {240, -99 * 60, L"-99:00"}, {240, -99 * 60 - 1, L"?"}};
  for (Case const &c : cases) EXPECT_EQ(c.text, W(testpanel::CalTimeText(c.timeout, c.minutes))) << c.minutes;
}

TEST_F(TestPanelWindow, NumberLabelsAndAxisButtonsMoveThroughThePlan) {
  MouseEvent e;
  e.kind = Event::MOUSE_PRESS | Event::MOUSE_LEFT;
  e.modifiers = 0;
  EXPECT_EQ(6, testpanel::StepNumber(5, e));
  e.modifiers = Event::MODIFIER_SHIFT;
  EXPECT_EQ(15, testpanel::StepNumber(5, e));
  e.modifiers = Event::MODIFIER_CONTROL | Event::MODIFIER_SHIFT;
  EXPECT_EQ(999, testpanel::StepNumber(5, e));
  e.kind = Event::MOUSE_PRESS | Event::MOUSE_RIGHT;
  e.modifiers = Event::MODIFIER_CONTROL;
  EXPECT_EQ(0, testpanel::StepNumber(5, e));
  e.kind = Event::MOUSE_PRESS | Event::MOUSE_MIDDLE;
  EXPECT_EQ(0, testpanel::StepNumber(77, e));
  // A tube off the plan: no entry current, black on white.
  Click(panel->numberLabel(0));
  EXPECT_EQ(L"3", Text(panel->numberLabel(0)));
  EXPECT_EQ(nullptr, panel->current());
  EXPECT_EQ(RGB(255, 255, 255), panel->numberLabel(0)->getBackground());
  // Row 3, then column 10 by ten clicks: the second entry.
  for (int i = 0; i < 5; ++i) Click(panel->numberLabel(1));
  EXPECT_EQ(L"10", Text(panel->numberLabel(1)));
  ASSERT_NE(nullptr, panel->current());
  EXPECT_EQ(1, panel->plan.getCurEntry());
  EXPECT_EQ(PlanEntry::doit_color, panel->numberLabel(0)->getBackground());
}

TEST_F(TestPanelWindow, DigitWidthsAndDoneTexts) {
  struct Case {
    int tubes, width;
  } const cases[] = {{0, 3}, {9, 1}, {10, 1}, {11, 2}, {999, 3}, {1000, 4}, {4500, 5}};
  for (Case const &c : cases) EXPECT_EQ(c.width, testpanel::DigitWidth(c.tubes)) << c.tubes;
  EXPECT_EQ(L"", W(testpanel::DoneText(0)));
  EXPECT_EQ(L"YES", W(testpanel::DoneText(1)));
  EXPECT_EQ(L"YES(3)", W(testpanel::DoneText(3)));
}

class FlyPanelWindow : public TestPanelWindow {
protected:
  void SetUp() override {
    DefLst.clear();
    Defect d;
    d.name = L"PLG";
    d.fly = true;
    d.required = DEFECT_REQ_CODE; // a quick code needs no measurement or location
    DefLst.insert(d, 0);
    d.name = L"RST";
    d.fly = false;
    DefLst.insert(d, 1);
    TestPanelWindow::SetUp();
    LogonOpt.user.id = L"TST";
    LogonOpt.user.name = L"Test";
  }
};

TEST_F(FlyPanelWindow, TheButtonsShowTheOnTheFlyCodes) {
  EXPECT_EQ(L"PLG", W(panel->flyButton(0)->getText()));
  EXPECT_EQ(L"", W(panel->flyButton(1)->getText()));
}

TEST_F(FlyPanelWindow, ADefectTubeWritesAnEmptyFileAndMovesOn) {
  MessageAreaLines lines;
  Click(panel->flyButton(0)); // not shifted: only a warning
  EXPECT_EQ(0, Dset[0]->cal.numEntry());
  int entries = Dset[0]->report.numEntry();
  Click(panel->flyButton(0), 0, true);
  ASSERT_EQ(1, Dset[0]->cal.numEntry());
  EXPECT_EQ(2, Dset[0]->cal[0].row);
  // The screen has a report: the tube's entry with the code.
  std::string said;
  for (auto const &l : lines.lines) said += Narrow(l.second) + "\n";
  for (RecordedBox const &b : boxes.all()) said += Narrow(b.text) + "\n";
  ASSERT_EQ(entries + 1, Dset[0]->report.numEntry()) << said << " cur_file " << Dset[0]->cur_file;
  bool found = false;
  for (int i = 0; i < Dset[0]->report.numEntry(); ++i) found = found || Dset[0]->report[i].defect == L"PLG";
  EXPECT_TRUE(found);
  EXPECT_EQ(L"3", Text(panel->numberLabel(0)));
}

TEST_F(FlyPanelWindow, TheCalsLastFileGoesWithoutAskingOnlyWhenItIsThePanelsOwnEmptyFile) {
  // A tube acquired, then marked on the fly: its data file is kept unless the operator says so.
  acquire();
  panel->tube[0].row = 2, panel->tube[0].col = 5;
  panel->lookupPanelTube();
  int before = Dset[0]->cal.numEntry();
  JString acquiredFile = Dset[0]->cal[before - 1].file_name;
  boxes.clear();
  boxes.answer(IDNO);
  Click(panel->flyButton(0), 0, true);
  ASSERT_GE(boxes.count(), 1u);
  EXPECT_NE(std::string::npos, boxes.all()[0].text.find(L"Delete it?"));
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(acquiredFile));
  EXPECT_EQ(before + 1, Dset[0]->cal.numEntry());
  // The empty file just written goes without a question when the tube is marked again.
  panel->tube[0].row = 2, panel->tube[0].col = 5;
  panel->lookupPanelTube();
  JString flyFile = Dset[0]->cal[before].file_name;
  boxes.clear();
  Click(panel->flyButton(0), 0, true);
  for (RecordedBox const &b : boxes.all()) EXPECT_EQ(std::wstring::npos, b.text.find(L"Delete it?"));
  // It gave way to the new one, which takes its number and so its name.
  EXPECT_EQ(before + 1, Dset[0]->cal.numEntry());
  EXPECT_EQ(W(flyFile), W(Dset[0]->cal[before].file_name));
}

TEST_F(FlyPanelWindow, WithoutAnOpenCalOrUserTheTubeIsRefused) {
  MessageAreaLines lines;
  LogonOpt.user.id.clear();
  Click(panel->flyButton(0), 0, true);
  ASSERT_FALSE(lines.lines.empty());
  EXPECT_EQ(1135, lines.lines.back().first);
  Dset[0]->cal.close();
  Click(panel->flyButton(0), 0, true);
  EXPECT_EQ(1133, lines.lines.back().first);
}

// A hidden acquisition screen leaves data set 1 to the screen in front.
class HiddenPanelWindow : public StandardWindow {
protected:
  static void SetUpTestSuite() {
    TesterType::LoadDLL();
    PusherType::LoadDLL();
    StandardWindow::SetUpTestSuite();
  }
};

TEST_F(HiddenPanelWindow, TheTestersConfigurationWaitsUntilTheScreenShows) {
  simtester::Command()(0, "rate", 1000);
  simtester::Command()(0, "config", 1);
  Dset[0]->header.row = 77;
  makeLayout(L"Hidden Acquire");
  layout->s.comp[COMP_TEST] = true;
  layout->s.testerType = L"SIMULATED";
  JArgList args;
  args.add(WA_IS_MAPPED, false);
  layout->createWindows(main->mainForm(), &args);
  TestPanel *panel = layout->getTestPanel();
  ASSERT_NE(nullptr, panel);
  ASSERT_TRUE(PumpUntil([&] { return panel->hasPendingConfig(); }));
  EXPECT_FALSE(panel->config_set[0]);
  EXPECT_EQ(77u, Dset[0]->header.row);
  layout->show(true);
  Settle();
  EXPECT_TRUE(panel->config_set[0]);
  EXPECT_FALSE(panel->hasPendingConfig());
}
