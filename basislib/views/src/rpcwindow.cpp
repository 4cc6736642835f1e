// The C-scan window: its windows, their layout, the notifications of the data
// set and its trigger, and the labels.
#include <basislib/layout.h>
#include <basislib/layoutlist.h>
#include <basislib/lissajous.h>
#include <basislib/rpcwindow.h>
#include <basislib/viewattrs.h>
#include <component/steamgen.h>
#include <tavik/jbutton.h>
#include <tavik/jform.h>
#include <tavik/jlabel.h>
#include <tavik/jprompt.h>
#include <tavik/jrowpack.h>
#include "viewsupport.h"

// One switch for all C-scan windows, set from the dialog's Sync. Liss. preference and tested in
// changeNotifyHandler.
bool RpcWindow::liss_sync = true;
// Indexed by FilterName with 0 for line and 1 for average, not by the filter constants themselves.
wchar_t const *const RpcWindow::rpc_filter_type[2] = {L"LINE", L"AVE"};

namespace {
wchar_t const DEGREE = 0x00B0;
// COLORREF keeps red in the lowest byte and green in the next, so 255 is red, 255 * 256 = 65280 is
// green, and their sum 65535 is yellow.
COLORREF const RED = 255, GREEN = 65280, YELLOW = 65535;
// In a window narrower or lower than this, configure leaves the children where they are.
int const MIN_LAYOUT_SIZE = 50;
int const HORIZON_COLUMNS = 1024;
int const PRESS_RELEASE_DRAG_ALL = PRESS_RELEASE_DRAG;

// A filter value other than RPC_FILTER_AVE is shown as LINE.
wchar_t const *FilterName(int type) { return RpcWindow::rpc_filter_type[type == RPC_FILTER_AVE ? 1 : 0]; }
} // namespace

RpcWindow *MakeRpcWindow(JWindow *parent, JArgList *args, int number) {
  // The constructor only sets up fields; the child windows do not exist until init has run, so
  // both steps belong together.
  RpcWindow *w = new RpcWindow(number);
  w->init(parent, args);
  return w;
}

RpcWindow::RpcWindow(int number)
    : showDset(true), titleForm(nullptr), dsetLabel(nullptr), chanLabel(nullptr), rotLabel(nullptr),
      ppiLabel(nullptr), spanLabel(nullptr), nddButton(nullptr), nextButton(nullptr), controlRow(nullptr),
      sizePrompt(nullptr), zoomPrompt(nullptr), scansPrompt(nullptr), trigOffPrompt(nullptr), axToggle(nullptr),
      circToggle(nullptr), measToggle(nullptr), cscanWin(nullptr), measForm(nullptr), axWin(nullptr),
      circWin(nullptr), axForm(nullptr), circForm(nullptr), axExtLabel(nullptr), circExtLabel(nullptr),
      makeMeasFlag(false), last(0, 0), drawWidth(0), drawHeight(0), allocated(false), numAllocated(0),
      trigOffset(0), curScan(0), curPoint(0), refSample(0), P(80), numScans(49), measureMode(false),
      axFilterRef(0), circFilterRef(0), circExt(0), axialExt(0), ballDiam(4), axialDist(0.04), circTraceOffset(0),
      axTraceOffset(0), azimuth(315), elevation(20), zoom(1.0), zScale(1.0) {
  view_number = number;
  // These colors last until updateColors puts the data set's own on the four measuring cursors.
  // The two marks are not touched there and stay red.
  cursors[CIRC1] = RpcCursor(YELLOW);
  cursors[CIRC2] = RpcCursor(GREEN);
  cursors[CIRC_MARK] = RpcCursor(RED, true);
  cursors[AXIAL1] = RpcCursor(YELLOW);
  cursors[AXIAL2] = RpcCursor(GREEN);
  cursors[AXIAL_MARK] = RpcCursor(RED, true);
  horizon.resize(HORIZON_COLUMNS);
  // Has to follow the azimuth and elevation fields, so that the rotation and the angles shown in
  // the label start out equal.
  setRotation(azimuth, elevation);
}

