// The "Defect List" dialog on real windows: cells shown and clicked, a call
// channel stepped, a row dragged, OK storing the list and making it the one in
// force, OK refused while the list cannot be stored, Cancel's question, the
// file commands and the printed table.
#include "defectbytes.h"
#include "reviewgui.h"
#include <basislib/defectdlg.h>
#include <gtest/gtest.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/paths.h>
#include <testsupport/printed.h>
#include <testsupport/screenshot.h>

// Static, so it exists before the first test runs; the fixture opens and closes its owner window
// through it.
static TestApplication app("Defect Dialog Test");

namespace {

wchar_t const LIST[] = L"defect_lists\\defect_list.def";

std::string Cell(DefectDlg *d, int row, int col) { return CellText(d->getTable(), row, col); }
std::string Caption(DefectDlg *d) { return CaptionOf(d); }
DefectDlg *ShownDialog() { return ShownWindow<DefectDlg>(); }

// A drag by the LINE cell of row `from`, let go over row `to`.
void PostRowDrag(JTableWin *t, int from, int to) {
  // The messages are posted, not sent: they queue behind clicks posted earlier and are handled in
  // that order by the dialog's own loop. The points lie 4 pixels into the LINE cell at half its
  // height.
  DCRect a = t->getCellRect(from, DC_LINE), b = t->getCellRect(to, DC_LINE);
  HWND w = t->cellWin()->getWindow();
  PostMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.x + 4, a.y + a.height / 2));
  PostMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(b.x + 4, b.y + b.height / 2));
  PostMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(b.x + 4, b.y + b.height / 2));
}

// The record version stays at 4, so required, chan, fly and pop are all written to the file.
fixture::Defect Code(wchar_t const *name, wchar_t const *description, int required, int chan = -1, bool fly = false,
                     bool pop = true) {
  fixture::Defect d;
  d.name = name;
  d.description = description;
  d.required = required;
  d.chan = chan;
  d.fly = fly;
  d.pop = pop;
  return d;
}

class DefectDialogGui : public ::testing::Test {
protected:
  void SetUp() override { owner = StatusWindow::open(app, L"Defects"); }
  void TearDown() override { StatusWindow::close(app, owner); }
  // The list file written from the record layout and loaded as the list in force.
  bool inForce(std::vector<fixture::Defect> const &codes, std::wstring const &file = LIST) {
    // Fails when the folder is already there, which does no harm, so the result is not looked at.
    CreateDirectoryW(L"defect_lists", nullptr);
    DefLst.clear();
    // The load is tried only after the file was written; callers assert the result, as the dialog
    // would otherwise start from an empty list.
    return fixture::DefectListFile(codes).saveTo(file) && DefLst.load(JString(file.c_str()), true);
  }

  BoxRecorder boxes;
  StatusWindow *owner = nullptr;
};

} // namespace

