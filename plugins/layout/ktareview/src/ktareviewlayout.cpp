// The KTA review layout: its type, record, windows and control bar.
#include <ktareview/ktacalibrate.h>
#include <ktareview/ktareviewlayout.h>
#include <basislib/dataaccessor.h>
#include <basislib/lissajous.h>
#include <basislib/locbar.h>
#include <basislib/meastype.h>
#include <basislib/quelmain.h>
#include <basislib/stripchart.h>
#include <basislib/viewattrs.h>
#include <tavik/japp.h>
#include <tavik/jarglist.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jexception.h>
#include <tavik/jgrid.h>
#include <tavik/jrowpack.h>

// Shared by all KTA review layouts: loaded when one is constructed, edited by the options dialog
// and read by calibrate.
KTAReviewOptions KTAReviewOpt;

namespace {
KTAReviewLayoutType kta_review_layout_type;
int const REPEAT_DELAY = 500, REPEAT_INTERVAL = 30;
// Release of any of the three mouse buttons. The FILE button uses it, so a file is read when the
// button is let go.
int const RELEASES = Event::MOUSE_RELEASE | Event::MOUSE_LEFT | Event::MOUSE_MIDDLE | Event::MOUSE_RIGHT;
} // namespace

KTAReviewOptions::KTAReviewOptions() : volts(2.0) {
  typeName = L"KTA Review Options";
  version = 1;
  fileName = L"config\\test\\ktareview.opt";
}

// The value passes through a local copy and reaches volts only in mode 1, reading. A read ended by
// an exception therefore leaves the old voltage.
void KTAReviewOptions::IO(JFile &f, int) {
  double v = volts;
  f.IO(&v);
  if (f.IOMode() == 1) volts = v;
}

LayoutMenu *KTAReviewLayoutType::makeMenu(JWindow *parent) {
  // One form per settings dialog: a dialog asks again for the form it holds.
  if (!KTAReviewMenu || KTAReviewMenu->getParent() != parent) {
    KTAReviewMenu = new KTAReviewLayoutMenu();
    KTAReviewMenu->init(parent, &empty_arg_list);
  }
  return KTAReviewMenu;
}

Layout *KTAReviewLayoutType::makeLayout() { return new KTAReviewLayout(&kta_review_layout_type); }

// The window pointers have no initialisers in the class, so forgetWindows must run before anything
// tests them. The call to setDefaults is qualified because virtual dispatch in a constructor stops
// at this class anyway.
KTAReviewLayout::KTAReviewLayout(LayoutType *type) : Layout(type) {
  KTAReviewOpt.load();
  forgetWindows();
  KTAReviewLayout::setDefaults();
}

KTAReviewLayout::~KTAReviewLayout() { forgetWindows(); }

// Serves the constructor, the destructor and createWindows, which calls it so that pointers to an
// earlier set of windows are not mixed with new ones.
void KTAReviewLayout::forgetWindows() {
  stripGrid = lissGrid = controlBar = nullptr;
  views.clear();
  probeBox = groupBox = nullptr;
  calButton = fileButton = zoomButton = measButton = nullptr;
  paramToggle = nullptr;
}

void KTAReviewLayout::setDefaults() {
  // The base goes first so that the values below have the last word.
  Layout::setDefaults();
  dset = 0;
  group = 0;
  stripFrac = 0.05;
  lissFrac = 0.95;
  lissCols = 8;
  showReport = showCompare = showAutoLoc = showScreening = showCurve = showHistory = false;
}

// Reading goes on the side: a damaged record leaves the layout as it was.
void KTAReviewLayout::IO(JFile &f) {
  bool reading = f.IOMode() == 1;
  int recordVersion = RECORD_VERSION;
  JString readName = name;
  double strip = stripFrac;
  std::vector<LissParam> read;
  // Version, name, strip fraction and Lissajous parameters form the record. Reading and writing
  // share these calls, so a change of order or type changes both and no longer fits saved records.
  f.IO(&recordVersion);
  f.IO(&readName);
  f.IO(&strip);
  IOLissParams(f, reading ? read : lissParams);
  if (!reading) return;
  name = readName;
  stripFrac = strip;
  lissParams = std::move(read);
  // These four are not in the record, so a read gives them fixed values.
  dset = 0;
  group = 0;
  lissFrac = 0.95;
  lissCols = 8;
}

// Windows.