RpcWindow::~RpcWindow() {
  if (allocated) DiscardRpcData();
}

// Both flags are read while init builds the children. Changing one later does not add or remove
// the title row, the traces or the Measure button.
void RpcWindow::setValues(JArgList *list) {
  JWindow::setValues(list);
  if (!list) return;
  for (int i = 0; i < list->numArg(); ++i) {
    int id = list->attr(i);
    if (id == WA_MAKE_RPC_MEAS) makeMeasFlag = list->val(i);
    else if (id == WA_SHOW_DSET) showDset = list->val(i);
  }
}

// Building

void RpcWindow::init(JWindow *parent, JArgList *args) {
  // Works on a copy, so a null argument becomes an empty list and the caller's list is not the one
  // passed on.
  JArgList list = args ? *args : JArgList();
  JWindow::init(parent, &list);
  // The window starts on the first trigger until set selects another. This comes before
  // AllocRpcData, which takes the points per scan from it.
  trigger = &Trig[0];
  AllocRpcData();
  makeTitle();
  JArgList formArgs;
  formArgs.add(WA_X, -1);
  formArgs.add(WA_Y, -1);
  formArgs.add(WA_BORDERWIDTH, 1);
  measForm = MakeForm(this, &formArgs);
  measForm->setDefaultOffset(-1);
  if (makeMeasFlag) {
    // The circumferential trace must be made first, because the axial form is attached to its
    // edge.
    makeCircWin();
    makeAxWin();
  }
  makeCScanWin();
  createRpcControls();
  // The measuring form stays hidden until configure runs in measure mode.
  measForm->show(false);
  addEventHandler(new ResizeEventHandler<RpcWindow>(this, &RpcWindow::resizeHandler));
  // Labeling comes last, since labelChan writes to its labels without testing them for null.
  labelAll();
}

// Builds up to two rows: buttons, data set and PPI on top, span, channel and rotation below.
// Without showDset the top row is left out and its pointers stay null, so code that uses them has
// to test first.
void RpcWindow::makeTitle() {
  JArgList formArgs;
  formArgs.add(WA_X, -1);
  formArgs.add(WA_Y, -1);
  formArgs.add(WA_BORDERWIDTH, 1);
  titleForm = MakeForm(this, &formArgs);
  titleForm->setDefaultOffset(-1);
  JArgList labelArgs = ViewLabelArgs();
  JArgList buttonArgs;
  buttonArgs.add(WA_SHADOW_STYLE, 5);
  buttonArgs.add(WA_MARGIN_HEIGHT, 1);
  buttonArgs.add(WA_BORDERWIDTH, 0);
  auto handler = [this](int mask) { return new MouseEventHandler<RpcWindow>(this, &RpcWindow::mouseHandler, mask); };
  if (showDset) {
    nextButton = MakePushButton(titleForm, &buttonArgs, L" NEXT ");
    titleForm->attachForm(nextButton, SIDE_LEFT, SIDE_TOP);
    nextButton->addEventHandler(handler(Event::MOUSE_RELEASE | Event::MOUSE_LEFT | Event::MOUSE_RIGHT));
    nddButton = MakePushButton(titleForm, &buttonArgs, L" NDD ");
    titleForm->attachForm(nddButton, SIDE_TOP);
    titleForm->attach(nddButton, SIDE_LEFT, nextButton);
    nddButton->addEventHandler(handler(Event::MOUSE_RELEASE | Event::MOUSE_LEFT));
    ppiLabel = MakeLabel(titleForm, &labelArgs, L"PPI: Circ 000.0 Axial 000.0");
    // The labels at both ends are placed before the one between them, because dsetLabel is
    // stretched from nddButton to ppiLabel. The lower row follows the same order with chanLabel.
    titleForm->attachForm(ppiLabel, SIDE_RIGHT, SIDE_TOP);
    dsetLabel = MakeLabel(titleForm, &labelArgs, L"DATASET");
    titleForm->attachForm(dsetLabel, SIDE_TOP);
    titleForm->attach(dsetLabel, SIDE_LEFT, nddButton);
    titleForm->attach(dsetLabel, SIDE_RIGHT, ppiLabel);
    dsetLabel->addEventHandler(handler(PRESS_RELEASE_ALL));
  }
  spanLabel = MakeLabel(titleForm, &labelArgs, L"Span: 4000");
  titleForm->attachForm(spanLabel, SIDE_LEFT, SIDE_BOTTOM);
  spanLabel->addEventHandler(handler(PRESS_RELEASE_ALL));
  rotLabel = MakeLabel(titleForm, &labelArgs, L"Rot: 000.0, 000.0");
  titleForm->attachForm(rotLabel, SIDE_RIGHT, SIDE_BOTTOM);
  chanLabel = MakeLabel(titleForm, &labelArgs, L"400 Khz CH 1");
  chanLabel->setDelay(REPEAT_DELAY, REPEAT_INTERVAL);
  titleForm->attachForm(chanLabel, SIDE_BOTTOM);
  titleForm->attach(chanLabel, SIDE_LEFT, spanLabel);
  titleForm->attach(chanLabel, SIDE_RIGHT, rotLabel);
  chanLabel->addEventHandler(handler(PRESS_RELEASE_ALL));
  // The lower row hangs from the NEXT button if there is one; otherwise it is attached to the top
  // of the form.
  if (showDset) {
    titleForm->attach(spanLabel, SIDE_TOP, nextButton);
    titleForm->attach(chanLabel, SIDE_TOP, nextButton);
    titleForm->attach(rotLabel, SIDE_TOP, nextButton);
  } else {
    titleForm->attachForm(spanLabel, SIDE_TOP);
    titleForm->attachForm(chanLabel, SIDE_TOP);
    titleForm->attachForm(rotLabel, SIDE_TOP);
  }
}

