// The emulator's window against a listener on remotekit's receiving side in
// this process: each button's packet as the listener receives it, the log of
// each send with its result, the texts cut to their fields, the tube table's
// presses, and the options stored only when the window closes.
#include <control/controlmain.h>
#include <control/tubetable.h>
#include <gtest/gtest.h>
#include <remotekit/controller.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jeditcontrol.h>
#include <tavik/jmessagewin.h>
#include <tavik/jprogressbar.h>
#include <tavik/jprompt.h>
#include <tavik/jrangebtn.h>
#include <tavik/jtablewin.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/paths.h>
#include <testsupport/scopedvalue.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <string>
#include <vector>

static TestApplication app("KTA CWS");

namespace {

// Keeps a copy of each packet in order of arrival, so a test can compare them by index after later
// sends.
class Recorder : public QuellaformController {
public:
  std::vector<ControlPacket> packets;
  bool controlPacketHandler(ControlPacket &p) override {
    packets.push_back(p);
    return true;
  }
};

// A press and release of a mouse button posted to a window.
void PostPress(JWindow *w, int x, int y, UINT down, UINT up, WPARAM buttons, WPARAM keys = 0) {
  // The messages are posted, not sent, so nothing happens until the test pumps its queue. The
  // release carries the keys alone, because the button is no longer down by then.
  PostMessageW(w->getWindow(), down, buttons | keys, MAKELPARAM(x, y));
  PostMessageW(w->getWindow(), up, keys, MAKELPARAM(x, y));
}

// Gives each test its own folder, listener and emulator window. The listener opens first because
// the window's address needs its port, and it closes after the window is gone.
class ControlWindow : public ::testing::Test {
protected:
  TempDir tmp;
  std::wstring startDir;
  Recorder listener;
  ControlMain *main = nullptr;
  BoxRecorder boxes;

  void SetUp() override {
    RegisterToolkitClasses();
    wchar_t here[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, here);
    // The current directory belongs to the whole process, so it is remembered here for TearDown to
    // restore. Windows cannot remove a directory that is still current, so that has to happen
    // before tmp is destroyed.
    startDir = here;
    SetCurrentDirectoryW(tmp.path().c_str()); // the program works in its installation folder
    {
      // Port 0 lets the system choose a free port, which listeningPort() reports further down. The
      // variable is set just for this block, while the listener opens.
      ScopedEnv port(L"TOLVARAN_REMOTE_PORT", L"0");
      ASSERT_TRUE(listener.openController(nullptr));
    }
    main = MakeControlMain();
    app.setMainWindow(main);
    main->show(true);
    main->addressPrompt->setText(address(listener.listeningPort()));
    PumpPending();
  }
  void TearDown() override {
    // The application lets go of the window before it is deleted, so it never holds a dangling
    // pointer. In a test that has already closed the window, main is null and the delete does
    // nothing.
    app.setMainWindow(nullptr);
    delete main;
    PumpPending();
    listener.closeController();
    SetCurrentDirectoryW(startDir.c_str());
  }
  static JString address(int port) {
    JString a;
    a.set("127.0.0.1:%d", port);
    return a;
  }
  std::string logText() { return Narrow(main->log->getText()); }
  // The count is of all packets since the test began, not of new ones, so successive sends wait
  // for 1, 2, 3 and so on.
  bool receive(size_t n) { return PumpUntil([&] { return listener.packets.size() >= n; }); }
  void pressCell(int row, int col, UINT down, UINT up, WPARAM buttons, WPARAM keys = 0) {
    JTableWin *t = main->table;
    DCRect r = t->getCellRect(row, col);
    // Aims at the middle of the cell. The scroll offset is taken off x to turn the table's
    // coordinate into one of the cell window.
    PostPress(t->cellWin(), r.x + r.width / 2 - t->getScrollOffset(), r.y + r.height / 2, down, up, buttons, keys);
    PumpPending();
  }
  void pressTitle(int col, UINT down, UINT up, WPARAM buttons) {
    JTableWin *t = main->table;
    // Row 0 is asked just for the column's x and width; the press itself goes to the title window,
    // 3 pixels below its top.
    DCRect r = t->getCellRect(0, col);
    PostPress(t->titleWin(), r.x + r.width / 2 - t->getScrollOffset(), 3, down, up, buttons);
    PumpPending();
  }
};

} // namespace

