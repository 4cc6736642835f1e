// The KTA acquisition layout: its type, record, windows and queries.
#include <ktaacq/ktaacqlayout.h>
#include <ktaacq/ktatestpanel.h>
#include <ktaacq/stripscan.h>
#include <basislib/acqshell.h>
#include <basislib/lissajous.h>
#include <basislib/locbar.h>
#include <basislib/quelmain.h>
#include <basislib/stripchart.h>
#include <basislib/viewattrs.h>
#include <tavik/jarglist.h>
#include <tavik/jgrid.h>

// Builds the acquisition screen and keeps its record and its options. createWindows() places the
// test panel, the location bar and, for each probe, a strip chart, a strip scan and a Lissajous
// view; showHandler() then ties view i to data set i. forgetWindows() clears the window pointers
// without deleting a window, and the queries answer null or a neutral number unless live() holds.
// The settings form reaches the layout's shares through the global KTAAcqMenu.
KTAAcqOptions KTAAcqOpt;
KTAAcqLayoutMenu *KTAAcqMenu = nullptr;

namespace {
KTAAcqLayoutType kta_acq_layout_type;
} // namespace

// The defaults come before load(), because IO() starts from the members' present values. The
// global object runs this during static initialisation; each new layout loads the options again.
KTAAcqOptions::KTAAcqOptions() : comPort(3), maxVolts(3.0) {
  typeName = L"KTA Acq Options";
  version = 1;
  fileName = L"config\\test\\ktaacq.opt";
  load();
}

// Read aside and taken only when whole, so a short file changes nothing.
void KTAAcqOptions::IO(JFile &f, int) {
  // The locals serve both directions: on writing they carry the members out, on reading they keep
  // the old values until both reads are done.
  int port = comPort;
  double volts = maxVolts;
  f.IO(&port);
  f.IO(&volts);
  if (f.IOMode() == 1) {
    // The port is forced into 1 to 12, the range the options dialog offers: a stored 0 becomes 1
    // and a stored 20 becomes 12.
    comPort = port < 1 ? 1 : port > 12 ? 12 : port;
    maxVolts = volts;
  }
}

LayoutMenu *KTAAcqLayoutType::makeMenu(JWindow *parent) {
  // One form per settings dialog: a dialog asks again for the form it holds.
  if (!KTAAcqMenu || KTAAcqMenu->getParent() != parent) KTAAcqMenu = MakeKTAAcqLayoutMenu(parent, &empty_arg_list);
  return KTAAcqMenu;
}

Layout *KTAAcqLayoutType::makeLayout() { return new KTAAcqLayout(&kta_acq_layout_type); }

KTAAcqLayout::KTAAcqLayout(LayoutType *type) : Layout(type) {
  KTAAcqOpt.load();
  // The pointers are cleared before setDefaults() runs. The qualified call names this class's
  // version, the one a virtual call from a constructor would reach anyway.
  forgetWindows();
  KTAAcqLayout::setDefaults();
}

KTAAcqLayout::~KTAAcqLayout() { forgetWindows(); }

// Runs at construction, at destruction and at the start of createWindows(). The last matters
// because the view vectors are filled with push_back: without the clearing, index i would still
// find the view of an earlier build.
void KTAAcqLayout::forgetWindows() {
  stripGrid = scanGrid = lissGrid = viewArea = nullptr;
  views.clear();
  scans.clear();
  testPanel = nullptr;
}

void KTAAcqLayout::setDefaults() {
  Layout::setDefaults();
  stripFrac = 0.3;
  cscanFrac = 0.3;
  lissFrac = 0.4;
  showReport = showCompare = showAutoLoc = showScreening = showCurve = showHistory = false;
}

