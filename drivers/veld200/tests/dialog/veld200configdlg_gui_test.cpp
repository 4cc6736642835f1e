// The "VELD-200 Config" dialog on real windows, opened by the tester's
// configure from a toggle as the acquisition panel opens it: every page of the
// reference configuration as a person sees it, OK assigning back, storing and
// announcing the channel layout, Cancel's question, OK with Shift, undo of
// view changes and of a balance, opening a configuration with the same view,
// and the menus' listings.
#include "configdlgtest.h"
#include <veld200/configpage.h>
#include <veld200/freqsweep.h>
#include <veld200/optionspage.h>
#include <veld200/veld200channels.h>
#include <veld200/veld200configdlg.h>
#include <veld200/veldscope.h>
#include <veld200/virtexmemory.h>
#include <veld200/waveform.h>
#include <tavik/jbutton.h>
#include <tavik/jmainwin.h>
#include <tavik/jmessagewin.h>
#include <tavik/jprogressbar.h>
#include <tavik/jregistry.h>
#include <tavik/jtablewin.h>
#include <tavik/jtabwin.h>
#include <testsupport/currentdir.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/printed.h>
#include <testsupport/screenshot.h>

static TestApplication app("VELD-200 Config Dialog Test");

using namespace veld200test;

namespace {

// One relative spelling serves both the check that the file exists and the comparison with the
// name kept in the options, so a name stored with its full path would fail the test.
wchar_t const REFERENCE[] = L"tester_configs\\VELD-200\\reference.cfg";

// The title is cut at 199 characters, which leaves room for the closing null. It is narrowed so
// that tests can compare it with plain string literals.
std::string Caption(JWindow *w) {
  wchar_t text[200];
  GetWindowTextW(w->getWindow(), text, 200);
  return Narrow(text);
}


// Listings opened "in Notepad": the files named, no program started.
std::vector<std::wstring> opened;
// A plain function pointer carries no state, so the names go into the list above, in the order of
// the calls. Tests rely on that order when they pick a listing by its index. The answer true tells
// the caller that the editor started; the second argument plays no part.
bool RecordEditor(wchar_t const *file, bool) {
  opened.push_back(file);
  return true;
}

// Adds the recording editor to the base fixture. The hook goes in after the base is set up and
// comes out before the base is torn down, so it is in place only while a test of this class runs.
class ConfigDlgGui : public ConfigDlgTest {
protected:
  ConfigDlgGui() : ConfigDlgTest("veld200_configdlg_gui_sim") {}
  void SetUp() override {
    ConfigDlgTest::SetUp();
    // The list outlives a single test, so names left by an earlier one would shift the indices and
    // the count.
    opened.clear();
    Veld200Config::setEditorStart(&RecordEditor);
  }
  void TearDown() override {
    // The hook is static and would otherwise stay in force for whatever runs next in this process.
    Veld200Config::setEditorStart(nullptr);
    ConfigDlgTest::TearDown();
  }
  static bool Painted(Veld200ConfigDlg *d) { return WaitForPaint(d->getWindow()); }
};

// A step that shows a page and saves its picture once it painted.
TickSteps::Step ShowPage(int page, wchar_t const *shot) {
  // Both values are captured by copy because the step runs long after ShowPage returned. For the
  // picture's name only the pointer is copied, so the text must live as long as the step; the
  // callers pass literals.
  return [page, shot] {
    Veld200ConfigDlg *d = ShownConfigDlg();
    if (!d) return false;
    // Switching and taking the picture happen in separate calls. The first call changes the page
    // and returns false, which leaves the step to be tried again; by then the dialog has had time
    // to handle its messages and draw the new page.
    if (d->tabWin()->getCurTab() != page) {
      d->tabWin()->setCurTab(page, true);
      return false;
    }
    if (!WaitForPaint(d->getWindow())) return false;
    SaveWindowBmp(d->getWindow(), shot);
    return true;
  };
}

} // namespace

