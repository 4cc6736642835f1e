// The "HP Kalt18 Config" dialog on real windows, opened by the tester's
// configure from a toggle: the GPIB interfaces listed (only "None Selected"
// without any, the dialog's own defaults when the list cannot be had), the
// frequency stepping at its edges, the driver pairs with their green cells,
// the A model clamping the rate, and OK handing the record to the tester.
#include "../../testing/dialogfinder.h"
#include "../../testing/testerhost.h"
#include <kalt18/kalt18dlg.h>
#include <kalt18/kalt18options.h>
#include <gpib/gpibsim.h>
#include <gtest/gtest.h>
#include <functional>
#include <tavik/jbutton.h>
#include <tavik/jfile.h>
#include <tavik/jmessagewin.h>
#include <tavik/jprogressbar.h>
#include <tavik/jmainwin.h>
#include <tavik/jprompt.h>
#include <tavik/jtablewin.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/paths.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>

static TestApplication app("KALT-18 Dialog Test");

namespace {

COLORREF const GREEN = RGB(0, 255, 0);
wchar_t const CONFIG_NAME[] = L"tester_configs\\kalt18\\gui.cfg";

// Builds a press without Shift or Control for handlers that are called directly, so the step taken
// is the plain one.
MouseEvent Press(int button) {
  MouseEvent e;
  e.kind = Event::MOUSE_PRESS | button;
  e.modifiers = 0;
  return e;
}

// Samples near the cell's left edge at half its height. The scroll offset is taken off because the
// cell's rectangle does not include scrolling: a cell at x 100 in a table scrolled by 40 is read
// at x 63.
COLORREF CellPixel(JTableWin *t, int row, int col) {
  DCRect r = t->getCellRect(row, col);
  return WindowPixel(t->cellWin()->getWindow(), r.x + 3 - t->getScrollOffset(), r.y + r.height / 2);
}

class Owner : public JMainWin {
public:
  Owner() : JMainWin(L"Tester") {}
};

// The owner window and the toggle are built once and shared by the tests, while the host and the
// tester are new for each, so announcements counted in one test never include those of another.
class Kalt18DlgGui : public ::testing::Test {
protected:
  static JMainWin *owner;
  static JToggleButton *toggle;
  TesterHost host;
  std::unique_ptr<Kalt18Tester> tester;

  static void SetUpTestSuite() {
    // The window classes have to be registered before the first window is created.
    RegisterToolkitClasses();
    JArgList list = WindowArgs(20, 20, 200, 60, true);
    owner = new Owner;
    owner->init(nullptr, &list);
    toggle = MakeToggleButton(owner->mainForm(), &empty_arg_list, L"CONFIG");
    owner->mainForm()->attachForm(toggle, SIDE_LEFT, SIDE_TOP);
    owner->configureAll(false);
    owner->show(true);
    app.setMainWindow(owner);
  }
  static void TearDownTestSuite() {
    // The application lets go of the window before it is deleted, so that it never holds a pointer
    // to a destroyed one.
    app.setMainWindow(nullptr);
    delete owner;
  }

  void SetUp() override {
    ASSERT_EQ(0, GpibSimScript("reset"));
    // Probe 2 decides which entry of the options OK writes; the first test looks for the name
    // there.
    tester.reset(new Kalt18Tester(nullptr, 2, &host));
    host.tester = tester.get();
  }
  void TearDown() override {
    // The tester goes first, while the simulated bus is still as the test left it. Pumping last
    // handles what was posted meanwhile, so that nothing is left for the next test.
    tester.reset();
    GpibSimScript("reset");
    PumpPending();
  }

  // The toggle must be set first, as configure opens no dialog without a set button. The call
  // returns only when the modal dialog closes, so a test has to set up its steps before calling
  // it.
  bool configure() {
    toggle->setState(true, false, false);
    return tester->configure(owner, toggle);
  }
};

JMainWin *Kalt18DlgGui::owner = nullptr;
JToggleButton *Kalt18DlgGui::toggle = nullptr;

} // namespace

