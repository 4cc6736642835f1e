// The main window's construction, start-up and the parts it keeps up to date:
// title bar, labels, caption, clock, data-set messages, the remote-control
// link, restoring the last state and closing.
#include <basislib/quelmain.h>
#include <basislib/dataaccessor.h>
#include <basislib/datalinker.h>
#include <basislib/datasetservices.h>
#include <basislib/defectlist.h>
#include <basislib/layoutlist.h>
#include <basislib/layoutpanel.h>
#include <basislib/logon.h>
#include <basislib/lookuptables.h>
#include <basislib/project.h>
#include <basislib/systemoption.h>
#include <basislib/systemoptions.h>
#include <component/steamgen.h>
#include <tavik/jbutton.h>
#include <tavik/jcolordlg.h>
#include <tavik/jlabel.h>
#include <tavik/jmessagewin.h>

// Hooks to code outside this file. Each is tested before it is called, so a program that leaves
// one unset simply goes without that step.
MainWindowServices MainServices;
// The current main window, set by the constructor and cleared by the destructor. The data-set
// callbacks below test it, as they can be called while no window exists.
QuelMain *Mp = nullptr;

namespace {

COLORREF const LISTEN_ON_COLOR = RGB(0, 255, 0);
wchar_t const CUSTOM_COLOR_FILE[] = L"config\\analysis\\cust_colors.opt";
wchar_t const SETUP_TIP[] = L"Setup Button:\n    LB       - Edit Setup.\n    RB       - Load Setup.\n    Shift+RB - Store Setup.";
wchar_t const SCREENING_TIP[] = L"Screening:\n    LB - Toggle screening.\n    RB - Load screening setup.\n";

// The labels and the caption describe this data set only. It can be null, so callers check it.
DataSet *FirstDataSet() { return Dset[0]; }

// The views tell the main window when a data set shows new data or a new location.
BasisInitStep fillLabelSeams BASIS_GLOBAL(BASIS_LAYOUT_LIST)([] {
  DsetServices.labelMainLocation = [] {
    if (Mp) Mp->labelLoc();
  };
  DsetServices.drawMainCaption = [] {
    if (Mp) Mp->drawCaption();
  };
});

JLabel *FixedLabel(JWindow *parent, wchar_t const *text, int width) {
  JArgList args;
  args.add(WA_FONT, DEFAULT_FIXED_FONT);
  return MakeLabel(parent, &args, text, width);
}

// Index of the landmark named in the list; not found counts as the first.
int LandmarkIndex(JArray<Landmark> const &list, JString const &name) {
  for (int i = 0; i < list.getCount(); ++i)
    if (list[i].name == name) return i;
  return 0;
}

} // namespace

QuelMain::QuelMain(wchar_t const *name)
    : JMainWin(name), dumpCount(0), scrollSpeed(20), layoutPanel(nullptr), summaryToggle(nullptr),
      messageToggle(nullptr), curveToggle(nullptr), setupToggle(nullptr), reportToggle(nullptr),
      compareToggle(nullptr), historyToggle(nullptr), optionsToggle(nullptr), tlistToggle(nullptr),
      listenToggle(nullptr), screeningToggle(nullptr), autoLocToggle(nullptr), operTypeLabel(nullptr),
      begLabel(nullptr), endLabel(nullptr), locLabel(nullptr), minimised(false) {
  // Set before init() runs, so the callbacks can already reach the window then. They find the
  // labels still null, which the label methods test for.
  Mp = this;
  ConnectAcqShell(true);
  clock.setHandler(new TimerEventHandler<QuelMain>(this, &QuelMain::clockHandler));
}

// The clock and the controller link are stopped before the data sets are freed. The child pointers
// are only set to null; no child window is deleted here.
QuelMain::~QuelMain() {
  clock.stop();
  closeController();
  DataSet::freeAll();
  layoutPanel = nullptr;
  summaryToggle = messageToggle = curveToggle = setupToggle = reportToggle = compareToggle = nullptr;
  historyToggle = optionsToggle = tlistToggle = listenToggle = screeningToggle = autoLocToggle = nullptr;
  operTypeLabel = begLabel = endLabel = locLabel = nullptr;
  // A newer window may have taken over Mp; then its pointer and its shell connection are left
  // alone.
  if (Mp == this) {
    Mp = nullptr;
    ConnectAcqShell(false);
  }
}

