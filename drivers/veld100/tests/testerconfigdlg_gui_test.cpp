// The "VELD-100 Config" dialog on real windows, opened by the tester's
// configure from a toggle, with the simulated instrument behind it: the basic
// view's unit change (10.000 KHz to Hz) and coil switching with the automatic
// configuration, OK announcing the layout; the advanced view's TEST LINK and
// OK refused while the time is invalid; OK with Shift and no file; the
// address prompt; and the order of the validation messages.
#include "../../testing/dialogfinder.h"
#include "../../testing/testerhost.h"
#include <veld100/testerconfigdlg.h>
#include <veld100/veld100options.h>
#include <gtest/gtest.h>
#include <simclient/simcontrol.h>
#include <tavik/jbutton.h>
#include <tavik/jfile.h>
#include <tavik/jmainwin.h>
#include <tavik/jmessagewin.h>
#include <tavik/jprogressbar.h>
#include <tavik/jprompt.h>
#include <tavik/jregistry.h>
#include <tavik/jtablewin.h>
#include <testsupport/boxes.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/paths.h>
#include <testsupport/printed.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>

// Drives the tester's configuration dialog from timer steps that are set up before configure is
// called, because that call does not return until the dialog has closed. A step returns false to
// be tried again at a later tick and true to hand over to the next one, so a step can wait for the
// effect of a posted click. What the steps see is copied into locals and checked after the dialog
// is gone. The main window and its toggle are shared by the whole suite, while the simulator
// connection, the host and the tester are built anew for each test.
static TestApplication app("VELD-100 Dialog Test");

namespace {

COLORREF const GREEN = RGB(0, 255, 0);
COLORREF const RED = RGB(255, 0, 0);
wchar_t const CONFIG_NAME[] = L"tester_configs\\VELD-100\\gui.cfg";

// Serves the dialog and the main window alike, since both carry a message area; the tests read its
// first field.
std::string MessageOf(JWindow *w, int field = 0) { return Narrow(w->getMessageWin()->field(field)->getText()); }

// Asks the dialog's own cell handler for the text with a GET_TEXT event, so the result is what the
// handler supplies for the cell and needs no reading of pixels. Rows count from 0: row 1 is slot
// 2.
std::string CellText(TesterConfigDlg *d, int row, int col) {
  TableWinCellEvent e(TableWinCellEvent::GET_TEXT, row, col);
  d->driverCellHandler(d->driverTable(), &e, row, col);
  return Narrow(e.text);
}

// Builds an event to be given straight to a mouse handler. The button is combined into the kind,
// while Shift and Control travel separately in modifiers.
MouseEvent Press(int button, int modifiers = 0) {
  MouseEvent e;
  e.kind = Event::MOUSE_PRESS | button;
  e.modifiers = modifiers;
  return e;
}

class Owner : public JMainWin {
public:
  Owner() : JMainWin(L"Tester") {}
};

// The tester is given a pointer to host, so it is declared after it and would be destroyed before
// it; TearDown already lets it go earlier.
class Veld100DlgGui : public ::testing::Test {
protected:
  static Owner *owner;
  static JToggleButton *toggle;
  SimControl sim{"veld100_dialog"};
  TesterHost host;
  std::unique_ptr<Veld100Tester> tester;
  BoxRecorder boxes;

  // The toolkit's window classes must exist before the first window is made, and the toggle needs
  // the main form that init creates. Setting the owner as the application's main window also gives
  // validate(nullptr) a message area to write to.
  static void SetUpTestSuite() {
    RegisterToolkitClasses();
    JArgList list = WindowArgs(20, 20, 300, 60, true);
    owner = new Owner;
    owner->init(nullptr, &list);
    toggle = MakeToggleButton(owner->mainForm(), &empty_arg_list, L"CONFIG");
    owner->mainForm()->attachForm(toggle, SIDE_LEFT, SIDE_TOP);
    owner->configureAll(false);
    owner->show(true);
    app.setMainWindow(owner);
  }
  // The application lets go of the window before it is deleted, so it never holds a pointer to a
  // destroyed one.
  static void TearDownTestSuite() {
    app.setMainWindow(nullptr);
    delete owner;
  }