// Shared by the two measuring traces. The trace window and its label are handed back through
// references to the caller's own members, and the form is returned for the caller to place within
// measForm.
JForm *RpcWindow::makeTraceForm(JWindow *&trace, JLabel *&extent, wchar_t const *text,
                                void (RpcWindow::*handler)(JWindow *, MouseEvent *)) {
  JArgList formArgs;
  formArgs.add(WA_BORDERWIDTH, 1);
  JForm *form = MakeForm(measForm, &formArgs);
  form->setDefaultOffset(-1);
  JArgList traceArgs;
  traceArgs.add(WA_BORDERWIDTH, 1);
  traceArgs.add(WA_HEIGHT, 100);
  traceArgs.add(WA_BACKGROUND, DsetColor(data_set, DSET_COLOR_BACKGROUND));
  trace = MakeWindow(form, &traceArgs);
  trace->setPrintBackground(false);
  trace->addEventHandler(new MouseEventHandler<RpcWindow>(this, handler, PRESS_RELEASE_DRAG_ALL));
  JArgList labelArgs = ViewLabelArgs();
  extent = MakeLabel(form, &labelArgs, text);
  form->attachForm(extent, SIDE_LEFT, SIDE_RIGHT, SIDE_BOTTOM);
  form->attachForm(trace, SIDE_LEFT, SIDE_RIGHT, SIDE_TOP);
  // The label had to be attached first, because the trace takes the height left above it.
  form->attach(trace, SIDE_BOTTOM, extent);
  return form;
}

void RpcWindow::makeCircWin() {
  circForm = makeTraceForm(circWin, circExtLabel, L"Circ. Ext.: 000", &RpcWindow::circMouseHandler);
  measForm->attachForm(circForm, SIDE_LEFT, SIDE_TOP, SIDE_BOTTOM);
  // The circumferential form takes the left 40 percent of the width, and the axial form fills the
  // rest from its edge.
  measForm->attachFrac(circForm, SIDE_RIGHT, 0.4);
}

void RpcWindow::makeAxWin() {
  axForm = makeTraceForm(axWin, axExtLabel, L"Axial Ext.: 000", &RpcWindow::axMouseHandler);
  measForm->attachForm(axForm, SIDE_RIGHT, SIDE_TOP, SIDE_BOTTOM);
  measForm->attach(axForm, SIDE_LEFT, circForm);
}

