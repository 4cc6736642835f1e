// The report window on real windows over data set 1 on the demo cal: its
// menus and caption, Cancel with No putting the report back, the copies of
// the report in the cal folder, the Anser CSV export and clearing.
#include "../../datamodel/tests/basistest.h"
#include "editorfixtures.h"
#include <basislib/project.h>
#include <basislib/reportdlg.h>
#include <basislib/systemoptions.h>
#include <gtest/gtest.h>
#include <tavik/jmenu.h>
#include <tavik/jmessagewin.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>

using namespace editorfixture;

// A file-level static, so it exists before the first fixture is set up.
static TestApplication app("Report Window Test");

namespace {

// FindPos also hands back the menu that holds the item and its position; both are dropped here,
// since the tests ask just whether the item is there.
bool HasItem(HMENU menu, int id) {
  HMENU holder = nullptr;
  int pos = 0;
  return FindPos(menu, id, &holder, &pos);
}

// Reads by position, so submenus are not entered: the result is the menu bar from left to right.
std::vector<std::string> TopMenus(HMENU menu) {
  std::vector<std::string> names;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) names.push_back(Narrow(GetMenuStringW(menu, i, MF_BYPOSITION)));
  return names;
}

// A relative path, so it is found from the current directory.
std::wstring const REPORT = L"reports\\00001_PRI.rep";

bool FileExists(std::wstring const &path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Each test works on data set 1 with real files in the project and in the cal folder, so SetUp
// restores the report file and TearDown removes what the tests add to the cal.
class ReportWindow : public ::testing::Test {
protected:
  WithDataSets sets;
  BoxRecorder boxes;
  DataSet *ds = nullptr;
  // Every test starts on the demo's report as the project had it.
  void SetUp() override {
    RegisterToolkitClasses();
    // Being static, this is read once, in the first SetUp, before a test has changed the file.
    // Read anew each time, it would take the previous test's edits for the starting state.
    static std::vector<uint8_t> const demoReport = ReadFileBytes(REPORT);
    // Stops before an empty read could be written over the report file.
    ASSERT_FALSE(demoReport.empty());
    WriteFileBytes(REPORT, demoReport);
    ds = Dset[0];
    // Set before the cal is opened; the report and CSV names expected below carry it.
    ds->name = "PRI";
    ASSERT_TRUE(OpenDemoCal(*ds));
  }
  void TearDown() override {
    // A name that a test did not create makes DeleteFileW fail, which does no harm here. A copy
    // left behind would break the check that the cal folder starts without 00001_PRI.rep.
    for (wchar_t const *name : {L"00001_PRI.rep", L"00009_PRI.rep", L"REPORT.PRI.CSV"})
      DeleteFileW((calFolder() + L"\\" + name).c_str());
    // The folder that the CSV test puts in the way of its second export. RemoveDirectoryW takes it
    // only while it is empty.
    RemoveDirectoryW((calFolder() + L"\\TOLVARAN.PRI.CSV").c_str());
  }
  // The tests copy this text right after a command, inside the step, because the next command may
  // write its own message over it.
  std::string status(ReportDlg *d) { return Narrow(d->getMessageWin()->field(0)->getText()); }
  std::wstring calFolder() { return std::wstring(static_cast<wchar_t *>(ds->cal.getDirName())); }
  // Runs the window with the steps inside its loop; the last step ends it.
  bool run(ReportDlg *d, std::vector<TickSteps::Step> steps) {
    // A step that returns false is called again on a later tick; one that returns true is
    // finished.
    TickSteps ticks(std::move(steps));
    ShowModal(d);
    return ticks.done();
  }
};

} // namespace

