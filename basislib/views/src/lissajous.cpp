// The Lissajous view: its windows, their layout, the coordinates and the labels.
#include <basislib/currentscreen.h>
#include <basislib/dataset.h>
#include <basislib/layout.h>
#include <basislib/layoutlist.h>
#include <basislib/lissajous.h>
#include <basislib/viewattrs.h>
#include <component/steamgen.h>
#include <tavik/jbutton.h>
#include <tavik/jform.h>
#include <tavik/jgrid.h>
#include <tavik/jlabel.h>
#include "viewsupport.h"

// Builds the windows of a Lissajous view, stacks them to fit its size, writes their labels and
// works out the coordinates for drawing. Attribute flags choose which parts exist; a part that was
// not built stays a null pointer, which later methods test. Construction ends in setCoord and so
// does a completed layout in configure, because k depends on the window sizes as well as on the
// channel. The label methods copy channel and data set state to the screen, while the call code
// also travels back from its label to the data set.
int Lissajous::meas_index = 0;

namespace {
wchar_t const DEGREE = 0x00B0;
int const PRESS_RELEASE_WHEEL = PRESS_RELEASE_ALL | Event::MOUSE_WHEEL;
int const ALL_GESTURES = PRESS_RELEASE_DRAG | Event::MOUSE_WHEEL | Event::MOUSE_DOUBLE;

wchar_t const SPAN_HELP[] = L"Span:\n    Shift+LB - Put lissajous and expanded charts\n               in span mode.\n"
                            L"    Shift+MB - Reset Y/X to 1:1.\n    LB       - Divide span by 1.5.\n"
                            L"    RB       - Multiply span by 1.5.\n    MB       - Auto span.";
wchar_t const ROTATION_HELP[] = L"Rotation:\n    Shift+LB  - Set lissajous into rotation mode.\n"
                                L"    Shift+MB  - Set rotation on current channel to 0.\n"
                                L"    DblClk+MB - Set rotation of all channels to 0.";
wchar_t const CHANNEL_HELP[] = L"Channel:\n    LB       - Next channel.\n    RB       - Prev channel.\n"
                               L"    Shift+LB - Next channel at same freq.\n    Shift+RB - Prev channel at same freq.\n"
                               L"    Ctrl+LB  - Next channel at same coil.\n    Ctrl+RB  - Prev channel at same coil.";
wchar_t const LISSAJOUS_HELP[] = L"Lissajous:\n   LB       - Make a measurement.\n"
                                 L"   Shift+LB - Make a measurement 180 out.\n"
                                 L"   Ctrl+LB  - Make a measurement from balance point.\n"
                                 L"   ALt+LB   - Make a measurement on this channel only.\n   MB       - Guess angle.\n"
                                 L"   RB       - Balance.\n   Shift+RB - Move balance.";
wchar_t const NEXT_HELP[] = L"Next File: \n    LB - Read next file\n    RB - Read previous file\n    MB - Read current file.";
wchar_t const EXP_SCALE_HELP[] = L"Expanded Chart Scale:\n    LB/RB       - Increment by 0.1\n"
                                 L"    Shift+LB/RB - Increment by 1.0\n    MB          - Reset to 1.0";
wchar_t const EXP_CHART_HELP[] = L"Expanded Chart:\n    LB        - Scroll data.\n"
                                 L"    MB        - Scroll data w/o clearing measurement.\n"
                                 L"    RB        - Adjust both red lines.\n    Shift+RB  - Adjust single red lines.\n"
                                 L"    Shift+MB  - Adjust coil offset.\n    DblClk+LB - Find signal.";

template <class W> W *WithHelp(W *w, wchar_t const *help) {
  w->setToolTipText(JString(help));
  return w;
}
} // namespace

// init has to run before setParam, because the defect buttons that setParam writes to are made in
// makeGrid. With the grid or the defect buttons switched off, the texts in param are dropped.
Lissajous *MakeLissajous(JWindow *parent, JArgList *args, int number, LissParam const &param) {
  Lissajous *view = new Lissajous(number);
  view->init(parent, args);
  view->setParam(param);
  return view;
}