TEST_F(DefectDialogGui, CellsClickedSteppedAndDraggedThenStoredByOk) {
  ASSERT_TRUE(inForce({Code(L"VOL", L"Volumetric", DEFECT_REQ_LOC | DEFECT_REQ_CODE),
                       Code(L"WAR", L"Wear", DEFECT_REQ_CHAN | DEFECT_REQ_MEAS, 250, true),
                       Code(L"NDD", L"No defect", DEFECT_REQ_CODE, -1, false, false)}));
  // Filled by the steps while the dialog is open and checked after it has closed.
  std::vector<std::string> before, after;
  std::string caption;
  bool modifiedBeforeEdits = true;
  // A step that returns false is tried again at a later tick, and one that returns true hands over
  // to the next. The steps must be set up before EditDefectList, which does not return until the
  // dialog closes.
  TickSteps steps({[&] {
                     DefectDlg *d = ShownDialog();
                     if (!d) return false;
                     // Caption, modified flag and row 1 are read before the clicks are posted, so
                     // they show the list as loaded.
                     caption = Caption(d);
                     modifiedBeforeEdits = d->isAnyModified();
                     JTableWin *t = d->getTable();
                     for (int col = 0; col < DC_NUM_COLUMN; ++col) before.push_back(Cell(d, 1, col));
                     PostCellClick(t, 0, DC_MEAS);                                       // VOL needs a measurement
                     PostCellClick(t, 0, DC_FLY);                                        // and is a quick code
                     PostCellPress(t, 1, DC_CALL_CHAN, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON | MK_SHIFT); // 250+10 wraps
                     PostCellClick(t, 2, DC_CALL_CHAN);                                  // sets CHAN, -1 to 0
                     // Posted last, because the clicks above name rows by their places before the
                     // move.
                     PostRowDrag(t, 0, 2);                                               // VOL goes last
                     return true;
                   },
                   [&] {
                     DefectDlg *d = ShownDialog();
                     // The drag was the last input posted, so once VOL is in the third row the
                     // clicks before it have been handled too.
                     if (d->getList()[2].name != L"VOL") return false;
                     for (int row = 0; row < 3; ++row)
                       for (int col = 0; col < DC_NUM_COLUMN; ++col) after.push_back(Cell(d, row, col));
                     SaveWindowBmp(d->getWindow(), L"defect_dialog");
                     PostClick(d->getOkButton());
                     return true;
                   }});
  EditDefectList(owner);
  // If a step never finished, the values below were not collected and comparing them would
  // mislead.
  ASSERT_TRUE(steps.done());
  EXPECT_EQ("Defect List - defect_list.def", caption);
  EXPECT_FALSE(modifiedBeforeEdits);
  // Channels are stored from 0 and shown from 1, so 250 reads 251; -1 shows as an empty cell.
  std::vector<std::string> wearRow = {"  2", "WAR", "Wear", "YES", "", "", "YES", "", "", "", "", "", "YES", "YES", "251"};
  EXPECT_EQ(wearRow, before);
  std::vector<std::string> edited = {
      "  1", "WAR", "Wear",      "YES", "", "",    "YES", "", "", "", "", "", "YES", "YES", "",  // wrapped to -1
      "  2", "NDD", "No defect", "",    "", "YES", "YES", "", "", "", "", "", "",    "",    "1", // channel 0 called 1
      "  3", "VOL", "Volumetric", "YES", "", "YES", "",   "YES", "", "", "", "", "YES", "YES", ""};
  EXPECT_EQ(edited, after);
  EXPECT_EQ(0u, boxes.count());

  // OK stored the list and made it the one in force.
  ByteWriter expected = fixture::DefectListFile(
      {Code(L"WAR", L"Wear", DEFECT_REQ_CHAN | DEFECT_REQ_MEAS, -1, true),
       Code(L"NDD", L"No defect", DEFECT_REQ_CODE | DEFECT_REQ_CHAN, 0, false, false),
       Code(L"VOL", L"Volumetric", DEFECT_REQ_LOC | DEFECT_REQ_CODE | DEFECT_REQ_MEAS, -1, true)});
  // The whole file is compared with bytes laid out by the fixture's own writer, so a mistake
  // shared by the library's load and store would still show.
  EXPECT_EQ(expected.get(), ReadFileBytes(LIST));
  ASSERT_EQ(3, DefLst.numDefect());
  EXPECT_EQ("VOL", Narrow(DefLst[2].name));
  // The name of the list in force is kept in DefectOpt and also in the option file, which the next
  // check reads from disk.
  EXPECT_EQ(JString(LIST), DefectOpt.defectFile);
  EXPECT_EQ(fixture::DefectOptionsFile(LIST).get(), ReadFileBytes(L"config\\system\\defect_list.opt"));
}

