// New, Copy, Save As and Replicate on real folders with the main window:
// what each puts on disk, its log, the lock that moves with the project, the
// user's stop, files in use, and the failures that stop an operation.
#include "adminfixture.h"
#include <queladmin/copyprogress.h>
#include <queladmin/projectrules.h>
#include <tavik/jdatetime.h>
#include <tavik/jmacro.h>
#include <tavik/jprompt.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/screenshot.h>
#include <algorithm>

using namespace adminfixture;

namespace {

// Fills the source column of the log with blanks. A text that is longer already is returned whole,
// never cut, so a long path simply pushes the arrow to the right.
std::string Padded(std::string text, size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

std::string const CRLF = "\r\n";

// The log's time line, which holds the time of the run, as a fixed text.
std::string MaskTime(std::string log, std::string const &prefix) {
  // Replaces what stands between the prefix and the end of its line. Without the prefix the log
  // comes back unchanged, and the comparison that follows then fails and shows it.
  size_t at = log.find(prefix);
  if (at == std::string::npos) return log;
  size_t end = log.find(CRLF, at);
  return log.replace(at + prefix.size(), end - at - prefix.size(), "<time>");
}

// The folders below a folder, relative to it, sorted.
void FoldersBelow(std::wstring const &root, std::wstring const &rel, std::vector<std::string> &out) {
  // Lists a folder before the folders inside it and appends to out, so the recursion fills one
  // list. Files are passed over.
  for (std::wstring const &name : FolderNames(root + (rel.empty() ? L"" : L"\\" + rel))) {
    std::wstring path = rel.empty() ? name : rel + L"\\" + name;
    if (!IsFolder(root + L"\\" + path)) continue;
    out.push_back(Narrow(path));
    FoldersBelow(root, path, out);
  }
}

// Adds to P1 and the empty installation the default files that New copies. The content of a file
// names its origin, so a test can tell which of two files with the same name was taken.
class ProjectOps : public AdminTest {
protected:
  // The installation's default files: some in "user", some in "system", some in both.
  void installDefaults(bool withComponent = true) {
    Write(install + L"\\user\\screen_layouts\\layouts.scr", "user layouts");
    Write(install + L"\\system\\screen_layouts\\layouts.scr", "system layouts");
    Write(install + L"\\system\\display_formats\\display_format.opt", "system display format");
    Write(install + L"\\user\\defect_lists\\defect_list.def", "user defects");
    // Leaving it out makes the one default file that neither user nor system has, which is how a
    // test brings New to a stop. Otherwise it is P1's own component, so the result can be compared
    // byte for byte.
    if (withComponent)
      Write(install + L"\\system\\comp\\project.cmp", Read(p1 + L"\\config\\system\\project.cmp"));
    Write(install + L"\\user\\report_macros\\macros.rep", "user macros");
    Write(install + L"\\user\\tables\\probe.tbl", "probes");
    Write(install + L"\\user\\tables\\site.tbl", "sites");
    Write(install + L"\\user\\map_templates\\top.map", "map");
    Write(install + L"\\user\\report_formats\\both.fmt", "user both");
    Write(install + L"\\user\\report_formats\\user.fmt", "user only");
    Write(install + L"\\system\\report_formats\\both.fmt", "system both");
    Write(install + L"\\system\\report_formats\\system.fmt", "system only");
  }
};

} // namespace

// Checks New from three sides: the tree and files on disk, the project record read back from the
// file, and the complete log. The log lists its steps in order, so a change to the order in which
// folders are made or defaults copied shows up here.
TEST_F(ProjectOps, NewMakesTheTreeTheDefaultFilesAndItsLog) {
  installDefaults();
  std::wstring folder = tmp.file(L"NEW1");
  admin->newProjectAt(JString(folder.c_str()));
  ASSERT_EQ(0u, boxes.count()) << boxes.lastText();
  EXPECT_EQ(Narrow(folder), projectDir());
  EXPECT_EQ("Successfully created project.", status());

  std::vector<std::string> folders;
  FoldersBelow(folder, L"", folders);
  std::vector<std::string> expected;
  for (wchar_t const *f : queladmin::PROJECT_FOLDERS) expected.push_back(Narrow(f));
  // Both lists are put in the same order without regard to case; the comparison of the names after
  // that is still exact.
  std::sort(expected.begin(), expected.end(), [](std::string const &a, std::string const &b) {
    return _stricmp(a.c_str(), b.c_str()) < 0;
  });
  std::sort(folders.begin(), folders.end(), [](std::string const &a, std::string const &b) {
    return _stricmp(a.c_str(), b.c_str()) < 0;
  });
  EXPECT_EQ(expected, folders);
  struct File {
    wchar_t const *path;
    char const *content;
  } const files[] = {
      {L"config\\system\\layouts.scr", "user layouts"},      // user before system
      {L"config\\dbms\\display_format.opt", "system display format"},
      {L"defect_lists\\defect_list.def", "user defects"},
      {L"config\\report\\macros.rep", "user macros"},
      {L"tables\\probe.tbl", "probes"},
      {L"maps\\top.map", "map"},
      {L"report_formats\\both.fmt", "system both"},          // the system's report formats win
      {L"report_formats\\user.fmt", "user only"},
      {L"report_formats\\system.fmt", "system only"},
  };
  // For layouts.scr the user's file is taken and the system's ignored, but for both.fmt the
  // system's content wins, because both folders of report formats are copied whole, one after the
  // other.
  for (File const &f : files) EXPECT_EQ(f.content, Read(folder + L"\\" + f.path)) << Narrow(f.path);
  EXPECT_EQ(ReadFileBytes(p1 + L"\\config\\system\\project.cmp"),
            ReadFileBytes(folder + L"\\config\\system\\project.cmp"));

  // The new project's record: fresh, with the panel's site and outage.
  ASSERT_TRUE(Proj.loadProject());
  // The project was just read again from its file, so these values are what New stored and not
  // what was left in memory.
  EXPECT_EQ("DMO", Narrow(Proj.site.site_code));
  EXPECT_EQ("", Narrow(Proj.site.comp_name));
  EXPECT_EQ("2024 SPRING", Narrow(Proj.outage));
  EXPECT_EQ(0, Proj.flags);
  EXPECT_EQ("", Narrow(Proj.notes));
  EXPECT_EQ(Narrow(QUELLAFORM_REV), Narrow(Proj.createdRev));
  // The lock moved with the project.
  EXPECT_TRUE(Exists(LockOf(folder)));
  EXPECT_FALSE(Exists(LockOf(p1)));
  EXPECT_EQ((std::vector<std::string>{Narrow(QuelAdminLogPath(LOG_CREATE))}), shownLogs);

  std::string log = "************************************************************************" + CRLF + "*" + CRLF +
                    "* Create  : " + Narrow(folder) + CRLF + "* Time    : <time>" + CRLF + "*" + CRLF +
                    "************************************************************************" + CRLF + CRLF +
                    "Project File ='" + Narrow(folder) + "\\project.evn'" + CRLF;
  // A CREATE line has no source, so 58 blanks keep its arrow in the column of the COPY lines.
  auto create = [&](std::string const &path) { log += "CREATE " + std::string(58, ' ') + " --> " + path + CRLF; };
  // The project folder is logged with its full path, the folders below it relative to it.
  create(Narrow(folder));
  for (wchar_t const *f : queladmin::PROJECT_FOLDERS) create(Narrow(f));
  auto copy = [&](std::wstring const &source, std::string const &target) {
    log += "COPY   " + Padded(Narrow(source), 58) + " --> " + target + CRLF;
  };
  copy(install + L"\\user\\screen_layouts\\layouts.scr", "config\\system\\layouts.scr");
  copy(install + L"\\system\\display_formats\\display_format.opt", "config\\dbms\\display_format.opt");
  copy(install + L"\\user\\defect_lists\\defect_list.def", "defect_lists\\defect_list.def");
  copy(install + L"\\system\\comp\\project.cmp", "config\\system\\project.cmp");
  copy(install + L"\\user\\report_macros\\macros.rep", "config\\report\\macros.rep");
  copy(install + L"\\user\\tables\\probe.tbl", "tables\\probe.tbl");
  copy(install + L"\\user\\tables\\site.tbl", "tables\\site.tbl");
  copy(install + L"\\user\\map_templates\\top.map", "maps\\top.map");
  copy(install + L"\\user\\report_formats\\both.fmt", "report_formats\\both.fmt");
  copy(install + L"\\user\\report_formats\\user.fmt", "report_formats\\user.fmt");
  // The second copy onto both.fmt: the user's came two lines earlier and is overwritten here,
  // which explains the content checked above.
  copy(install + L"\\system\\report_formats\\both.fmt", "report_formats\\both.fmt");
  copy(install + L"\\system\\report_formats\\system.fmt", "report_formats\\system.fmt");
  // Uses the date loaded from the new project, so the line has to agree with the stored record.
  log += "Outage Date  = " + Narrow(Proj.created.to_string("%m/%d/%Y")) + CRLF;
  log += "Software Rev ='" + Narrow(QUELLAFORM_REV) + "'" + CRLF;
  log += "Modified Rev ='" + Narrow(QUELLAFORM_REV) + "'" + CRLF;
  // The log is compared as a whole; only the time, which differs from run to run, is masked.
  EXPECT_EQ(log, MaskTime(logOf(LOG_CREATE), "* Time    : "));
}

// The component is missing in both user and system. New gives up at that file, and the program has
// to return to P1 with its caption and its lock, although it had begun on another project.
TEST_F(ProjectOps, ADefaultFileMissingEverywhereStopsNewAndTheOpenProjectComesBack) {
  installDefaults(false);
  std::wstring folder = tmp.file(L"NEW2");
  admin->newProjectAt(JString(folder.c_str()));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("QuelAdmin (09-1003)", boxes.lastTitle());
  std::string text = boxes.lastText();
  // The message names the system path, the second and last place searched. The reason after the
  // blank line is not compared.
  EXPECT_EQ(0u, text.find("Could not create project.\n\nCould not copy file:\n    \"" +
                          Narrow(install + L"\\system\\comp\\project.cmp") + "\"\nto:\n    \"config\\system\\project.cmp\"\n\n"))
      << text;
  EXPECT_EQ(Narrow(p1), projectDir());
  EXPECT_EQ(Narrow(QuelAdminCaption(false, Proj.getProjDir())), Narrow(admin->getCaption()));
  EXPECT_TRUE(Exists(LockOf(p1)));
  // There is no clean-up after a failure: folders made before the error remain on disk.
  EXPECT_TRUE(IsFolder(folder + L"\\config\\system")); // what was made stays
  EXPECT_TRUE(shownLogs.empty());                         // a failed log is not shown
  // The log is written although it is not shown, so the cause can still be looked up.
  EXPECT_NE(std::string::npos, logOf(LOG_CREATE).find("*** ERROR: Copy failed "));
}

// Puts files into folders whose contents must not be replicated and others into docs, which must.
// Three outcomes are told apart: a folder made but left empty (reports, exports), a folder left
// out altogether (reports_old), and a file carried over (docs\notes.txt).
TEST_F(ProjectOps, ReplicationTakesTheSettingsAndLeavesTheData) {
  Write(p1 + L"\\reports\\00001_A.rep", "a");
  Write(p1 + L"\\reports\\00002_B.rep", "b");
  Write(p1 + L"\\reports_old\\00003_C.rep", "c");
  Write(p1 + L"\\exports\\e.txt", "e");
  Write(p1 + L"\\history\\ZEZA\\h.hst", "h");
  Write(p1 + L"\\temp\\system_state.cfg", "state");
  Write(p1 + L"\\config\\system_state.cfg", "state");
  Write(p1 + L"\\docs\\notes.txt", "notes");
  Write(p1 + L"\\docs\\plan[TOLVARAN_DIR].txt", "a name with brackets"); // taken as it is, not as a macro
  std::wstring target = tmp.file(L"R1");
  admin->replicateProjectTo(JString(target.c_str()));
  ASSERT_EQ(0u, boxes.count()) << boxes.lastText();
  EXPECT_EQ(Narrow(target), projectDir());
  EXPECT_EQ("Successfully replicated project.", status());
  struct Case {
    wchar_t const *path;
    bool exists;
    bool folder;
  } const cases[] = {
      {L"reports", true, true},       {L"reports\\00001_A.rep", false, false}, {L"reports_old", false, true},
      {L"exports", true, true},       {L"exports\\e.txt", false, false},       {L"history\\ZEZA", true, true},
      {L"history\\ZEZA\\h.hst", false, false}, {L"temp", true, true},          {L"temp\\system_state.cfg", false, false},
      {L"config\\system_state.cfg", false, false}, {L"docs\\notes.txt", true, false},
      {L"config\\system\\project.cmp", true, false}, {L"ecdata", true, true},  {L"ecdata\\000001.CAL", false, true},
      {L"docs\\plan[TOLVARAN_DIR].txt", true, false},
  };
  for (Case const &c : cases) {
    EXPECT_EQ(c.exists, Exists(target + L"\\" + c.path)) << Narrow(c.path);
    // The kind is compared only for what should exist; for the absent entries the folder value has
    // no effect.
    if (c.exists) EXPECT_EQ(c.folder, IsFolder(target + L"\\" + c.path)) << Narrow(c.path);
  }
  EXPECT_TRUE(FolderNames(target + L"\\reports").empty());
  std::string log = logOf(LOG_REPLICATE);
  // A folder that is left out is logged and so are the files in it, as reports_old and its
  // 00003_C.rep show.
  for (char const *skipped : {"reports\\00001_A.rep", "reports\\00002_B.rep", "reports_old", "reports_old\\00003_C.rep",
                              "temp\\system_state.cfg", "config\\system_state.cfg", "ecdata\\000001.CAL"})
    EXPECT_NE(std::string::npos, log.find("SKIP   " + std::string(skipped) + CRLF)) << skipped;
  EXPECT_NE(std::string::npos, log.find("* Replicate " + Narrow(p1) + " to " + Narrow(target) + CRLF));

  // The new project: today's date, this revision, all four flags; the lock moved.
  ASSERT_TRUE(Proj.loadProject());
  // 15 is 1 + 2 + 4 + 8, the four lowest bits set.
  EXPECT_EQ(15, Proj.flags);
  JDateTime now;
  // Compared by day, because the time of creation lies a little before now.
  EXPECT_EQ(Narrow(now.to_string("%m/%d/%Y")), Narrow(Proj.created.to_string("%m/%d/%Y")));
  EXPECT_EQ(Narrow(QUELLAFORM_REV), Narrow(Proj.modifiedRev));
  EXPECT_EQ("DMO", Narrow(Proj.site.site_code));
  EXPECT_TRUE(Exists(LockOf(target)));
  EXPECT_FALSE(Exists(LockOf(p1)));
}

// Folder names on Windows may differ in case from the names in the rules, so the comparison has to
// ignore it.
TEST_F(ProjectOps, AFolderNamedReportsInAnotherCaseIsSkippedToo) {
  // Needed first: Windows would treat Reports as the existing reports folder and keep the old
  // spelling.
  RemoveTree(p1 + L"\\reports");
  Write(p1 + L"\\Reports\\00001_A.rep", "a");
  std::vector<std::wstring> names = FolderNames(p1);
  // Makes sure that the disk really holds the capital letter, without which the test would prove
  // nothing.
  ASSERT_EQ(1, std::count(names.begin(), names.end(), L"Reports"));
  std::wstring target = tmp.file(L"R2");
  admin->replicateProjectTo(JString(target.c_str()));
  ASSERT_EQ(0u, boxes.count()) << boxes.lastText();
  EXPECT_FALSE(Exists(target + L"\\Reports"));
  EXPECT_NE(std::string::npos, logOf(LOG_REPLICATE).find("SKIP   Reports" + CRLF));
}

// Replicate insists on making its target folder itself, so even an empty one that exists is an
// error. Nothing is written into it, and P1 stays open.
TEST_F(ProjectOps, ReplicatingOntoAnExistingFolderFailsAtOnce) {
  std::wstring target = tmp.file(L"R3");
  CreateDirectoryW(target.c_str(), nullptr);
  admin->replicateProjectTo(JString(target.c_str()));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("QuelAdmin (09-1000)", boxes.lastTitle());
  EXPECT_EQ(0u, boxes.lastText().find("Replicate project failed.\n\nCould not create directory \"" + Narrow(target) +
                                      "\".\n"))
      << boxes.lastText();
  EXPECT_EQ(Narrow(p1), projectDir());
  EXPECT_TRUE(FolderNames(target).empty());
  EXPECT_TRUE(shownLogs.empty());
}

// Two kinds of files stay behind for different reasons: lock files are left out on purpose and
// logged as SKIP, while docs.txt cannot be read and is reported as in use. The rest is copied and
// the operation still counts as done.
TEST_F(ProjectOps, CopyLeavesTheLocksOutAndTellsOfFilesInUse) {
  // CREATE_ALWAYS makes the file, and share mode 0 keeps it closed to the copy until CloseHandle.
  HANDLE held = CreateFileW((p1 + L"\\docs.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, held);
  Write(p1 + L"\\temp\\tolvaran_lock.tmp", "");
  std::wstring target = tmp.file(L"C1");
  admin->copyProjectTo(JString(target.c_str()), false);
  CloseHandle(held);
  ASSERT_EQ(0u, boxes.count()) << boxes.lastText();
  EXPECT_EQ(Narrow(p1), projectDir()); // Copy keeps the open project
  EXPECT_TRUE(Exists(target + L"\\project.evn"));
  EXPECT_TRUE(Exists(target + L"\\ecdata\\000001.CAL"));
  EXPECT_FALSE(Exists(target + L"\\docs.txt"));
  EXPECT_FALSE(Exists(target + L"\\temp\\tolvaran_lock.tmp"));
  // The program's own lock must not travel along, or the copy would look as if it were in use.
  EXPECT_FALSE(Exists(LockOf(target)));
  EXPECT_TRUE(Exists(LockOf(p1)));
  ASSERT_EQ(1, admin->filesInUse().getCount());
  // The warning takes the place of a plain success message in the status line.
  EXPECT_NE(std::string::npos, status().find("(09-1016) 1 file(s) in use by another program were not copied"))
      << status();
  std::string log = logOf(LOG_COPY);
  EXPECT_NE(std::string::npos, log.find("* Copy " + Narrow(p1) + " to " + Narrow(target) + CRLF));
  EXPECT_NE(std::string::npos, log.find("Copy " + Narrow(p1) + CRLF));
  EXPECT_NE(std::string::npos, log.find("SKIP   temp\\tolvaran_lock.tmp" + CRLF));
  EXPECT_NE(std::string::npos, log.find("*** IN USE, not copied: " + Narrow(p1) + "\\docs.txt ***" + CRLF));
  EXPECT_NE(std::string::npos, log.find("Copy project done!" + CRLF));
  EXPECT_EQ(1u, shownLogs.size());
}

// The edit is made in the panel but not saved before the call. It has to end up in the copy only:
// the project.evn of P1 stays the same byte for byte, while the one in C2 reads 2025 FALL.
TEST_F(ProjectOps, SaveAsSwitchesToTheCopyAndStoresThePanelThere) {
  admin->outagePrompt->setText(JString(L"2025 FALL"));
  // Marks the field as edited, so that there is something to store; the last check expects the
  // mark to be gone.
  admin->outagePrompt->setIsModified(true);
  std::wstring target = tmp.file(L"C2");
  std::vector<uint8_t> before = ReadFileBytes(p1 + L"\\project.evn");
  admin->copyProjectTo(JString(target.c_str()), true);
  ASSERT_EQ(0u, boxes.count()) << boxes.lastText();
  EXPECT_EQ(Narrow(target), projectDir());
  EXPECT_EQ(Narrow(QuelAdminCaption(false, JString(target.c_str()))), Narrow(admin->getCaption()));
  EXPECT_EQ(before, ReadFileBytes(p1 + L"\\project.evn"));
  // Reads the record of C2 from disk, so the next check does not just see the panel's text in
  // memory.
  ASSERT_TRUE(Proj.loadProject());
  EXPECT_EQ("2025 FALL", Narrow(Proj.outage));
  EXPECT_TRUE(Exists(LockOf(target)));
  EXPECT_FALSE(Exists(LockOf(p1)));
  EXPECT_FALSE(admin->isAnyModified());
}

namespace {
// A hook procedure gets no pointer of the caller's, so the hook handle and the result have to be
// shared through variables outside the test.
HHOOK stopHook = nullptr;
bool stopPressed = false;

// Presses Stop as soon as the progress window shows, before its first file.
LRESULT CALLBACK PressStopWhenShown(int code, WPARAM wParam, LPARAM lParam) {
  // Windows sends HCBT_ACTIVATE when a window is about to become active, with its handle in
  // wParam. Other windows fail the cast and are ignored, and stopPressed keeps a later activation
  // from clicking again.
  if (code == HCBT_ACTIVATE && !stopPressed) {
    auto *progress = dynamic_cast<queladmin::CopyProgressDlg *>(WindowFromHandle(reinterpret_cast<HWND>(wParam)));
    if (progress) {
      PostClick(progress->getStopButton());
      stopPressed = true;
    }
  }
  // Passed on in every case, so that other hooks see the event and the activation is not refused.
  return CallNextHookEx(stopHook, code, wParam, lParam);
}
} // namespace

TEST_F(ProjectOps, ACopyStoppedByTheUserIsAbortedAndTakesTheLockAgain) {
  // The flag outlives a test, so a repeated run would otherwise start with it set and never press
  // Stop.
  stopPressed = false;
  // Limited to the current thread, so windows of other threads and programs do not reach the
  // procedure.
  HHOOK hook = stopHook = SetWindowsHookExW(WH_CBT, &PressStopWhenShown, nullptr, GetCurrentThreadId());
  ASSERT_NE(nullptr, hook);
  std::wstring target = tmp.file(L"C3");
  admin->copyProjectTo(JString(target.c_str()), true);
  // Removed before the first ASSERT, which could otherwise leave the hook active for the tests
  // that follow.
  UnhookWindowsHookEx(hook);
  ASSERT_TRUE(stopPressed);
  // A stop is the user's wish and not an error: no box, only a red message in the status line.
  EXPECT_EQ(0u, boxes.count()) << boxes.lastText();
  EXPECT_EQ("(09-1001) Copy project aborted!", status());
  EXPECT_EQ(RGB(255, 0, 0), admin->getMessageWin()->field(0)->getBackground());
  // Save As was asked for, yet P1 stays open and takes its lock back, since the switch follows
  // only a finished copy.
  EXPECT_EQ(Narrow(p1), projectDir()); // a stopped copy is not switched to
  EXPECT_TRUE(Exists(LockOf(p1)));
  EXPECT_FALSE(Exists(target + L"\\project.evn"));
  EXPECT_NE(std::string::npos, logOf(LOG_COPY).find("Copy project aborted!" + CRLF));
  // The main window must accept input again after the progress window is gone.
  EXPECT_TRUE(admin->isEnabled());
}

// A plain file stands where the target's parent folder should be, so the target cannot be made. In
// contrast to a stop, this raises an error box, and no log is shown; P1 stays open and locked in
// both cases.
TEST_F(ProjectOps, ACopyThatFailsIsAnErrorNotDone) {
  Write(tmp.file(L"afile"), "x");
  std::wstring target = tmp.file(L"afile") + L"\\C4";
  admin->copyProjectTo(JString(target.c_str()), true);
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("QuelAdmin (09-1002)", boxes.lastTitle());
  EXPECT_EQ(0u, boxes.lastText().find("Could not copy project.\n\nCould not create directory \"" + Narrow(target)))
      << boxes.lastText();
  // The status line must not claim success after the error box.
  EXPECT_EQ(std::string::npos, status().find("done")) << status();
  EXPECT_EQ(Narrow(p1), projectDir());
  EXPECT_TRUE(Exists(LockOf(p1)));
  EXPECT_TRUE(shownLogs.empty());
}
