// The "IP List" dialog on real windows against the simulated instruments
// (its fixture "ipsetupdlg_gui_responder"): the rows as discovery found them,
// in their colours; octets stepped by mouse presses; SET sending the edited
// set-up; the MAC title sorting; OK storing the options and Cancel sending
// and storing nothing. Opened through the library's exported ShowIPSetup.
#include <socket/ipsetup.h>
#include <simclient/simcontrol.h>
#include <gtest/gtest.h>
#include <tavik/jmainwin.h>
#include <tavik/jmessagewin.h>
#include <tavik/jtablewin.h>
#include <testsupport/boxes.h>
#include <testsupport/currentdir.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/ipsetupbytes.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>

static TestApplication app("IP List Test");

namespace {

// A main window with a message area, where socket errors are shown.
class Owner : public JMainWin {
public:
  Owner() : JMainWin(L"Sockets") {}
};

// The signature by which the exported function is called; GetProcAddress gives an untyped pointer,
// so the two must agree.
typedef void (*ShowIPSetupFn)(JWindow *);

// Null while the dialog is not up, which the steps below test before they use it.
IPSetupDlg *OpenList() { return OpenDialog<IPSetupDlg>(L"IP List"); }

std::string Cell(JTableWin *t, int row, int col) { return Narrow(t->getCellString(row, col)); }

// A press and release of a mouse button at the middle of a cell, posted as the mouse gives them.
void PostCellClick(JTableWin *t, int row, int col, bool right = false) {
  // Cell rectangles do not take account of horizontal scrolling, so the scroll offset is
  // subtracted to get a position in the window.
  DCRect r = t->getCellRect(row, col);
  LPARAM at = MAKELPARAM(r.x + r.width / 2 - t->getScrollOffset(), r.y + r.height / 2);
  HWND w = t->cellWin()->getWindow();
  // The press names its button among the keys held down; at the release none is held, so that
  // value is 0.
  PostMessageW(w, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, at);
  PostMessageW(w, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, at);
}

void PostTitleClick(JTableWin *t, int col) {
  // A title box can span several columns, so the box whose range contains col is the one to click.
  // If there is none, nothing is posted.
  for (int i = 0; i < t->numTitleBox(); ++i) {
    JTitleBox b = t->getTitleBox(i);
    if (b.firstCol <= col && col <= b.lastCol) {
      PostClick(t->titleWin(), b.rect.x + b.rect.width / 2 - t->getScrollOffset(), b.rect.y + b.rect.height / 2);
      return;
    }
  }
}

// The pixels of a cell of the table's cell window, less its frame.
std::vector<COLORREF> CellPixels(JTableWin *t, int row, int col) {
  int width = 0;
  std::vector<COLORREF> all = WindowPixels(t->cellWin()->getWindow(), &width);
  DCRect r = t->getCellRect(row, col);
  std::vector<COLORREF> cell;
  // Two pixels are left out on every side for the frame, and positions outside the captured window
  // are skipped, so a cell partly out of view gives fewer pixels.
  for (int y = r.y + 2; y < r.y + r.height - 2; ++y)
    for (int x = r.x + 2 - t->getScrollOffset(); x < r.x + r.width - 2 - t->getScrollOffset(); ++x)
      if (x >= 0 && x < width && static_cast<size_t>(y * width + x) < all.size()) cell.push_back(all[y * width + x]);
  return cell;
}

// Counts exact matches only; blended pixels at the edges of letters do not count.
int Count(std::vector<COLORREF> const &pixels, COLORREF colour) {
  int n = 0;
  for (COLORREF c : pixels) n += c == colour;
  return n;
}

// Starts each test with a reset simulator, a project folder of its own and a visible main window.
// The dialog is opened through show, and boxes records the message boxes raised meanwhile.
class IPListGui : public testing::Test {
protected:
  SimControl sim{"ipsetupdlg_gui_responder"};
  InTempFolder project;
  BoxRecorder boxes;
  JMainWin *owner = nullptr;
  ShowIPSetupFn show = nullptr;