// The constructor alone creates no controls, so a window has to be made through here or be given
// its init() call separately.
QuelMain *MakeQuelMain(wchar_t const *name, JArgList *list) {
  QuelMain *w = new QuelMain(name);
  w->init(nullptr, list);
  return w;
}

// The order matters. The saved state and the options come first, because makeToggles() and
// makeLogon() read Optn while they build the title bar. The base class has to create the window
// before anything is added to it. Labels, title bar and caption are brought up to date last, when
// the layouts and data sets they show are in place.
void QuelMain::init(JWindow *parent, JArgList *list) {
  state.load();
  CustColorOpt.load(JString(CUSTOM_COLOR_FILE), true);
  Optn.loadOptions();
  if (MainServices.loadReportMacros) MainServices.loadReportMacros();
  LogonOpt.load();
  Lay.load();
  if (MainServices.loadLandmarkOptions) MainServices.loadLandmarkOptions();
  LoadCurrentDefectList();
  LoadLookupTables();
  JMainWin::init(parent, list);
  makeToggles();
  makeLogon();
  addMessageWin(28, SIDE_LEFT);
  addMessageWin(23, SIDE_LEFT);
  addMessageWin(19, SIDE_RIGHT);
  layoutPanel = MakeLayoutPanel(mainForm(), nullptr);
  mainForm()->attachForm(layoutPanel, SIDE_LEFT, SIDE_RIGHT, SIDE_TOP, SIDE_BOTTOM);
  makeLayouts(false);
  SysOpt.updateRecentProjectList(this, Proj.getProjDir(), CMD_RECENT_FIRST);
  DataAccessor::setAllDefectList();
  clock.start(1000);
  labelOperType();
  if (FirstDataSet()) FirstDataSet()->startMonitorChanges();
  // Without a project there is nothing to log on to, so the project functions are disabled and no
  // logon is asked for.
  if (Proj.noProject) disableProject();
  else LogonAtStart(this, Proj.requireLogon);
  configureTitleBar();
  drawCaption();
}

// All title-bar toggles share toggleHandler(). The result can be null when no toggle was added,
// and is stored as such, so later code has to test it.
JToggleButton *QuelMain::toggle(wchar_t const *text, wchar_t const *tip) {
  auto *t = static_cast<JToggleButton *>(addToggle(text, SIDE_LEFT));
  if (!t) return nullptr;
  t->addEventHandler(new ToggleButtonHandler<QuelMain>(this, &QuelMain::toggleHandler));
  if (tip) t->setToolTipText(JString(tip));
  return t;
}

void QuelMain::makeToggles() {
  tlistToggle = toggle(L"TLIST", nullptr);
  reportToggle = toggle(L"REPORT", nullptr);
  compareToggle = toggle(L"COMPARE", nullptr);
  historyToggle = toggle(L"HISTORY", nullptr);
  // The toggle is created even when history is off, and only hidden; configureTitleBar() repeats
  // the test whenever it sets what is shown.
  if (historyToggle && !Optn.useHistory) historyToggle->show(false);
  summaryToggle = toggle(L"SUMMARY", nullptr);
  messageToggle = toggle(L"MESSAGE", nullptr);
  setupToggle = toggle(L"SETUP", SETUP_TIP);
  curveToggle = toggle(L"CURVE", nullptr);
  autoLocToggle = toggle(L"AUTO LOC", nullptr);
  optionsToggle = toggle(L"OPTIONS", nullptr);
  screeningToggle = toggle(L"SCREENING", SCREENING_TIP);
}