TEST_F(ReportWindow, CancelWithNoPutsTheReportBackAndWritesIt) {
  int before = ds->report.numEntry();
  // Added before the window is made, so it belongs to the state that Cancel has to bring back.
  ds->report.addEntry(TextLine("ADDED BEFORE OPENING"));
  std::string captionAfterEdit;
  ReportDlg *d = new ReportDlg(nullptr, 0, true, false);
  Report onFile;
  onFile.loadReport(JString(L"reports\\00001_PRI.rep"), Report::LOAD_NO_NOTICE);
  EXPECT_EQ(before + 1, onFile.numEntry()) << "opening the window stores the report at once";
  // Queued before the loop starts, because the question comes up while ShowModal is still running.
  boxes.answer(IDNO);
  run(d, {[&] {
    // Without a change there would be nothing to ask about. The edit also turns the end of the
    // caption from two blanks into " *".
    d->getEditor()->deleteLines(0, 2, true);
    captionAfterEdit = Narrow(d->getCaption());
    PostClick(d->getCancelButton());
    return true;
  }});
  EXPECT_EQ("Report 1 - 00001_PRI.rep *", captionAfterEdit);
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Do you wish to save changes?", boxes.lastText());
  EXPECT_EQ(before + 1, ds->report.numEntry()) << "the entries as the window opened";
  onFile.loadReport(JString(L"reports\\00001_PRI.rep"), Report::LOAD_NO_NOTICE);
  EXPECT_EQ(before + 1, onFile.numEntry());
  // Indexes start at 0, so the old count is the index of the added entry: with 10 entries before,
  // it is entry 10 of 11.
  EXPECT_EQ("ADDED BEFORE OPENING", Narrow(onFile[before].getText()));
}

// The menus and caption of the data set's own report window, then its copies
// in the cal folder: stored there, loaded back (one report: no file dialog),
// not stored over without Yes, and chosen in a file dialog when there are several.
TEST_F(ReportWindow, MenusCaptionAndTheCopiesInTheCal) {
  std::wstring target = calFolder() + L"\\00001_PRI.rep";
  // With a copy already there, the first store would ask about overwriting, and the count of one
  // box below would be wrong.
  ASSERT_FALSE(FileExists(target));
  std::string caption, loaded, notStored;
  std::vector<std::string> menus;
  // These start at the opposite of what is expected, and the count below at -1, so a step that did
  // not run fails the test.
  bool open = false, importMacros = true, saveAsGreyed = false, choosing = false;
  std::wstring initialDir;
  int entries = ds->report.numEntry(), afterCalLoad = -1;
  ReportDlg *d = new ReportDlg(nullptr, 0, true, false);
  run(d, {[&] {
    // The steps' timer ticks on inside the file dialog's loop: those ticks wait.
    if (choosing) return false;
    // Set before the file dialog opens. Its message loop lets the timer call this step again, and
    // without the flag the commands would start over inside themselves.
    choosing = true;
    caption = Narrow(d->getCaption());
    HMENU menu = d->getMenu();
    menus = TopMenus(menu);
    open = HasItem(menu, RD_OPEN);
    importMacros = HasItem(menu, RD_IMPORT_MACROS) || HasItem(menu, RD_EXPORT_MACROS);
    saveAsGreyed = (GetMenuState(menu, RD_SAVE_AS, MF_BYCOMMAND) & MF_GRAYED) != 0;
    SaveWindowBmp(d->getWindow(), L"report_window");

    d->menuHandler(RD_STORE_TO_CAL, 0);
    // Emptied between storing and loading, so that the entry count afterwards proves the load and
    // not what was there before.
    d->getEditor()->clearReport();
    d->menuHandler(RD_LOAD_FROM_CAL, 0);
    loaded = status(d);
    afterCalLoad = ds->report.numEntry();
    // The copy now exists, so the second store asks; No must leave a message other than "Stored".
    boxes.answer(IDNO);
    d->menuHandler(RD_STORE_TO_CAL, 0);
    notStored = status(d);

    // A second report in the cal folder makes loading ambiguous, which is what brings up the file
    // dialog.
    Report other;
    other.addEntry(TextLine("THE OTHER ONE"));
    other.storeReport(JString((calFolder() + L"\\00009_PRI.rep").c_str()), false);
    // Started before the command, because menuHandler does not return until the dialog is closed;
    // the driver fills in the name meanwhile. It is joined once the command is back.
    DialogDriver chooser(L"Choose a Report", [&](HWND dialog) {
      SetFileNameField(dialog, L"00009_PRI.rep");
      PressButton(dialog, IDOK);
    });
    d->menuHandler(RD_LOAD_FROM_CAL, 0);
    chooser.join();
    // Read while the window is still open, before the click on OK ends it.
    initialDir = std::wstring(static_cast<wchar_t *>(d->getCalChooser().getInitialDir()));
    PostClick(d->getOkButton());
    return true;
  }});
  EXPECT_EQ("Report 1 - 00001_PRI.rep  ", caption);
  EXPECT_EQ(std::vector<std::string>({"File", "Edit", "View", "Export", "Cal"}), menus);
  EXPECT_TRUE(open);
  EXPECT_FALSE(importMacros);
  EXPECT_TRUE(saveAsGreyed) << "the data set's own report keeps its name";

  EXPECT_TRUE(FileExists(target));
  EXPECT_EQ("Loaded \"" + Narrow(target) + "\".", loaded);
  EXPECT_EQ(entries, afterCalLoad);
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Do you wish to overwrite the existing report?", boxes.lastText());
  EXPECT_EQ("The report was not stored!", notStored);

  // One entry means that the chosen file replaced the report; merging would have left the demo's
  // entries as well.
  ASSERT_EQ(1, ds->report.numEntry());
  EXPECT_EQ("THE OTHER ONE", Narrow(ds->report[0].getText()));
  EXPECT_EQ("reports\\00001_PRI.rep", Narrow(ds->report.fileName)) << "the report keeps its own name";
  // Compares just the leading part, so something after the cal folder in the initial directory is
  // accepted.
  EXPECT_EQ(Narrow(calFolder()), Narrow(initialDir).substr(0, calFolder().size()));
}