// Null marks a part that was not built, so the window pointers start as null, and the empty
// initialisers of defectButton and expChart null their whole arrays. The flags hold the defaults
// for attributes missing from the argument list.
Lissajous::Lissajous(int number)
    : titleForm(nullptr), dsetLabel(nullptr), chanLabel(nullptr), spanLabel(nullptr), rotLabel(nullptr),
      measRow(nullptr), controlsForm(nullptr), voltsLabel(nullptr), pcntLabel(nullptr), callLabel(nullptr),
      curveLabel(nullptr), locLabel(nullptr), buttonGrid(nullptr), nddButton(nullptr), defectButton(),
      nextButton(nullptr), sigButton(nullptr), voltsToggle(nullptr), expScaleButton(nullptr), lissWin(nullptr),
      span(0), mode(LISS_NORMAL), rememberedSample(0), rotationAtPress(0), spanAtPress(0), yxAtPress(1),
      spanFieldWidth(6), dsetFormat(L"DSET="), makeGridFlag(false), useControls(false), useDefects(true),
      useExpCharts(false), showDset(true), showRotation(true), showSpan(true), allowDsetChange(true), expGrid(nullptr),
      expChart() {
  view_number = number;
}

Lissajous::~Lissajous() {}

// Takes the view's own attributes after the base class has had the list; other ids are passed
// over. The flags are tested while the parts are built, so changing one afterwards neither adds
// nor removes a window, though the layout reads useControls and useExpCharts again.
void Lissajous::setValues(JArgList *list) {
  JWindow::setValues(list);
  if (!list) return;
  for (int i = 0; i < list->numArg(); ++i) {
    int id = list->attr(i);
    JArgVal const &v = list->val(i);
    if (id == WA_USE_EXP_CHARTS) useExpCharts = v;
    else if (id == WA_USE_CONTROLS) useControls = v;
    else if (id == WA_MAKE_GRID) makeGridFlag = v;
    else if (id == WA_SHOW_DSET) showDset = v;
    else if (id == WA_SHOW_SPAN) showSpan = v;
    else if (id == WA_SHOW_ROTATION) showRotation = v;
    else if (id == WA_USE_DEFECTS) useDefects = v;
    else if (id == WA_ALLOW_DSET_CHANGE) allowDsetChange = v;
    else if (id == WA_DSET_FORMAT) dsetFormat = static_cast<wchar_t const *>(v);
    else if (id == WA_SPAN_FW) spanFieldWidth = v;
  }
}

// Building

void Lissajous::init(JWindow *parent, JArgList *args) {
  JArgList list = args ? *args : JArgList();
  list.add(WA_BORDER_COLOR, DsetColor(data_set, DSET_COLOR_BORDER));
  JWindow::init(parent, &list);
  // From here on the flags read by setValues must be in place, as they decide what is built. The
  // stacking on screen comes from configure, not from the order of these calls.
  makeTitle();
  makeLissWin();
  makeMeasWin();
  if (useExpCharts) makeExpWin();
  addEventHandler(new ResizeEventHandler<Lissajous>(this, &Lissajous::resizeHandler));
  setCoord();
}

