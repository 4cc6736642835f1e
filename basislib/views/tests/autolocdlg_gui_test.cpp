// The auto-locate dialog on real windows, over the synthetic tube: a training
// signal taken from the Lissajous range by a click in the CNT column, the
// locating channel chosen, LOCATE, the SIG prompt, and OK storing the "*.loc"
// file and the data-set options; Cancel after Clear Training; Open while
// modified.
#include "autoloctube.h"
#include "viewsgui.h"
#include <basislib/autolocdlg.h>
#include <gtest/gtest.h>
#include <tavik/jprompt.h>
#include <tavik/jtablewin.h>
#include <testsupport/bytes.h>
#include <testsupport/currentdir.h>
#include <testsupport/dialogdriver.h>

using namespace autoloctube;

// Static, so it exists before the first test runs. The fixture lends it the main window for the
// length of the suite.
static TestApplication app("Auto Locate Test");

namespace {

// Finds the dialog by its title, which holds the set number and the file name. It gives null while
// there is no such dialog, and the steps then return false to say that they aren't ready.
AutoLocDlg *OpenAutoLoc() { return OpenDialog<AutoLocDlg>(L"Auto Loc 1 - autoloc1.loc"); }

Landmark Land(wchar_t const *type, wchar_t const *name, int leg, float dist) {
  Landmark l;
  l.type = type;
  l.name = name;
  l.leg = leg;
  l.comp_dist = dist;
  return l;
}

// Clicks the middle of the cell. Only x is corrected for scrolling: a cell at 100, 40 wide, with
// the table scrolled by 30, is clicked at 90. The click is posted, so its effect has to be awaited
// in a later step.
void ClickCell(JTableWin *t, int row, int col) {
  DCRect r = t->getCellRect(row, col);
  PostClick(t->cellWin(), r.x + r.width / 2 - t->getScrollOffset(), r.y + r.height / 2);
}

// Carries just the kind and the window, for handing straight to a mouseHandler without going
// through the message queue.
MouseEvent LeftPress(JWindow *w) {
  MouseEvent e;
  e.kind = Event::MOUSE_PRESS | Event::MOUSE_LEFT;
  e.window = w;
  return e;
}

// The main window is made once for the suite, while the temporary folder, the recorded message
// boxes and the state of data set 0 are new for each test.
class AutoLocGui : public ::testing::Test {
protected:
  InTempFolder project;
  BoxRecorder boxes;
  DataSet *ds = nullptr;
  static ViewsMain *owner;

  // Window classes, view types and data sets are set up before the main window that the dialogs
  // are opened from.
  static void SetUpTestSuite() {
    RegisterToolkitClasses();
    LoadViewTypes();
    DataSet::init();
    JArgList list;
    list.add(WA_X, 10);
    list.add(WA_Y, 10);
    list.add(WA_CLIENT_WIDTH, 320);
    list.add(WA_CLIENT_HEIGHT, 60);
    list.add(WA_MESSAGE_BOX, true);
    owner = new ViewsMain;
    owner->init(nullptr, &list);
    owner->configureAll(false);
    owner->show(true);
    app.setMainWindow(owner);
    Settle();
  }
  // The application lets go of the window before it is deleted, so it never holds a dangling
  // pointer. Messages still waiting are pumped last.
  static void TearDownTestSuite() {
    app.setMainWindow(nullptr);
    delete owner;
    DataSet::freeAll();
    PumpPending();
  }
  void SetUp() override {
    ds = Dset[0];
    FillTube(*ds);
    ds->header.leg = 0;
    ds->tube = nullptr;
    ds->auto_loc_set = 0;
    ds->auto_loc_param = AutoLocParam();
    ds->landmarks.clear();
    for (Landmark const &l : {Land(L"TEH", L"TEH", 1, 0), Land(L"SP", L"01H", 1, 10), Land(L"SP", L"02H", 1, 20),
                              Land(L"SP", L"01C", 0, 30), Land(L"TEC", L"TEC", 0, 45)})
      ds->landmarks.add(l);
    // Centres the range on the training signal with half its length on either side, so that the
    // click in the CNT column picks up exactly that signal. The halves are integers: a length of
    // 61 would give 30 + 1 + 30 points.
    ds->setScreen(0, 10, TRAIN_FROM + TRAIN_LEN / 2, 1.0, TRAIN_LEN / 2, TRAIN_LEN / 2, 0);
    DataSetOpt[0].auto_loc_file = L"auto_locate\\autoloc1.loc";
  }
  std::string status() { return Narrow(owner->getMessageWin()->field(0)->getText()); }
  std::vector<int> located() const {
    std::vector<int> out;
    for (int i = 0; i < ds->landmarks.getCount(); ++i) out.push_back(ds->landmarks[i].loc_index);
    return out;
  }
};

ViewsMain *AutoLocGui::owner = nullptr;

} // namespace