  // Starts from a valid layout. With 2^3 = 8 oversamples and a delay of 25, slot 1 takes (8 + 25)
  // x 10 + 5 = 335 uS of the 1000 that the default rate of 1000 allows. Slot 2 has a frequency but
  // stays inactive until a coil is switched on.
  void SetUp() override {
    ASSERT_TRUE(sim.available());
    ASSERT_TRUE(sim.reset());
    // The probe number counts from 0: this tester is "VELD-100 3" in the dialog's caption, but 2
    // in the option lookup and in the registry key.
    tester.reset(new Veld100Tester(nullptr, 2, &host));
    host.tester = tester.get();
    tester->address = sim.address().c_str();
    Veld100Config &c = tester->config;
    c.name = CONFIG_NAME;
    c.slots[0].drive[0].freq = 10000;
    c.slots[0].coil_on[0] = 1;
    c.slots[1].drive[0].freq = 5000; // no coil: blank
    c.over_exp = 3;
    c.slots[0].drive[0].delay = 25;
  }
  // The advanced view is a setting of the global options object and would carry over into the next
  // test, so it is put back to basic. Pumping at the end handles messages still queued, before the
  // next test opens its dialog.
  void TearDown() override {
    tester.reset();
    Veld100Opt.setAdvanced(false);
    PumpPending();
  }

  // Sets the toggle by hand, as no click on it is simulated, then blocks while the dialog is open.
  // The result is true after an accepted OK and false after Cancel, so a test must have its
  // TickSteps ready before calling this.
  bool configure() {
    toggle->setState(true, false, false);
    return tester->configure(owner, toggle);
  }
};

Owner *Veld100DlgGui::owner = nullptr;
JToggleButton *Veld100DlgGui::toggle = nullptr;

} // namespace