// The data set label runs across the top. Below it stand the span at the left, the rotation at the
// right and the channel label in the gap, which is made last because it is attached to both
// neighbours.
void Lissajous::makeTitle() {
  JArgList formArgs;
  formArgs.add(WA_X, -1);
  formArgs.add(WA_Y, -1);
  formArgs.add(WA_BORDERWIDTH, 1);
  formArgs.add(WA_BORDER_COLOR, DsetColor(data_set, DSET_COLOR_BORDER));
  titleForm = MakeForm(this, &formArgs);
  titleForm->setDefaultOffset(-1);
  JArgList labelArgs = ViewLabelArgs();
  auto title = [this] { return new MouseEventHandler<Lissajous>(this, &Lissajous::titleMouseHandler, PRESS_RELEASE_ALL); };
  if (showDset) {
    dsetLabel = MakeLabel(titleForm, &labelArgs, L"");
    titleForm->attachForm(dsetLabel, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT);
    dsetLabel->addEventHandler(title());
  }
  if (showSpan) {
    JArgList spanArgs = labelArgs;
    spanArgs.add(WA_FIELD_WIDTH, spanFieldWidth);
    spanLabel = WithHelp(MakeLabel(titleForm, &spanArgs, L"", spanFieldWidth), SPAN_HELP);
    spanLabel->setDelay(REPEAT_DELAY, REPEAT_INTERVAL);
    titleForm->attachForm(spanLabel, SIDE_LEFT, SIDE_BOTTOM);
    titleForm->attach(spanLabel, SIDE_TOP, dsetLabel);
    spanLabel->addEventHandler(new MouseEventHandler<Lissajous>(this, &Lissajous::spanMouseHandler, PRESS_RELEASE_WHEEL));
  }
  if (showRotation) {
    rotLabel = WithHelp(MakeLabel(titleForm, &labelArgs, L"0000"), ROTATION_HELP);
    rotLabel->setDelay(REPEAT_DELAY, REPEAT_INTERVAL);
    rotLabel->enableDoubleClicks(true);
    titleForm->attachForm(rotLabel, SIDE_RIGHT, SIDE_BOTTOM);
    titleForm->attach(rotLabel, SIDE_TOP, dsetLabel);
    rotLabel->addEventHandler(new MouseEventHandler<Lissajous>(this, &Lissajous::rotMouseHandler,
                                                                PRESS_RELEASE_WHEEL | Event::MOUSE_DOUBLE));
  }
  chanLabel = WithHelp(MakeLabel(titleForm, &labelArgs, L"CH 1"), CHANNEL_HELP);
  chanLabel->setDelay(REPEAT_DELAY, REPEAT_INTERVAL);
  titleForm->attachForm(chanLabel, SIDE_BOTTOM);
  titleForm->attach(chanLabel, SIDE_LEFT, spanLabel);
  titleForm->attach(chanLabel, SIDE_RIGHT, rotLabel);
  titleForm->attach(chanLabel, SIDE_TOP, dsetLabel);
  chanLabel->addEventHandler(title());
}

void Lissajous::makeLissWin() {
  JArgList args;
  args.add(WA_X, -1);
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_HEIGHT, 100);
  args.add(WA_BACKGROUND, DsetColor(data_set, DSET_COLOR_BACKGROUND));
  args.add(WA_BORDER_COLOR, DsetColor(data_set, DSET_COLOR_BORDER));
  lissWin = WithHelp(MakeWindow(this, &args), LISSAJOUS_HELP);
  lissWin->setPrintBackground(false);
  lissWin->addEventHandler(new MouseEventHandler<Lissajous>(this, &Lissajous::dataMouseHandler, PRESS_RELEASE_DRAG));
  lissWin->addEventHandler(new ExposeEventHandler<Lissajous>(this, &Lissajous::exposeHandler));
}

// measRow is made even when both flags are off, since configure and updateColors use it without a
// test. Its single column puts the controls above the button grid.
void Lissajous::makeMeasWin() {
  JArgList args;
  args.add(WA_SHADOW_STYLE, 0);
  args.add(WA_BORDERWIDTH, 0);
  args.add(WA_X, -1);
  args.add(WA_NUM_GRID_COL, 1);
  args.add(WA_BORDER_COLOR, DsetColor(data_set, DSET_COLOR_BORDER));
  measRow = MakeRowCol(this, &args);
  if (useControls) makeControls();
  if (makeGridFlag) makeGrid();
}