TEST_F(ReportWindow, OpenReportReplacesTheEntriesAndSaveCopyKeepsTheName) {
  Report other;
  other.addEntry(TextLine("FROM ANOTHER FILE"));
  other.addEntry(TextLine("SECOND LINE"));
  // A full path, so the file dialog's own current folder does not matter.
  std::wstring otherPath = std::wstring(static_cast<wchar_t *>(Proj.getProjDir())) + L"\\reports\\other.rep";
  other.storeReport(JString(otherPath.c_str()), false);
  std::wstring copyPath = std::wstring(static_cast<wchar_t *>(Proj.getProjDir())) + L"\\reports\\copy.rep";
  std::string loaded, stored;
  bool choosing = false;
  ReportDlg *d = new ReportDlg(nullptr, 0, true, false);
  run(d, {[&] {
    // The steps' timer ticks on inside the file dialogs' loops: those ticks wait.
    if (choosing) return false;
    choosing = true;
    {
      // The block ends this driver before the one for the save dialog is made.
      DialogDriver open(L"", [&](HWND dialog) {
        SetFileNameField(dialog, otherPath);
        PressButton(dialog, IDOK);
      });
      d->menuHandler(RD_OPEN, 0);
      open.join();
    }
    loaded = status(d);
    {
      DialogDriver save(L"", [&](HWND dialog) {
        SetFileNameField(dialog, copyPath);
        PressButton(dialog, IDOK);
      });
      // The copy is written from the report just loaded, so reading it back must give two entries.
      d->menuHandler(RD_SAVE_COPY, 0);
      save.join();
    }
    stored = status(d);
    PostClick(d->getOkButton());
    return true;
  }});
  ASSERT_EQ(2, ds->report.numEntry()) << "the chosen file's entries, nothing merged";
  EXPECT_EQ("FROM ANOTHER FILE", Narrow(ds->report[0].getText()));
  EXPECT_EQ("reports\\00001_PRI.rep", Narrow(ds->report.fileName)) << "the per-cal name stays";
  EXPECT_EQ("Loaded \"" + Narrow(otherPath) + "\".", loaded);
  EXPECT_EQ("Stored \"" + Narrow(copyPath) + "\".", stored);
  Report copy;
  copy.loadReport(JString(copyPath.c_str()), Report::LOAD_NO_NOTICE);
  EXPECT_EQ(2, copy.numEntry());
}