void QuelMain::makeLogon() {
  if (!titleBar()) return;
  JArgList listen;
  listen.add(WA_MODIFIED_ON_CHANGE, false);
  listen.add(WA_SET_COLOR, static_cast<int>(LISTEN_ON_COLOR));
  listenToggle = MakeToggleButton(titleBar(), &listen, L"L");
  addButton(listenToggle, SIDE_RIGHT);
  listenToggle->addEventHandler(new ToggleButtonHandler<QuelMain>(this, &QuelMain::toggleHandler));
  // Called after the toggle exists so that its state is set too. The value equals the stored
  // option, so the options are not written again.
  if (Optn.listenOn) listenForController(true);

  operTypeLabel = FixedLabel(titleBar(), L"", 3);
  addButton(operTypeLabel, SIDE_RIGHT);
  endLabel = FixedLabel(titleBar(), L"END", 4);
  begLabel = FixedLabel(titleBar(), L"BEG", 4);
  for (JLabel *l : {endLabel, begLabel}) {
    l->setDelay(500, 30);
    l->addEventHandler(new MouseEventHandler<QuelMain>(
        this, &QuelMain::extentHandler, MouseEvent::MOUSE_PRESS | MouseEvent::MOUSE_LEFT | MouseEvent::MOUSE_MIDDLE |
                                            MouseEvent::MOUSE_RIGHT));
    addButton(l, SIDE_RIGHT);
  }
  locLabel = FixedLabel(titleBar(), L"LOC", 11);
  locLabel->addEventHandler(new MouseEventHandler<QuelMain>(
      this, &QuelMain::locHandler,
      MouseEvent::MOUSE_PRESS | MouseEvent::MOUSE_LEFT | MouseEvent::MOUSE_MIDDLE | MouseEvent::MOUSE_RIGHT));
  addButton(locLabel, SIDE_RIGHT);
}

void QuelMain::configureTitleBar() {
  // Without a current layout, every toggle that a layout controls is shown. The test of all comes
  // first in each condition and keeps the null pointer from being read. History needs both the
  // layout and the option to agree.
  Layout *layout = Lay.layouts[Lay.index];
  auto showIf = [](JWindow *w, bool shown) {
    if (w) w->show(shown);
  };
  bool all = layout == nullptr;
  showIf(reportToggle, all || layout->showReport);
  showIf(compareToggle, all || layout->showCompare);
  showIf(autoLocToggle, all || layout->showAutoLoc);
  showIf(screeningToggle, all || layout->showScreening);
  showIf(curveToggle, all || layout->showCurve);
  showIf(historyToggle, (all || layout->showHistory) && Optn.useHistory);
  showIf(operTypeLabel, Optn.showOperType);
  showIf(listenToggle, Optn.useTcpController);
  if (titleBar()) titleBar()->configure(true);
}

void QuelMain::labelOperType() {
  if (!operTypeLabel || !Optn.showOperType || !FirstDataSet()) return;
  operTypeLabel->setText(FirstDataSet()->name);
}

void QuelMain::labelExtent() {
  DataSet *ds = FirstDataSet();
  if (!ds) return;
  if (begLabel) begLabel->setText(ds->begin_loc.landmark.notNull() ? ds->begin_loc.landmark : JString(L"BEG"));
  if (endLabel) endLabel->setText(ds->end_loc.landmark.notNull() ? ds->end_loc.landmark : JString(L"END"));
}

// Without a location the label keeps its name, as BEG and END do.
void QuelMain::labelLoc() {
  DataSet *ds = FirstDataSet();
  if (!locLabel || !ds) return;
  JString text(L"LOC");
  if (ds->cur_loc.landmark.notNull()) {
    text.clear();
    // The brackets show which limits are set. Landmark A1 with offset 1.5 reads "A1+1.50", with a
    // from location "<A1+1.50", and with both "<A1+1.50>".
    if (ds->from_loc.isValid()) text += L"<";
    JString place;
    place.set("%S%+.2f", &ds->cur_loc.landmark, static_cast<double>(ds->cur_loc.offset));
    text += place;
    if (ds->to_loc.isValid()) text += L">";
  }
  locLabel->setText(text);
}