void RpcWindow::makeCScanWin() {
  JArgList args;
  args.add(WA_X, -1);
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_HEIGHT, 100);
  args.add(WA_BACKGROUND, DsetColor(data_set, DSET_COLOR_BACKGROUND));
  cscanWin = MakeWindow(this, &args);
  cscanWin->setPrintBackground(false);
  cscanWin->addEventHandler(new MouseEventHandler<RpcWindow>(this, &RpcWindow::cscanMouseHandler, PRESS_RELEASE_DRAG));
  cscanWin->addEventHandler(new ExposeEventHandler<RpcWindow>(this, &RpcWindow::exposeHandler));
}

// Builds the row of prompts and toggles at the bottom. The texts given here are placeholders:
// labelFilters, called at the end, replaces those of the two filter toggles with the trigger's
// filters.
void RpcWindow::createRpcControls() {
  JArgList packArgs;
  packArgs.add(WA_X, -1);
  packArgs.add(WA_BORDERWIDTH, 1);
  packArgs.add(WA_MARGIN_HEIGHT, 2);
  controlRow = MakeRowPack(this, &packArgs);
  JArgList promptArgs;
  promptArgs.add(WA_TEXT_FONT, DEFAULT_FIXED_FONT);
  promptArgs.add(WA_FONT, DEFAULT_FIXED_FONT);
  auto prompt = [&](wchar_t const *name, int width, wchar_t const *text) {
    JPromptBase *p = MakePromptLab(controlRow, &promptArgs, JString(name), width);
    p->setText(JString(text));
    p->setDelay(REPEAT_DELAY, REPEAT_INTERVAL);
    // The four prompts share one mouse handler and carry no id, so it has to tell them apart by
    // their window.
    p->addEventHandler(new MouseEventHandler<RpcWindow>(this, &RpcWindow::ctrlMouseHandler, PRESS_RELEASE_ALL));
    return p;
  };
  sizePrompt = prompt(L"Size", 3, L" 10");
  zoomPrompt = prompt(L"  Zoom", 3, L" 10");
  // Spelled out character by character because the degree sign is a named constant and cannot be
  // joined to a string literal.
  wchar_t const zero[] = {L' ', L' ', L'0', DEGREE, 0};
  trigOffPrompt = prompt(L"  Trig Off", 4, zero);
  scansPrompt = prompt(L"  Scans", 3, L"  3");
  axToggle = MakeToggleButton(controlRow, &empty_arg_list, L" Axial NONE ");
  axToggle->addEventHandler(new ToggleButtonHandler<RpcWindow>(this, &RpcWindow::ctrlsToggleHandler));
  circToggle = MakeToggleButton(controlRow, &empty_arg_list, L" Circ NONE ");
  circToggle->addEventHandler(new ToggleButtonHandler<RpcWindow>(this, &RpcWindow::ctrlsToggleHandler));
  // measToggle stays null without the measuring windows, as do the trace forms and their labels.
  if (makeMeasFlag) {
    measToggle = MakeToggleButton(controlRow, &empty_arg_list, L" Measure ");
    measToggle->addEventHandler(new MouseEventHandler<RpcWindow>(this, &RpcWindow::ctrlMouseHandler, PRESS_RELEASE_ALL));
  }
  labelFilters();
}

JWindow *RpcWindow::getTitleForm() const { return titleForm; }
JWindow *RpcWindow::getControlRow() const { return controlRow; }
JWindow *RpcWindow::getMeasForm() const { return measForm; }

void RpcWindow::showHandler(bool shown) { activate(shown); }

void RpcWindow::resizeHandler(JWindow *w, ResizeEvent *) {
  if (w == this) configure(false);
}

