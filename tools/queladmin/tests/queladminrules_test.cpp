// What the main window shows and greys by state, its caption, where the
// logs lie, and how the window's picture fits a printed page.
#include <queladmin/queladmin.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/paths.h>
#include <algorithm>
#include <set>

TEST(QuelAdminRules, CommandsGreyedByState) {
  std::set<int> const editOnly = {QA_OPEN_PROJECT, QA_NEW, QA_CLEAR_RECENT};
  std::set<int> const withoutProject = {QA_SAVE, QA_SAVE_AS, QA_PRINT, QA_COPY, QA_REPLICATE, QA_IMPORT_RAW_DATA,
                                        QA_IMPORT_REPORTS, QA_IMPORT_DATABASES, QA_IMPORT_MAPS,
                                        QA_IMPORT_COMPONENT, QA_PROJECT_TABLES};
  struct Case {
    bool edit, noProject;
    std::set<int> greyed;
  } cases[] = {{false, false, {}}, {true, false, editOnly}, {false, true, withoutProject}, {true, true, {}}};
  cases[3].greyed = editOnly;
  cases[3].greyed.insert(withoutProject.begin(), withoutProject.end());
  for (Case const &c : cases) {
    SCOPED_TRACE(testing::Message() << "edit " << c.edit << ", no project " << c.noProject);
    std::vector<int> got = QuelAdminGreyedCommands(c.edit, c.noProject);
    EXPECT_EQ(c.greyed, std::set<int>(got.begin(), got.end()));
  }
  // What stays without a project: New, Open, the logs, the master tables and the old imports.
  std::vector<int> none = QuelAdminGreyedCommands(false, true);
  for (int id : {QA_NEW, QA_OPEN_PROJECT, QA_NEW_LOG, QA_IMPORT_LOG, QA_MASTER_TABLES, QA_OLD_TABLES, QA_OLD_RULES,
                 QA_OLD_DEFECT_LISTS, QA_OLD_REPORT_MACROS, QA_EXIT, QA_ABOUT})
    EXPECT_EQ(none.end(), std::find(none.begin(), none.end(), id)) << id;
}

TEST(QuelAdminRules, TheCaptionNamesEditModeAndTheProjectFolder) {
  EXPECT_EQ("QuelAdmin EDIT Project: C:\\P1", Narrow(QuelAdminCaption(true, JString(L"C:\\P1"))));
  EXPECT_EQ("QuelAdmin  Project: C:\\tolvaran\\temp", Narrow(QuelAdminCaption(false, JString(L"C:\\tolvaran\\temp"))));
}

TEST(QuelAdminRules, TheLogsLieInTheUsersTemporaryFolder) {
  TempDir tmp;
  wchar_t saved[MAX_PATH] = {};
  GetEnvironmentVariableW(L"TMP", saved, MAX_PATH);
  SetEnvironmentVariableW(L"TMP", tmp.path().c_str());
  std::string temp = Narrow(tmp.path()) + "\\";
  EXPECT_EQ(temp + "project_create.log", Narrow(QuelAdminLogPath(LOG_CREATE)));
  EXPECT_EQ(temp + "project_copy.log", Narrow(QuelAdminLogPath(LOG_COPY)));
  EXPECT_EQ(temp + "project_replicate.log", Narrow(QuelAdminLogPath(LOG_REPLICATE)));
  EXPECT_EQ(temp + "project_import.log", Narrow(QuelAdminLogPath(LOG_IMPORT)));
  SetEnvironmentVariableW(L"TMP", saved[0] ? saved : nullptr);
}

TEST(QuelAdminRules, TheWindowFitsBetweenHalfInchMargins) {
  struct Case {
    int pageW, pageH, ppi, winW, winH, margin;
    double scale;
  } const cases[] = {
      {2480, 3508, 300, 620, 560, 150, 2180.0 / 620}, // A4 at 300 dpi: the width limits
      {3508, 2480, 300, 620, 560, 150, 2180.0 / 560}, // landscape: the height limits
      {850, 1100, 100, 850, 100, 50, 750.0 / 850},    // a picture wider than the page shrinks
      {600, 600, 75, 100, 100, 37, 526.0 / 100},      // half an inch truncated
  };
  for (Case const &c : cases) {
    WindowPrintLayout l = LayoutWindowPrint(c.pageW, c.pageH, c.ppi, c.winW, c.winH);
    EXPECT_EQ(c.margin, l.margin);
    EXPECT_DOUBLE_EQ(c.scale, l.scale);
  }
}