// ShowAutoLoc returns only once the dialog is closed, so the steps are prepared beforehand and run
// while it is open. They copy what they see into locals, which are checked afterwards.
TEST_F(AutoLocGui, TrainLocateAndStore) {
  int rows = -1;
  std::string spName, count, sig, locChan;
  int centre = -1;
  TickSteps steps({[&] {
                     AutoLocDlg *d = OpenAutoLoc();
                     if (!d) return false;
                     rows = d->getTable()->numRow();
                     spName = Narrow(d->getTable()->getCellString(1, ALC_TYPE));
                     // OFF is channel -1, so two presses lead over 0 to 1, the index the stored
                     // file must show as LOCATOR.
                     for (int i = 0; i < 2; ++i) {
                       MouseEvent e = LeftPress(d->getLocChan());
                       d->mouseHandler(d->getLocChan(), &e); // OFF, then channels 1 and 2
                     }
                     locChan = Narrow(d->getLocChan()->getText());
                     ClickCell(d->getTable(), 1, ALC_CNT);
                     return true;
                   },
                   [&] {
                     AutoLocDlg *d = OpenAutoLoc();
                     // The posted click may not have been handled yet. LOCATE is pressed only once
                     // the type in row 1 has its training signal.
                     if (!d || d->editedSet().size() < 2 || d->editedSet()[1].numTrainSig() < 1) return false;
                     count = Narrow(d->getTable()->getCellString(1, ALC_CNT));
                     PostClick(d->getLocateButton());
                     return true;
                   },
                   [&] {
                     AutoLocDlg *d = OpenAutoLoc();
                     // Landmark 1 is the first support, so a location there shows that LOCATE has
                     // done its work. Stepping to the first signal then sets the prompt to "1/3"
                     // and centres the data set on that signal, which is read before OK closes the
                     // dialog.
                     if (!d || ds->landmarks[1].loc_index < 0) return false;
                     SaveWindowBmp(d->getWindow(), L"auto_locate_dialog");
                     d->stepSignal(SIG_FIRST);
                     sig = LabelText(d->getSigPrompt());
                     centre = ds->center_point;
                     PostClick(d->getOkButton());
                     return true;
                   }});
  ShowAutoLoc(owner, nullptr, 0);
  ASSERT_TRUE(steps.done());
  EXPECT_EQ(4, rows) << "TEH, SP, AVB and TEC of the demo model";
  EXPECT_EQ("SP", spName);
  EXPECT_EQ(Narrow(ds->chans[LOCATOR].getChanLabel(CHAN_NAME_ID)), locChan);
  EXPECT_EQ("  1", count);
  int a = MatchCentre(BUMPS[0]), b = MatchCentre(BUMPS[1]), c = MatchCentre(BUMPS[2]);
  EXPECT_EQ((std::vector<int>{LOW_JUMP + 2, a, b, c, HIGH_JUMP - 3}), located());
  EXPECT_EQ("1/3", sig);
  EXPECT_EQ(a, centre);
  EXPECT_EQ(0u, boxes.count());

  // Loaded into fresh parameters, so these checks see what was written to the file and not what is
  // still in memory.
  AutoLocParam stored;
  ASSERT_TRUE(stored.load(JString(project.file(L"auto_locate\\autoloc1.loc").c_str())));
  ASSERT_EQ(1, stored.sets.getCount());
  EXPECT_EQ(LOCATOR, stored.sets[0].loc_chan);
  ASSERT_EQ(4, stored.sets[0].size());
  EXPECT_EQ(1, stored.sets[0][1].numTrainSig());
  EXPECT_EQ(TRAIN_LEN, stored.sets[0][1].train_sigs[0].numPoint());
  EXPECT_FALSE(ReadFileBytes(project.file(L"config\\analysis\\dataset.opt")).empty()) << "the options stored";
}

