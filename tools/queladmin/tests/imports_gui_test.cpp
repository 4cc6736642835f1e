// The nine imports on small trees of files: old report names turned into the
// project's, raw-data cals chosen by the project's identity, databases and
// maps with the overwrite question, the component, and the four imports of an
// older installation into the master folders.
#include "adminfixture.h"
#include <tavik/jprompt.h>
#include <testsupport/dialogdriver.h>

using namespace adminfixture;

namespace {

std::string const CRLF = "\r\n";

// Runs the imports against P1 with a second tree, old, playing the source. The tests mostly call
// the From and Files methods, which take the chosen paths as arguments, and drive a real chooser
// only where its behaviour matters.
class Imports : public AdminTest {
protected:
  std::wstring old = tmp.file(L"old");

  // The project of the old files' names: site AB, outage 1R05, component SGA.
  void SetUp() override {
    // Must come first: it loads P1 into Proj, which would overwrite the codes set below. They are
    // changed in memory, and showProject then brings the window into line with them.
    AdminTest::SetUp();
    Proj.site.site_code = L"AB";
    Proj.site.comp_name = L"SGA";
    Proj.outage = L"1R05";
    admin->showProject();
  }
  std::string importLog() { return logOf(LOG_IMPORT); }
  std::wstring project(wchar_t const *path) { return p1 + L"\\" + path; }
  JArray<JString> list(std::vector<std::wstring> const &paths) {
    JArray<JString> l;
    for (auto const &p : paths) l.add(JString(p.c_str()));
    return l;
  }
};

} // namespace

// The cal number is padded to five digits and the site, outage and component are dropped:
// AB_1R05_SGA_1_12_INITIAL becomes 00012_INITIAL, and the older form without an outage,
// AB_SGA_7_FINAL, becomes 00007_FINAL. The second lies in a subfolder, so the search goes down the
// tree. A name without a cal number and one of another site are passed over without a message.
TEST_F(Imports, OldReportsOfBothGenerationsBecomeTheProjectsReports) {
  Write(old + L"\\AB_1R05_SGA_1_12_INITIAL.rep", "initial");
  Write(old + L"\\sub\\AB_SGA_7_FINAL.rep", "final");
  Write(old + L"\\AB_1R05_SGA_X.rep", "no cal");
  Write(old + L"\\XY_1R05_SGA_1_3_OTHER.rep", "another site");
  // The folder is given with a trailing backslash here and without one in the next test; both
  // forms have to work.
  admin->importReportsFrom(JString((old + L"\\").c_str()));
  ASSERT_EQ(0u, boxes.count()) << boxes.lastText();
  EXPECT_EQ("Successfully imported reports.", status());
  EXPECT_EQ("initial", Read(project(L"reports\\00012_INITIAL.rep")));
  EXPECT_EQ("final", Read(project(L"reports\\00007_FINAL.rep")));
  std::vector<std::wstring> reports = FolderNames(project(L"reports"));
  // Neither rejected file may turn up under any name, so the whole folder is searched for parts of
  // their names.
  EXPECT_EQ(std::count_if(reports.begin(), reports.end(), [](std::wstring const &n) { return n.find(L"_X") != std::wstring::npos || n.find(L"OTHER") != std::wstring::npos; }), 0);
  std::string log = importLog();
  EXPECT_NE(std::string::npos, log.find("* Import to " + Narrow(p1) + CRLF));
  EXPECT_NE(std::string::npos, log.find("4.x pattern AB_1R05_SGA*.rep" + CRLF + "COPY   " +
                                        Narrow(old + L"\\AB_1R05_SGA_1_12_INITIAL.rep")));
  EXPECT_NE(std::string::npos, log.find("Pre 4.x pattern AB_SGA*.rep" + CRLF));
  EXPECT_NE(std::string::npos, log.find(" --> " + Narrow(p1) + "\\reports\\00007_FINAL.rep" + CRLF));
  EXPECT_EQ(1u, shownLogs.size());
}