TEST_F(ControlWindow, EachButtonSendsItsPacketAndTheLogNumbersTheSends) {
  // Longer than the 31 characters the packet keeps, to show the cut.
  main->plantPrompt->setText(JString(std::wstring(40, L'P').c_str()));
  main->compPrompt->setText(JString(L"SGA"));
  main->unitButton->setValue(7);
  main->legBox->setCurItem(0, false);
  PostClick(main->summaryButton);
  // Waiting for each packet before the next click fixes the order, so that p[0] to p[5] below
  // match log entries 0 to 5.
  ASSERT_TRUE(receive(1));
  PostClick(main->tubeButton);
  ASSERT_TRUE(receive(2));
  PostClick(main->testersToggle);
  ASSERT_TRUE(receive(3));
  EXPECT_EQ("Send onoff", Narrow(main->getMessageWin()->field(0)->getText()));
  PostClick(main->acquireToggle);
  ASSERT_TRUE(receive(4));
  // Both toggles are on at this point, and they must have been repainted before their green pixels
  // are counted.
  Settle();
  SaveWindowBmp(main->getWindow(), L"control_toggles_on");
  EXPECT_GT(CountWindowPixels(main->testersToggle->getWindow(), RGB(0, 255, 0)), 100);
  EXPECT_GT(CountWindowPixels(main->acquireToggle->getWindow(), RGB(0, 255, 0)), 100);
  EXPECT_EQ("TESTER ON", Narrow(main->testersToggle->getText()));
  EXPECT_EQ("ACQUIRING", Narrow(main->acquireToggle->getText()));
  PostClick(main->testersToggle);
  ASSERT_TRUE(receive(5));
  PostClick(main->acquireToggle);
  ASSERT_TRUE(receive(6));

  std::vector<ControlPacket> const &p = listener.packets;
  EXPECT_EQ(CONTROL_SUMMARY, p[0].type);
  EXPECT_EQ(std::string(31, 'P'), Narrow(ControlFieldText(p[0].payload.summary.plant, 40)));
  EXPECT_EQ("SGA", Narrow(ControlFieldText(p[0].payload.summary.component, 16)));
  EXPECT_EQ(7, p[0].payload.summary.unit);
  EXPECT_EQ(0, p[0].payload.summary.leg);
  EXPECT_EQ(CONTROL_TUBE_INFO, p[1].type);
  // Compares the raw bytes, so each field of each probe has to arrive exactly as the options hold
  // it.
  EXPECT_EQ(0, std::memcmp(&main->options.tubes, &p[1].payload.tubeInfo, sizeof main->options.tubes));
  struct Expected {
    ControlPacketType type;
    // The first integer of the payload: 1 for on or start, 0 for off or stop.
    int first;
  } const onOff[] = {{CONTROL_TESTERS_ON, 1}, {CONTROL_START_STOP, 1}, {CONTROL_TESTERS_ON, 0}, {CONTROL_START_STOP, 0}};
  // The on and off packets follow the summary and the tubes, hence the offset of 2.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(onOff[i].type, p[2 + i].type) << i;
    EXPECT_EQ(onOff[i].first, p[2 + i].payload.ints[0]) << i;
  }
  EXPECT_EQ("0) Send Summary SUCCESS\n\n"
            "1) Send Tube Info SUCCESS\n\n"
            "2) Send Testers ON SUCCESS\n\n"
            "3) Send Acquire Data START SUCCESS\n\n"
            "4) Send Testers OFF SUCCESS\n\n"
            "5) Send Acquire Data STOP SUCCESS\n\n",
            logText());
}