// Two chains of labels grow towards each other: volts and location from the left edge, call,
// percent and curve from the right. A label is attached to the one made before it in its chain, so
// the order of creation matters. In a narrow view the chains can meet, which showControlsByRoom
// deals with.
void Lissajous::makeControls() {
  JArgList formArgs;
  formArgs.add(WA_BORDERWIDTH, 1);
  controlsForm = MakeForm(measRow, &formArgs);
  controlsForm->setDefaultOffset(-1);
  JArgList labelArgs = ViewLabelArgs();
  auto handler = [this](void (Lissajous::*f)(JWindow *, MouseEvent *)) {
    return new MouseEventHandler<Lissajous>(this, f, PRESS_RELEASE_ALL);
  };
  voltsLabel = MakeLabel(controlsForm, &labelArgs, L"60.54 Vpp 100 ");
  controlsForm->attachForm(voltsLabel, SIDE_LEFT, SIDE_TOP);
  voltsLabel->addEventHandler(handler(&Lissajous::voltsMouseHandler));
  locLabel = MakeLabel(controlsForm, &labelArgs, L"<TEH +24.25>");
  locLabel->setDelay(REPEAT_DELAY, REPEAT_INTERVAL);
  controlsForm->attachForm(locLabel, SIDE_TOP);
  controlsForm->attach(locLabel, SIDE_LEFT, voltsLabel);
  locLabel->addEventHandler(handler(&Lissajous::locMouseHandler));
  callLabel = MakeLabel(controlsForm, &labelArgs, L"AAAA");
  callLabel->setDelay(REPEAT_DELAY, REPEAT_INTERVAL);
  controlsForm->attachForm(callLabel, SIDE_TOP, SIDE_RIGHT);
  callLabel->addEventHandler(handler(&Lissajous::callMouseHandler));
  callLabel->addEventHandler(new KeyboardEventHandler<Lissajous>(
      this, &Lissajous::keyboardHandler,
      Event::KIND_CHAR | Event::KIND_KEY_DOWN | Event::KIND_KEY_UP | Event::KIND_FOCUS_IN | Event::KIND_FOCUS_OUT));
  pcntLabel = MakeLabel(controlsForm, &labelArgs, L"100%");
  controlsForm->attachForm(pcntLabel, SIDE_TOP);
  controlsForm->attach(pcntLabel, SIDE_RIGHT, callLabel);
  pcntLabel->addEventHandler(handler(&Lissajous::pcntMouseHandler));
  curveLabel = MakeLabel(controlsForm, &labelArgs, L"DEG ");
  controlsForm->attachForm(curveLabel, SIDE_TOP);
  controlsForm->attach(curveLabel, SIDE_RIGHT, pcntLabel);
  curveLabel->addEventHandler(handler(&Lissajous::gridMouseHandler));
}

// With useDefects on, the four columns take NDD and three defect buttons followed by four general
// ones, eight in all. With it off, just the last four are made and the defect pointers stay null.
void Lissajous::makeGrid() {
  JArgList gridArgs;
  gridArgs.add(WA_NUM_GRID_COL, 4);
  gridArgs.add(WA_SHADOW_STYLE, 0);
  gridArgs.add(WA_BORDERWIDTH, 1);
  buttonGrid = MakeGrid(measRow, &gridArgs);
  auto grid = [this](int mask) { return new MouseEventHandler<Lissajous>(this, &Lissajous::gridMouseHandler, mask); };
  if (useDefects) {
    nddButton = MakePushButton(buttonGrid, &empty_arg_list, L"NDD");
    nddButton->addEventHandler(grid(PRESS_RELEASE_ALL));
    for (int i = 0; i < 3; ++i) {
      // Created blank: setParam fills in the codes at the start and setDefectButton changes them
      // one by one.
      defectButton[i] = MakePushButton(buttonGrid, &empty_arg_list, L"");
      defectButton[i]->addEventHandler(
          new MouseEventHandler<Lissajous>(this, &Lissajous::defectMouseHandler, PRESS_RELEASE_ALL, i));
    }
  }
  nextButton = WithHelp(MakePushButton(buttonGrid, &empty_arg_list, L"NEXT"), NEXT_HELP);
  nextButton->addEventHandler(grid(RELEASE_ALL));
  expScaleButton = WithHelp(MakePushButton(buttonGrid, &empty_arg_list, L"1 pt/pix"), EXP_SCALE_HELP);
  expScaleButton->setDelay(REPEAT_DELAY, REPEAT_INTERVAL);
  expScaleButton->addEventHandler(grid(PRESS_RELEASE_ALL));
  sigButton = MakePushButton(buttonGrid, &empty_arg_list, L"SIG");
  sigButton->addEventHandler(grid(PRESS_RELEASE_ALL));
  voltsToggle = MakeToggleButton(buttonGrid, &empty_arg_list, L"VOLTS");
  voltsToggle->addEventHandler(new ToggleButtonHandler<Lissajous>(this, &Lissajous::toggleHandler));
}

