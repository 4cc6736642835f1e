// The rules of the project administration without a window: what a
// replication takes, the lock files a copy leaves out, the old report and
// table names, and the folder an older installation's files come from.
#include <queladmin/projectrules.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <string>

using namespace queladmin;

// The count is asserted first, and a mismatch ends the test there, so a shorter table is not read
// past its end at index 35 or 36.
TEST(ProjectRules, TheTreeHasItsFoldersInOrder) {
  ASSERT_EQ(37, NUM_PROJECT_FOLDERS);
  EXPECT_EQ(std::wstring(L"auto_locate"), PROJECT_FOLDERS[0]);
  EXPECT_EQ(std::wstring(L"config"), PROJECT_FOLDERS[3]);
  EXPECT_EQ(std::wstring(L"config\\test"), PROJECT_FOLDERS[12]);
  EXPECT_EQ(std::wstring(L"history\\RezivIdudo"), PROJECT_FOLDERS[20]);
  EXPECT_EQ(std::wstring(L"tester_configs\\VELD-200"), PROJECT_FOLDERS[35]);
  EXPECT_EQ(std::wstring(L"tube_lists"), PROJECT_FOLDERS[36]);
  // A folder always comes after the folder that holds it.
  for (int i = 0; i < NUM_PROJECT_FOLDERS; ++i) {
    std::wstring f = PROJECT_FOLDERS[i];
    // The part before the last backslash is the holding folder. For "config\\test" at index 12
    // that is "config", found at index 3. A name without a backslash has no holder and is passed
    // over.
    size_t slash = f.rfind(L'\\');
    if (slash == std::wstring::npos) continue;
    bool parentBefore = false;
    for (int j = 0; j < i; ++j) parentBefore = parentBefore || f.substr(0, slash) == PROJECT_FOLDERS[j];
    EXPECT_TRUE(parentBefore) << Narrow(f);
  }
}

// A folder of the tree is made, and files under the data folders stay behind, so "reports" arrives
// empty. A folder unknown to the tree is skipped with its contents, such as "reports_old" or
// "history\\Other". Names count whole: "maps" is made empty while "map_headers\\top.hdr" is
// copied, and "system_state.cfg" is skipped even under "config" while the same name with ".bak" is
// copied.
TEST(ProjectRules, ReplicationCopiesSettingsAndMakesTheDataFoldersEmpty) {
  struct Case {
    wchar_t const *path;
    bool folder;
    ReplicateAction expected;
  } const cases[] = {
      {L"config", true, REPLICATE_MAKE_FOLDER},
      {L"config\\system\\system.opt", false, REPLICATE_COPY},
      {L"defect_lists\\defect_list.def", false, REPLICATE_COPY},
      {L"project.evn", false, REPLICATE_COPY},
      {L"reports", true, REPLICATE_MAKE_FOLDER},
      {L"reports\\00001_INITIAL.rep", false, REPLICATE_SKIP},
      {L"reports_old", true, REPLICATE_SKIP},
      {L"reports_old\\00001_INITIAL.rep", false, REPLICATE_SKIP},
      {L"Reports", true, REPLICATE_SKIP}, // not the data folder itself: its case differs
      {L"ecdata\\000001.CAL", true, REPLICATE_SKIP},
      {L"history\\ZEZA", true, REPLICATE_MAKE_FOLDER},
      {L"history\\ZEZA\\old.hst", false, REPLICATE_SKIP},
      {L"history\\Other", true, REPLICATE_SKIP},
      {L"exports", true, REPLICATE_MAKE_FOLDER},
      {L"temp", true, REPLICATE_MAKE_FOLDER},
      {L"temp\\system_state.cfg", false, REPLICATE_SKIP},
      {L"config\\system_state.cfg", false, REPLICATE_SKIP},
      {L"config\\system_state.cfg.bak", false, REPLICATE_COPY},
      {L"maps", true, REPLICATE_MAKE_FOLDER},
      {L"map_headers\\top.hdr", false, REPLICATE_COPY},
  };
  for (Case const &c : cases)
    EXPECT_EQ(c.expected, ReplicationOf(JString(c.path), c.folder)) << Narrow(c.path);
}

// A lock file lies directly in "temp", has at least one character before "_lock.tmp", and ends
// there. Case is ignored. A subfolder, another folder or a further ending such as ".old" makes it
// an ordinary file.
TEST(ProjectRules, CopiesLeaveOutTheProgramsLockFilesOnly) {
  struct Case {
    wchar_t const *path;
    bool lock;
  } const cases[] = {
      {L"temp\\queladmin_lock.tmp", true},  {L"temp\\tolvaran_lock.tmp", true}, {L"TEMP\\DBMS_LOCK.TMP", true},
      {L"temp\\_lock.tmp", false},          {L"temp\\sub\\x_lock.tmp", false},  {L"config\\x_lock.tmp", false},
      {L"temp\\system_state.cfg", false},   {L"temp\\x_lock.tmp.old", false},
  };
  for (Case const &c : cases) EXPECT_EQ(c.lock, IsLockFile(JString(c.path))) << Narrow(c.path);
}