TEST_F(Kalt18DlgGui, TheDialogEditsACopyAndOkHandsItToTheTester) {
  ASSERT_EQ(0, GpibSimScript("unit 8 gpib1"));
  Kalt18Config &c = tester->config;
  c.name = CONFIG_NAME;
  c.sample_rate = 800;
  // Mask 0x11 is drivers 1 and 5, 0x01 is driver 1 and 0x10 is driver 5. The four masks hold 2 + 2
  // + 1 + 1 = 6 bits, the channel count announced at the end.
  c.freqs[0] = {99, 0x11};
  c.freqs[1] = {1000, 0x11};
  c.freqs[2] = {10, 0x01};
  c.freqs[3] = {20, 0x10};
  // Filled while the dialog is open and checked after configure has returned, when the dialog can
  // no longer be asked.
  struct Seen {
    int boards = 0;
    std::string address, name, rate, model, caption, testerBoard;
    int freq0 = 0, freq1 = 0, driverRows = 0, rateAfter = 0;
    COLORREF driver1 = 0, driver2 = 0;
    std::string addressStepped, modelAfter;
  } seen;
  // The steps run from a timer inside the dialog's modal loop. A step that returns false is tried
  // again at a later tick; one that returns true gives way to the next.
  TickSteps steps({[&] {
                     Kalt18Dlg *d = ShownDialog<Kalt18Dlg>();
                     if (!d) return false;
                     seen.boards = d->boardList().getCount();
                     seen.address = Narrow(d->addressField()->getText());
                     seen.name = Narrow(d->nameField()->getText());
                     seen.rate = Narrow(d->rateField()->getText());
                     seen.model = Narrow(d->modelToggle()->getText());
                     wchar_t caption[100];
                     GetWindowTextW(d->getWindow(), caption, 100);
                     seen.caption = Narrow(caption);
                     // Read before OK is pressed, because the tester takes the interface already
                     // when the dialog shows.
                     seen.testerBoard = Narrow(tester->board.name);
                     MouseEvent up = Press(Event::MOUSE_LEFT);
                     // Called directly, so the record has changed when the call returns. 99 goes
                     // up by 1 to 100, while 1000 would go up by 10 to 1010, past the limit, and
                     // wraps to 10.
                     d->freqMouseHandler(d->freqTable(), &up, 0, Kalt18Dlg::COL_FREQ);
                     d->freqMouseHandler(d->freqTable(), &up, 1, Kalt18Dlg::COL_FREQ);
                     seen.freq0 = d->record().freqs[0].khz;
                     seen.freq1 = d->record().freqs[1].khz;
                     // This click is only posted and is handled after the step has returned, so
                     // its result is read in the next step.
                     PostCellClick(d->freqTable(), 2, Kalt18Dlg::COL_DRIVER1 + 1); // driver 2 of frequency 3
                     return true;
                   },
                   [&] {
                     Kalt18Dlg *d = ShownDialog<Kalt18Dlg>();
                     // Driver 2 going on takes its partner, driver 1, off, so the mask turns from
                     // 0x01 to 0x02. Until then the click has not been handled and the step waits.
                     if (d->record().freqs[2].mask != 0x02) return false;
                     // Lets the repaint caused by the click happen before pixels are read from the
                     // window.
                     PumpPending();
                     seen.driver1 = CellPixel(d->freqTable(), 2, Kalt18Dlg::COL_DRIVER1);
                     seen.driver2 = CellPixel(d->freqTable(), 2, Kalt18Dlg::COL_DRIVER1 + 1);
                     seen.driverRows = d->driverTable()->numRow();
                     SaveWindowBmp(d->getWindow(), L"kalt18_dialog");
                     PostClick(d->addressField());
                     return true;
                   },
                   [&] {
                     Kalt18Dlg *d = ShownDialog<Kalt18Dlg>();
                     // A press on the address field moves from the first interface, index 0, to
                     // the second.
                     if (d->chosenBoard() != 1) return false;
                     seen.addressStepped = Narrow(d->addressField()->getText());
                     PostClick(d->modelToggle());
                     return true;
                   },
                   [&] {
                     Kalt18Dlg *d = ShownDialog<Kalt18Dlg>();
                     // Waits for the model to change, since the rate is brought into range as part
                     // of that: 800 becomes 400.
                     if (d->record().a_model != 0) return false;
                     seen.rateAfter = d->record().sample_rate;
                     seen.modelAfter = Narrow(d->modelToggle()->getText());
                     PostClick(d->getOkButton());
                     return true;
                   }});
  EXPECT_TRUE(configure()) << "closed with OK";
  EXPECT_TRUE(steps.done());
  EXPECT_EQ(3, seen.boards) << "two interfaces and None Selected";
  EXPECT_EQ("gpib0", seen.address) << "the tester had none: the first";
  EXPECT_EQ("gpib0", seen.testerBoard) << "taken by the tester as the dialog showed";
  EXPECT_EQ("gui", seen.name);
  EXPECT_EQ("800", seen.rate);
  EXPECT_EQ("KALT18 A", seen.model);
  EXPECT_EQ("Kalt18 - gui.cfg", seen.caption);
  EXPECT_EQ(100, seen.freq0) << "up from 99 kHz";
  EXPECT_EQ(10, seen.freq1) << "up from 1000 kHz wraps";
  EXPECT_EQ(GREEN, seen.driver2);
  EXPECT_NE(GREEN, seen.driver1) << "its partner went off";
  // The masks are now 0x11, 0x11, 0x02 and 0x10. Their union 0x13 has three bits, and the driver
  // table has one row for each driver in use.
  EXPECT_EQ(3, seen.driverRows) << "drivers 1, 2 and 5";
  EXPECT_EQ("gpib1", seen.addressStepped);
  EXPECT_EQ(400, seen.rateAfter) << "without the A model at most 400";
  EXPECT_EQ("KALT18", seen.modelAfter);

  EXPECT_EQ(JString("gpib1"), tester->board.name);
  EXPECT_EQ(100, tester->config.freqs[0].khz);
  EXPECT_EQ(0, tester->config.a_model);
  // Fatal, because the lines below read the first announcement; it also shows that OK announces
  // just once.
  ASSERT_EQ(1u, host.configs.size());
  EXPECT_EQ(6u, host.configs[0]->num_chan);
  EXPECT_EQ(400u, host.configs[0]->sample_rate);
  EXPECT_TRUE(FileExists(JString(CONFIG_NAME))) << "OK saved the record";
  EXPECT_EQ(JString(CONFIG_NAME), Kalt18Opt.getConfigName(2));
  // A second options object reads the file afresh, so the name is proved to be on disk and not
  // just in the plug-in's global options.
  Kalt18Options stored;
  ASSERT_TRUE(stored.load());
  EXPECT_EQ(JString(CONFIG_NAME), stored.getConfigName(2));
  EXPECT_FALSE(toggle->isSet()) << "the toggle follows the dialog";
}