// Stacks title, measuring form, C-scan and controls from top to bottom. Title and controls keep
// their own height, the measuring form takes a fifth in measure mode, and the C-scan gets the
// rest. With a height of 500, a title of 40 and controls of 30, that is 100 for measuring and 330
// for the scan, or 430 outside measure mode.
void RpcWindow::configure(bool force) {
  JWindow::configure(force);
  int W = width(), H = height();
  // Besides tiny windows this catches calls that arrive before init has made the title and the
  // control row.
  if (W < MIN_LAYOUT_SIZE || H < MIN_LAYOUT_SIZE || !titleForm || !controlRow) return;
  int T = titleForm->Height(), R = controlRow->Height();
  int M = measureMode ? static_cast<int>(H * 0.2) : 0;
  int D = H - T - M - R;
  // Tall title and control rows can use up the height, so the scan keeps at least one pixel row
  // instead of a negative height.
  if (D < 1) D = 1;
  {
    // The moves are gathered and carried out together in endDefer. The block ends before measForm
    // is shown and its children are laid out, since they depend on its new size.
    JDeferPos moves(this);
    moves.move(titleForm, 0, 0, W, T);
    if (measureMode) moves.move(measForm, 0, T, W, M);
    moves.move(cscanWin, 0, T + M, W, D);
    moves.move(controlRow, 0, H - R, W, R);
    moves.endDefer();
  }
  measForm->show(measureMode);
  if (measureMode) measForm->configureAll(false);
  // Follows the window width, with two columns to spare, so the starting size from the constructor
  // holds only until the first full layout.
  horizon.resize(W + 2);
}

void RpcWindow::mapMeasWin() {
  configure(false);
  // With this flag off, the next drawData does not ask the trigger to move its scan window, so the
  // same scans are drawn again in the new layout. The other setters in this class clear it for the
  // same reason.
  DataAccessor::scroll = false;
}

// The scans

void RpcWindow::AllocRpcData() {
  if (trigger) P = trigger->points_per_scan;
  // Without a trigger, P keeps its former value. A count below 1 is raised so that the buffers are
  // never empty.
  if (P < 1) P = 1;
  display.allocate(P, numScans);
  raw.allocate(P, numScans);
  // One entry per scan for the axial filter and one per point for the circumferential one. With 80
  // points and 49 scans that is 49 and 80 entries beside two 80 by 49 buffers.
  axFilter.assign(numScans, 0.0);
  circFilter.assign(P, 0.0);
  allocated = true;
  // One more than the scan count, so 49 scans give 50. DiscardRpcData sets it back to 0.
  numAllocated = numScans + 1;
}

void RpcWindow::DiscardRpcData() {
  display = RpcScans();
  raw = RpcScans();
  axFilter.clear();
  circFilter.clear();
  allocated = false;
  numAllocated = 0;
}

// Does nothing until the buffers were first allocated. Afterwards it resizes them to the trigger's
// present point count and to numScans; the old contents are lost, so the scan has to be drawn
// again.
void RpcWindow::reallocRpcData() {
  if (!allocated) return;
  DiscardRpcData();
  AllocRpcData();
}

// Notifications

void RpcWindow::set(int dset, int chan) {
  _set(dset, chan);
  // The steps depend on each other: _set selects the data set, its number picks the trigger, and
  // the buffers are then sized from that trigger's points per scan.
  trigger = &Trig[dset_num];
  setAllScroll(dset_num, false);
  reallocRpcData();
  labelNumScans();
}

void RpcWindow::setCoord() {
  // The reference sample follows the balance point only while the trigger is not locked.
  if (data_set && !triggerLocked()) refSample = data_set->bal_point;
  DataAccessor::scroll = false;
}

void RpcWindow::drawData(int mask) {
  // Partial redraws are ignored; the C-scan answers only a request to draw everything.
  if (mask != DRAW_ALL) return;
  // The scan window moves only during scrolling and with an unlocked trigger, and it has to move
  // before the scan is drawn from it.
  if (DataAccessor::scroll && !triggerLocked() && trigger) trigger->updateScanWindow();
  drawCScan(true);
}

void RpcWindow::scrollTo(int) { drawCScan(true); }