void KTAReviewLayout::buildControls(JForm *f) {
  JArgList barArgs;
  barArgs.add(WA_BORDERWIDTH, 1);
  barArgs.add(WA_MARGIN_WIDTH, 5);
  barArgs.add(WA_MARGIN_HEIGHT, 5);
  JRowPack *bar = MakeRowPack(f, &barArgs);
  controlBar = bar;
  probeBox = MakeComboBox(bar, &empty_arg_list, JString(L"PROBE"), 2);
  // The order matters: comboHandler uses the list position as the data set number, so PROBE 1 is
  // data set 0.
  for (wchar_t const *p : {L"1", L"2", L"3", L"4"}) probeBox->addString(p);
  probeBox->setCurSel(0);
  groupBox = MakeComboBox(bar, &empty_arg_list, JString(L"CHANNELS"), 20);
  for (JComboBox *b : {probeBox, groupBox})
    b->addEventHandler(new ComboBoxHandler<KTAReviewLayout>(this, &KTAReviewLayout::comboHandler));
  calButton = MakePushButton(bar, &empty_arg_list, L"CALIBRATE");
  calButton->addEventHandler(new MouseEventHandler<KTAReviewLayout>(
      this, &KTAReviewLayout::buttonHandler, Event::MOUSE_PRESS | Event::MOUSE_LEFT));
  fileButton = MakePushButton(bar, &empty_arg_list, L"FILE 000");
  // Unlike CALIBRATE and MEASURE, which act on a left press, this acts on release and takes all
  // three mouse buttons.
  fileButton->addEventHandler(new MouseEventHandler<KTAReviewLayout>(this, &KTAReviewLayout::buttonHandler, RELEASES));
  zoomButton = MakePushButton(bar, &empty_arg_list, L"10.0 pt/pix");
  zoomButton->setDelay(REPEAT_DELAY, REPEAT_INTERVAL);
  zoomButton->addEventHandler(new MouseEventHandler<KTAReviewLayout>(
      this, &KTAReviewLayout::buttonHandler,
      Event::MOUSE_PRESS | Event::MOUSE_LEFT | Event::MOUSE_MIDDLE | Event::MOUSE_RIGHT));
  measButton = MakePushButton(bar, &empty_arg_list, L"MEASURE");
  measButton->addEventHandler(new MouseEventHandler<KTAReviewLayout>(
      this, &KTAReviewLayout::buttonHandler, Event::MOUSE_PRESS | Event::MOUSE_LEFT));
  paramToggle = MakeToggleButton(bar, &empty_arg_list, L"PARAM");
  paramToggle->addEventHandler(new ToggleButtonHandler<KTAReviewLayout>(this, &KTAReviewLayout::paramHandler));
  f->attachForm(bar, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT);
}

// The form is built from the top down, since each part is attached to the one above it: control
// bar, location bar, then a form holding the strip chart and the Lissajous grid. The views are
// created here but get their channels later, through refresh.
void KTAReviewLayout::createWindows(JForm *f) {
  forgetWindows();
  buildControls(f);
  JArgList barArgs;
  barArgs.add(WA_BORDERWIDTH, 1);
  barArgs.add(WA_SHOW_DSET, 0);
  LocBar *locBar = views.locBar = MakeLocBar(f, &barArgs);
  f->attachForm(locBar, SIDE_LEFT, SIDE_RIGHT);
  f->attach(locBar, SIDE_TOP, controlBar);

  JForm *rest = MakeForm(f, &empty_arg_list);
  f->attach(rest, SIDE_TOP, locBar);
  f->attachForm(rest, SIDE_LEFT, SIDE_RIGHT, SIDE_BOTTOM);

  JArgList rowArgs;
  rowArgs.add(WA_NUM_GRID_ROW, 1);
  stripGrid = MakeGrid(rest, &rowArgs);
  rest->attachForm(stripGrid, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT);
  // The strip chart's lower edge sits at this fraction of the form's height; 0.05 puts it at 5
  // percent.
  rest->attachFrac(stripGrid, SIDE_BOTTOM, stripFrac);
  JArgList stripArgs;
  stripArgs.add(WA_BORDERWIDTH, 1);
  stripArgs.add(WA_SHOW_DSET, 0);
  stripArgs.add(WA_DSET_FORMAT, L"PROBE ");
  views.strips.push_back(MakeStripChart(stripGrid, &stripArgs));

  JArgList colArgs;
  colArgs.add(WA_NUM_GRID_COL, lissCols);
  lissGrid = MakeGrid(rest, &colArgs);
  // Attached to the strip chart rather than given a fraction of its own, so the two cannot overlap
  // or leave a gap.
  rest->attach(lissGrid, SIDE_TOP, stripGrid);
  rest->attachForm(lissGrid, SIDE_LEFT, SIDE_RIGHT, SIDE_BOTTOM);
  JArgList lissArgs;
  lissArgs.add(WA_BORDERWIDTH, 1);
  lissArgs.add(WA_USE_EXP_CHARTS, 1);
  lissArgs.add(WA_USE_CONTROLS, 1);
  lissArgs.add(WA_MAKE_GRID, 0);
  lissArgs.add(WA_SHOW_DSET, 0);
  lissArgs.add(WA_SHOW_SPAN, 0);
  lissArgs.add(WA_SHOW_ROTATION, 0);
  lissArgs.add(WA_DSET_FORMAT, L"P");
  lissArgs.add(WA_SPAN_FW, 4);
  int count = lissCols * LISS_ROWS;
  // Only grows the list: parameters read from a record are kept, and new entries fill it up to 24
  // with 8 columns. It must come before the loop, which indexes an entry for each view.
  if (lissParams.size() < static_cast<size_t>(count)) lissParams.resize(static_cast<size_t>(count));
  for (int j = 0; j < count; ++j) views.lisses.push_back(MakeLissajous(lissGrid, &lissArgs, j, lissParams[j]));
}