TEST_F(Kalt18DlgGui, WithoutInterfacesOnlyNoneSelectedIsListed) {
  ASSERT_EQ(0, GpibSimScript("nounits"));
  std::string address;
  int boards = 0;
  TickSteps steps({[&] {
    Kalt18Dlg *d = ShownDialog<Kalt18Dlg>();
    if (!d) return false;
    boards = d->boardList().getCount();
    address = Narrow(d->addressField()->getText());
    SaveWindowBmp(d->getWindow(), L"kalt18_dialog_none");
    // Cancel ends the modal loop; without it configure would not return.
    PostClick(d->getCancelButton());
    return true;
  }});
  EXPECT_FALSE(configure());
  EXPECT_TRUE(steps.done());
  EXPECT_EQ(1, boards);
  EXPECT_EQ("None Selected", address);
  EXPECT_TRUE(host.configs.empty()) << "Cancel announces nothing";
}

TEST_F(Kalt18DlgGui, AUnitListThatCannotBeReadLeavesTheDialogOnItsOwnDefaults) {
  ASSERT_EQ(0, GpibSimScript("unitlist-fail 7"));
  // Neither value is a default of the dialog, so the 400 and 10 expected below show that the
  // tester's record was not copied when the list failed.
  tester->config.sample_rate = 123;
  tester->config.freqs[0].khz = 555;
  // The count starts at -1 so that the expected 0 can only come from the dialog's list.
  int boards = -1, rate = 0, freq = 0;
  TickSteps steps({[&] {
    Kalt18Dlg *d = ShownDialog<Kalt18Dlg>();
    if (!d) return false;
    boards = d->boardList().getCount();
    rate = d->record().sample_rate;
    freq = d->record().freqs[0].khz;
    PostClick(d->getCancelButton());
    return true;
  }});
  EXPECT_FALSE(configure());
  EXPECT_TRUE(steps.done());
  EXPECT_EQ(0, boards);
  EXPECT_EQ(400, rate);
  EXPECT_EQ(10, freq);
  EXPECT_FALSE(tester->configure(owner, nullptr)) << "without a set button no dialog opens";
}