// One pass through the dialog from opening to OK. The steps collect what they see in local
// variables, and the checks follow once configure has returned. Its result is true here because
// the dialog was closed with OK.
TEST_F(ConfigDlgGui, EveryPageOfTheReferenceAndOkAnnouncesTheLayout) {
  std::string caption, time;
  bool statusShown = false;
  bool ok = configure({[&] {
                         Veld200ConfigDlg *d = ShownConfigDlg();
                         // The null test comes first, since the dialog may not be up yet when the
                         // step is first tried and Painted needs its window.
                         if (!d || !Painted(d)) return false;
                         caption = Caption(d);
                         // The time is read before a later step changes a delay, so it belongs to
                         // the reference as it was loaded. The expected value below is computed
                         // from an unedited reference for the same reason.
                         time = MessageOf(d, d->timeFieldIndex());
                         SaveWindowBmp(d->getWindow(), L"veld200_dialog_config");
                         return true;
                       },
                       ShowPage(Veld200ConfigDlg::PAGE_OPTIONS, L"veld200_dialog_options"),
                       ShowPage(Veld200ConfigDlg::PAGE_SCOPE, L"veld200_dialog_scope"),
                       ShowPage(Veld200ConfigDlg::PAGE_WAVEFORM, L"veld200_dialog_waveform"),
                       ShowPage(Veld200ConfigDlg::PAGE_SWEEP, L"veld200_dialog_sweep"),
                       [&] {
                         Veld200ConfigDlg *d = ShownConfigDlg();
                         // As in ShowPage, the page is switched in one call and looked at in a
                         // later one. This step is written out because it has to wait for polled
                         // data and not just for paint.
                         if (d->tabWin()->getCurTab() != Veld200ConfigDlg::PAGE_STATUS) {
                           d->tabWin()->setCurTab(Veld200ConfigDlg::PAGE_STATUS, true);
                           return false;
                         }
                         // The first poll fills the page within a second.
                         if (Narrow(d->statusField(0)->getText()) != "VELD-200 SIM") return false;
                         // The timer is asked while the status page is still the current one,
                         // before the switch back to the Config page.
                         statusShown = d->statusTimerOf().isRunning();
                         WaitForPaint(d->getWindow());
                         SaveWindowBmp(d->getWindow(), L"veld200_dialog_status");
                         d->tabWin()->setCurTab(Veld200ConfigDlg::PAGE_CONFIG, true);
                         // The edit goes straight into the dialog's working copy, and refresh lets
                         // the dialog take it up. A delay of 60 is the mark by which the checks
                         // recognise that this copy, and not the loaded file, reached the tester
                         // and the host.
                         d->working().config.slots[0].delay = 60;
                         d->refresh();
                         PostClick(d->getOkButton());
                         return true;
                       }});
  EXPECT_TRUE(ok);
  EXPECT_EQ("VELD-200 1 - reference.cfg", caption);
  // The expected time comes from the same computation the instrument's image uses, so the test
  // holds no fixed number of microseconds. The memory object is a temporary: what counts is
  // time_used_us, which compute writes into the configuration passed to it.
  Veld200Config timed = ReferenceConfig();
  VirtexMemory().compute(timed, false, false);
  EXPECT_EQ(std::to_string(timed.time_used_us) + " of 500 uS", time) << "the time the image takes";
  EXPECT_TRUE(statusShown);

  // This stops the test on a wrong count, because the first layout is indexed below.
  ASSERT_EQ(1u, host.configs.size()) << "OK announced the layout";
  Veld200Config expected = ReferenceConfig();
  expected.slots[0].delay = 60;
  TolvaranHeader wanted;
  // The wanted layout is filled from the reference with the same edit as in the dialog. Comparing
  // field by field then shows whether the announced layout was made from the edited copy.
  FillChannelList(expected, wanted);
  TolvaranHeader const &h = host.configs[0];
  // The loop below runs to the announced count and indexes the wanted channels with it, so the two
  // must agree before it starts.
  ASSERT_EQ(wanted.num_chan, h.num_chan);
  // A fixed number beside the computed one: if FillChannelList went wrong, both sides above would
  // go wrong together. Eight data channels leave six RMS channels, 8 + 6 = 14.
  EXPECT_EQ(14u, h.num_chan) << "eight data channels and an RMS channel for each coil of a used slot";
  for (uint32_t i = 0; i < h.num_chan; ++i) {
    EXPECT_EQ(wanted.chan[i].type, h.chan[i].type) << i;
    EXPECT_EQ(wanted.chan[i].offset, h.chan[i].offset) << i;
    EXPECT_EQ(wanted.chan[i].freq, h.chan[i].freq) << i;
    EXPECT_EQ(wanted.chan[i].tester_coil, h.chan[i].tester_coil) << i;
  }
  EXPECT_EQ(2000u, h.sample_rate);
  EXPECT_EQ(60, tester->config.slots[0].delay) << "the real tester took the copy";
  // Taking over the edited configuration must leave the tester's link to its host alone, or later
  // announcements would go nowhere.
  EXPECT_EQ(&host, tester->getCallbacks()) << "and kept its host";
  EXPECT_TRUE(FileExists(JString(REFERENCE))) << "OK saved the file";
  EXPECT_EQ(JString(REFERENCE), Veld200Opt.getConfigName(0));
  JRegistry registry;
  JString stored;
  // The address is read back through a registry object of its own, so the check sees what was
  // stored under the tester's key and not a value held in memory.
  registry.openKey(HKEY_CURRENT_USER, tester->registryKey());
  registry.loadValue(L"TCP_ADDR", &stored);
  EXPECT_EQ(JString(sim.address().c_str()), stored);
  EXPECT_EQ(0u, boxes.count());
}