TEST_F(ControlWindow, TheFirstSendIsEntryZeroAndASendNobodyTakesIsLoggedAsFailWithTheReply) {
  PostClick(main->testersToggle);
  ASSERT_TRUE(receive(1));
  EXPECT_EQ("0) Send Testers ON SUCCESS\n\n", logText());
  // With the listener closed its port refuses the next connection.
  listener.closeController();
  PostClick(main->testersToggle);
  // No packet will arrive this time, so the wait is on the log entry. The toggle was left on by
  // the first click, which makes this second send an OFF, and the failed send still takes the next
  // number.
  ASSERT_TRUE(PumpUntil([&] { return logText().find("1) ") != std::string::npos; }));
  EXPECT_EQ("0) Send Testers ON SUCCESS\n\n1) Send Testers OFF FAIL\nCould not connect. JSocket Error: connect WSAECONNREFUSED\n\n", logText());
  EXPECT_EQ(1u, listener.packets.size());
  // The failure is told in the log alone, with no message box.
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(ControlWindow, TheTableStepsItsNumbersAndTheTitlesSetWholeColumns) {
  ControlTubeInfoPacket &t = main->options.tubes;
  // A plain left press adds 1 and one with Shift adds 10, so CAL goes from 0 to 1 to 11.
  pressCell(1, control::COL_CAL, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON);
  pressCell(1, control::COL_CAL, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, MK_SHIFT);
  // Control takes ROW to 100, and the plain right press after it steps back down to 99.
  pressCell(1, control::COL_ROW, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, MK_CONTROL);
  pressCell(1, control::COL_ROW, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON);
  pressCell(1, control::COL_SEC, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON);
  EXPECT_EQ(11, t[1].cal);
  EXPECT_EQ(99, t[1].row);
  EXPECT_EQ(0, t[1].section);
  // A middle press on a number cell returns it to its lowest value, here from 11 to 0.
  pressCell(1, control::COL_CAL, WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON);
  EXPECT_EQ(0, t[1].cal);
  pressCell(2, control::COL_CAL, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON);
  // Pressing the probe number of row 2 enables that probe alone, which the string below shows as
  // "0010".
  pressCell(2, control::COL_PROBE, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON);
  std::string enabled;
  for (int p = 0; p < 4; ++p) enabled += t[p].enabled ? '1' : '0';
  EXPECT_EQ("0010", enabled);
  EXPECT_EQ(" 99", Narrow(main->table->getCellString(1, control::COL_ROW)));

  // The middle press on the ROW title: every row 1, the cal numbers alone.
  pressTitle(control::COL_ROW, WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(1, t[p].row) << p;
  // CAL of row 2 still has the 1 from its single press, so the ROW title touched no other number.
  EXPECT_EQ(1, t[2].cal);
  // Probe 1 is off after the "0010" step, so this press turns the whole column on.
  pressTitle(control::COL_EN, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON);
  for (int p = 0; p < 4; ++p) EXPECT_TRUE(t[p].enabled) << p;
  SaveWindowBmp(main->table->getWindow(), L"control_table", false);
  // The enabled probes' EN cells are green.
  DCRect en = main->table->getCellRect(0, control::COL_EN);
  EXPECT_EQ(RGB(0, 255, 0), WindowPixel(main->table->cellWin()->getWindow(), en.x + en.width / 2 - main->table->getScrollOffset(),
                                        en.y + en.height / 2));
}

TEST_F(ControlWindow, TheOptionsAreStoredOnlyWhenTheWindowCloses) {
  main->plantPrompt->setText(JString((L"KEPT PLANT " + std::wstring(29, L'K')).c_str())); // 40 characters
  PostClick(main->summaryButton);
  ASSERT_TRUE(receive(1));
  // The send has taken the plant text out of the prompt, yet no options file exists.
  EXPECT_EQ(GetFileAttributesW(tmp.file(L"config\\control.opt").c_str()), INVALID_FILE_ATTRIBUTES);
  main->closeHandler();
  // Cleared so that TearDown does not delete the closed window a second time.
  main = nullptr;
  app.setMainWindow(nullptr);
  MSG quit;
  // Takes a WM_QUIT left by the close off the queue, where it could end the message pumping of a
  // later test.
  PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  ControlOptions stored;
  ASSERT_TRUE(stored.load(tmp.jfile(L"config\\control.opt"), false));
  // "KEPT PLANT " is 11 characters, so 20 of the 29 K's fit into the 31 that are kept.
  EXPECT_EQ("KEPT PLANT " + std::string(20, 'K'), Narrow(ControlFieldText(stored.summary.plant, 40)));
  // The 9 bytes behind the cut text must be zero in the file as well, with no remains of the
  // longer text.
  for (int i = 31; i < 40; ++i) EXPECT_EQ(0, stored.summary.plant[i]) << i;
  EXPECT_EQ(Narrow(address(listener.listeningPort())), Narrow(stored.address));
}