// Moves one end of the extent through the landmark list: left steps forward, right steps back, and
// otherwise it goes to the first. Both wrap, so with 5 landmarks right turns index 0 into (0 + 4)
// % 5 = 4 and left turns 4 into 0. An empty list returns early, which also avoids a division by
// zero.
void QuelMain::extentHandler(JWindow *w, MouseEvent *e) {
  DataSet *ds = FirstDataSet();
  if (!ds || ds->landmarks.getCount() == 0) return;
  int n = ds->landmarks.getCount();
  bool begin = w == begLabel;
  TubeLoc b = ds->begin_loc, en = ds->end_loc;
  // A reference to the copy being changed, so setExtent() gets the new end together with the
  // untouched one.
  TubeLoc &end = begin ? b : en;
  int i = LandmarkIndex(ds->landmarks, end.landmark);
  if (e->kind & MouseEvent::MOUSE_LEFT) i = (i + 1) % n;
  else if (e->kind & MouseEvent::MOUSE_RIGHT) i = (i + n - 1) % n;
  else i = 0;
  end.landmark = ds->landmarks[i].name;
  end.offset = 0;
  ds->setExtent(b, en);
  labelExtent();
}

// The middle button clears both limits, Shift with left sets the from location and Shift with
// right the to location. A plain left or right click changes nothing and only redraws the label.
void QuelMain::locHandler(JWindow *, MouseEvent *e) {
  DataSet *ds = FirstDataSet();
  if (!ds) return;
  if (e->kind & MouseEvent::MOUSE_MIDDLE) {
    ds->from_loc.clear();
    ds->to_loc.clear();
    mprintf("Cleared from and to locations.");
    DataAccessor::labelAllLoc(ds->dset, -1);
  } else if (e->isShifted() && (e->kind & MouseEvent::MOUSE_LEFT)) {
    ds->setFromLoc();
  } else if (e->isShifted() && (e->kind & MouseEvent::MOUSE_RIGHT)) {
    ds->setToLoc();
  }
  labelLoc();
}

// The no-project test comes first, so the minimised form, which is just the project name, is used
// only with a project open. Without a data set, cal and file read 0 and the tube part is empty.
// With names Row and Col that part looks like "Row=12  Col=40", preceded by the section if the
// generator has sections.
JString QuelMain::captionText() const {
  if (Proj.noProject) return JString(L"Tolvaran - No Project Loaded");
  if (minimised) return Proj.getProjName();
  DataSet *ds = FirstDataSet();
  JString tube;
  if (ds) {
    JString sec = SG.tubeLabel(2, ds->sec());
    if (SG.hasSecs()) tube.append("%S=%S  ", &SG.sec_name, &sec);
    JString row = SG.tubeLabel(0, ds->row()), col = SG.tubeLabel(1, ds->col());
    tube.append("%S=%S  %S=%S", &SG.row_name, &row, &SG.col_name, &col);
  }
  JString empty, name = Proj.getProjName(), site = Proj.siteCode(), outage = Proj.getOutage(),
                 comp = Proj.compName();
  JString caption;
  caption.set("%S  Project=%S Site=%S Outage=%S Comp=%S Cal=%d File=%d %S", &empty, &name, &site, &outage, &comp,
              ds ? ds->cal.cal_num : 0, ds ? ds->cur_file : 0, &tube);
  return caption;
}

void QuelMain::drawCaption() { setCaption(captionText()); }

void QuelMain::sizeHandler(unsigned sizeType) {
  JMainWin::sizeHandler(sizeType);
  // The other size codes tell of changes to some other window, so they must not alter minimised.
  if (sizeType != SIZE_MINIMIZED && sizeType != SIZE_RESTORED && sizeType != SIZE_MAXIMIZED) return;
  minimised = sizeType == SIZE_MINIMIZED;
  drawCaption();
}

void QuelMain::clockHandler(JTimer *) {
  JDateTime now;
  mprintf(CLOCK_PANE, "%t", &now);
}