// Two ways to meet an existing target. 00012_INITIAL was in the project before, and No keeps it.
// 2_5_DUP and 3_5_DUP both become 00005_DUP: the first is written without a question, the second
// asks and, on Yes, replaces it. A No passes over that one report and the import still ends as
// successful.
TEST_F(Imports, AReportThatExistsOrThatTwoOldFilesMapToIsOverwrittenOnlyOnYes) {
  Write(project(L"reports\\00012_INITIAL.rep"), "kept");
  Write(old + L"\\AB_1R05_SGA_1_12_INITIAL.rep", "initial");
  Write(old + L"\\AB_1R05_SGA_2_5_DUP.rep", "first");
  Write(old + L"\\x\\AB_1R05_SGA_3_5_DUP.rep", "second");
  // The answers are used up in the order of the questions, so No belongs to 00012 and Yes to
  // 00005.
  boxes.answer(IDNO);
  boxes.answer(IDYES);
  admin->importReportsFrom(JString(old.c_str()));
  ASSERT_EQ(2u, boxes.count());
  EXPECT_EQ("File \"" + Narrow(p1) + "\\reports\\00012_INITIAL.rep\" already exists.\nDo you wish to overwrite it?",
            Narrow(boxes.all()[0].text));
  EXPECT_EQ("File \"" + Narrow(p1) + "\\reports\\00005_DUP.rep\" already exists.\nDo you wish to overwrite it?",
            Narrow(boxes.all()[1].text));
  EXPECT_EQ("kept", Read(project(L"reports\\00012_INITIAL.rep")));
  EXPECT_EQ("second", Read(project(L"reports\\00005_DUP.rep")));
  EXPECT_NE(std::string::npos, importLog().find("SKIP   " + Narrow(old + L"\\AB_1R05_SGA_1_12_INITIAL.rep")));
  EXPECT_EQ("Successfully imported reports.", status());
}

// The folder name DATA_site_outage_component carries the identity that is compared with the
// project's AB, 1R05 and SGA. The first import finds only foreign cals, which is reported in a
// box; the second takes 000006 and leaves 000008.
TEST_F(Imports, RawDataCalsAreChosenByTheProjectsIdentity) {
  Write(old + L"\\DATA_XX_9R99_SGB_1\\000005.CAL\\0001_001_001_000.DAT", "other");
  admin->importRawDataFrom(JString(old.c_str()));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("No cals were imported!", boxes.lastText());
  EXPECT_FALSE(Exists(project(L"ecdata\\000005.CAL")));
  std::string log = importLog();
  // The position from the end shows that this text closes the log, with no line end after it.
  EXPECT_EQ(log.size() - std::string("No cals were imported!").size(), log.rfind("No cals were imported!"));
  // Forgets the first box, so that the next count covers the second import alone.
  boxes.clear();

  std::wstring raw = tmp.file(L"raw");
  Write(raw + L"\\DATA_AB_1R05_SGA_1\\000006.CAL\\0001_001_001_000.DAT", "ours");
  Write(raw + L"\\DATA_XX_9R99_SGB_1\\000008.CAL\\0001_001_001_000.DAT", "theirs");
  admin->importRawDataFrom(JString(raw.c_str()));
  ASSERT_EQ(0u, boxes.count()) << boxes.lastText();
  EXPECT_EQ("Import done.", status());
  EXPECT_EQ("ours", Read(project(L"ecdata\\000006.CAL\\0001_001_001_000.DAT")));
  EXPECT_FALSE(Exists(project(L"ecdata\\000008.CAL")));
  log = importLog();
  EXPECT_EQ(log.size() - std::string("Import done!").size(), log.rfind("Import done!"));
  // The folder of the last import is kept in the options, where the next chooser can start from
  // it.
  EXPECT_EQ(Narrow(raw), Narrow(admin->options.dataDir));

  // A cal that names no site, component or outage belongs to every project.
  std::wstring plain = tmp.file(L"plain");
  Write(plain + L"\\000007.CAL\\0001_002_002_000.DAT", "no identity");
  admin->importRawDataFrom(JString(plain.c_str()));
  EXPECT_EQ("no identity", Read(project(L"ecdata\\000007.CAL\\0001_002_002_000.DAT")));
}