void RpcWindow::updateColors(bool redraw) {
  COLORREF border = DsetColor(data_set, DSET_COLOR_BORDER), back = DsetColor(data_set, DSET_COLOR_BACKGROUND);
  setBorderColor(border);
  if (cscanWin) {
    cscanWin->setBorderColor(border);
    cscanWin->setBackground(back);
  }
  // The trace windows exist only if measuring was asked for, hence the tests.
  if (axWin) axWin->setBackground(back);
  if (circWin) circWin->setBackground(back);
  cursors[AXIAL1].color = DsetColor(data_set, DSET_COLOR_AXIAL1);
  cursors[AXIAL2].color = DsetColor(data_set, DSET_COLOR_AXIAL2);
  cursors[CIRC1].color = DsetColor(data_set, DSET_COLOR_CIRC1);
  cursors[CIRC2].color = DsetColor(data_set, DSET_COLOR_CIRC2);
  if (redraw) drawCScan(false);
}

void RpcWindow::changeNotifyHandler(DataAccessor *changed, int dset, int chan) {
  // Follows a Lissajous with the same number as this window and ignores other kinds of view. If
  // Lissajous 2 changes to another channel, C-scan 2 goes along and C-scan 3 stays.
  if (!liss_sync || !changed || !dynamic_cast<Lissajous *>(changed) || changed->getNumber() != view_number) return;
  // The data set is switched first, so the channel is compared and set within the new one.
  if (dset != dset_num) setDset(dset);
  if (chan != chan_num) setChan(chan);
}

void RpcWindow::setNumScans(int n, bool redraw) {
  // A count of 0 or less becomes 1. It is kept even without a valid trigger and then serves the
  // next allocation.
  numScans = n > 0 ? n : 1;
  labelNumScans();
  if (!triggerValid()) return;
  reallocRpcData();
  if (redraw) drawCScan(true);
}

void RpcWindow::setTriggerOffset(int offset) {
  trigOffset = offset;
  // The offset is stored as passed and only converted to degrees for the prompt. The conversion
  // uses P, so the text shown depends on the current points per scan.
  if (trigOffPrompt) trigOffPrompt->wprintf("%3d%C", RpcOffsetDegrees(offset, P), DEGREE);
  if (triggerValid()) drawCScan(false);
}

// Redraws with the offset already held; this form changes no value.
void RpcWindow::setTriggerOffset() {
  if (triggerValid()) drawCScan(false);
}

void RpcWindow::setRpcFilters(bool redraw) {
  labelFilters();
  // Choosing the line filter releases that direction's toggle, while the average filter leaves the
  // toggle as it is. The trigger must hold the new filters before this is called.
  if (trigger && trigger->axial_filter == RPC_FILTER_LINE && axToggle) axToggle->setState(false, false, false);
  if (trigger && trigger->circ_filter == RPC_FILTER_LINE && circToggle) circToggle->setState(false, false, false);
  if (!redraw) return;
  DataAccessor::scroll = false;
  drawCScan(true);
}

void RpcWindow::setRpcParams(bool redraw) {
  // The label is refreshed even if no redraw is wanted, so a caller that passes false still leaves
  // the PPI values current.
  labelPPI();
  if (!redraw) return;
  DataAccessor::scroll = false;
  drawCScan(true);
}

void RpcWindow::setRotSync(bool on, bool redraw) {
  rpc_sync = on;
  if (!redraw) return;
  DataAccessor::scroll = false;
  drawCScan(true);
}

void RpcWindow::rotateCScan(int az, int el, bool redraw) {
  azimuth = az;
  elevation = el;
  // The rotation is set up before drawing, as the angles alone do not change it.
  setRotation(azimuth, elevation);
  if (redraw) {
    DataAccessor::scroll = false;
    drawCScan(true);
  }
  labelRot();
}

void RpcWindow::setRpcBallDiam(int diameter, bool redraw) {
  ballDiam = diameter;
  if (!redraw) return;
  DataAccessor::scroll = false;
  drawCScan(true);
}

