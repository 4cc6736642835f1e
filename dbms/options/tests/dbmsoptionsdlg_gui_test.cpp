// The "DBMS Options" dialog on real windows, run from a toggle over a main
// window: its five tabs filled from the options, a user macro's name made
// upper case in brackets, tube info tabs added, deleted and edited, OK
// storing the copy, Cancel after a change asking first.
#include <dbms/dbmsoptions.h>
#include <basislib/project.h>
#include <gtest/gtest.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jeditcontrol.h>
#include <tavik/jmainwin.h>
#include <tavik/jmessagewin.h>
#include <tavik/jprogressbar.h>
#include <tavik/jrangebtn.h>
#include <tavik/jtablewin.h>
#include <tavik/jtabwin.h>
#include <testsupport/boxes.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/paths.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <functional>

// Being static, the application exists before the first test runs; the tests share it and only
// exchange its main window.
static TestApplication app("DBMS");

namespace {

class Parent : public JMainWin {
public:
  Parent() : JMainWin(L"Options Parent") {}
};

// Runs the dialog against the global DbmsOpt, which SetUp resets so that no test sees another's
// edits. Steps collect what they see in local variables, and the checks mostly follow once the
// dialog has closed.
class OptionsDialog : public ::testing::Test {
protected:
  BoxRecorder boxes;
  Parent *parent = nullptr;
  JToggleButton *toggle = nullptr;
  std::wstring stored = L"config\\dbms\\dbms.opt"; // in the test's copy of the project

  void SetUp() override {
    RegisterToolkitClasses();
    // The file must be gone at the start: the Cancel test takes its absence as proof that nothing
    // was stored.
    DeleteFileW(stored.c_str());
    DbmsOpt = DBMSOptions();
    // These differ from the defaults of 0.5, true and 2002, so a dialog filled from fresh options
    // would be noticed.
    DbmsOpt.leftMargin = 1.25;
    DbmsOpt.drawTitleRect = false;
    DbmsOpt.mdbFormat = 2000;
    DbmsOpt.systemMacros.set(JString(L"[PROJECT NAME]"), "%s", "P1");
    JArgList args = WindowArgs(10, 10, 300, 80, true);
    parent = new Parent;
    parent->init(nullptr, &args);
    app.setMainWindow(parent);
    parent->show(true);
    toggle = MakeToggleButton(parent->mainForm(), &empty_arg_list, L"OPTIONS");
  }
  void TearDown() override {
    // The application lets go of the window before it is deleted, so it isn't left with a dangling
    // pointer.
    app.setMainWindow(nullptr);
    delete parent;
    DeleteFileW(stored.c_str());
  }
  // Runs the dialog on the toggle; each step gets the open dialog, the last ends it.
  bool run(std::vector<std::function<bool(DBMSOptionsDlg *)>> const &steps) {
    std::vector<TickSteps::Step> ticks;
    // The wrapper copies the step and returns false when the dialog isn't found; otherwise the
    // step's own result counts.
    for (auto const &s : steps)
      ticks.push_back([s] {
        DBMSOptionsDlg *d = OpenDialog<DBMSOptionsDlg>(L"DBMS Options");
        return d && s(d);
      });
    // The driver has to exist before ShowDbmsOptions is called, because that call returns only
    // after the dialog has ended, and the steps must run in between.
    TickSteps driver(ticks);
    // ShowDbmsOptions returns false at once for a toggle that is not set.
    toggle->setState(1);
    return ShowDbmsOptions(parent, toggle);
  }
  std::string status() { return Narrow(parent->getMessageWin()->field(0)->getText()); }
};

} // namespace

