// The native linker's viewer on real windows: a data file's header with
// twelve channels, printed on the test printer with its channel listing; a
// cal summary, an operator message and files it cannot show; opened from a
// data set's cal entry.
#include "../../datamodel/tests/basistest.h"
#include "../../datamodel/tests/datafilebytes.h"
#include <basislib/datalinker.h>
#include <basislib/tolvaranlinkerdlg.h>
#include <gtest/gtest.h>
#include <tavik/jeditcontrol.h>
#include <tavik/jmessagewin.h>
#include <tavik/jprompt.h>
#include <tavik/jtablewin.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/printed.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>

// A static object is constructed before main runs, so the application exists before the first test
// opens a window.
static TestApplication app("Viewer Test");

namespace {

// What the user does in the Print dialog once it shows, from a timer inside its loop.
std::function<void(HWND)> userAction;
// A callback for EnumThreadWindows. "#32770" is the window class of standard Windows dialogs;
// hidden ones are passed over. TRUE continues the search and FALSE stops it at the first match,
// and without a match the caller's handle stays null.
BOOL CALLBACK TakeShownDialog(HWND h, LPARAM out) {
  wchar_t cls[32] = {};
  GetClassNameW(h, cls, 32);
  if (wcscmp(cls, L"#32770") || !IsWindowVisible(h)) return TRUE;
  *reinterpret_cast<HWND *>(out) = h;
  return FALSE;
}
// Each tick looks for the dialog and leaves the timer running until one shows. The timer is killed
// before the action runs, and the action is moved into a local and cleared, so further ticks
// during the action cannot start it a second time.
void CALLBACK ActInDialog(HWND, UINT, UINT_PTR id, DWORD) {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), &TakeShownDialog, reinterpret_cast<LPARAM>(&found));
  if (!found) return;
  KillTimer(nullptr, id);
  std::function<void(HWND)> action = userAction;
  userAction = nullptr;
  if (action) action(found);
}
// Must be called before the dialog is opened, because the opening call blocks until the dialog
// closes and the timer is then served by the dialog's own message loop. Without a window Windows
// picks the timer's id itself, which is why the callback kills the timer by the id it receives.
void WhenThePrintDialogShows(std::function<void(HWND)> action) {
  userAction = std::move(action);
  SetTimer(nullptr, 0, 200, &ActInDialog);
}

std::string Shown(TolvaranLinkerDlg *d, int field) { return Narrow(d->getField(field)->getText()); }

// The channels follow a pattern that makes any row predictable: frequencies rise in steps of 100
// kHz, coils run 1 to 4 and repeat, and the coil mode alternates. The last one, c = 11, has
// 1,200,000 Hz, coil 4 and mode 1, printed as "4 ABS". Twelve channels of four bytes make the 48
// bytes per sample.
fixture::Header TwelveChannels() {
  fixture::Header h;
  h.site.owner = L"Demo Power";
  h.site.code = L"DMO";
  h.site.comp = L"SG-A";
  h.outage_name = L"2024 SPRING";
  h.cal_num = 7;
  h.num_sample = 4;
  h.bytes_per_sample = 48;
  h.sample_rate = 600;
  h.config_name = L"TWELVE";
  h.tester_type = L"VELD-200";
  h.comment = L"twelve channels";
  for (int c = 0; c < 12; ++c) {
    fixture::Chan info = datafile::Info(datafile::DATA16, c, 4 * c, 100000 * (c + 1), c % 4 + 1);
    info.coil_mode = c % 2 ? 1 : 2;
    h.chans.push_back(info);
  }
  return h;
}

// Each test gets its own folder and box recorder. The window classes are registered in SetUp
// because no viewer can be created before that.
class ViewerGui : public ::testing::Test {
protected:
  TempDir tmp;
  BoxRecorder boxes;
  void SetUp() override {
    RegisterToolkitClasses();
    LoadTreeTypes();
  }
  DataLinker &native() { return *DataLinker::GetLinker(L"Tolvaran"); }
  // The viewer's title contains the full path of the file it was opened with, and the steps find
  // the window by this title.
  std::wstring caption(std::wstring const &file) { return L"Tolvaran - " + file; }
};

} // namespace