void Lissajous::makeExpWin() {
  JArgList gridArgs;
  gridArgs.add(WA_X, -1);
  gridArgs.add(WA_NUM_GRID_COL, 2);
  gridArgs.add(WA_MARGIN_HEIGHT, -1);
  expGrid = MakeGrid(this, &gridArgs);
  int const column[2] = {1, 0}; // chart 0 stands in the right cell
  for (int chart = 0; chart < 2; ++chart) {
    JArgList args;
    args.add(WA_ROW, 0);
    args.add(WA_COL, column[chart]);
    args.add(WA_BORDERWIDTH, 1);
    args.add(WA_BACKGROUND, DsetColor(data_set, DSET_COLOR_BACKGROUND));
    args.add(WA_BORDER_COLOR, DsetColor(data_set, DSET_COLOR_BORDER));
    JWindow *w = WithHelp(MakeWindow(expGrid, &args), EXP_CHART_HELP);
    w->enableDoubleClicks(true);
    w->setPrintBackground(false);
    w->addEventHandler(new MouseEventHandler<Lissajous>(this, &Lissajous::expMouseHandler, ALL_GESTURES, chart));
    w->addEventHandler(new ExposeEventHandler<Lissajous>(this, &Lissajous::exposeHandler));
    expChart[chart] = w;
  }
}

JWindow *Lissajous::getTitleForm() const { return titleForm; }

void Lissajous::showHandler(bool shown) { activate(shown); }

void Lissajous::resizeHandler(JWindow *w, ResizeEvent *) {
  if (w == this) configure(false);
}

// Geometry

void Lissajous::configure(bool force) {
  // The base class goes first and the size is read after it. A view under 20 pixels either way
  // keeps its former layout, and so does one for which LissLayoutRule finds no arrangement.
  JWindow::configure(force);
  int W = width(), H = height();
  if (W < 20 || H < 20) return;
  int T = titleForm->Height(), M = measRow->Height();
  LissLayout L = LissLayoutRule(W, H, T, M, useExpCharts);
  if (!L.laidOut) return;
  // The parts are stacked without gaps, each starting where the one above ends. With T = 40,
  // L.liss = 300 and M = 50, the figure starts at 40, the measurement row at 340 and the expanded
  // charts at 390.
  titleForm->move(0, 0, W, T);
  lissWin->move(0, T, W, L.liss);
  measRow->move(0, T + L.liss, W, M);
  if (expGrid) expGrid->move(0, T + L.liss + M, W, L.exp);
  // Has to follow the move of measRow because it reads the labels' new positions, just as setCoord
  // reads the new window sizes.
  showControlsByRoom();
  setCoord();
}

// Lets LissControlsRule decide from the places of four labels which ones fit. The volts label is
// never hidden here. Without controls the labels are null, hence the early return.
void Lissajous::showControlsByRoom() {
  if (!useControls) return;
  auto span = [](JWindow *w) { return LissLabelSpan{w->X(), w->Width()}; };
  LissControlsShown s = LissControlsRule(span(voltsLabel), span(locLabel), span(curveLabel), span(pcntLabel));
  locLabel->show(s.loc);
  curveLabel->show(s.curve);
  pcntLabel->show(s.pcnt);
  callLabel->show(s.call);
}