// The list in force and the file never disagree: a list that cannot be
// stored keeps the dialog open, and DefLst keeps what it had.
TEST_F(DefectDialogGui, OkKeepsTheDialogOpenWhileTheListCannotBeStored) {
  wchar_t const blocked[] = L"defect_lists\\blocked.def";
  // The list has to be loaded while the name is still a file; only then does a folder take its
  // place.
  ASSERT_TRUE(inForce({Code(L"VOL", L"Volumetric", DEFECT_REQ_CODE)}, blocked));
  // A folder now holds the list's file name: no store can replace it.
  ASSERT_TRUE(DeleteFileW(blocked));
  ASSERT_TRUE(CreateDirectoryW(blocked, nullptr));
  bool openAfterOk = false;
  int inForceAfterOk = 0;
  std::string failure;
  TickSteps steps({[&] {
                     DefectDlg *d = ShownDialog();
                     if (!d) return false;
                     // Adds a requirement, so that the edited list differs from DefLst and Cancel
                     // has something to ask about.
                     PostCellClick(d->getTable(), 0, DC_PCNT);
                     PostClick(d->getOkButton());
                     return true;
                   },
                   [&] {
                     // The failed store reports itself in a box; until that has come up, OK has
                     // not been handled.
                     if (boxes.count() == 0) return false;
                     failure = Narrow(boxes.last().title);
                     DefectDlg *d = ShownDialog();
                     openAfterOk = d != nullptr;
                     // Read while the dialog is still open: DEFECT_REQ_CODE alone means the
                     // percent requirement just added did not reach DefLst.
                     inForceAfterOk = DefLst[0].required;
                     // The answer must be in place before Cancel is handled, since that brings up
                     // the question. No drops the edit and lets the dialog close.
                     boxes.answer(IDNO);
                     if (d) PostClick(d->getCancelButton());
                     return true;
                   }});
  EditDefectList(owner);
  ASSERT_TRUE(steps.done());
  EXPECT_NE(std::string::npos, failure.find("(01-1014)")) << failure;
  EXPECT_TRUE(openAfterOk);
  EXPECT_EQ(DEFECT_REQ_CODE, inForceAfterOk);
  // One box for the failed store and one for the question of Cancel.
  ASSERT_EQ(2u, boxes.count());
  EXPECT_EQ("Do you wish to save changes?", boxes.lastText());
  EXPECT_EQ(DEFECT_REQ_CODE, DefLst[0].required) << "No leaves the list in force as it was";
  EXPECT_EQ("No changes to defects.", owner->status());
  // Frees the name again, as a folder left behind would be in the way of the next run's list file.
  RemoveDirectoryW(blocked);
}