  void SetUp() override {
    ASSERT_TRUE(sim.available()) << "run by CTest with its simulator fixture";
    ASSERT_TRUE(sim.reset());
    project.place(L"config\\system\\x");
    RegisterToolkitClasses();
    owner = new Owner;
    JArgList args = WindowArgs(10, 10, 300, 60, true);
    owner->init(nullptr, &args);
    owner->configureAll(false);
    owner->show(true);
    app.setMainWindow(owner);
    Settle();
    // Looked up by name at run time, so the test also fails if the export is renamed or decorated.
    show = reinterpret_cast<ShowIPSetupFn>(GetProcAddress(LoadLibraryW(L"socket.dll"), "ShowIPSetup"));
    ASSERT_NE(nullptr, show) << "the library exports ShowIPSetup by that name";
  }
  void TearDown() override {
    // The application must let go of the window before it is deleted, or it would keep a dangling
    // pointer.
    app.setMainWindow(nullptr);
    delete owner;
    PumpPending();
  }
  void node(char const *line) { ASSERT_EQ("OK", sim.command(std::string("node ") + line)); }
  // The configurations the simulator received: 64 bytes with 0x54 at byte 8. The discovery request
  // also arrives as "in" and is kept out by this test.
  std::vector<SimEntry> configurations() {
    std::vector<SimEntry> writs;
    for (SimEntry const &e : sim.transcript())
      if (e.what == "in" && e.bytes.size() == 64 && e.bytes[8] == 0x54) writs.push_back(e);
    return writs;
  }
};

TEST_F(IPListGui, ShowsTheInstrumentsStepsAnOctetSendsTheSetUpAndSorts) {
  node("00:90:c2:00:00:03 10.0.0.2 255.255.255.0 10.0.0.254 VELD-200");
  node("00:90:c2:00:00:01 10.0.0.10 255.255.255.0 10.0.0.254 VELD-100");
  node("00:90:c2:00:00:02 9.1.1.1 255.0.0.0 9.0.0.1 VELD-200");
  // The steps gather values while the dialog is open, and the checks follow after show has
  // returned.
  std::vector<std::string> first, afterStep, afterSet, afterSort;
  // redAfterSet starts at -1 because 0 is the expected count; a step that never ran cannot pass
  // for a good result.
  int rows = 0, cyan = 0, yellow = 0, green = 0, redAfterStep = 0, redAfterSet = -1;
  // The steps run while show is busy with the dialog. One that returns false found the window not
  // ready yet and is tried again, so each begins by checking for the effect of the one before.
  TickSteps steps({[&] {
                     IPSetupDlg *d = OpenList();
                     if (!d) return false;
                     JTableWin *t = d->getTable();
                     rows = t->numRow();
                     for (int c = 0; c < IPSetupDlg::NUM_COL; ++c) first.push_back(Cell(t, 0, c));
                     cyan = Count(CellPixels(t, 0, IPSetupDlg::COL_TCP), RGB(128, 255, 255));
                     yellow = Count(CellPixels(t, 0, IPSetupDlg::COL_MASK + 1), RGB(255, 255, 128));
                     green = Count(CellPixels(t, 0, IPSetupDlg::COL_GATEWAY + 3), RGB(128, 255, 128));
                     SaveWindowBmp(d->getWindow(), L"ipsetup_list");
                     PostCellClick(t, 1, IPSetupDlg::COL_TCP + 3);        // 10.0.0.2 -> 10.0.0.3
                     PostCellClick(t, 1, IPSetupDlg::COL_MASK + 3, true); // 255.255.255.0 -> .255
                     return true;
                   },
                   [&] {
                     IPSetupDlg *d = OpenList();
                     if (!d) return false;
                     JTableWin *t = d->getTable();
                     // The mask was clicked last, so once it shows 255 the click on the address
                     // has been handled too. A step down from 0 wraps to 255.
                     if (Cell(t, 1, IPSetupDlg::COL_MASK + 3) != "255") return false;
                     for (int c = 0; c < IPSetupDlg::NUM_COL; ++c) afterStep.push_back(Cell(t, 1, c));
                     redAfterStep = Count(CellPixels(t, 1, IPSetupDlg::COL_SET), RGB(255, 0, 0));
                     SaveWindowBmp(d->getWindow(), L"ipsetup_edited");
                     PostCellClick(t, 1, IPSetupDlg::COL_SET);
                     return true;
                   },
                   [&] {
                     IPSetupDlg *d = OpenList();
                     // YES returns to the cell when the set-up has been sent.
                     if (!d || Cell(d->getTable(), 1, IPSetupDlg::COL_SET) != "YES") return false;
                     JTableWin *t = d->getTable();
                     for (int c = 0; c < IPSetupDlg::NUM_COL; ++c) afterSet.push_back(Cell(t, 1, c));
                     redAfterSet = Count(CellPixels(t, 1, IPSetupDlg::COL_SET), RGB(255, 0, 0));
                     PostTitleClick(t, IPSetupDlg::COL_MAC);
                     return true;
                   },
                   [&] {
                     IPSetupDlg *d = OpenList();
                     // Row 0 held the MAC ending in 02 until now, so 01 in its place shows that
                     // the rows were sorted again.
                     if (!d || Cell(d->getTable(), 0, IPSetupDlg::COL_MAC) != "00 90 C2 00 00 01") return false;
                     JTableWin *t = d->getTable();
                     for (int r = 0; r < 3; ++r) afterSort.push_back(Cell(t, r, IPSetupDlg::COL_TCP + 3));
                     SaveWindowBmp(d->getWindow(), L"ipsetup_sorted");
                     PostClick(d->getOkButton());
                     return true;
                   }});
  show(owner);
  // Must hold before the vectors are indexed below, since steps that did not run leave them empty.
  ASSERT_TRUE(steps.done());
  EXPECT_EQ(3, rows);
  // The 16 cells are the row number, the SET state, the MAC, three addresses of four octets each,
  // and the type.
  EXPECT_EQ((std::vector<std::string>{"  1", "YES", "00 90 C2 00 00 02", "9", "1", "1", "1", "255", "0", "0", "0", "9",
                                      "0", "0", "1", "VELD-200"}),
            first)
      << "sorted by TCP address: 9.1.1.1 first";
  // Only a lower limit, because the number of background pixels depends on the font and the cell
  // size.
  EXPECT_GT(cyan, 20);
  EXPECT_GT(yellow, 20);
  EXPECT_GT(green, 20);
  ASSERT_EQ(16u, afterStep.size());
  EXPECT_EQ("NO", afterStep[IPSetupDlg::COL_SET]);
  EXPECT_EQ("3", afterStep[IPSetupDlg::COL_TCP + 3]);
  EXPECT_GT(redAfterStep, 20) << "NO in white on red";
  ASSERT_EQ(16u, afterSet.size());
  EXPECT_EQ(0, redAfterSet);
  EXPECT_EQ((std::vector<std::string>{"10", "1", "3"}), afterSort) << "by MAC: ...01, ...02, ...03";
  std::vector<SimEntry> writs = configurations();
  // Two octets were edited but one datagram went out: stepping sends nothing, the click on SET
  // does.
  ASSERT_EQ(1u, writs.size());
  std::vector<uint8_t> expected =
      ipsetupbytes::Config({0x00, 0x90, 0xC2, 0x00, 0x00, 0x03},
                           {ipsetupbytes::Address{10, 0, 0, 3}, {255, 255, 255, 255}, {10, 0, 0, 254}}, "VELD-200")
          .get();
  EXPECT_EQ(expected, writs[0].bytes);
  EXPECT_EQ(GetFileAttributesW(project.file(L"config\\system\\ipsetup.opt").c_str()) != INVALID_FILE_ATTRIBUTES, true)
      << "OK stores the options";
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(IPListGui, CancelAfterAnEditSendsAndStoresNothing) {
  node("00:90:c2:00:00:05 10.0.0.5 255.255.255.0 10.0.0.254 VELD-200");
  std::string stepped;
  TickSteps steps({[&] {
                     IPSetupDlg *d = OpenList();
                     if (!d) return false;
                     // A left click steps the gateway's last octet from 254 to 255, which the next
                     // step waits for.
                     PostCellClick(d->getTable(), 0, IPSetupDlg::COL_GATEWAY + 3);
                     return true;
                   },
                   [&] {
                     IPSetupDlg *d = OpenList();
                     if (!d || Cell(d->getTable(), 0, IPSetupDlg::COL_GATEWAY + 3) != "255") return false;
                     stepped = Cell(d->getTable(), 0, IPSetupDlg::COL_SET);
                     PostClick(d->getCancelButton());
                     return true;
                   }});
  show(owner);
  ASSERT_TRUE(steps.done());
  // The row was marked as edited, so Cancel had a pending change to drop.
  EXPECT_EQ("NO", stepped);
  EXPECT_TRUE(configurations().empty());
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(project.file(L"config\\system\\ipsetup.opt").c_str()));
  EXPECT_EQ("OK 00:90:c2:00:00:05=10.0.0.5/255.255.255.0/10.0.0.254", sim.command("nodes"));
}

} // namespace