// Asking for set 1 leaves two sets, of which the dialog edits the first. Clearing works on the
// data set's own parameters and drops both, so Cancel must bring back the other set and the
// tube-end indices as well. The values 44, 3 and 4 differ from the defaults to make that visible.
TEST_F(AutoLocGui, CancelAfterClearTrainingRestoresEverySet) {
  ds->auto_loc_param.getSet(1).ppi = 44;
  ds->auto_loc_param.teh_index = 3;
  ds->auto_loc_param.tec_index = 4;
  int setsAfterClear = -1;
  TickSteps steps({[&] {
    AutoLocDlg *d = OpenAutoLoc();
    if (!d) return false;
    d->clearTraining();
    setsAfterClear = ds->auto_loc_param.sets.getCount();
    PostClick(d->getCancelButton());
    return true;
  }});
  // Answers are queued before the dialog opens and used in the order the questions come up.
  boxes.answer(IDYES); // "Are you sure?"
  boxes.answer(IDNO);  // save the changes?
  ShowAutoLoc(owner, nullptr, 0);
  ASSERT_TRUE(steps.done());
  EXPECT_EQ(1, setsAfterClear) << "only the edited set made anew";
  ASSERT_EQ(2, ds->auto_loc_param.sets.getCount());
  EXPECT_EQ(44, ds->auto_loc_param.sets[1].ppi);
  EXPECT_EQ(3, ds->auto_loc_param.teh_index);
  EXPECT_EQ(4, ds->auto_loc_param.tec_index);
  ASSERT_EQ(2u, boxes.count());
  EXPECT_EQ(L"Are you sure?", boxes.all()[0].text);
  EXPECT_EQ("No changes.", status());
}

// Opens the same file twice, refusing and then agreeing. After the refusal the dialog must still
// show the old file name and the 30 points per inch it began with.
TEST_F(AutoLocGui, OpenWhileModifiedAsksFirst) {
  AutoLocParam other;
  other.getSet(0).ppi = 99;
  std::wstring otherFile = project.place(L"auto_locate\\other.loc");
  ASSERT_TRUE(other.store(JString(otherFile.c_str())));
  bool cancelled = true, opened = false;
  std::string optionAfterCancel, optionAfterOpen, message;
  int ppiAfterCancel = -1, ppiAfterOpen = -1;
  TickSteps steps({[&] {
    AutoLocDlg *d = OpenAutoLoc();
    if (!d) return false;
    d->setIsModified(true);
    cancelled = !d->open(JString(otherFile.c_str()));
    optionAfterCancel = Narrow(d->getOptions().option[0].auto_loc_file);
    ppiAfterCancel = d->editedSet().ppi;
    // Set again so that the second open has something to ask about.
    d->setIsModified(true);
    opened = d->open(JString(otherFile.c_str()));
    optionAfterOpen = Narrow(d->getOptions().option[0].auto_loc_file);
    ppiAfterOpen = d->editedSet().ppi;
    message = Narrow(d->getMessageWin()->field(0)->getText());
    PostClick(d->getCancelButton());
    return true;
  }});
  boxes.answer(IDCANCEL); // save first? cancel: no open
  boxes.answer(IDNO);     // save first? no: open
  ShowAutoLoc(owner, nullptr, 0);
  ASSERT_TRUE(steps.done());
  EXPECT_TRUE(cancelled);
  EXPECT_EQ("auto_locate\\autoloc1.loc", optionAfterCancel);
  EXPECT_EQ(30, ppiAfterCancel);
  EXPECT_TRUE(opened);
  EXPECT_EQ("auto_locate\\other.loc", optionAfterOpen);
  EXPECT_EQ(99, ppiAfterOpen);
  EXPECT_EQ("Opened \"other.loc\".", message);
  // The Cancel at the end asks nothing, so a completed open leaves the dialog unmodified.
  EXPECT_EQ(2u, boxes.count());
  EXPECT_EQ(30, ds->auto_loc_param.getSet(0).ppi) << "Cancel restores the parameters";
  // The dialog changed the file name only in its own copy of the options, which Cancel discards.
  EXPECT_EQ(JString(L"auto_locate\\autoloc1.loc"), DataSetOpt[0].auto_loc_file) << "and leaves the options";
}