TEST_F(OptionsDialog, TheTabsShowTheOptionsAndOkStoresThem) {
  std::vector<std::string> tabNames;
  double left = 0;
  std::string format, systemName;
  bool ok = run({[&](DBMSOptionsDlg *d) {
    JTabWin *tabs = d->getTabs();
    for (int i = 0; i < 5; ++i) {
      tabs->setCurTab(i, false);
      tabNames.push_back(Narrow(tabs->getCurTabName()));
    }
    tabs->setCurTab(0, false);
    left = d->getMargin(0)->getValue();
    systemName = Narrow(d->getSystemMacroTable()->getCellString(0, 1));
    // Paints what is still pending, so that the picture saved next shows the tab just selected.
    UpdateWindow(d->getWindow());
    SaveWindowBmp(d->getWindow(), L"dbms_options");
    d->getMargin(3)->setValue(1.5); // Bottom Margin
    PostClick(d->getOkButton());
    return true;
  }});
  EXPECT_TRUE(ok);
  EXPECT_EQ((std::vector<std::string>{"Options", "Margins", "System Macros", "User Macros", "Tube Info"}), tabNames);
  EXPECT_DOUBLE_EQ(1.25, left);
  EXPECT_EQ("[PROJECT NAME]", systemName);
  EXPECT_DOUBLE_EQ(1.5, DbmsOpt.bottomMargin);
  EXPECT_EQ(2000, DbmsOpt.mdbFormat);
  EXPECT_FALSE(DbmsOpt.drawTitleRect);
  // A second object reads the file itself, which proves that the values reached the disk and not
  // just DbmsOpt: 1.5 is the edit, 1.25 the margin left alone.
  DBMSOptions read;
  ASSERT_TRUE(read.load());
  EXPECT_DOUBLE_EQ(1.5, read.bottomMargin);
  EXPECT_DOUBLE_EQ(1.25, read.leftMargin);
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(OptionsDialog, AUserMacroNameBecomesUpperCaseInBrackets) {
  run({[&](DBMSOptionsDlg *d) {
    JTableWin *t = d->getUserMacroTable();
    // The events stand in for a user's typing: a row is inserted first, then column 1 takes the
    // name and column 2 the value. Only the name is rewritten, from inspector to [INSPECTOR]; Ann
    // stays as typed.
    TableWinCellEvent insert(TableWinCellEvent::INSERT_ROW, 0, 0);
    t->sendEvent(insert);
    TableWinCellEvent name(JString(L"inspector"), 0, 1, false);
    t->sendEvent(name);
    TableWinCellEvent value(JString(L"Ann"), 0, 2, false);
    t->sendEvent(value);
    PostClick(d->getOkButton());
    return true;
  }});
  ASSERT_EQ(1, DbmsOpt.userMacros.numEntry());
  EXPECT_EQ("[INSPECTOR]", Narrow(DbmsOpt.userMacros[0].name));
  EXPECT_EQ("Ann", Narrow(DbmsOpt.userMacros[0].value));
}

TEST_F(OptionsDialog, TubeInfoTabsAreAddedDeletedAndEdited) {
  std::vector<std::string> names;
  std::string afterDelete, sqlShown;
  run({[&](DBMSOptionsDlg *d) {
    // Starting from no tabs, the two calls give Tab 1 and Tab 2, and the SQL shown is the default
    // query without the section line.
    d->addTab();
    d->addTab();
    for (int i = 0; i < d->getTabName()->getCount(); ++i) names.push_back(Narrow(d->getTabName()->getListString(i)));
    sqlShown = Narrow(d->getSqlText()->getText());
    // Deleting Tab 1 moves Tab 2 to index 0, and its name must then be shown; the later SQL edit
    // therefore belongs to Tab 2.
    d->selectTab(0);
    d->deleteTab();
    afterDelete = Narrow(d->getTabName()->getText());
    // The SQL text edited and OK pressed without opening the list keeps the edit.
    d->getSqlText()->setText(JString(L"SELECT * FROM repairs"), true);
    PostClick(d->getOkButton());
    return true;
  }});
  EXPECT_EQ((std::vector<std::string>{"Tab 1", "Tab 2"}), names);
  EXPECT_EQ("SELECT *\nFROM report\nWHERE row = [ROW]\nAND   col = [COL]\n", sqlShown);
  EXPECT_EQ("Tab 2", afterDelete);
  ASSERT_EQ(1, DbmsOpt.tubeInfoTabs.getCount());
  EXPECT_EQ("Tab 2", Narrow(DbmsOpt.tubeInfoTabs[0].name));
  EXPECT_EQ("SELECT * FROM repairs", Narrow(DbmsOpt.tubeInfoTabs[0].sql));
}

TEST_F(OptionsDialog, DeletingTheLastTabEmptiesTheNameAndTheText) {
  std::string name = "?", sql = "?";
  // A new tab already carries the default query, so both the name and the text have something to
  // lose when it is deleted.
  DbmsOpt.tubeInfoTabs.add(TubeInfoTab());
  DbmsOpt.tubeInfoTabs[0].name = L"Only";
  run({[&](DBMSOptionsDlg *d) {
    d->deleteTab();
    name = Narrow(d->getTabName()->getText());
    sql = Narrow(d->getSqlText()->getText());
    // With no tabs left the selection is -1. It is checked here because the dialog pointer is of
    // use only while the dialog is open.
    EXPECT_EQ(-1, d->selectedTab());
    PostClick(d->getOkButton());
    return true;
  }});
  EXPECT_EQ("", name);
  EXPECT_EQ("", sql);
  EXPECT_EQ(0, DbmsOpt.tubeInfoTabs.getCount());
}

TEST_F(OptionsDialog, CancelAfterAMarginChangeAsksAndNoLeavesTheFileAlone) {
  // The answer has to be in place before the dialog runs, since the question comes up while Cancel
  // is being handled.
  boxes.answer(IDNO);
  bool ok = run({[&](DBMSOptionsDlg *d) {
    d->getMargin(0)->setValue(2.0);
    d->getMargin(0)->setIsModified(true);
    PostClick(d->getCancelButton());
    return true;
  }});
  EXPECT_FALSE(ok);
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Do you wish to save changes?", boxes.lastText());
  EXPECT_EQ(GetFileAttributesW(stored.c_str()), INVALID_FILE_ATTRIBUTES);
  // The dialog edits a copy, so the 2.0 typed into it must not show up in the global options.
  EXPECT_DOUBLE_EQ(1.25, DbmsOpt.leftMargin);
  EXPECT_EQ("Parameters unchanged.", status());
}

TEST_F(OptionsDialog, NothingHappensWhenTheToggleIsNotSet) {
  // No driver is set up here: a dialog that opened by mistake would have no step to close it.
  toggle->setState(0);
  EXPECT_FALSE(ShowDbmsOptions(parent, toggle));
}