// Unlike the reports, where No skips one file, a No here counts as a failure of the whole import:
// the question is followed by an error box, b.mdb is never reached and no log is shown.
TEST_F(Imports, DatabasesAndMapsAskBeforeOverwritingAndNoStopsTheImport) {
  Write(old + L"\\a.mdb", "new a");
  Write(old + L"\\b.mdb", "new b");
  Write(project(L"dbms\\a.mdb"), "old a");
  boxes.answer(IDNO);
  admin->importDatabaseFiles(list({old + L"\\a.mdb", old + L"\\b.mdb"}));
  // Box 0 is the question and box 1 the error that follows from the answer.
  ASSERT_EQ(2u, boxes.count());
  EXPECT_EQ("File already exists.\nDo you wish to overwrite it?", Narrow(boxes.all()[0].text));
  EXPECT_EQ("QuelAdmin (09-1009)", boxes.lastTitle());
  EXPECT_EQ("Could not import databases.\n\nCould not copy file:\n    \"" + Narrow(old) +
                "\\a.mdb\"\nto directory:\n    \"dbms\"\n\nThe existing file was kept.",
            boxes.lastText());
  EXPECT_EQ("old a", Read(project(L"dbms\\a.mdb")));
  EXPECT_FALSE(Exists(project(L"dbms\\b.mdb"))); // nothing further is copied
  EXPECT_TRUE(shownLogs.empty());
  boxes.clear();

  CreateDirectoryW(project(L"maps").c_str(), nullptr); // the demo project has none
  Write(old + L"\\top.map", "top");
  Write(old + L"\\bottom.map", "bottom");
  // Runs in the same window after the failed import, which shows that a failure leaves the program
  // usable.
  admin->importMapFiles(list({old + L"\\top.map", old + L"\\bottom.map"}));
  ASSERT_EQ(0u, boxes.count()) << boxes.lastText();
  EXPECT_EQ("Successfully imported maps.", status());
  EXPECT_EQ("top", Read(project(L"maps\\top.map")));
  EXPECT_EQ("bottom", Read(project(L"maps\\bottom.map")));
}

// The chosen file takes the fixed name project.cmp whatever it was called, so other.cmp replaces
// the project's component. No box appears although the target exists.
TEST_F(Imports, TheComponentReplacesTheProjectsWithoutAQuestion) {
  Write(old + L"\\other.cmp", "another model");
  // Has to be set up before the command, since commandHandler returns only after the chooser has
  // been closed.
  DialogDriver chooser(L"", [&](HWND dialog) {
    SetFileNameField(dialog, old + L"\\other.cmp");
    PressButton(dialog, IDOK);
  });
  admin->commandHandler(QA_IMPORT_COMPONENT);
  chooser.join();
  ASSERT_EQ(0u, boxes.count()) << boxes.lastText();
  EXPECT_EQ("Successfully imported components.", status());
  EXPECT_EQ("another model", Read(project(L"config\\system\\project.cmp")));
  // The options keep the folder of the chosen file, with a trailing backslash and without the file
  // name.
  EXPECT_EQ(Narrow(old) + "\\", Narrow(admin->options.compDir));

  // A cancelled chooser ends the command without a log.
  DeleteFileW(QuelAdminLogPath(LOG_IMPORT));
  DialogDriver cancelled(L"", [](HWND dialog) { PressButton(dialog, IDCANCEL); });
  admin->commandHandler(QA_IMPORT_MAPS);
  cancelled.join();
  // The log of the component import was deleted above, so a file found here could only come from
  // the cancelled command.
  EXPECT_FALSE(Exists(std::wstring(QuelAdminLogPath(LOG_IMPORT))));
}