// Refreshes k, the mapping that drawing and pointToVolts share, so it has to run after a change of
// window size, channel, span or y_factor. A missing expanded chart counts as width 0. Without a
// channel k keeps its former value.
void Lissajous::setCoord() {
  if (!lissWin || !channel) return;
  span = channel->span;
  int W0 = expChart[0] ? expChart[0]->width() : 0, W1 = expChart[1] ? expChart[1]->width() : 0;
  k = ComputeLissCoord(lissWin->width(), lissWin->height(), span, channel->y_factor, channel->getRotBal(),
                       useExpCharts, W0, W1);
}

JPoint<int> Lissajous::pointToVolts(int x, int y) const { return LissPointToVolts(k, x, y); }

int Lissajous::expHeight() const { return expChart[0] ? expChart[0]->height() : 1; }

// Samples covered by the chart's height, one pixel standing for exp_scale samples and the fraction
// cut off: 400 pixels at 0.5 give 200.
int Lissajous::expNpt() const {
  if (!expChart[0] || !data_set) return 1;
  return static_cast<int>(expChart[0]->height() * data_set->exp_scale);
}

// Half of expNpt lies on either side of center_point. With center_point 1000 and 200 samples the
// range runs from 900 to 1100, both ends included. Near the start of the data the result can be
// negative; expRangeOf bounds it when the view is not live.
int Lissajous::expFirst() const { return expChart[0] && data_set ? data_set->center_point - expNpt() / 2 : 0; }

int Lissajous::expLast() const { return expChart[0] && data_set ? data_set->center_point + expNpt() / 2 : 0; }

bool Lissajous::isLive() const { return TesterRuns(data_set); }

// Notifications

void Lissajous::setDefectList() { setCallText(JString()); }

void Lissajous::drawData(int flags) {
  if (!(flags & DRAW_LISS)) return;
  drawLiss(true);
  drawExpChart(0);
  drawExpChart(1);
}

void Lissajous::drawMeas() {
  draw();
  labelVolts();
}

void Lissajous::draw() {
  if (!active) return;
  drawLiss(true);
  drawExpCharts();
}

void Lissajous::drawExpCharts() {
  drawExpChart(0);
  drawExpChart(1);
}

// While the tester runs, the figure is drawn without asking for a clear, so new points join the
// trace already there, and the expanded charts are left out. At rest everything is cleared and
// drawn anew for the new position.
void Lissajous::scrollTo(int) {
  if (!ScreenHasTest()) {
    labelVolts();
    labelLoc();
  }
  drawLiss(!isLive());
  if (!isLive()) drawExpCharts();
}

void Lissajous::panStrips(int, int, bool) {}

void Lissajous::updateColors(bool redraw) {
  COLORREF back = DsetColor(data_set, DSET_COLOR_BACKGROUND), border = DsetColor(data_set, DSET_COLOR_BORDER);
  setBackground(back);
  lissWin->setBackground(back);
  setBorderColor(border);
  lissWin->setBorderColor(border);
  titleForm->setBorderColor(border);
  measRow->setBorderColor(border);
  for (JWindow *chart : expChart) {
    if (!chart) continue;
    chart->setBackground(back);
    chart->setBorderColor(border);
  }
  if (redraw) draw();
}

// Labels

void Lissajous::labelDset() {
  if (dsetLabel && data_set) {
    JString text;
    // dset_num counts from 0 and the label from 1, so the first data set reads DSET=1 with the
    // default format. The %S arguments are addresses of JString objects, which is why row, col and
    // sec are named locals.
    text.set("%S%d ", &dsetFormat, dset_num + 1);
    JString row = data_set->rowLabel(), col = data_set->colLabel();
    if (SG.hasSecs()) {
      JString sec = data_set->secLabel();
      text.append("%S=%S ", &SG.sec_name, &sec);
    }
    text.append("%S=%S ", &SG.row_name, &row);
    text.append("%S=%S", &SG.col_name, &col);
    dsetLabel->setText(text);
  }
  if (nextButton && data_set) nextButton->wprintf("FILE %d", data_set->getCurFileNum());
  if (sigButton) sigButton->setText(L"SIG");
  labelExpScale();
}