TEST_F(Veld100DlgGui, TheBasicViewChangesUnitsAndCoilsAndOkAnnouncesTheLayout) {
  Veld100Opt.setAdvanced(false);
  struct Seen {
    std::string caption, blankFreq, freq, unit, slot2Freq, slot2Unit, slot2Gain, rate;
    COLORREF coil = 0;
    int columns = 0;
  } seen;
  // The first step is also the wait for the dialog: until it is shown, ShownDialog gives null and
  // the step is tried again.
  TickSteps steps({[&] {
                     TesterConfigDlg *d = ShownDialog<TesterConfigDlg>();
                     if (!d) return false;
                     wchar_t caption[100];
                     GetWindowTextW(d->getWindow(), caption, 100);
                     seen.caption = Narrow(caption);
                     seen.columns = d->driverTable()->numCol();
                     seen.blankFreq = CellText(d, 1, TesterConfigDlg::COL_FREQ);
                     PostCellClick(d->driverTable(), 0, TesterConfigDlg::COL_UNIT, 1); // right press: a smaller unit
                     return true;
                   },
                   [&] {
                     TesterConfigDlg *d = ShownDialog<TesterConfigDlg>();
                     // The right press was only posted, so the step waits until the working copy
                     // shows the new unit. The displayed number stays and the unit shrinks: 10000
                     // Hz shown as 10.000 KHz becomes 10.000 Hz, a stored frequency of 10.
                     if (d->working().config.slots[0].drive[0].unit != 1) return false;
                     seen.freq = CellText(d, 0, TesterConfigDlg::COL_FREQ);
                     seen.unit = CellText(d, 0, TesterConfigDlg::COL_UNIT);
                     PostCellClick(d->coilTable(), 1, 2); // coil 3 of slot 2
                     return true;
                   },
                   [&] {
                     TesterConfigDlg *d = ShownDialog<TesterConfigDlg>();
                     // Waits for the coil to arrive in the working copy, then pumps so that the
                     // cells are repainted before a pixel is read.
                     if (!d->working().config.slots[1].coil_on[2]) return false;
                     PumpPending();
                     seen.slot2Freq = CellText(d, 1, TesterConfigDlg::COL_FREQ);
                     seen.slot2Unit = CellText(d, 1, TesterConfigDlg::COL_UNIT);
                     // The gain column's position depends on the view, since the basic view leaves
                     // out the delay column, so the dialog is asked for it. The frequency and unit
                     // columns are used by their constants directly.
                     seen.slot2Gain = CellText(d, 1, d->driverColumn(TesterConfigDlg::COL_GAIN));
                     seen.rate = Narrow(d->rateField()->getText());
                     DCRect r = d->coilTable()->getCellRect(1, 2);
                     // Samples two pixels inside the cell's corner to get the fill and not the
                     // border.
                     seen.coil = WindowPixel(d->coilTable()->cellWin()->getWindow(), r.x + 2, r.y + 2);
                     SaveWindowBmp(d->getWindow(), L"veld100_dialog_basic");
                     // Posted and not sent: the step returns first and the dialog closes from its
                     // own message loop.
                     PostClick(d->getOkButton());
                     return true;
                   }});
  EXPECT_TRUE(configure());
  EXPECT_TRUE(steps.done());
  EXPECT_EQ("VELD-100 3 - gui.cfg", seen.caption);
  EXPECT_EQ(4, seen.columns) << "no delay column in the basic view";
  EXPECT_EQ("", seen.blankFreq) << "a slot without coils shows no frequency";
  EXPECT_EQ(" 10.000", seen.freq) << "10.000 KHz became 10.000 Hz";
  EXPECT_EQ("Hz", seen.unit);
  EXPECT_EQ("  5.000", seen.slot2Freq) << "switching on a coil shows the slot";
  EXPECT_EQ("KHz", seen.slot2Unit);
  EXPECT_EQ("100.0%", seen.slot2Gain) << "the automatic configuration's gain";
  // After the unit change slot 1 was the one active slot, at 10 Hz, which pulled the rate from
  // 1000 down to 10. Slot 2 then joined at 5000 Hz, but the automatic configuration lowers a rate
  // and does not raise it again.
  EXPECT_EQ("10", seen.rate) << "the rate came down to the highest frequency of the time";
  EXPECT_EQ(GREEN, seen.coil);

  // OK announces the layout once, with one channel for each switched-on coil of an active slot.
  // Coils are numbered from 1 in the header, so index 2 of the coil array appears as tester_coil
  // 3.
  ASSERT_EQ(1u, host.configs.size());
  TolvaranHeader const &h = *host.configs[0];
  ASSERT_EQ(2u, h.num_chan);
  EXPECT_EQ(10u, h.chan[0].freq);
  EXPECT_EQ(1, h.chan[0].tester_coil);
  EXPECT_EQ(5000u, h.chan[1].freq);
  EXPECT_EQ(3, h.chan[1].tester_coil);
  EXPECT_EQ(10u, h.sample_rate);
  EXPECT_EQ(10, tester->config.slots[0].drive[0].freq) << "the real tester took the working copy";
  EXPECT_EQ(JString(CONFIG_NAME), Veld100Opt.getConfigName(2));
  EXPECT_TRUE(FileExists(JString(CONFIG_NAME)));
  JRegistry registry;
  JString key, stored;
  // The address is stored under the probe's own key, with the number counted from 0, so probes do
  // not share an address.
  key.set("%U\\VELD-100 2", CONFIG_SUBKEY);
  registry.openKey(HKEY_CURRENT_USER, key);
  registry.loadValue(L"TCP_ADDR", &stored);
  EXPECT_EQ(JString(sim.address().c_str()), stored);
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(Veld100DlgGui, TheAdvancedViewTestsTheLinkAndRefusesOkWhileTheTimeIsInvalid) {
  Veld100Opt.setAdvanced(true);
  // The answer must be queued before the dialog runs, because the question appears while configure
  // is still blocking, when Cancel finds the changed delay.
  boxes.answer(IDNO); // "Do you wish to save changes?"
  struct Seen {
    std::string link, timeUsed, refused;
    COLORREF linkFace = 0;
    int timeRed = 0;
    bool stillOpen = false;
  } seen;
  TickSteps steps({[&] {
                     TesterConfigDlg *d = ShownDialog<TesterConfigDlg>();
                     if (!d) return false;
                     PostClick(d->testLinkButton());
                     return true;
                   },
                   [&] {
                     TesterConfigDlg *d = ShownDialog<TesterConfigDlg>();
                     // The result of the link test shows up in the message area some time after
                     // the click, so the step polls for the text before it samples the field's
                     // color.
                     if (MessageOf(d) != "Link Good!") return false;
                     seen.link = MessageOf(d);
                     seen.linkFace = WindowPixel(d->getMessageWin()->field(0)->getWindow(), 3, 3);
                     MouseEvent more = Press(Event::MOUSE_LEFT, Event::MODIFIER_SHIFT | Event::MODIFIER_CONTROL);
                     // The delay column exists in the advanced view, and its index is asked from
                     // the dialog because the columns differ between views.
                     int delay = d->driverColumn(TesterConfigDlg::COL_DELAY);
                     d->driverMouseHandler(d->driverTable(), &more, 0, delay); // 25 + 1000: 10.3 ms of 1
                     // The used-time field must be repainted before its red pixels are counted.
                     PumpPending();
                     seen.timeUsed = Narrow(d->timeUsedField()->getText());
                     seen.timeRed = CountWindowPixels(d->timeUsedField()->getWindow(), RED);
                     SaveWindowBmp(d->getWindow(), L"veld100_dialog_advanced");
                     PostClick(d->getOkButton());
                     return true;
                   },
                   [&] {
                     TesterConfigDlg *d = ShownDialog<TesterConfigDlg>();
                     // Waits for the message number alone; the full wording is compared after the
                     // dialog has closed, where a difference gives a readable failure instead of a
                     // step that never ends.
                     if (MessageOf(d).find("(15-1005)") == std::string::npos) return false;
                     seen.refused = MessageOf(d);
                     seen.stillOpen = IsWindowVisible(d->getWindow()) != 0;
                     PostClick(d->getCancelButton());
                     return true;
                   }});
  EXPECT_FALSE(configure());
  EXPECT_TRUE(steps.done());
  EXPECT_EQ("Link Good!", seen.link);
  EXPECT_EQ(GREEN, seen.linkFace);
  EXPECT_EQ("10,335 uS", seen.timeUsed) << "(8 + 1025) x 10 + 5";
  EXPECT_GT(seen.timeRed, 100) << "the time used shows white on red";
  EXPECT_EQ("(15-1005) Time used is invalid.", seen.refused);
  EXPECT_TRUE(seen.stillOpen);
  // The single box is Cancel's question. The refused OK reports in the message area and opens no
  // box.
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Do you wish to save changes?", boxes.lastText());
  EXPECT_TRUE(host.configs.empty()) << "nothing announced";
  EXPECT_EQ(25, tester->config.slots[0].drive[0].delay) << "the real tester untouched";
  // TEST LINK sent the block and read it back.
  int writes = 0, reads = 0;
  // Picks out the commands by their length: a command header has 20 bytes, while the configuration
  // block that follows a write has 118 and is skipped. Byte 3 is the low byte of the first word,
  // the command: 3 writes the configuration and 2 reads it back.
  for (SimEntry const &e : sim.transcript()) {
    if (e.what != "in" || e.bytes.size() != 20) continue;
    if (e.bytes[3] == 3) ++writes;
    if (e.bytes[3] == 2) ++reads;
  }
  EXPECT_EQ(1, writes);
  EXPECT_EQ(1, reads);
}

TEST_F(Veld100DlgGui, OkWithShiftAndNoFileAndTheAddressPrompt) {
  // Without a name the configuration has no file to be saved to, which is what OK must refuse
  // below. The queued answer is for Cancel, since the address in the working copy gets changed.
  tester->config.name.clear();
  boxes.answer(IDNO);
  std::string noFile, badAddress, goodAddress, working;
  TickSteps steps({[&] {
                     TesterConfigDlg *d = ShownDialog<TesterConfigDlg>();
                     if (!d) return false;
                     d->addressField()->setText(JString(L"300.1.2.3"));
                     // The change handler is called directly after the text is set, so the message
                     // can be read at once. 300 does not fit an address byte and is refused; the
                     // valid address that follows must clear the message and reach the working
                     // copy.
                     d->promptChanged(d->addressField(), nullptr);
                     badAddress = MessageOf(d);
                     d->addressField()->setText(JString(L"127.0.0.5"));
                     d->promptChanged(d->addressField(), nullptr);
                     goodAddress = MessageOf(d);
                     working = Narrow(d->working().address);
                     HWND ok = d->getOkButton()->getWindow();
                     // The click is posted as raw button messages because it has to carry the
                     // Shift flag in wParam. The release has MK_SHIFT alone, as the left button is
                     // no longer down by then.
                     PostMessageW(ok, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(3, 3));
                     PostMessageW(ok, WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(3, 3));
                     return true;
                   },
                   [&] {
                     TesterConfigDlg *d = ShownDialog<TesterConfigDlg>();
                     if (MessageOf(d).find("(15-1000)") == std::string::npos) return false;
                     noFile = MessageOf(d);
                     PostClick(d->getCancelButton());
                     return true;
                   }});
  EXPECT_FALSE(configure());
  EXPECT_TRUE(steps.done());
  EXPECT_EQ("(15-1003) Bad IP Address.", badAddress);
  EXPECT_EQ("", goodAddress);
  EXPECT_EQ("127.0.0.5", working);
  EXPECT_EQ("(15-1000) Must save to a valid file!", noFile);
  EXPECT_EQ(JString(sim.address().c_str()), tester->address) << "Cancel keeps the real address";
}

TEST_F(Veld100DlgGui, TheFirstFailingCheckShowsInTheMessageArea) {
  // Each row passes one check more than the row above it, which proves the order: time, then rate,
  // then channels. The first row fails them all and must report only the time.
  struct Case {
    bool timeOk, rateOk;
    int channels;
    char const *message;
  } const cases[] = {
      {false, false, 0, "(15-1005) Time used is invalid."},
      {true, false, 0, "(15-1006) Sample rate is too high."},
      {true, true, 0, "(15-1007) Must have at least one channel."},
      {true, true, 1, ""},
  };
  for (Case const &c : cases) {
    // A passing validate writes nothing, so text left by the previous row would otherwise be taken
    // for this row's message.
    owner->clearMessageWin();
    Veld100Config cfg;
    cfg.time_ok = c.timeOk;
    cfg.rate_ok = c.rateOk;
    cfg.chan_count = c.channels;
    EXPECT_EQ(c.message[0] == 0, cfg.validate(owner)) << c.message;
    EXPECT_EQ(c.message, MessageOf(owner));
  }
  // A new record has no active slot, so both timing flags come out true and the channel count is
  // 0, leaving the channel check as the one to fail. The last row left the area empty, so the text
  // found there comes from this call.
  Veld100Config empty;
  empty.checkTiming();
  empty.countChannels();
  EXPECT_FALSE(empty.validate(nullptr)) << "without a window the main window's area";
  EXPECT_EQ("(15-1007) Must have at least one channel.", MessageOf(owner));
}

TEST_F(Veld100DlgGui, TheFileAndEditMenus) {
  TempDir tmp;
  wchar_t here[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, here);
  // The file is saved below the current directory, so its name can be kept relative. The export
  // goes to a temporary directory outside, so the import has to bring a copy in.
  std::wstring saved = std::wstring(here) + L"\\tester_configs\\VELD-100\\saved.cfg";
  std::wstring exported = tmp.file(L"exported.cfg");
  // The answers are used in the order of the questions: Clear Config asks first, Cancel last.
  boxes.answer(IDYES); // "Are you sure?"
  boxes.answer(IDNO);  // "Do you wish to save changes?"
  bool choosing = false;
  struct Seen {
    std::string savedName, caption, exportedLine, importedLine, importedName, openedName;
    // The starting values are ones that no correct run leaves behind, so a step that never ran
    // cannot pass the checks.
    double clearedFreq = -1, importedFreq = -1, openedFreq = -1;
    bool advancedFlipped = false;
  } seen;
  // Runs a command that opens a file dialog. The driver that will fill in the path must be waiting
  // before the command starts, because the command returns only when the file dialog is closed;
  // join then makes sure that the driver has finished.
  auto choose = [](std::wstring const &path, std::function<void()> command) {
    DialogDriver chooser(L"", [&](HWND dialog) {
      SetFileNameField(dialog, path);
      PressButton(dialog, IDOK);
    });
    command();
    chooser.join();
  };
  TickSteps steps({[&] {
    TesterConfigDlg *d = ShownDialog<TesterConfigDlg>();
    // The steps' timer ticks on inside the file dialogs' loops: those ticks wait.
    if (!d || choosing) return false;
    choosing = true;
    choose(saved, [&] { d->menuHandler(TesterConfigDlg::CMD_SAVE_AS, 0); });
    seen.savedName = Narrow(d->working().config.name);
    wchar_t caption[100];
    GetWindowTextW(d->getWindow(), caption, 100);
    seen.caption = Narrow(caption);
    choose(exported, [&] { d->menuHandler(TesterConfigDlg::CMD_EXPORT, 0); });
    seen.exportedLine = MessageOf(d);
    // Clearing between export and import shows that the 10000 found afterwards was read from the
    // file and was not left over in the working copy.
    d->menuHandler(TesterConfigDlg::CMD_CLEAR_CONFIG, 0);
    seen.clearedFreq = d->working().config.slots[0].drive[0].freq;
    choose(exported, [&] { d->menuHandler(TesterConfigDlg::CMD_IMPORT, 0); });
    seen.importedLine = MessageOf(d);
    seen.importedName = Narrow(d->working().config.name);
    seen.importedFreq = d->working().config.slots[0].drive[0].freq;
    // Spoils the frequency so that Open has something to restore: 1 must turn back into the saved
    // 10000.
    d->working().config.slots[0].drive[0].freq = 1;
    choose(saved, [&] { d->menuHandler(TesterConfigDlg::CMD_OPEN, 0); });
    seen.openedName = Narrow(d->working().config.name);
    seen.openedFreq = d->working().config.slots[0].drive[0].freq;
    bool before = Veld100Opt.advanced();
    d->menuHandler(TesterConfigDlg::CMD_ADVANCED, 0);
    seen.advancedFlipped = Veld100Opt.advanced() != before;
    d->menuHandler(TesterConfigDlg::CMD_IP_SETUP, 0); // no such program here: nothing shows
    PostClick(d->getCancelButton());
    return true;
  }});
  EXPECT_FALSE(configure());
  EXPECT_TRUE(steps.done());
  EXPECT_EQ("tester_configs\\VELD-100\\saved.cfg", seen.savedName);
  EXPECT_EQ("VELD-100 3 - saved.cfg", seen.caption);
  EXPECT_TRUE(FileExists(JString(saved.c_str())));
  EXPECT_EQ("Exported \"" + Narrow(exported) + "\".", seen.exportedLine);
  EXPECT_EQ(0, seen.clearedFreq) << "Clear Config after \"Are you sure?\"";
  // The start and the end of the message are checked, and the directory in between is left open.
  EXPECT_EQ(0u, seen.importedLine.find("Imported \"")) << seen.importedLine;
  EXPECT_NE(std::string::npos, seen.importedLine.find("tester_configs\\VELD-100\\exported.cfg\".")) << seen.importedLine;
  EXPECT_EQ("tester_configs\\VELD-100\\exported.cfg", seen.importedName) << "the copy is opened";
  EXPECT_EQ(10000, seen.importedFreq);
  EXPECT_EQ("tester_configs\\VELD-100\\saved.cfg", seen.openedName);
  EXPECT_EQ(10000, seen.openedFreq);
  EXPECT_TRUE(seen.advancedFlipped);
  ASSERT_EQ(2u, boxes.count()) << "the question of Clear Config and the one of Cancel, nothing of IP Setup";
  EXPECT_EQ("Are you sure?", Narrow(boxes.all()[0].text));
  EXPECT_EQ(JString(CONFIG_NAME), tester->config.name) << "Cancel keeps the real tester's file";
  // Both files lie under the working directory and not in the TempDir, so they are removed by
  // hand.
  DeleteFileW((std::wstring(here) + L"\\tester_configs\\VELD-100\\exported.cfg").c_str());
  DeleteFileW(saved.c_str());
}

TEST_F(Veld100DlgGui, PrintPutsTheDialogsPictureOnOnePage) {
  ASSERT_FALSE(PdfDir().empty()) << "TOLVARAN_PDF_DIR is not set: run the tests through scripts/test";
  bool printing = false;
  TickSteps steps({[&] {
    TesterConfigDlg *d = ShownDialog<TesterConfigDlg>();
    // The print dialog runs a message loop of its own in which the timer goes on ticking; the flag
    // keeps those ticks from printing a second time.
    if (!d || printing) return false;
    printing = true;
    // The press of OK is arranged first, because the print command does not return while its
    // dialog is open.
    WhenPrintDialogShows([](HWND dialog) { SendDlgItemMessageW(dialog, IDOK, BM_CLICK, 0, 0); });
    d->menuHandler(TesterConfigDlg::CMD_PRINT, 0);
    PostClick(d->getCancelButton());
    return true;
  }});
  EXPECT_FALSE(configure());
  // Stops here if the step never ran, as there would be no document to wait for.
  ASSERT_TRUE(steps.done());
  std::vector<PrintedPdf> pdfs = WaitForPdfs(L"VELD Config", 1);
  ASSERT_EQ(1u, pdfs.size());
  EXPECT_EQ(1, pdfs[0].pages);
  EXPECT_NE(std::string::npos, pdfs[0].bytes.find("/Image")) << "the dialog's picture";
  RemovePdfs(pdfs);
}

TEST_F(Veld100DlgGui, TheModeTogglesSendTheirModesOneAtATime) {
  Veld100Opt.setAdvanced(true);
  boxes.answer(IDNO);
  struct Seen {
    // toneAfter starts as true so that the check for a released TONE fails if its step never ran.
    bool toneOn = false, onOn = false, toneAfter = true;
  } seen;
  // Collects the modes in the order the instrument received them. Command 4 sets a mode, and byte
  // 15 is the low byte of the header's fourth word, which holds it.
  auto modesSent = [&] {
    std::vector<int> modes;
    for (SimEntry const &e : sim.transcript())
      if (e.what == "in" && e.bytes.size() == 20 && e.bytes[3] == 4) modes.push_back(e.bytes[15]);
    return modes;
  };
  TickSteps steps({[&] {
                     TesterConfigDlg *d = ShownDialog<TesterConfigDlg>();
                     if (!d) return false;
                     PostClick(d->modeToggle(TesterConfigDlg::TOGGLE_TONE));
                     return true;
                   },
                   [&] {
                     TesterConfigDlg *d = ShownDialog<TesterConfigDlg>();
                     // The number of commands received tells that a click has been handled, and
                     // the toggles are read only after that.
                     if (modesSent().size() < 1) return false;
                     seen.toneOn = d->modeToggle(TesterConfigDlg::TOGGLE_TONE)->isSet();
                     PostClick(d->modeToggle(TesterConfigDlg::TOGGLE_ON));
                     return true;
                   },
                   [&] {
                     TesterConfigDlg *d = ShownDialog<TesterConfigDlg>();
                     if (modesSent().size() < 2) return false;
                     seen.onOn = d->modeToggle(TesterConfigDlg::TOGGLE_ON)->isSet();
                     seen.toneAfter = d->modeToggle(TesterConfigDlg::TOGGLE_TONE)->isSet();
                     PostClick(d->modeToggle(TesterConfigDlg::TOGGLE_ON));
                     return true;
                   },
                   [&] {
                     TesterConfigDlg *d = ShownDialog<TesterConfigDlg>();
                     // Waits for the last command to reach the instrument before Cancel closes the
                     // dialog.
                     if (modesSent().size() < 3) return false;
                     PostClick(d->getCancelButton());
                     return true;
                   }});
  EXPECT_FALSE(configure());
  EXPECT_TRUE(steps.done());
  EXPECT_TRUE(seen.toneOn);
  EXPECT_TRUE(seen.onOn);
  EXPECT_FALSE(seen.toneAfter) << "switched off without a command of its own";
  // Three clicks give three commands. Had TONE sent its own "off" when ON was pressed, the list
  // would be 3, 0, 1, 0.
  EXPECT_EQ(std::vector<int>({3, 1, 0}), modesSent()) << "TONE on, ON on, ON off";
}