// viewFile blocks while the viewer is open, so the work is done by steps that run from a timer
// inside it. A step that returns false is tried again on a later tick, and true moves on to the
// next. Values are copied into locals because the dialog is gone by the time they are checked.
TEST_F(ViewerGui, AHeaderWithTwelveChannelsShownAndPrinted) {
  ASSERT_FALSE(PdfDir().empty()) << "TOLVARAN_PDF_DIR is not set: run the tests through scripts/test";
  std::wstring file = tmp.file(L"0001_012_034_001.DAT");
  datafile::DataFile(TwelveChannels(), datafile::Samples(48).record()).saveTo(file);
  std::string owner, cal, config, numChan, tester, leg, model;
  int rows = -1;
  std::wstring chan11;
  bool printing = false;
  TickSteps steps({[&] {
                     TolvaranLinkerDlg *d = OpenDialog<TolvaranLinkerDlg>(caption(file).c_str());
                     if (!d) return false;
                     owner = Shown(d, VF_OWNER);
                     cal = Shown(d, VF_CAL_NUM);
                     config = Shown(d, VF_CONFIG);
                     numChan = Shown(d, VF_NUM_CHAN);
                     tester = Shown(d, VF_TESTER);
                     leg = Shown(d, VF_LEG);
                     model = Shown(d, VF_MODEL);
                     rows = d->getTable()->numRow();
                     chan11 = static_cast<wchar_t *>(d->getTable()->getCellString(11, VC_FREQ));
                     SaveWindowBmp(d->getWindow(), L"tolvaran_viewer_header");
                     return true;
                   },
                   [&] {
                     TolvaranLinkerDlg *d = OpenDialog<TolvaranLinkerDlg>(caption(file).c_str());
                     // The steps' timer ticks on inside the Print dialog's loop: those ticks wait.
                     if (printing) return false;
                     // Set before print() is called: that call runs a message loop in which this
                     // same step is ticked again, and without the flag each tick would start
                     // another print.
                     printing = true;
                     WhenThePrintDialogShows([](HWND dialog) { SendDlgItemMessageW(dialog, IDOK, BM_CLICK, 0, 0); });
                     d->print();
                     PostClick(d->getOkButton());
                     return true;
                   }});
  // Returns only after the last step has clicked OK. The steps must already be set up at this
  // point.
  native().viewFile(nullptr, JString(tmp.path().c_str()), JString(file.c_str()));
  ASSERT_TRUE(steps.done());
  EXPECT_EQ("Demo Power", owner);
  EXPECT_EQ("7", cal);
  EXPECT_EQ("TWELVE", config);
  EXPECT_EQ("12", numChan);
  EXPECT_EQ("VELD-200", tester);
  EXPECT_EQ("INLET", leg);
  EXPECT_EQ("DEMO-SG", model) << "the project's model, not the file's";
  EXPECT_EQ(12, rows);
  // Row 11 is the twelfth channel: 100000 * 12 Hz, shown in MHz.
  EXPECT_EQ(L"1.2 MHz", chan11);
  EXPECT_EQ(0u, boxes.count());

  // The printed file can appear some time after print() returns, so the test waits for it instead
  // of looking once.
  std::vector<PrintedPdf> pdfs = WaitForPdfs(L"Summary", 1);
  ASSERT_EQ(1u, pdfs.size());
  EXPECT_EQ(1, pdfs[0].pages);
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"tolvaran_viewer_print",
                               {{1, "CHAN"}, {1, "CTX"}, {1, "12 1,200,000"}, {1, "4 ABS"}}));
  RemovePdfs(pdfs);
}

