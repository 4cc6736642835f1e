// The standard layout: its type, the windows it builds and what it answers
// about them.
#include <standard/autolibrary.h>
#include <standard/standardlayout.h>
#include <standard/standardmenu.h>
#include <standard/testpanel.h>
#include <basislib/autoanalysispanel.h>
#include <basislib/comparepanel.h>
#include <basislib/dataset.h>
#include <basislib/lissajous.h>
#include <basislib/locbar.h>
#include <basislib/project.h>
#include <basislib/reporteditor.h>
#include <basislib/rpcpanel.h>
#include <basislib/rpcwindow.h>
#include <basislib/stripchart.h>
#include <basislib/systemoptions.h>
#include <basislib/viewattrs.h>
#include <basislib/acqshell.h>
#include <tavik/jarglist.h>
#include <tavik/jevent.h>
#include <tavik/jgrid.h>

// These hold -1 until draw_attributes is constructed. Being constant-initialised, they have that
// value before any constructor runs, so the numbers drawn there are not overwritten afterwards.
int WA_RPC_SPEED = -1;
int WA_NUM_ENCODER = -1;
int WA_PLAN_ROWS = -1;

namespace {
// Drawn while the plug-in loads, before the type registers.
struct DrawAttributes {
  DrawAttributes() {
    WA_RPC_SPEED = GetUniqueAttrib();
    WA_PLAN_ROWS = GetUniqueAttrib();
    WA_NUM_ENCODER = GetUniqueAttrib();
  }
} draw_attributes;

// Each call returns a fresh list, so attributes a caller adds for one window do not reach the
// next.
JArgList Bordered() {
  JArgList args;
  args.add(WA_BORDERWIDTH, 1);
  return args;
}
} // namespace

// Has to stay below draw_attributes: objects of one source file are constructed in the order of
// their definition, and the attribute numbers must be drawn first.
StandardLayoutType standard_layout_type;

JString StandardLayoutType::name() { return JString(L"Standard"); }

// One form serves every screen of the type; a form that went with its
// window is made anew.
LayoutMenu *StandardLayoutType::makeMenu(JWindow *parent) {
  // The reference makes the assignment below update StandardLayoutMenu::current itself. A form
  // under another parent is replaced but not deleted here; its destructor clears current only if
  // it still points to that form, so the new one stays registered.
  StandardLayoutMenu *&menu = StandardLayoutMenu::current;
  if (!menu || menu->getParent() != parent) menu = MakeStandardLayoutMenu(parent, &empty_arg_list);
  return menu;
}

Layout *StandardLayoutType::makeLayout() { return new StandardLayout(this); }

// forgetWindows gives the window pointers their first null values. The windows themselves come
// later, in createWindows.
StandardLayout::StandardLayout(LayoutType *type) : Layout(type) {
  forgetWindows();
  setDefaults();
}

// The windows belong to the screen's form; a loaded automatic-analysis
// library stays loaded.
StandardLayout::~StandardLayout() {
  // The form is shared and may outlive this layout, so it has to let go of it first; otherwise its
  // handlers would go on using a deleted layout.
  StandardLayoutMenu *menu = StandardLayoutMenu::current;
  if (menu && menu->getLayout() == this) menu->setLayout(nullptr);
  destroyWindows();
  forgetWindows();
}

// Drops the pointers without deleting a window. Afterwards the accessors answer with null or their
// fallback height. A window member added to the class needs its reset here too, since
// createWindows relies on starting from nulls.
void StandardLayout::forgetWindows() {
  stripGrid = lissGrid = cscanGrid = nullptr;
  strips.clear();
  lisses.clear();
  cscans.clear();
  locBar = nullptr;
  bottom = nullptr;
  reportEditor = nullptr;
  testPanel = nullptr;
  autoPanel = nullptr;
  rpcPanel = nullptr;
  comparePanel = nullptr;
}