TEST_F(DefectDialogGui, FileCommandsAndThePrintedTable) {
  // Checked first, because the printed page is looked for in that folder at the end.
  ASSERT_FALSE(PdfDir().empty()) << "TOLVARAN_PDF_DIR is not set: run the tests through scripts/test";
  ASSERT_TRUE(inForce({Code(L"DNT", L"Dent", DEFECT_REQ_CODE)}));
  std::vector<fixture::Defect> other = {Code(L" SVI ", L" Single volumetric ", DEFECT_REQ_LOC),
                                        Code(L"ABC", L"", DEFECT_REQ_CODE)};
  ASSERT_TRUE(fixture::DefectListFile(other).saveTo(L"defect_lists\\other.def"));
  // A folder apart from defect_lists, so that the copy made by the import can be told from its
  // source.
  TempDir master;
  std::wstring masterList = master.file(L"plant.def");
  ASSERT_TRUE(fixture::DefectListFile({Code(L"PIT", L"Pitting", DEFECT_REQ_PCNT)}).saveTo(masterList));
  std::wstring exported = master.file(L"exported.def");
  // The jobs already there are noted before printing, so that the wait at the end counts only the
  // new one.
  std::vector<std::wstring> earlierJobs = PdfPathsTitled(L"Tlist");

  // The defaults are mostly the opposite of what is expected, or -1 for a count, so a value no
  // step has set fails its check.
  struct Seen {
    bool modifiedByTitle = true, modifiedByOpen = false;
    std::string captionAfterOpen, captionAfterImport, popAfterTitle;
    std::string nameAfterSort, fileAfterExport;
    int rowsAfterImport = -1, rowsAfterClear = -1;
  } seen;
  bool printing = false;
  TickSteps steps({[&] {
                     DefectDlg *d = ShownDialog();
                     if (!d) return false;
                     // Clicking a column title switches the whole column; DNT starts with pop set
                     // and loses it.
                     PostTitleClick(d->getTable(), DC_POP);
                     return true;
                   },
                   [&] {
                     DefectDlg *d = ShownDialog();
                     // The title click was only posted; pop going false shows that it has been
                     // handled.
                     if (d->getList()[0].pop) return false;
                     seen.popAfterTitle = Cell(d, 0, DC_POP);
                     seen.modifiedByTitle = d->isAnyModified();
                     // Called directly instead of through the buttons, so no file dialog comes up
                     // and each result can be read on the next line.
                     d->openList(JString(L"defect_lists\\other.def"));
                     seen.captionAfterOpen = Caption(d);
                     seen.modifiedByOpen = d->isAnyModified();
                     d->exportList(JString(exported.c_str()));
                     // Read after the export: the list must still go by the name it was opened
                     // from and not by that of the exported copy.
                     seen.fileAfterExport = Narrow(d->getList().getFileName());
                     d->sortList();
                     seen.nameAfterSort = Narrow(d->getList()[0].name);
                     // Replaces the two codes with the single one of the imported file, which is
                     // also what gets printed below.
                     d->importList(JString(masterList.c_str()));
                     seen.captionAfterImport = Caption(d);
                     seen.rowsAfterImport = d->getTable()->numRow();
                     return true;
                   },
                   [&] {
                     DefectDlg *d = ShownDialog();
                     // print() runs the Print dialog's loop inside this step, and ticks keep
                     // coming there before the step has returned true. Without the flag each of
                     // them would start another print.
                     if (printing) return false; // ticks inside the Print dialog's loop wait
                     printing = true;
                     // Must be waiting before print() is called, as that call does not return
                     // until someone presses OK in the Print dialog.
                     DialogDriver printDialog(L"", [](HWND dialog) { PressButton(dialog, IDOK); });
                     d->print();
                     printDialog.join();
                     // Cleared only after printing, so the page still shows PIT.
                     d->clearList();
                     seen.rowsAfterClear = d->getTable()->numRow();
                     // The first Cancel is answered with Cancel, which must leave the dialog open
                     // for the next step; the second is answered with No and closes it.
                     boxes.answer(IDCANCEL);
                     PostClick(d->getCancelButton()); // asks; Cancel keeps the dialog
                     return true;
                   },
                   [&] {
                     DefectDlg *d = ShownDialog();
                     if (boxes.count() == 0 || !d) return false;
                     boxes.answer(IDNO);
                     PostClick(d->getCancelButton());
                     return true;
                   }});
  EditDefectList(owner);
  ASSERT_TRUE(steps.done());
  EXPECT_EQ("", seen.popAfterTitle);
  EXPECT_FALSE(seen.modifiedByTitle) << "switching a column is no edit";
  EXPECT_EQ("Defect List - other.def", seen.captionAfterOpen);
  EXPECT_TRUE(seen.modifiedByOpen) << "opening a file is a change";
  // Export writes the texts as they stand and keeps the list's own name.
  EXPECT_EQ(fixture::DefectListFile(other).get(), ReadFileBytes(exported));
  EXPECT_EQ("defect_lists\\other.def", seen.fileAfterExport);
  EXPECT_EQ(" SVI ", seen.nameAfterSort) << "a leading blank sorts first";
  EXPECT_EQ("Defect List - plant.def", seen.captionAfterImport);
  EXPECT_EQ(1, seen.rowsAfterImport);
  EXPECT_EQ(ReadFileBytes(masterList), ReadFileBytes(L"defect_lists\\plant.def")) << "the import copies into the project";
  EXPECT_EQ(0, seen.rowsAfterClear);
  ASSERT_EQ(2u, boxes.count());
  EXPECT_EQ("Do you wish to save changes?", boxes.lastText());
  // Two other lists were opened and one cleared in the dialog, yet DefLst still holds the code
  // loaded at the start.
  EXPECT_EQ("DNT", Narrow(DefLst[0].name)) << "Cancel leaves the list in force";

  // The PDF can appear some time after print() has returned, so the test waits for it.
  std::vector<PrintedPdf> pdfs = WaitForNewPdfs(L"Tlist", earlierJobs, 1);
  ASSERT_EQ(1u, pdfs.size());
  EXPECT_TRUE(pdfs[0].rotated) << "the dialog prints landscape";
  // Each pair is a page number and a text that has to be found on that page.
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"defect_dialog_print",
                               {{1, "DEFECT LIST Project="}, {1, "PIT"}, {1, "Pitting"}, {1, "Page 1 of 1"},
                                {1, "Tolvaran Quellaform"}}));
  RemovePdfs(pdfs);
}