// Cancel is tried first on an untouched dialog and then on an edited one. configure returns false
// both times, as the dialog was left without OK.
TEST_F(ConfigDlgGui, CancelAsksOnlyAfterChanges) {
  EXPECT_FALSE(configure({[&] {
    Veld200ConfigDlg *d = ShownConfigDlg();
    if (!d) return false;
    PostClick(d->getCancelButton());
    return true;
  }}));
  EXPECT_EQ(0u, boxes.count()) << "an unmodified dialog closes at once";

  // The answers are used in the order they are queued: Cancel for the first question, which keeps
  // the dialog open, then No for the second, which closes it. The other way round the dialog would
  // be gone before the second step.
  boxes.answer(IDCANCEL);
  boxes.answer(IDNO);
  bool stayed = false;
  EXPECT_FALSE(configure({[&] {
                            Veld200ConfigDlg *d = ShownConfigDlg();
                            if (!d) return false;
                            // The reference has 2000, so the edit is a real difference, and the
                            // tester's value after closing shows whether it leaked out of the
                            // working copy.
                            d->working().config.sample_rate = 1500;
                            d->refresh();
                            PostClick(d->getCancelButton());
                            return true;
                          },
                          [&] {
                            // The step waits until the first question has been answered. Only then
                            // does a dialog that is still shown prove that the answer Cancel kept
                            // it open.
                            if (boxes.count() < 1) return false;
                            stayed = ShownConfigDlg() != nullptr;
                            PostClick(ShownConfigDlg()->getCancelButton());
                            return true;
                          }}));
  EXPECT_TRUE(stayed) << "Cancel in the question keeps the dialog";
  ASSERT_EQ(2u, boxes.count());
  EXPECT_EQ("Do you wish to save changes?", boxes.lastText());
  EXPECT_EQ(2000, tester->config.sample_rate) << "No closes without changes";
  EXPECT_TRUE(host.configs.empty());
}

TEST_F(ConfigDlgGui, OkWithShiftSkipsTheSaveButStillNeedsAName) {
  // An empty name leaves OK nothing valid to work with, even when Shift tells it not to save.
  tester->config.name.clear();
  std::string refused;
  bool stillOpen = false;
  EXPECT_TRUE(configure({[&] {
                           Veld200ConfigDlg *d = ShownConfigDlg();
                           if (!d) return false;
                           // Shift has to travel in the key flags of the mouse messages, so the
                           // press and the release are posted by hand. Both lie at the same point
                           // near the button's corner, so they make one complete click.
                           PostMessageW(d->getOkButton()->getWindow(), WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT,
                                        MAKELPARAM(3, 3));
                           PostMessageW(d->getOkButton()->getWindow(), WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(3, 3));
                           return true;
                         },
                         [&] {
                           Veld200ConfigDlg *d = ShownConfigDlg();
                           refused = MessageOf(d);
                           // The refusal may not have been handled when this step is first tried.
                           // An empty message means wait; a message means the dialog refused the
                           // click and is still there to be corrected.
                           if (refused.empty()) return false;
                           stillOpen = true;
                           // With a name set, the same Shift click is accepted. The file is not
                           // written, which the check for unsaved.cfg shows afterwards.
                           d->working().config.name = L"tester_configs\\VELD-200\\unsaved.cfg";
                           PostMessageW(d->getOkButton()->getWindow(), WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT,
                                        MAKELPARAM(3, 3));
                           PostMessageW(d->getOkButton()->getWindow(), WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(3, 3));
                           return true;
                         }}));
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ("(16-1000) Must save to a valid file!", refused);
  EXPECT_FALSE(FileExists(JString(L"tester_configs\\VELD-200\\unsaved.cfg"))) << "Shift skipped the save";
  // One layout from two clicks: the refused one announced nothing.
  EXPECT_EQ(1u, host.configs.size());
}