void KTAReviewLayout::showHandler(bool shown) {
  if (shown) refresh();
}

// Binding and refreshing.

void KTAReviewLayout::bindDataSet(int d) {
  if (d < 0 || d >= NUM_DSET) return;
  // Recorded before the test for windows, so a choice made without a form is applied by the next
  // refresh.
  dset = d;
  if (!live()) return;
  if (views.locBar && views.locBar->dsetNum() != d) views.locBar->setDset(d);
  for (StripChart *s : views.strips)
    if (s->dsetNum() != d) s->setDset(d);
  for (Lissajous *l : views.lisses)
    if (l->dsetNum() != d) l->setDset(d);
  // Fills the channel box from the new data set. The box and the bindGroup call below fall back to
  // group 0 by the same test, so they agree: group 5 of a set with 3 groups becomes 0.
  fillGroups();
  // The views show the group the channel box shows.
  DataSet *ds = Dset[d];
  if (ds && ds->numGroup() > 0) bindGroup(group >= 0 && group < ds->numGroup() ? group : 0);
}

void KTAReviewLayout::fillGroups() {
  if (!groupBox) return;
  groupBox->clear(false);
  DataSet *ds = Dset[dset];
  // Without a data set the box stays empty, rather than listing the groups of the previous one.
  if (!ds) return;
  for (int g = 0; g < ds->numGroup(); ++g) {
    JString text;
    text.set("%S %S", &ds->groups[g].type_name, &ds->groups[g].freq_label);
    groupBox->addString(text);
  }
  if (ds->numGroup() > 0) groupBox->setCurSel(group >= 0 && group < ds->numGroup() ? group : 0);
}

// Sends the group's channels to the views in order, the first channel to view 0. An invalid group
// or a layout without windows leaves everything as it was, including the remembered group.
void KTAReviewLayout::bindGroup(int g) {
  DataSet *ds = Dset[dset];
  if (!live() || !ds || g < 0 || g >= ds->numGroup()) return;
  group = g;
  ChannelGroup &cg = ds->groups[g];
  // Stops at the shorter of the two lists. A group of 5 channels sets views 0 to 4, and the
  // remaining views keep the channels they had.
  for (int i = 0; i < cg.numChan() && i < views.numLiss(); ++i) {
    views.lisses[i]->setChan(cg[i].chan);
    // createWindows makes one strip chart, so it follows the group's first channel.
    if (StripChart *s = views.getStrip(i)) s->setChan(cg[i].chan);
  }
}

// Brings labels, group list and channels up to date after the screen is shown, a file is read or
// the zoom changes. Rebinding the same data set is deliberate: its groups may differ after a new
// file.
void KTAReviewLayout::refresh() {
  if (!live()) return;
  DataSet *ds = Dset[dset];
  if (ds) {
    fileButton->wprintf("FILE %d", ds->fileNum());
    zoomButton->wprintf("%.1f pt/pix", ds->exp_scale);
  }
  bindDataSet(dset);
}

void KTAReviewLayout::newFileHandler(DataSet *, NewFileMsgType type, bool) {
  if (type == NEW_FILE_DATA_READ) refresh();
}

// Measuring and calibrating.