// The order follows the attachments: the location bar and the view area end at the test panel, so
// the panel is made first, and the Lissajous grid starts where the scan grid ends.
void KTAAcqLayout::createWindows(JForm *f) {
  forgetWindows();
  JArgList panelArgs;
  panelArgs.add(WA_BORDERWIDTH, 1);
  panelArgs.add(WA_TESTER_TYPE, L"VELD-200");
  panelArgs.add(WA_PUSHER_TYPE, L"<No Pusher>");
  testPanel = MakeTestPanel(f, &panelArgs);
  f->attachForm(testPanel, SIDE_LEFT, SIDE_BOTTOM, SIDE_RIGHT);

  JArgList barArgs;
  barArgs.add(WA_SHOW_DSET, 1);
  barArgs.add(WA_BORDERWIDTH, 1);
  LocBar *locBar = views.locBar = MakeLocBar(f, &barArgs);
  f->attachForm(locBar, SIDE_LEFT, SIDE_TOP);
  f->attach(locBar, SIDE_BOTTOM, testPanel);

  JForm *v = MakeForm(f, &empty_arg_list);
  viewArea = v;
  f->attach(v, SIDE_LEFT, locBar);
  f->attachForm(v, SIDE_TOP, SIDE_RIGHT);
  f->attach(v, SIDE_BOTTOM, testPanel);

  JArgList rowArgs;
  rowArgs.add(WA_NUM_GRID_ROW, 1);
  stripGrid = MakeGrid(v, &rowArgs);
  // The shares become positions across the view area. With 0.3 and 0.3 the strips take 0 to 0.3
  // and the scans 0.3 to 0.6; the Lissajous grid gets the rest, so lissFrac is not read here.
  v->attachFrac(stripGrid, SIDE_RIGHT, stripFrac);
  v->attachForm(stripGrid, SIDE_LEFT, SIDE_TOP, SIDE_BOTTOM);
  JArgList stripArgs;
  stripArgs.add(WA_BORDERWIDTH, 1);
  stripArgs.add(WA_SHOW_DSET, 1);
  stripArgs.add(WA_ALLOW_DSET_CHANGE, 0);
  stripArgs.add(WA_DSET_FORMAT, L"PROBE ");
  for (int i = 0; i < NUM_PROBE; ++i) views.strips.push_back(MakeStripChart(stripGrid, &stripArgs));

  scanGrid = MakeGrid(v, &rowArgs);
  v->attachFrac(scanGrid, SIDE_LEFT, stripFrac);
  v->attachFrac(scanGrid, SIDE_RIGHT, stripFrac + cscanFrac);
  v->attachForm(scanGrid, SIDE_TOP, SIDE_BOTTOM);
  JArgList scanArgs;
  scanArgs.add(WA_BORDERWIDTH, 1);
  scanArgs.add(WA_SHOW_DSET, 1);
  scanArgs.add(WA_ALLOW_DSET_CHANGE, 0);
  for (int i = 0; i < NUM_PROBE; ++i) scans.push_back(MakeStripScan(scanGrid, &scanArgs));

  JArgList colArgs;
  colArgs.add(WA_NUM_GRID_COL, 2);
  lissGrid = MakeGrid(v, &colArgs);
  v->attach(lissGrid, SIDE_LEFT, scanGrid);
  v->attachForm(lissGrid, SIDE_TOP, SIDE_BOTTOM, SIDE_RIGHT);
  JArgList lissArgs;
  lissArgs.add(WA_BORDERWIDTH, 1);
  lissArgs.add(WA_USE_EXP_CHARTS, 1);
  lissArgs.add(WA_USE_CONTROLS, 1);
  lissArgs.add(WA_MAKE_GRID, 1);
  lissArgs.add(WA_USE_DEFECTS, 0);
  lissArgs.add(WA_SHOW_DSET, 1);
  lissArgs.add(WA_ALLOW_DSET_CHANGE, 0);
  lissArgs.add(WA_DSET_FORMAT, L"P");
  // Grown before the loop indexes it, since a new layout or a short record may hold fewer entries
  // than probes. It is not shrunk, so further entries survive.
  if (lissParams.size() < static_cast<size_t>(NUM_PROBE)) lissParams.resize(NUM_PROBE);
  for (int i = 0; i < NUM_PROBE; ++i) views.lisses.push_back(MakeLissajous(lissGrid, &lissArgs, i, lissParams[i]));
}