// The whole sequence runs in a single step, calling the dialog's handlers directly, so each state
// can be looked at between two commands. The findings are kept in a struct and checked after the
// dialog has closed.
TEST_F(ConfigDlgGui, UndoTakesBackViewChangesAndABalance) {
  struct Seen {
    bool emptyUndoKeptAll = false, rebuilt = false, restored = false, balanced = false, unbalanced = false;
    std::string undoItem;
  } seen;
  configure({[&] {
               Veld200ConfigDlg *d = ShownConfigDlg();
               if (!d) return false;
               Veld200Config before = d->working().config;
               // Pages built again have a tab window of their own: a new window, though the
               // allocator may give its object the old one's address.
               HWND tabs = d->tabWin()->getWindow();
               // Nothing has been recorded yet. The same tab window and an equal view afterwards
               // show that the call neither rebuilt the pages nor touched the view.
               d->undo();
               seen.emptyUndoKeptAll = d->tabWin()->getWindow() == tabs && d->working().config.view == before.view;
               // The slot count is added to the base command, so + 8 asks for eight slots. Slice
               // tables are counted from 0: table 7 belongs to slot 8 and exists only when the
               // pages were built for at least eight.
               d->menuHandler(Veld200ConfigDlg::CMD_SLOTS + 8, 0);
               seen.rebuilt = d->tabWin()->getWindow() != tabs && d->configPage()->sliceTable(7) != nullptr;
               wchar_t text[100] = {};
               // The item is looked up by its command and not by its position, so moving it within
               // the menu does not break the test.
               GetMenuStringW(GetMenu(d->getWindow()), Veld200ConfigDlg::CMD_UNDO, text, 100, MF_BYCOMMAND);
               seen.undoItem = Narrow(text);
               d->undo();
               // With four slots the tables are 0 to 3, so a null table 4 shows that the pages
               // shrank along with the setting.
               seen.restored = d->working().config.view.slots_shown == 4 && d->configPage()->sliceTable(4) == nullptr;
               // The toggle is set first and its handler then called with a matching press, so the
               // handler finds the button in the state a user's click would leave. It must switch
               // the button off again when the balance is done.
               d->balanceToggle()->setState(true, false, false);
               ToggleButtonEvent on(d->balanceToggle(), true, 0, Event::MOUSE_PRESS | Event::MOUSE_LEFT);
               d->toggled(d->balanceToggle(), &on);
               Veld200Coil const &coil = d->working().config.coils[1];
               // Coil 2 gets 16 + 3 = 19 as its bits and bank 1. Both differ from the zeros that
               // the undo below must bring back.
               seen.balanced = coil.cap_bits == 16 + 3 && coil.cap_bank == 1 && !d->balanceToggle()->isSet();
               d->undo();
               seen.unbalanced = d->working().config.coils[1].cap_bits == 0 && d->working().config.coils[1].cap_bank == 0;
               PostClick(d->getCancelButton());
               return true;
             }});
  EXPECT_TRUE(seen.emptyUndoKeptAll) << "undo with an empty list does nothing";
  EXPECT_TRUE(seen.rebuilt) << "eight slots: the pages built again";
  EXPECT_EQ("Undo Number of Slots\tCtrl+Z", seen.undoItem);
  EXPECT_TRUE(seen.restored) << "undo: four slots and their pages again";
  EXPECT_TRUE(seen.balanced) << "the simulator's balance words, the toggle off";
  EXPECT_TRUE(seen.unbalanced) << "undo gives the coil values back";
}