void KTAReviewLayout::measure() {
  DataSet *ds = Dset[dset];
  if (!ds || !live()) return;
  // Measures the channels the views show now, not the whole data set; drawing waits until all are
  // done.
  for (Lissajous *l : views.lisses) ds->makeMeas(L"Vpp", l->chanNum(), MEAS_ONE_CHAN, false);
  DataAccessor::drawAllMeas(dset, -1);
}

// Works on every channel of the data set, whatever group is shown, and needs no windows. Both the
// data and the measurements are redrawn, because the rotations and scales have changed.
void KTAReviewLayout::calibrate() {
  DataSet *ds = Dset[dset];
  if (!ds) return;
  std::vector<ktacal::ChannelResult> results = ktacal::CalibrateDataSet(*ds, KTAReviewOpt.volts);
  JString skipped = ktacal::SkippedMessage(*ds, results);
  if (skipped.notNull() && App) App->mprintf("%S", &skipped);
  DataAccessor::drawAllData(dset, -1, DRAW_ALL);
  DataAccessor::drawAllMeas(dset, -1);
}

// Controls.

void KTAReviewLayout::comboHandler(JWindow *w, ComboBoxEvent *e) {
  if (e->kind != ComboBoxEvent::SELECTED) return;
  if (w == probeBox) bindDataSet(probeBox->getCurSel());
  else if (w == groupBox) bindGroup(groupBox->getCurSel());
}

// One handler serves four buttons and tells them apart by the window. The FILE button does nothing
// without a data set.
void KTAReviewLayout::buttonHandler(JWindow *w, MouseEvent *e) {
  DataSet *ds = Dset[dset];
  if (w == calButton) {
    calibrate();
  } else if (w == measButton) {
    measure();
  } else if (w == fileButton && ds) {
    // Left reads the next file, middle reads the current one again and right the previous one. The
    // tests run in that order, so left wins if more than one bit is set.
    if (e->kind & Event::MOUSE_LEFT) ds->readNextFile(1);
    else if (e->kind & Event::MOUSE_MIDDLE) ds->readCurFile(1);
    else if (e->kind & Event::MOUSE_RIGHT) ds->readPrevFile(1);
    refresh();
  } else if (w == zoomButton) {
    // View 0 handles the click on behalf of the screen; refresh then takes the new scale for the
    // label from the data set.
    if (Lissajous *l = views.getLiss(0)) l->zoomExpChart(e);
    refresh();
  }
}

void KTAReviewLayout::paramHandler(JWindow *, ToggleButtonEvent *e) {
  // Releasing the toggle also arrives here and must not open the dialog.
  if (!e->state) return;
  ShowKTAReviewOptions(controlBar, paramToggle);
  if (paramToggle) paramToggle->setState(false, false, false);
}

// Queries.

LocBar *KTAReviewLayout::getLocBar(int index) { return live() ? views.getLocBar(index) : nullptr; }
Lissajous *KTAReviewLayout::getLiss(int i) { return live() ? views.getLiss(i) : nullptr; }
StripChart *KTAReviewLayout::getStrip(int i) { return live() ? views.getStrip(i) : nullptr; }
Lissajous *KTAReviewLayout::getDsetLiss(int d, bool fallback) { return live() ? views.getDsetLiss(d, fallback) : nullptr; }
int KTAReviewLayout::expHeight() const { return live() ? views.expHeight() : 0; }
// The height is 1 rather than 0 without windows, as LayoutViews answers when it has no strip
// chart.
int KTAReviewLayout::stripHeight() const { return live() ? views.stripHeight() : 1; }
int KTAReviewLayout::numStrip() const { return live() ? views.numStrip() : 0; }
int KTAReviewLayout::numLiss() const { return live() ? views.numLiss() : 0; }

void KTAReviewLayout::dropStripCursors(int d) {
  if (live()) views.dropStripCursors(d);
}

void KTAReviewLayout::liftStripCursors(int d) {
  if (live()) views.liftStripCursors(d);
}

void KTAReviewLayout::setMenuData() {
  if (KTAReviewMenu) KTAReviewMenu->show(this);
}

void KTAReviewLayout::getMenuData() {
  // The form is shared, so its values are taken only while it shows this layout; otherwise another
  // layout's fractions would be copied in.
  if (!KTAReviewMenu || KTAReviewMenu->layout != this) return;
  stripFrac = KTAReviewMenu->stripFrac->getValue() / 100.0;
  lissFrac = KTAReviewMenu->lissFrac->getValue() / 100.0;
}