// Seven of the eight old tables exist, and the missing robot table is the case under test: its
// failure is written to the log, yet the import ends as successful and no fixture.tbl appears.
TEST_F(Imports, OldLookupTablesGetTheirNewNamesAndAMissingOneIsPassedOver) {
  wchar_t const *const tables[] = {L"users\\default_opertype.tbl", L"probe\\default_probes.tbl",
                                   L"pusher\\default_pushers.tbl", L"site\\default_sites.tbl",
                                   L"standard\\default_standards.tbl", L"tester\\default_testers.tbl",
                                   L"users\\default_users.tbl"}; // no robot table
  // Each table holds its own old path as content, so reading a new file tells which old one it
  // came from.
  for (wchar_t const *t : tables) Write(old + L"\\tables\\" + t, Narrow(t));
  std::wstring here = static_cast<wchar_t const *>(GetCurrentDir());
  // The user may choose the old installation or its tables folder; both have to lead to the same
  // files.
  for (std::wstring chosen : {old + L"\\", old + L"\\tables\\"}) {
    SCOPED_TRACE(Narrow(chosen));
    // Without this the second pass could succeed on the files of the first.
    RemoveTree(install + L"\\user\\tables");
    admin->importOldTablesFrom(JString(chosen.c_str()));
    ASSERT_EQ(0u, boxes.count()) << boxes.lastText();
    EXPECT_EQ("Successfully imported lookup tables.", status());
    struct Name {
      wchar_t const *newName;
      char const *from;
    } const names[] = {{L"oper_type.tbl", "users\\default_opertype.tbl"}, {L"probe.tbl", "probe\\default_probes.tbl"},
                       {L"pusher.tbl", "pusher\\default_pushers.tbl"},    {L"site.tbl", "site\\default_sites.tbl"},
                       {L"standard.tbl", "standard\\default_standards.tbl"},
                       {L"tester.tbl", "tester\\default_testers.tbl"},   {L"user.tbl", "users\\default_users.tbl"}};
    for (Name const &n : names) EXPECT_EQ(n.from, Read(install + L"\\user\\tables\\" + n.newName)) << n.from;
    EXPECT_FALSE(Exists(install + L"\\user\\tables\\fixture.tbl"));
    std::string log = importLog();
    EXPECT_NE(std::string::npos, log.find("* Import to " + Narrow(install) + "\\user\\tables" + CRLF));
    size_t robot = log.find("COPY   " + Narrow(old) + "\\tables\\robot\\default_robot.tbl");
    ASSERT_NE(std::string::npos, robot);
    // The search starts at the robot line, so an error belonging to an earlier file does not
    // count.
    EXPECT_NE(std::string::npos, log.find("*** ERROR: Copy failed", robot));
    // The import must leave the current directory as it found it, since relative paths elsewhere
    // depend on it.
    EXPECT_EQ(here, std::wstring(static_cast<wchar_t const *>(GetCurrentDir())));
  }
}