TEST_F(ConfigDlgGui, OpeningAConfigurationRebuildsThePagesOnlyForAnotherView) {
  // Each of the two files differs from the reference in one respect: this one in a plain setting,
  // the other in its view. Whether the pages are rebuilt can therefore be put down to the view
  // alone.
  Veld200Config same = ReferenceConfig();
  same.sample_rate = 1234;
  ASSERT_TRUE(same.store(JString(L"tester_configs\\VELD-200\\same.cfg"), false));
  Veld200Config other = ReferenceConfig();
  other.view.slots_shown = 6;
  ASSERT_TRUE(other.store(JString(L"tester_configs\\VELD-200\\other.cfg"), false));
  bool refreshedOnly = false, rebuilt = false;
  std::string caption;
  configure({[&] {
               Veld200ConfigDlg *d = ShownConfigDlg();
               if (!d) return false;
               // Pages built again have a tab window of their own: a new window, though the
               // allocator may give its object the old one's address.
               HWND tabs = d->tabWin()->getWindow();
               {
                 // The driver has to exist before the command is called, because the command does
                 // not return until its file dialog has closed. The inner block ends this driver
                 // before the next one is made.
                 DialogDriver open(L"", [&](HWND box) {
                   SetFileNameField(box, project.file(L"tester_configs\\VELD-200\\same.cfg"));
                   PressButton(box, IDOK);
                 });
                 d->menuHandler(Veld200ConfigDlg::CMD_OPEN, 0);
               }
               // The new sample rate proves that the file was opened, and the unchanged tab window
               // that the existing pages were kept.
               refreshedOnly = d->tabWin()->getWindow() == tabs && d->working().config.sample_rate == 1234;
               caption = Caption(d);
               d->clearAllModified();
               {
                 DialogDriver open(L"", [&](HWND box) {
                   SetFileNameField(box, project.file(L"tester_configs\\VELD-200\\other.cfg"));
                   PressButton(box, IDOK);
                 });
                 d->menuHandler(Veld200ConfigDlg::CMD_OPEN, 0);
               }
               // Six slots need tables 0 to 5, so table 5 exists only after the pages were built
               // for the new view.
               rebuilt = d->tabWin()->getWindow() != tabs && d->configPage()->sliceTable(5) != nullptr;
               PostClick(d->getCancelButton());
               return true;
             }});
  EXPECT_TRUE(refreshedOnly);
  EXPECT_EQ("VELD-200 1 - same.cfg", caption);
  EXPECT_TRUE(rebuilt);
}