// A form that goes takes the windows built into it along.
void StandardLayout::windowGone(JWindow *w, DestroyEvent *) {
  // The location bar is built in every configuration and directly under the form given to
  // createWindows, so its parent identifies the current form. If an earlier form is destroyed
  // after a rebuild, it does not match and the new pointers survive.
  JWindow *holder = locBar ? locBar->getParent() : nullptr;
  if (w == holder) forgetWindows();
}

// Builds from the edges inwards: test panel at the right, bottom form, location bar at the left,
// then the view area in the space that remains. A window can be attached to a neighbour only once
// that neighbour exists, which is why the test panel gets its lower edge in a second step, after
// makeBottom.
void StandardLayout::createWindows(JForm *f) {
  forgetWindows();
  f->addEventHandler(new DestroyEventHandler<StandardLayout>(this, &StandardLayout::windowGone));
  bool *c = s.comp;
  if (c[COMP_TEST]) {
    JArgList args = Bordered();
    args.add(WA_RPC_SPEED, s.rpcSpeed);
    args.add(WA_NUM_ENCODER, s.numEncoder);
    args.add(WA_PLAN_ROWS, s.planRows);
    args.add(WA_RPC_SOURCE, s.rpcSource);
    args.add(WA_TESTER_TYPE, static_cast<wchar_t const *>(s.testerType));
    args.add(WA_PUSHER_TYPE, static_cast<wchar_t const *>(s.pusherType));
    testPanel = MakeTestPanel(f, &args);
    f->attachForm(testPanel, SIDE_TOP, SIDE_RIGHT);
  }
  // COMP_AUTO is not asked here, because the automatic-analysis panel is built only together with
  // the report editor. Switched on alone, it yields no bottom form.
  if (c[COMP_REPORT] || c[COMP_RPC] || c[COMP_COMPARE]) makeBottom(f);
  if (testPanel) {
    if (bottom)
      f->attach(testPanel, SIDE_BOTTOM, bottom);
    else
      f->attachForm(testPanel, SIDE_BOTTOM);
  }
  JArgList barArgs = Bordered();
  barArgs.add(WA_SHOW_DSET, c[COMP_SHOW_DSET]);
  locBar = MakeLocBar(f, &barArgs);
  f->attachForm(locBar, SIDE_LEFT, SIDE_TOP);
  if (bottom)
    f->attach(locBar, SIDE_BOTTOM, bottom);
  else
    f->attachForm(locBar, SIDE_BOTTOM);
  JForm *area = MakeForm(f, &empty_arg_list);
  f->attach(area, SIDE_LEFT, locBar);
  f->attachForm(area, SIDE_TOP);
  if (testPanel)
    f->attach(area, SIDE_RIGHT, testPanel);
  else
    f->attachForm(area, SIDE_RIGHT);
  if (bottom)
    f->attach(area, SIDE_BOTTOM, bottom);
  else
    f->attachForm(area, SIDE_BOTTOM);
  makeViews(area);
}