// The label for the operation type belongs to data set 0, so option changes in others are ignored.
// An extent change from whichever data set rereads the extent of data set 0.
void QuelMain::dataSetMessageHandler(DataSetMsg *msg) {
  switch (msg->type) {
  case DSET_MSG_CONFIG_CHANGE:
    if (screeningToggle) screeningToggle->setState(0);
    break;
  case DSET_MSG_EXTENT_CHANGE: labelExtent(); break;
  case DSET_MSG_OPTIONS_CHANGE:
    if (msg->dset == 0) labelOperType();
    break;
  default: break;
  }
}

// Brings link, toggle and stored option into line. The options are written only when the value
// really changes, so the call at start-up causes no write.
void QuelMain::listenForController(bool on) {
  if (on) openController(this);
  else closeController();
  if (listenToggle) listenToggle->setState(on ? 1 : 0);
  if (on != Optn.listenOn) {
    Optn.listenOn = on;
    Optn.store();
  }
}

// The panels belong to the thread that built them. A packet that comes in on another thread is
// therefore posted instead of applied, and true is returned before it has taken effect.
bool QuelMain::controlPacketHandler(ControlPacket &packet) {
  if (!onBuildingThread()) {
    postPacket(packet);
    return true;
  }
  applyPacket(packet);
  return true;
}

// The packet is dropped without a message if there is no current layout, the layout has no
// acquisition panel, or the hook is unset.
void QuelMain::applyPacket(ControlPacket &packet) {
  Layout *layout = Lay.layouts[Lay.index];
  AcqPanel *panel = layout ? layout->getAcqPanel() : nullptr;
  if (panel && MainServices.acqPanelPacket) MainServices.acqPanelPacket(panel, packet);
}

void QuelMain::restoreState() {
  // The low bit is the toggle state of the key, not whether it is held down. With Scroll Lock on,
  // the saved state is passed over and the first screen is shown.
  bool scrollLock = (GetKeyState(VK_SCROLL) & 1) != 0;
  if (scrollLock || state.screen == -1) {
    screenHandler(0);
    return;
  }
  screenHandler(state.screen);
  for (int d = 0; d < NUM_DSET; ++d) {
    DataSet *ds = Dset[d];
    SystemState::DataSetState const &saved = state.dset[d];
    if (!ds || saved.cal < 0) continue;
    ds->getCalList();
    int found = -1;
    // The cal is looked up by its number, since its place in the list may have changed. If a
    // number occurs twice the last one is taken; if it is gone, the data set is left as it is.
    for (int i = 0; i < ds->cal_list.numCal(); ++i)
      if (ds->cal_list[i].cal_num == saved.cal) found = i;
    if (found < 0) continue;
    ds->cal.clear();
    ds->cal = ds->cal_list[found];
    ds->cal.setPollTime();
    ds->linker->scanCal(ds->cal);
    ds->cal.open = true;
    ds->setCal();
    // The cal has to be set before a file of it can be read. Range, scale and location mode
    // follow, and the scroll position comes last, when the data it points into is loaded.
    ds->readFile(saved.file, 11);
    ds->setLissRange(saved.lissFirst, saved.lissLast, 0);
    if (saved.expScale != 1.0) {
      ds->setExpScale(saved.expScale, 0);
      DataAccessor::labelAllExpScale(d);
    }
    if (saved.userLoc) ds->setUserLocMode(true, false);
    ds->scrollTo(saved.position, 1);
  }
}

// Tubes being acquired end as a stop ends them: each file's header counts
// its samples and the file is entered into its cal before the program goes.
void QuelMain::closeHandler() {
  Layout *layout = Lay.layouts[Lay.index];
  AcqPanel *panel = layout ? layout->getAcqPanel() : nullptr;
  if (panel && MainServices.stopAcqPanel) MainServices.stopAcqPanel(panel);
  storeRegistry();
  outputToPrinter();
  // With no project open nothing is written, so the state of such a session is not kept.
  if (!Proj.noProject) state.store();
  JMainWin::closeHandler();
}