// The three imports differ in depth and choice: rules are taken with their subfolders but only as
// .rul files, while defect lists come from the top folder alone, so sub\e.def stays behind.
TEST_F(Imports, OldRulesDefectListsAndReportMacrosGoToTheMasterFolders) {
  Write(old + L"\\config\\autojudge\\a.rul", "rule a");
  Write(old + L"\\config\\autojudge\\sg\\b.rul", "rule b");
  Write(old + L"\\config\\autojudge\\notes.txt", "not a rule");
  Write(old + L"\\config\\defect_lists\\d.def", "defects");
  Write(old + L"\\config\\defect_lists\\sub\\e.def", "not this one");
  Write(old + L"\\config\\report_macros\\m.rep", "macros");
  admin->importOldRulesFrom(JString((old + L"\\").c_str()));
  EXPECT_EQ("Successfully imported auto rules.", status());
  EXPECT_EQ("rule a", Read(install + L"\\user\\auto_rules\\a.rul"));
  EXPECT_EQ("rule b", Read(install + L"\\user\\auto_rules\\sg\\b.rul"));
  EXPECT_FALSE(Exists(install + L"\\user\\auto_rules\\notes.txt"));
  // A chosen folder that ends so already is not extended again; a missing master folder is made.
  admin->importOldDefectListsFrom(JString((old + L"\\config\\defect_lists\\").c_str()));
  EXPECT_EQ("Successfully imported defect lists.", status());
  EXPECT_EQ("defects", Read(install + L"\\user\\defect_lists\\d.def"));
  EXPECT_FALSE(Exists(install + L"\\user\\defect_lists\\e.def"));
  // Here the installation's root is given, without a trailing backslash, and config\report_macros
  // is added to it.
  admin->importOldReportMacrosFrom(JString(old.c_str()));
  EXPECT_EQ("Successfully imported report macros.", status());
  EXPECT_EQ("macros", Read(install + L"\\user\\report_macros\\m.rep"));
  EXPECT_EQ(0u, boxes.count()) << boxes.lastText();

  // A folder without the old files cannot be listed: the error box, nothing copied.
  admin->importOldReportMacrosFrom(JString(tmp.file(L"empty").c_str()));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("QuelAdmin (09-1014)", boxes.lastTitle());
  // Position 0 means that the text starts so; the reason after it is left open.
  EXPECT_EQ(0u, boxes.lastText().find("Could not import report macros.\n\n")) << boxes.lastText();
}

// Follows the chosen folder from the chooser through the options in memory to the options file,
// and reads it back with a fresh object.
TEST_F(Imports, TheOldInstallationsChooserRemembersItsFolderWhenTheProgramEnds) {
  std::wstring macros = old + L"\\config\\report_macros";
  Write(macros + L"\\m.rep", "macros");
  // The chooser opens on this folder, so pressing OK at once chooses it.
  admin->oldDirDlg.setInitialDir(macros.c_str());
  DialogDriver chooser(L"", [](HWND dialog) { PressButton(dialog, IDOK); });
  admin->commandHandler(QA_OLD_REPORT_MACROS);
  chooser.join();
  ASSERT_EQ(0u, boxes.count()) << boxes.lastText();
  EXPECT_EQ("macros", Read(install + L"\\user\\report_macros\\m.rep"));
  // Destroying the window is what stores the options, so it has to happen before the file is read.
  // TearDown calls closeWindow again, which returns at once because admin is null by then.
  closeWindow();
  QuelAdminOptions stored;
  ASSERT_TRUE(stored.load(JString((install + L"\\config\\queladmin.opt").c_str()), false));
  // The constructor gives rootDir another value, so a match proves that it came from the file.
  EXPECT_EQ(Narrow(macros) + "\\", Narrow(stored.rootDir));
}

// A report that cannot be read does not stop the import or raise a box. The other report arrives,
// and the status line shows the warning in place of the success message, so the user does not miss
// it.
TEST_F(Imports, AnOldReportInUseIsPassedOverAndTheWarningStaysInSight) {
  Write(old + L"\\AB_1R05_SGA_1_12_INITIAL.rep", "initial");
  Write(old + L"\\AB_1R05_SGA_1_13_HELD.rep", "held");
  // Share mode 0 keeps the import from opening the file until CloseHandle below.
  HANDLE held = CreateFileW((old + L"\\AB_1R05_SGA_1_13_HELD.rep").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, held);
  admin->importReportsFrom(JString(old.c_str()));
  CloseHandle(held);
  ASSERT_EQ(0u, boxes.count()) << boxes.lastText();
  EXPECT_EQ("initial", Read(project(L"reports\\00012_INITIAL.rep")));
  EXPECT_FALSE(Exists(project(L"reports\\00013_HELD.rep")));
  EXPECT_EQ("(09-1016) 1 file(s) in use by another program were not copied; see the log.", status());
  std::string log = importLog();
  EXPECT_NE(std::string::npos, log.find("*** ERROR: Copy failed "));
  EXPECT_NE(std::string::npos, log.find("*** WARNING: 1 file(s) in use by another program were not copied ***"));
}