TEST_F(Kalt18DlgGui, TheFileMenu) {
  TempDir tmp;
  wchar_t here[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, here);
  std::wstring saved = std::wstring(here) + L"\\tester_configs\\kalt18\\menu.cfg";
  std::wstring exported = tmp.file(L"menu-export.cfg");
  // Differs from the default of 10 kHz, so a file that was not really read would show.
  tester->config.freqs[0].khz = 75;
  // Set once and never reset, as the single step does all its work in one call; a tick arriving
  // meanwhile must not start it again.
  bool choosing = false;
  struct Seen {
    std::string savedName, caption, exportedLine, importedLine, importedName, openedName;
    int importedKhz = 0, openedKhz = 0;
  } seen;
  // The driver of the file dialog has to exist before the command runs, because the command
  // returns only when that dialog has closed. Joining it afterwards makes sure it is finished
  // before the next file dialog opens.
  auto choose = [](std::wstring const &path, std::function<void()> command) {
    DialogDriver chooser(L"", [&](HWND dialog) {
      SetFileNameField(dialog, path);
      PressButton(dialog, IDOK);
    });
    command();
    chooser.join();
  };
  TickSteps steps({[&] {
    Kalt18Dlg *d = ShownDialog<Kalt18Dlg>();
    // The steps' timer ticks on inside the file dialogs' loops: those ticks wait.
    if (!d || choosing) return false;
    choosing = true;
    choose(saved, [&] { d->menuHandler(Kalt18Dlg::CMD_SAVE, 0); }); // no name yet: Save As
    // Read at once, without waiting for a tick: menuHandler has finished the save by the time it
    // returns.
    seen.savedName = Narrow(d->record().name);
    wchar_t caption[100];
    GetWindowTextW(d->getWindow(), caption, 100);
    seen.caption = Narrow(caption);
    choose(exported, [&] { d->menuHandler(Kalt18Dlg::CMD_EXPORT, 0); });
    seen.exportedLine = Narrow(d->getMessageWin()->field(0)->getText());
    // Reads back the file just exported from outside the project. Import puts a copy among the
    // project's configurations and opens that copy, hence the relative name.
    choose(exported, [&] { d->menuHandler(Kalt18Dlg::CMD_IMPORT, 0); });
    seen.importedLine = Narrow(d->getMessageWin()->field(0)->getText());
    seen.importedName = Narrow(d->record().name);
    seen.importedKhz = d->record().freqs[0].khz;
    // Opens the first file again, so the record's name has to move away from the imported copy.
    choose(saved, [&] { d->menuHandler(Kalt18Dlg::CMD_OPEN, 0); });
    seen.openedName = Narrow(d->record().name);
    seen.openedKhz = d->record().freqs[0].khz;
    PostClick(d->getCancelButton());
    return true;
  }});
  EXPECT_FALSE(configure());
  EXPECT_TRUE(steps.done());
  EXPECT_EQ("tester_configs\\kalt18\\menu.cfg", seen.savedName);
  EXPECT_EQ("Kalt18 - menu.cfg", seen.caption);
  EXPECT_TRUE(FileExists(JString(saved.c_str())));
  EXPECT_EQ("Exported \"" + Narrow(exported) + "\".", seen.exportedLine);
  EXPECT_EQ(0u, seen.importedLine.find("Imported \"")) << seen.importedLine;
  EXPECT_EQ("tester_configs\\kalt18\\menu-export.cfg", seen.importedName) << "the copy is opened";
  EXPECT_EQ(75, seen.importedKhz);
  EXPECT_EQ("tester_configs\\kalt18\\menu.cfg", seen.openedName);
  // Both files hold 75 kHz, so it is the name above that tells which of them is open.
  EXPECT_EQ(75, seen.openedKhz);
  // The tester began without a name. Save As, import and open each named the dialog's copy alone.
  EXPECT_TRUE(tester->config.name.isNull()) << "Cancel keeps the tester's record";
  // Both files were written below the current directory, outside the test's temporary one, and are
  // removed here.
  DeleteFileW((std::wstring(here) + L"\\tester_configs\\kalt18\\menu-export.cfg").c_str());
  DeleteFileW(saved.c_str());
}