void Lissajous::labelExpScale() {
  if (expScaleButton && data_set) expScaleButton->wprintf("%.1f pt/pix", data_set->exp_scale);
}

void Lissajous::labelChan() {
  if (!channel) return;
  JString name = channel->getChanLabel(CHAN_NAME_SHORT);
  if (ScreenNumLissCol() < 5) {
    JString freq = channel->getFreqLabel(CHAN_NAME_SHORT);
    chanLabel->wprintf("%S %S C%d", &name, &freq, channel->probe_coil);
  } else {
    chanLabel->wprintf("%S C%d", &name, channel->probe_coil);
  }
  if (rotLabel) rotLabel->wprintf("%3d%C", channel->rotation, DEGREE);
  if (spanLabel) spanLabel->wprintf("%*d", spanFieldWidth, DisplaySpan(channel->span));
  labelVolts();
}

void Lissajous::labelVolts() {
  // Volts is not tested because makeControls creates it together with the percent and call labels.
  // Below, empty text wipes out what an earlier channel left behind.
  if (!pcntLabel || !callLabel || !channel || !data_set) return;
  if (channel->meas.isValid()) {
    JString text = channel->meas.getString();
    voltsLabel->setText(text);
  } else {
    voltsLabel->setText(L"");
  }
  // A pcnt of zero or less shows as blank rather than as 0%.
  if (channel->pcnt > 0)
    pcntLabel->wprintf("%d%%", channel->pcnt);
  else
    pcntLabel->setText(L"");
  callLabel->setText(data_set->defect);
}

void Lissajous::labelLoc() {
  if (!locLabel || !data_set) return;
  JString loc = data_set->cur_loc.to_string();
  locLabel->setBackground(BUTTON_FACE_COLOR, false);
  locLabel->setForeground(RGB(0, 0, 0));
  // The brackets show which ends of a range are set, < for from_loc and > for to_loc. A blank
  // takes the place of a missing one, so the text keeps its length.
  locLabel->wprintf("%c%S%c", data_set->from_loc.isValid() ? '<' : ' ', &loc, data_set->to_loc.isValid() ? '>' : ' ');
}

void Lissajous::labelCurve() {
  if (!curveLabel || !channel) return;
  if (DegCurve *c = channel->currentCurve()) {
    curveLabel->setBackground(c->curve_flag ? RGB(255, 0, 0) : RGB(0, 0, 255), false);
    curveLabel->setForeground(RGB(255, 255, 255));
  } else {
    curveLabel->setBackground(BUTTON_FACE_COLOR, false);
    curveLabel->setForeground(BUTTON_TEXT_COLOR);
  }
  curveLabel->setText(channel->curveTypeName());
}

// Defect buttons and the call code

void Lissajous::setParam(LissParam const &param) {
  for (int i = 0; i < 3 && i < param.getCount(); ++i)
    if (defectButton[i]) defectButton[i]->setText(param[i]);
}

// Keeps the button and the stored layout in step under this view's number. A wrong index or a
// missing button returns before the layout is touched.
void Lissajous::setDefectButton(int index, JString const &code) {
  if (index < 0 || index > 2 || !defectButton[index]) return;
  defectButton[index]->setText(code);
  Layout *layout = Lay;
  if (layout) layout->setLissDefectCode(view_number, index, code);
  Lay.store();
}

// The label and the data set's defect have to agree, because labelVolts writes the label from the
// data set. In a view without controls nothing is changed, the data set included.
void Lissajous::setCallText(JString const &code) {
  if (!callLabel) return;
  callLabel->setText(code);
  if (data_set) data_set->setDefect(code);
}

JString Lissajous::callText() const { return callLabel ? callLabel->getText() : JString(); }

// Hands the label's text to the data set before the entry is made, so that a code still standing
// in the label alone is included. Without a data set it returns false and leaves entry untouched.
bool Lissajous::createReportEntry(ReportEntry &entry) {
  if (!data_set) return false;
  if (callLabel) data_set->setDefect(callLabel->getText());
  return data_set->createReportEntry(entry, channel);
}