void KTAAcqLayout::showHandler(bool shown) {
  if (!shown || !live()) return;
  for (int i = 0; i < NUM_PROBE; ++i) {
    // A view already on its own data set is left alone, so showing the screen again does not set
    // it a second time.
    if (StripChart *s = views.getStrip(i)) {
      if (s->dsetNum() != i) s->setDset(i);
    }
    if (StripScan *c = getScan(i)) {
      if (c->dsetNum() != i) c->setDset(i);
    }
    if (Lissajous *l = views.getLiss(i)) {
      if (l->dsetNum() != i) l->setDset(i);
    }
  }
}

void KTAAcqLayout::setLissDefectCode(int view, int button, JString code) {
  if (view < 0 || button < 0) return;
  // Both levels grow on demand. With one code present and button 3, three empty codes are added,
  // which makes index 3 valid before it is assigned.
  if (lissParams.size() <= static_cast<size_t>(view)) lissParams.resize(static_cast<size_t>(view) + 1);
  LissParam &p = lissParams[static_cast<size_t>(view)];
  while (p.getCount() <= button) p.add(JString());
  p[button] = code;
}

// Reading goes on the side: a damaged record leaves the layout as it was.
void KTAAcqLayout::IO(JFile &f) {
  bool reading = f.IOMode() == 1;
  int recordVersion = RECORD_VERSION;
  JString readName = name;
  double strip = stripFrac, cscan = cscanFrac;
  std::vector<LissParam> read;
  f.IO(&recordVersion);
  f.IO(&readName);
  f.IO(&strip);
  f.IO(&cscan);
  // Writing goes straight from lissParams; reading fills the side vector, which is moved in below
  // together with the name and the shares.
  IOLissParams(f, reading ? read : lissParams);
  if (!reading) return;
  name = readName;
  stripFrac = strip;
  cscanFrac = cscan;
  lissParams = std::move(read);
}

LocBar *KTAAcqLayout::getLocBar(int index) { return live() ? views.getLocBar(index) : nullptr; }
Lissajous *KTAAcqLayout::getLiss(int i) { return live() ? views.getLiss(i) : nullptr; }
StripChart *KTAAcqLayout::getStrip(int i) { return live() ? views.getStrip(i) : nullptr; }
Lissajous *KTAAcqLayout::getDsetLiss(int dset, bool fallback) { return live() ? views.getDsetLiss(dset, fallback) : nullptr; }
int KTAAcqLayout::expHeight() const { return live() ? views.expHeight() : 0; }
// Answers 1 without live windows, where its neighbours answer 0, so a division by it stays
// defined.
int KTAAcqLayout::stripHeight() const { return live() ? views.stripHeight() : 1; }
int KTAAcqLayout::numStrip() const { return live() ? views.numStrip() : 0; }
int KTAAcqLayout::numLiss() const { return live() ? views.numLiss() : 0; }

void KTAAcqLayout::dropStripCursors(int dset) {
  if (live()) views.dropStripCursors(dset);
}

void KTAAcqLayout::liftStripCursors(int dset) {
  if (live()) views.liftStripCursors(dset);
}

StripScan *KTAAcqLayout::getScan(int i) const {
  // live() is tested before the index, because the vector may still hold pointers when the windows
  // are no longer usable.
  return live() && i >= 0 && i < static_cast<int>(scans.size()) ? scans[i] : nullptr;
}

AcqPanel *KTAAcqLayout::getAcqPanel() { return live() ? testPanel : nullptr; }

TestPanel *KTAAcqLayout::getTestPanel() const { return live() ? testPanel : nullptr; }

void KTAAcqLayout::setMenuData() {
  if (KTAAcqMenu) KTAAcqMenu->show(this);
}

void KTAAcqLayout::getMenuData() {
  // The form writes into the layout it last showed, so it is asked to store only when that is this
  // one; otherwise the call would change another layout.
  if (KTAAcqMenu && KTAAcqMenu->layout == this) KTAAcqMenu->store();
}