// The report editor and the compare panel share the left place, and the report wins if both are
// set. The RPC panel is independent of them and sits at the right.
void StandardLayout::makeBottom(JForm *f) {
  bool *c = s.comp;
  JArgList args = Bordered();
  bottom = MakeForm(f, &args);
  f->attachForm(bottom, SIDE_LEFT, SIDE_BOTTOM, SIDE_RIGHT);
  if (c[COMP_REPORT]) {
    JArgList editorArgs;
    editorArgs.add(WA_NUM_DISP_ROW, Optn.bottomRows);
    editorArgs.add(WA_USE_EDIT_CONTROLS, false);
    reportEditor = MakeReportEditor(bottom, &editorArgs, &Dset[0]->report, 0, -1);
    bottom->attachForm(reportEditor, SIDE_LEFT, SIDE_TOP, SIDE_BOTTOM);
    if (c[COMP_AUTO]) makeAutoPanel();
  } else if (c[COMP_COMPARE]) {
    JArgList compareArgs;
    compareArgs.add(WA_NUM_DISP_ROW, s.compareRows);
    comparePanel = MakeComparePanel(bottom, &compareArgs);
    bottom->attachForm(comparePanel, SIDE_LEFT, SIDE_TOP, SIDE_BOTTOM);
  }
  if (c[COMP_RPC]) {
    rpcPanel = MakeRpcPanel(bottom, &empty_arg_list);
    bottom->attachForm(rpcPanel, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  }
}

// The panel needs the report editor twice, as an argument and as its left neighbour, so makeBottom
// calls this after creating it. A null result, for example when no library is named, leaves the
// editor without a panel beside it, and users of autoPanel have to test for that.
void StandardLayout::makeAutoPanel() {
  autoPanel = autolib::MakePanel(autoLibrary, s.autoLibrary, bottom, reportEditor);
  if (!autoPanel) return;
  bottom->attachForm(autoPanel, SIDE_TOP, SIDE_BOTTOM);
  bottom->attach(autoPanel, SIDE_LEFT, reportEditor);
}

// Places up to three grids from left to right: strips, Lissajous views, C-scans. Each looks for
// the neighbour already built on its left, and falls back to the edge of the area.
void StandardLayout::makeViews(JForm *area) {
  bool *c = s.comp;
  bool showDset = c[COMP_SHOW_DSET];
  if (c[COMP_STRIPS]) {
    JArgList gridArgs;
    gridArgs.add(WA_NUM_GRID_ROW, 1);
    stripGrid = MakeGrid(area, &gridArgs);
    // The left edge sits on the form, so this position is also the width: with stripFrac 0.25 the
    // strips take the left quarter.
    area->attachFrac(stripGrid, SIDE_RIGHT, s.stripFrac);
    area->attachForm(stripGrid, SIDE_LEFT, SIDE_TOP, SIDE_BOTTOM);
    for (int i = 0; i < s.stripCount; ++i) {
      JArgList args = Bordered();
      args.add(WA_SHOW_DSET, showDset);
      strips.add(MakeStripChart(stripGrid, &args));
    }
  }
  if (c[COMP_LISS]) {
    JArgList gridArgs;
    gridArgs.add(WA_NUM_GRID_COL, s.lissCols);
    lissGrid = MakeGrid(area, &gridArgs);
    if (stripGrid)
      area->attach(lissGrid, SIDE_LEFT, stripGrid);
    else
      area->attachForm(lissGrid, SIDE_LEFT);
    area->attachForm(lissGrid, SIDE_TOP, SIDE_BOTTOM);
    // With 2 rows and 4 columns n is 8, and the loop reads lissParams[0] to lissParams[7]. The
    // parameter list has to be grown to that size before the loop.
    int n = s.lissRows * s.lissCols;
    s.growLissParams(n);
    for (int i = 0; i < n; ++i) {
      JArgList args = Bordered();
      args.add(WA_USE_EXP_CHARTS, (s.lissOptions & LISS_USE_EXP) != 0);
      args.add(WA_USE_CONTROLS, (s.lissOptions & LISS_USE_MEAS) != 0);
      args.add(WA_MAKE_GRID, (s.lissOptions & LISS_USE_BTNS) != 0);
      args.add(WA_SHOW_DSET, showDset);
      lisses.add(MakeLissajous(lissGrid, &args, i, s.lissParams[i]));
    }
  }
  if (c[COMP_RPC]) {
    JArgList gridArgs;
    gridArgs.add(WA_NUM_GRID_COL, s.cscanCols);
    // cscanFrac counts from the right, so 0.25 puts the left edge at 0.75. It matters only beside
    // a Lissajous grid; without one the C-scans take all the width the strips leave.
    cscanGrid = MakeGrid(area, &gridArgs);
    if (lissGrid)
      area->attachFrac(cscanGrid, SIDE_LEFT, 1 - s.cscanFrac);
    else if (stripGrid)
      area->attach(cscanGrid, SIDE_LEFT, stripGrid);
    else
      area->attachForm(cscanGrid, SIDE_LEFT);
    area->attachForm(cscanGrid, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
    for (int i = 0; i < s.cscanRows * s.cscanCols; ++i) {
      JArgList args;
      args.add(WA_SHOW_DSET, showDset);
      args.add(WA_MAKE_RPC_MEAS, (s.cscanOptions & CSCAN_USE_MEAS) != 0);
      cscans.add(MakeRpcWindow(cscanGrid, &args, i));
    }
  }
  // Left until last because the right neighbour, the C-scan grid, did not exist when the Lissajous
  // grid was made.
  if (lissGrid) {
    if (cscanGrid)
      area->attach(lissGrid, SIDE_RIGHT, cscanGrid);
    else
      area->attachForm(lissGrid, SIDE_RIGHT);
  }
}

void StandardLayout::showHandler(bool shown) {
  if (testPanel) testPanel->screenShown(shown);
}

bool StandardLayout::isValid() const { return name.notNull() && s.hasValidViews(); }

void StandardLayout::setLissDefectCode(int view, int button, JString code) {
  s.setLissDefectCode(view, button, code);
}

// Follows data set 0 because the editor was built on that data set's report.
void StandardLayout::setReportTable() {
  if (reportEditor) reportEditor->findTube(Dset[0]->getCurFileNum());
}

void StandardLayout::screenData() {
  if (autoPanel) autoPanel->screenData();
}

void StandardLayout::IO(JFile &f) { s.IO(f, name, Proj.legacyText); }

LocBar *StandardLayout::getLocBar(int index) { return index == 0 ? locBar : nullptr; }

// The range check also covers the time without windows, when the list is empty and each index
// gives null.
Lissajous *StandardLayout::getLiss(int index) {
  return index >= 0 && index < lisses.getCount() ? lisses[index] : nullptr;
}

StripChart *StandardLayout::getStrip(int index) {
  return index >= 0 && index < strips.getCount() ? strips[index] : nullptr;
}

// The first view in building order wins. With fallback set, a data set that has no view gets view
// 0, which shows another data set, or null if there are no views.
Lissajous *StandardLayout::getDsetLiss(int dset, bool fallback) {
  for (int i = 0; i < lisses.getCount(); ++i)
    if (lisses[i]->dsetNum() == dset) return lisses[i];
  return fallback ? getLiss(0) : nullptr;
}

// The first view speaks for all of them. Without views the result is 0, whereas stripHeight
// answers 1 in the same situation.
int StandardLayout::expHeight() const { return lisses.getCount() > 0 ? lisses[0]->expHeight() : 0; }

int StandardLayout::stripHeight() const { return strips.getCount() > 0 ? strips[0]->dataWinHeight() : 1; }

// Several strips may show the same data set, so the search does not stop at the first match.
void StandardLayout::dropStripCursors(int dset) {
  for (int i = 0; i < strips.getCount(); ++i)
    if (strips[i]->dsetNum() == dset) strips[i]->dropCursor();
}

void StandardLayout::liftStripCursors(int dset) {
  for (int i = 0; i < strips.getCount(); ++i)
    if (strips[i]->dsetNum() == dset) strips[i]->liftCursor();
}

void StandardLayout::setMenuData() {
  if (StandardLayoutMenu *menu = StandardLayoutMenu::current) menu->setLayout(this);
}

// storeLayout writes into the layout the form is showing, not into the caller. Without the check,
// a call on this layout would overwrite the settings of another one.
void StandardLayout::getMenuData() {
  StandardLayoutMenu *menu = StandardLayoutMenu::current;
  if (menu && menu->getLayout() == this) menu->storeLayout();
}

void StandardLayout::setDefaults() {
  Layout::setDefaults();
  s.setDefaults();
}

// Reaches only the bottom form and what is built into it; the test panel and the views are left as
// they are.
void StandardLayout::enableTestMenus(bool enable) {
  if (bottom) bottom->enableWindow(enable);
}

bool StandardLayout::allowScreenChange() {
  return testPanel ? static_cast<AcqPanel *>(testPanel)->allowScreenChange() : true;
}