// One viewer loads four more files in turn. Each result is read before the next load, which
// replaces what the window shows. An unknown extension is reported in the message area, while a
// file that fails to load raises a box, so exactly one box is expected at the end.
TEST_F(ViewerGui, SummariesMessagesAndFilesItCannotShow) {
  std::wstring data = tmp.file(L"0001_012_034_001.DAT"), message = tmp.file(L"0002_000_000_000.MSG"),
               summary = tmp.file(L"SEC.SUM"), other = tmp.file(L"notes.TXT"), broken = tmp.file(L"0003_001_001_000.DAT");
  datafile::DataFile(TwelveChannels(), datafile::Samples(48).record()).saveTo(data);
  datafile::MessageFile(L"Probe changed\nat R12 C34").saveTo(message);
  basisbytes::SummaryRec s;
  s.text = L"Summary of the cal";
  // The summary carries a header of its own with one channel, and the viewer shows it: the tester
  // changes from VELD-200 to VELD-100 and the table shrinks from twelve rows to one.
  s.header.tester_type = L"VELD-100";
  s.header.chans = {datafile::Info(datafile::DATA16, 0, 0, 250000)};
  ByteWriter sum;
  sum.fileHeader(L"Tolvaran Summary", 1, 0);
  basisbytes::SummaryRecord(sum, s);
  sum.saveTo(summary);
  // Three bytes are too few for any file header, so loading fails although the name is a valid
  // data file name.
  WriteFileBytes(broken, {1, 2, 3});
  std::string summaryTester, summaryText, messageText, messageTester, area;
  // Starting at -1 keeps a step that never ran from passing as the expected count of 0 rows.
  int summaryRows = -1, messageRows = -1;
  TickSteps steps({[&] {
                     TolvaranLinkerDlg *d = OpenDialog<TolvaranLinkerDlg>(caption(data).c_str());
                     if (!d) return false;
                     d->loadFile(JString(summary.c_str()));
                     summaryTester = Shown(d, VF_TESTER);
                     summaryText = Narrow(d->getTextBox()->getText());
                     summaryRows = d->getTable()->numRow();
                     d->loadFile(JString(message.c_str()));
                     messageText = Narrow(d->getTextBox()->getText());
                     messageTester = Shown(d, VF_TESTER);
                     messageRows = d->getTable()->numRow();
                     SaveWindowBmp(d->getWindow(), L"tolvaran_viewer_message");
                     d->loadFile(JString(other.c_str()));
                     area = Narrow(d->getMessageWin()->field(0)->getText());
                     d->loadFile(JString(broken.c_str()));
                     PostClick(d->getOkButton());
                     return true;
                   }});
  native().viewFile(nullptr, JString(tmp.path().c_str()), JString(data.c_str()));
  ASSERT_TRUE(steps.done());
  EXPECT_EQ("VELD-100", summaryTester);
  EXPECT_EQ("Summary of the cal", summaryText);
  EXPECT_EQ(1, summaryRows);
  EXPECT_EQ("Probe changed\nat R12 C34", messageText);
  EXPECT_EQ("", messageTester) << "a message shows an empty header";
  EXPECT_EQ(0, messageRows);
  EXPECT_EQ("(02-1156) Unknown file type \"TXT\".", area);
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ(0u, boxes.lastText().find("Could not load file.\n\n")) << boxes.lastText();
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1155)"));
}

// The viewer is reached through the data set, not by calling the linker directly. It gets its
// folder from the entry's path: the chooser must start in 000007.CAL, with a trailing backslash.
TEST_F(ViewerGui, ADataSetShowsItsEntryThroughItsLinker) {
  // Dset[0] is used below and needs this call first; freeAll at the end is its counterpart.
  DataSet::init();
  std::wstring folder = tmp.file(L"000007.CAL");
  datafile::MakeFolders(folder);
  std::wstring file = folder + L"\\0001_012_034_001.DAT";
  datafile::DataFile(TwelveChannels(), datafile::Samples(48).record()).saveTo(file);
  CalEntry entry;
  entry.type = CAL_ENTRY_SUMMARY;
  entry.file_name = file.c_str();
  std::string initialDir;
  TickSteps steps({[&] {
    TolvaranLinkerDlg *d = OpenDialog<TolvaranLinkerDlg>(caption(file).c_str());
    if (!d) return false;
    initialDir = Narrow(d->getChooser().getInitialDir());
    PostClick(d->getOkButton());
    return true;
  }});
  Dset[0]->showDialog(nullptr, entry);
  ASSERT_TRUE(steps.done());
  EXPECT_EQ(Narrow(folder) + "\\", initialDir) << "the folder of the entry's file";
  DataSet::freeAll();
}