void RpcWindow::newRpcFile() {
  if (!triggerValid()) return;
  P = trigger->points_per_scan;
  // Measuring cursors placed on the former file are hidden, and the two marks take their place.
  for (int c : {CIRC1, CIRC2, AXIAL1, AXIAL2}) cursors[c].visible = false;
  cursors[CIRC_MARK].visible = cursors[AXIAL_MARK].visible = true;
  if (trigger->axial_filter == RPC_FILTER_LINE && axToggle) axToggle->setState(false, false, false);
  if (trigger->circ_filter == RPC_FILTER_LINE && circToggle) circToggle->setState(false, false, false);
}

void RpcWindow::dataSetMessageHandler(DataSetMsg *msg) {
  // Sent when the settings dialog is closed with OK. An inactive window or one on another data set
  // ignores it; the filter names are then read from the trigger, which the dialog has already
  // updated.
  if (active && msg && msg->type == DSET_MSG_RPC_SETTINGS && msg->dset == dset_num) labelFilters();
}

// Each direction is reset on its own, so the cursors of the other one stay. With these two hidden,
// the next labelAxialExt also puts the extent back to 0.
void RpcWindow::resetAxCursors() {
  cursors[AXIAL1].visible = cursors[AXIAL2].visible = false;
  cursors[AXIAL_MARK].visible = true;
}

void RpcWindow::resetCircCursors() {
  cursors[CIRC1].visible = cursors[CIRC2].visible = false;
  cursors[CIRC_MARK].visible = true;
}

// Labels

void RpcWindow::labelAll() {
  labelDset();
  labelChan();
  labelPPI();
  labelRot();
}

void RpcWindow::labelDset() {
  if (!dsetLabel || !data_set) return;
  JString text;
  text.set("DSET=%d  ", dset_num + 1);
  // Row and column texts are kept in variables because %S takes the address of a JString. The
  // captions come from SG, so captions ROW and COL would give "DSET=1  ROW=10  COL=20", with a
  // section in front if SG has sections.
  JString row = data_set->rowLabel(), col = data_set->colLabel();
  if (SG.hasSecs()) {
    JString sec = data_set->secLabel();
    text.append("%S=%S  ", &SG.sec_name, &sec);
  }
  text.append("%S=%S  ", &SG.row_name, &row);
  text.append("%S=%S", &SG.col_name, &col);
  dsetLabel->setText(text);
}

void RpcWindow::labelChan() {
  // Without a channel both labels keep their former text.
  if (!channel) return;
  chanLabel->setText(channel->getChanName());
  spanLabel->wprintf("Span: %4d", DisplaySpan(channel->span));
}

void RpcWindow::labelRot() {
  if (rotLabel) rotLabel->wprintf("Rot: %3.1f%C, %3.1f%C", azimuth, DEGREE, elevation, DEGREE);
}

void RpcWindow::labelPPI() {
  // ppiLabel is null when the window was built without the data set row, and the PPI values need a
  // valid trigger.
  if (!triggerValid() || !ppiLabel) return;
  ppiLabel->wprintf("PPI: Circ %.1f Axial %.1f", trigger->curCircPPI(), trigger->curAxialPPI());
}

void RpcWindow::labelCircExt() {
  if (circExtLabel) circExtLabel->wprintf("Circ. Ext.: %3.0f%C", static_cast<double>(circExt), DEGREE);
}

void RpcWindow::labelAxialExt() {
  // Changes the extent as well as the label: a distance has meaning only between two visible
  // cursors, so it falls to 0 as soon as one is hidden.
  if (!(cursors[AXIAL1].visible && cursors[AXIAL2].visible)) axialExt = 0;
  if (axExtLabel) axExtLabel->wprintf("Axial Ext.: %3.2f", static_cast<double>(axialExt));
}

void RpcWindow::labelFilters() {
  if (!trigger) return;
  if (axToggle) axToggle->wprintf("Axial: %U", FilterName(trigger->axial_filter));
  if (circToggle) circToggle->wprintf("Circ: %U", FilterName(trigger->circ_filter));
}

// Shows the trigger's own num_scans. The window's numScans, which sizes the buffers, is a separate
// value.
void RpcWindow::labelNumScans() {
  if (scansPrompt && trigger) scansPrompt->wprintf("%3d", trigger->num_scans);
}