// The 4x form has four parts before the number, the older one two: "AB_1R05_SGA_1_12_INITIAL" and
// "AB_SGA_7_FINAL". What follows the number is the report name with its underscores, so "007_A_B"
// gives 7 and "A_B". An empty report name, a dot inside it, a negative number or one beyond the
// int range makes the name unreadable.
TEST(ProjectRules, OldReportNamesOfBothGenerations) {
  // One part is exactly at the limit and the other one character over, which pins the boundary
  // from both sides. The longer one is tried both as the report name and as the second part.
  std::wstring longPart(MAX_OLD_NAME_PART, L'N'), tooLong(MAX_OLD_NAME_PART + 1, L'N');
  struct Case {
    std::wstring name;
    bool fourX; // the generation read
    bool read;
    int cal;
    // A null pointer here means that the expected report name is longPart.
    char const *report;
  } const cases[] = {
      {L"AB_1R05_SGA_1_12_INITIAL.rep", true, true, 12, "INITIAL"},
      {L"AB_1R05_SGA_1_12_FINAL_2.REP", true, true, 12, "FINAL_2"},
      {L"AB_1R05_SGA_X.rep", true, false, 0, ""},
      {L"AB_1R05_SGA_1_12_.rep", true, false, 0, ""},
      {L"AB_1R05_SGA_1_12_X.bak.rep", true, false, 0, ""},
      {L"AB_1R05_SGA_1_-3_X.rep", true, false, 0, ""},
      {L"AB_1R05_SGA_1_99999999999_X.rep", true, false, 0, ""},
      {L"AB_1R05_SGA_1_7_" + longPart + L".rep", true, true, 7, nullptr},
      {L"AB_1R05_SGA_1_7_" + tooLong + L".rep", true, false, 0, ""},
      {L"AB_" + tooLong + L"_SGA_1_7_X.rep", true, false, 0, ""},
      {L"AB_SGA_7_FINAL.rep", false, true, 7, "FINAL"},
      {L"AB_SGA_007_A_B.rep", false, true, 7, "A_B"},
      {L"AB_SGA_FINAL.rep", false, false, 0, ""},
      {L"AB_SGA_7_FINAL.txt", false, false, 0, ""},
  };
  for (Case const &c : cases) {
    SCOPED_TRACE(Narrow(c.name));
    OldReportName old;
    JString name(c.name.c_str());
    bool read = c.fourX ? ReadOldReportName4x(name, old) : ReadOldReportNamePre4x(name, old);
    ASSERT_EQ(c.read, read);
    // For a refused name the contents of old are not compared, so the 0 and "" in those rows are
    // only fillers.
    if (!read) continue;
    EXPECT_EQ(c.cal, old.cal);
    EXPECT_EQ(c.report ? std::string(c.report) : Narrow(longPart), Narrow(old.name));
  }
}

// The star follows the component directly, so the pattern is wider than the readers:
// "AB_SGA_FINAL.rep" matches "AB_SGA*.rep" but is refused as an old name. A match therefore still
// has to be read before it is used.
TEST(ProjectRules, OldReportsGoToTheReportNamesOfTheProject) {
  EXPECT_EQ("AB_1R05_SGA*.rep", Narrow(OldReportPattern4x(JString(L"AB"), JString(L"1R05"), JString(L"SGA"))));
  EXPECT_EQ("AB_SGA*.rep", Narrow(OldReportPatternPre4x(JString(L"AB"), JString(L"SGA"))));
  OldReportName old;
  old.cal = 12;
  old.name = L"INITIAL";
  // The number is padded to five digits, so 12 becomes "00012".
  EXPECT_EQ("C:\\P\\reports\\00012_INITIAL.rep", Narrow(NewReportPath(JString(L"C:\\P"), old)));
}

TEST(ProjectRules, AnOldFolderGetsItsEndingOnce) {
  struct Case {
    wchar_t const *chosen;
    wchar_t const *expected;
  } const cases[] = {
      {L"C:\\old\\", L"C:\\old\\config\\defect_lists"},
      {L"C:\\old", L"C:\\old\\config\\defect_lists"},
      {L"C:\\old\\config\\defect_lists\\", L"C:\\old\\config\\defect_lists\\"},
      {L"C:\\old\\CONFIG\\DEFECT_LISTS\\", L"C:\\old\\CONFIG\\DEFECT_LISTS\\"},
  };
  // The second argument is the ending looked for, the third the one appended. A folder that
  // already has it, in whatever case, comes back unchanged with its final backslash. Otherwise the
  // ending is added with exactly one backslash between.
  for (Case const &c : cases)
    EXPECT_EQ(Narrow(c.expected),
              Narrow(WithEnding(JString(c.chosen), L"config\\defect_lists\\", L"config\\defect_lists")));
  EXPECT_EQ("C:\\old\\tables\\", Narrow(WithEnding(JString(L"C:\\old\\"), L"tables\\", L"tables\\")));
  EXPECT_EQ("C:\\old\\Tables\\", Narrow(WithEnding(JString(L"C:\\old\\Tables\\"), L"tables\\", L"tables\\")));
}