// The order of the commands matters, because each listing adds a name to the recorded list: memory
// is 0, configuration 1, memory map 2 and the printed configuration 3. The export in between opens
// no listing.
TEST_F(ConfigDlgGui, TheUtilMenuWritesTheMemoryAndTheBitsAndOpensTheListings) {
  std::string saved;
  configure({[&] {
    Veld200ConfigDlg *d = ShownConfigDlg();
    if (!d) return false;
    d->menuHandler(Veld200ConfigDlg::CMD_VIEW_MEMORY, 0);
    d->menuHandler(Veld200ConfigDlg::CMD_VIEW_CONFIG, 0);
    d->menuHandler(Veld200ConfigDlg::CMD_VIEW_MEMORY_MAP, 0);
    {
      DialogDriver save(L"", [&](HWND box) {
        SetFileNameField(box, project.file(L"temp\\reference.bit"));
        PressButton(box, IDOK);
      });
      d->menuHandler(Veld200ConfigDlg::CMD_EXPORT_BITS, 0);
    }
    // The message is read at once, before a further command can replace it.
    saved = MessageOf(d);
    d->menuHandler(Veld200ConfigDlg::CMD_PRINT_CONFIG, 0);
    PostClick(d->getCancelButton());
    return true;
  }});
  ASSERT_EQ(4u, opened.size());
  EXPECT_NE(std::wstring::npos, opened[0].find(L"virtex_memory.txt"));
  std::vector<uint8_t> dump = ReadFileBytes(project.file(L"temp\\virtex_memory.txt"));
  // A position of 0 means that the dump starts with this heading; finding it further down would
  // not be enough. The same holds for the saved message below.
  EXPECT_EQ(0u, std::string(dump.begin(), dump.end()).find("VELD-200 FPGA Memory"));
  EXPECT_NE(std::wstring::npos, opened[1].find(L"virtex_config.txt"));
  EXPECT_NE(std::wstring::npos, opened[3].find(L"VELD-200_Config.txt"));
  EXPECT_EQ(74956u, ReadFileBytes(project.file(L"temp\\reference.bit")).size());
  EXPECT_EQ(0u, saved.find("Saved bits to ")) << saved;
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(ConfigDlgGui, ExportImportAndThePrintedScreen) {
  ASSERT_FALSE(PdfDir().empty()) << "TOLVARAN_PDF_DIR is not set: run the tests through scripts/test";
  // The PDFs already there under this title are noted first, so that the one printed by this test
  // can be told from earlier ones.
  std::vector<std::wstring> printedBefore = PdfPathsTitled(L"VELD Config");
  project.place(L"tester_configs\\VELD-200\\x"); // as in a project
  std::string exported, imported, caption;
  int importedRate = 0, width = 0, height = 0;
  configure({[&] {
    Veld200ConfigDlg *d = ShownConfigDlg();
    if (!d) return false;
    // The export is made at 1500 and the working copy then set back to 2000. When the import shows
    // 1500 again, the value can only have come from the file.
    d->working().config.sample_rate = 1500;
    d->refresh();
    {
      DialogDriver save(L"", [&](HWND box) {
        SetFileNameField(box, project.file(L"temp\\elsewhere.cfg"));
        PressButton(box, IDOK);
      });
      d->menuHandler(Veld200ConfigDlg::CMD_EXPORT, 0);
    }
    exported = MessageOf(d);
    d->working().config.sample_rate = 2000;
    d->refresh();
    {
      DialogDriver open(L"", [&](HWND box) {
        SetFileNameField(box, project.file(L"temp\\elsewhere.cfg"));
        PressButton(box, IDOK);
      });
      d->menuHandler(Veld200ConfigDlg::CMD_IMPORT, 0);
    }
    imported = MessageOf(d);
    importedRate = d->working().config.sample_rate;
    caption = Caption(d);
    // The size is taken while the dialog still exists; it is needed after closing, to mark the
    // area of the printed page to examine.
    width = d->width();
    height = d->height();
    // This is arranged before the print command, which shows the dialog that the callback
    // confirms.
    WhenPrintDialogShows([](HWND dialog) { SendDlgItemMessageW(dialog, IDOK, BM_CLICK, 0, 0); });
    d->menuHandler(Veld200ConfigDlg::CMD_PRINT_SCREEN, 0);
    // Cancel asks about unsaved changes, and a question here would spoil the final check that no
    // box appeared.
    d->clearAllModified();
    PostClick(d->getCancelButton());
    return true;
  }});
  EXPECT_EQ(0u, exported.find("Exported \"")) << exported;
  EXPECT_NE(std::string::npos, exported.find("elsewhere.cfg")) << exported;
  EXPECT_EQ(0u, imported.find("Imported \"")) << imported;
  EXPECT_EQ(1500, importedRate) << "the imported copy opened";
  EXPECT_EQ("VELD-200 1 - elsewhere.cfg", caption);
  Veld200Config copied;
  // The file was imported from the temp folder but is loaded here by its name among the project's
  // configurations, so loading succeeds only if the import made a copy there.
  copied.name = L"tester_configs\\VELD-200\\elsewhere.cfg";
  EXPECT_TRUE(copied.load()) << "copied into the project's configurations";
  EXPECT_EQ(1500, copied.sample_rate);

  std::vector<PrintedPdf> printed = WaitForNewPdfs(L"VELD Config", printedBefore, 1);
  ASSERT_EQ(1u, printed.size()) << "no printed screen";
  EXPECT_EQ(1, printed[0].pages);
  // The dialog's picture on the page: its tables, labels and buttons in ink.
  EXPECT_TRUE(KeepPrintedPages(printed[0], L"veld200_dialog_printed", {},
                               {{1, RECT{0, 0, width, height}, 2000, -1}}));
  RemovePdfs(printed);
  EXPECT_EQ(0u, boxes.count()) << boxes.lastText();
}