// A report that cannot be stored (a folder stands where its file should go)
// shows the error and is not reported as stored.
TEST_F(ReportWindow, AReportThatCannotBeStoredIsNotReportedAsStored) {
  std::wstring blocked = calFolder() + L"\\blocked.rep";
  // A folder with the file's name makes creating the file fail.
  ASSERT_TRUE(CreateDirectoryW(blocked.c_str(), nullptr));
  // Set before the window is made, since opening it already stores the report. The old name comes
  // back when the test ends.
  ScopedValue<JString> name(ds->report.fileName, JString(blocked.c_str()));
  std::string afterSave, shown;
  ReportDlg *d = new ReportDlg(nullptr, 0, true, false);
  run(d, {[&] {
    d->menuHandler(RD_SAVE, 0);
    afterSave = status(d);
    // Joins the texts of the boxes so far, since the error need not be in the last one.
    for (auto const &box : boxes.all()) shown += Narrow(box.text) + "|";
    PostClick(d->getCancelButton());
    return true;
  }});
  // TearDown does not know this name, so the folder is removed here.
  RemoveDirectoryW(blocked.c_str());
  EXPECT_NE(std::string::npos, shown.find("Could not store report.")) << shown;
  EXPECT_EQ(std::string::npos, afterSave.find("Stored")) << afterSave;
}

// Exports and clearing in one window: the Anser CSV file of the cal, then a
// failed export (a folder stands where the file should go), then clearing.
TEST_F(ReportWindow, TheAnserCsvFileOfTheCalAndClearing) {
  // The step changes the option once more; the guard still restores the value from before the
  // test.
  ScopedValue<JString> name(Optn.anserCsvName, JString("REPORT"));
  // Blocks the second export, whose file name is the option's name followed by ".PRI.CSV".
  CreateDirectoryW((calFolder() + L"\\TOLVARAN.PRI.CSV").c_str(), nullptr);
  std::string stored, fileName, failed, cleared, failedBox;
  int entries = ds->report.numEntry(), afterNo = -1;
  ReportDlg *d = new ReportDlg(nullptr, 0, true, false);
  run(d, {[&] {
    fileName = Narrow(d->getAnserCSVFilename());
    d->menuHandler(RD_ANSER_CSV, 0);
    stored = status(d);
    Optn.anserCsvName = "TOLVARAN";
    d->menuHandler(RD_ANSER_CSV, 0);
    failed = status(d);
    // lastText is asked for only when a box was recorded; with none, the check on the box text
    // below fails normally.
    failedBox = boxes.count() ? boxes.lastText() : "";
    boxes.clear();
    // The answers are used in order: No for the first clear, which must keep the entries, and Yes
    // for the second.
    boxes.answer(IDNO);
    boxes.answer(IDYES);
    d->menuHandler(RD_CLEAR, 0);
    afterNo = ds->report.numEntry();
    d->menuHandler(RD_CLEAR, 0);
    cleared = status(d);
    PostClick(d->getOkButton());
    return true;
  }});
  std::wstring expected = calFolder() + L"\\REPORT.PRI.CSV";
  EXPECT_EQ(Narrow(expected), fileName);
  EXPECT_EQ("Stored \"" + Narrow(expected) + "\".", stored);
  std::vector<uint8_t> bytes = ReadFileBytes(expected);
  std::string text(bytes.begin(), bytes.end());
  // Position 0 means that the file begins with the column heading; text found further on would not
  // do.
  EXPECT_EQ(0u, text.find("L,SG,ROW,COL,")) << text.substr(0, 40);
  EXPECT_NE(std::string::npos, text.find("\nL DEMO CAL 1 - PRIMARY ANALYSIS\n"));

  EXPECT_EQ(0u, failed.find("Could not store \"")) << "a failed export is not reported as stored: " << failed;
  EXPECT_NE(std::string::npos, failedBox.find("TOLVARAN.PRI.CSV")) << failedBox;

  EXPECT_EQ(entries, afterNo);
  EXPECT_EQ(0, ds->report.numEntry());
  EXPECT_EQ("Report cleared.", cleared);
  EXPECT_EQ("Are you sure?", boxes.lastText());
}
