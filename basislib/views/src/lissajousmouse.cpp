// How mouse and keyboard act on the Lissajous view.
#include <basislib/dataset.h>
#include <basislib/defectlist.h>
#include <basislib/lissajous.h>
#include <basislib/lissmeasure.h>
#include <basislib/meastype.h>
#include <basislib/setvolts.h>
#include <basislib/systemoptions.h>
#include <tavik/jbutton.h>
#include <tavik/jdesktop.h>
#include <tavik/jdevcontext.h>
#include <tavik/jlabel.h>
#include <tavik/jmenu.h>
#include <tavik/jrubberband.h>
#include <cwctype>
#include "viewsupport.h"

namespace {
COLORREF const GREEN = RGB(0, 255, 0);

// Every data set balanced at its centre, and its views redrawn (only the
// Lissajous views while its tester runs), as the main window's balance does.
void BalanceAllDataSets() {
  for (int d = 0; d < NUM_DSET; ++d) {
    DataSet *ds = Dset[d];
    if (!ds) continue;
    ds->balance(false);
    DataAccessor::setAllBalance(d, -1, ds->is_live ? DRAW_LISS : DRAW_ALL);
  }
}

// Rebuilt from DefLst on each call, so a changed defect list takes effect at the next key or
// click. The order is that of DefLst, and StepDefectCode steps through it.
JArray<JString> DefectCodes() {
  JArray<JString> codes;
  for (int i = 0; i < DefLst.numDefect(); ++i) codes.add(DefLst[i].name);
  return codes;
}

// Whatever is neither a left nor a right press comes out as a reset, so the caller has to filter
// first. zoomExpChart lets only presses through, which leaves the middle button as the reset.
ExpScaleStep ExpScaleStepOf(MouseEvent const *e) {
  return IsMouse(e, LEFT_PRESS) ? EXP_SCALE_UP : IsMouse(e, RIGHT_PRESS) ? EXP_SCALE_DOWN : EXP_SCALE_RESET;
}
} // namespace

// Each handler below that gets true from here returns at once, before it changes the channel or
// the data set.
bool Lissajous::refused(MouseEvent const *e, int number, char const *text) {
  return RefusedWhileLive(data_set, this, e, number, text);
}

// The coordinates are set before the data is drawn with them, and the labels follow. chan may be
// -1, which notifyRotation passes on after a change to all channels.
void Lissajous::channelWideRedraw(int chan) {
  DataAccessor::setAllCoord(dset_num, chan);
  DataAccessor::drawAllData(dset_num, chan, DRAW_ALL);
  DataAccessor::labelAllChan(dset_num, chan);
}

// Title row

void Lissajous::titleMouseHandler(JWindow *w, MouseEvent *e) {
  // The channel can be changed while the tester runs; the data set needs both allowDsetChange and
  // an idle tester.
  if (w == chanLabel)
    incChan(e);
  else if (w == dsetLabel && allowDsetChange && !isLive())
    incDset(e, this);
}

// Plain left and right presses and the wheel step the span through StepSpan, even while the tester
// runs. Shift with the left button starts a drag mode and the middle button acts on release; these
// two are refused while it runs. An event that matches nothing leaves before the redraw.
void Lissajous::spanMouseHandler(JWindow *, MouseEvent *e) {
  if (!channel) return;
  if (IsMouse(e, LEFT_PRESS) && e->isShifted()) {
    if (refused(e, 1074, "Cannot change span while tester running!")) return;
    // From here on a left drag in the figure or in an expanded chart changes the span instead of
    // measuring or scrolling. A left release in the figure puts the mode back to LISS_NORMAL.
    mode = LISS_SPAN;
    draw();
    return;
  }
  if (IsMouse(e, MIDDLE_RELEASE)) {
    if (isLive()) {
      warn_printf(ERRCODE(2, 1075), "Cannot change span while tester running!");
      return;
    }
    // Without shift the whole data set is spanned and the handler leaves. The rest of this block
    // needs shift and resets the Y/X of this channel alone.
    if (!e->isShifted()) {
      data_set->autoSpanAll();
      return;
    }
    // The repeat is stopped before the question box can open, because a modal box runs its own
    // message loop while this handler waits.
    JLabel::stopRepeat();
    if (channel->y_factor == 1) {
      mprintf("Y/X is already at 1:1.");
      return;
    }
    if (QuestionBox(this, MB_YESNO, "Are you sure you want to reset to Y/X to 1:1?") != IDYES) return;
    channel->y_factor = 1;
    mprintf("Y/X has been reset to 1:1.");
    mode = LISS_NORMAL;
    channelWideRedraw(chan_num);
    return;
  }
  if (IsWheel(e))
    channel->span = StepSpan(channel->span, SPAN_WHEEL, e->wheelSteps);
  else if (IsMouse(e, LEFT_PRESS))
    channel->span = StepSpan(channel->span, SPAN_DIVIDE, 0);
  else if (IsMouse(e, RIGHT_PRESS))
    channel->span = StepSpan(channel->span, SPAN_MULTIPLY, 0);
  else
    return;
  channelWideRedraw(chan_num);
}

void Lissajous::rotMouseHandler(JWindow *, MouseEvent *e) {
  if (refused(e, 1073, "Cannot rotate while tester running.") || !channel) return;
  if (IsMouse(e, LEFT_PRESS) && e->isShifted()) {
    mode = LISS_ROTATE;
    draw();
  } else if (IsMouse(e, MIDDLE_PRESS) && e->isShifted()) {
    setRotation(0);
  } else if (IsMouse(e, MIDDLE_DOUBLE)) {
    // All rotations are zeroed first and a single notifyRotation(-1) follows, so the balance and
    // the redraw run once and not per channel.
    for (int i = 0; i < data_set->numChan(); ++i) data_set->chans[i].rotation = 0;
    notifyRotation(-1);
  } else if (IsWheel(e) && e->isShifted()) {
    setRotation(channel->rotation + e->wheelSteps);
  }
}

// Takes any whole number of degrees and stores 0 to 359: two wheel steps up from 359 give 361,
// kept as 1. Drags, the wheel and the reset of one channel all come through here, so the range
// holds for each.
void Lissajous::setRotation(int degrees) {
  if (!channel) return;
  channel->rotation = WrapRotation(degrees);
  notifyRotation(chan_num);
}

// Brings up to date what depends on the rotation: a valid measurement is made again with its own
// type, then the data set is balanced and redrawn. With chan at -1 the range test fails, so no
// measurement is remade.
void Lissajous::notifyRotation(int chan) {
  if (!data_set) return;
  if (chan >= 0 && chan < data_set->numChan()) {
    Meas const &m = data_set->chans[chan].meas;
    if (m.isValid()) {
      // m is a reference into the channel that makeMeas works on, so the type name is held in a
      // local during the call.
      JString type = m.type_name;
      data_set->makeMeas(type, chan, 0, false);
    }
  }
  data_set->balance(false);
  channelWideRedraw(chan);
}

// The figure

void Lissajous::dataMouseHandler(JWindow *w, MouseEvent *e) {
  // Right-button events pass even while the tester runs, which keeps both ways of balancing
  // available. The two drag modes are tested next and return for the left button, so a left press
  // in them never reaches makeMeas below.
  if (!IsRight(e) && refused(e, 1088, "Lissajous is inactive while tester is running!")) return;
  if (!channel || !data_set) return;
  if (IsDrag(e)) w->compressMotionEvents(e);
  int W = lissWin->width(), H = lissWin->height();
  if (mode == LISS_ROTATE && IsLeft(e)) {
    if (IsPress(e)) {
      press = e->point;
      // Each drag event is worked out from the values at the press and not from the previous
      // event, so truncation does not add up along the way.
      rotationAtPress = channel->rotation;
    } else if (IsRelease(e)) {
      mode = LISS_NORMAL;
      DataAccessor::drawAllData(dset_num, chan_num, DRAW_LISS);
    } else if (IsDrag(e)) {
      int rotation;
      // On false one of the two points lies on the centre and rotation has not been set, so it
      // must not be used.
      if (RotateGesture(rotationAtPress, press, e->point, W, H, rotation)) setRotation(rotation);
    }
    return;
  }
  if (mode == LISS_SPAN && IsLeft(e)) {
    if (IsPress(e)) {
      press = e->point;
      spanAtPress = channel->span;
      yxAtPress = channel->y_factor;
    } else if (IsRelease(e)) {
      mode = LISS_NORMAL;
      DataAccessor::drawAllData(dset_num, chan_num, DRAW_LISS);
    } else if (IsDrag(e)) {
      int s;
      if (!SpanGesture(spanAtPress, press, e->point, W, H, s)) return;
      channel->span = s;
      mprintf("Y/X=%6.3f", channel->y_factor);
      channelWideRedraw(chan_num);
    }
    return;
  }
  if (IsMouse(e, MIDDLE_PRESS)) {
    // The middle button measures by hand: the press anchors a rubber line, and each drag replaces
    // the channel's measurement with the vector from there to the pointer.
    press = e->point;
    lissWin->setCursor(CROSS_CURSOR);
    StartRubberLine(lissWin, press);
  } else if (IsMouse(e, MIDDLE_DRAG)) {
    UpdateRubberLine(e->point);
    JPoint<int> from = pointToVolts(press.x, press.y), to = pointToVolts(e->point.x, e->point.y);
    // Two equal points have no direction to measure, so the previous measurement stays.
    if (from == to) return;
    channel->meas = ManualAngleMeas(from, to, channel->volts_per_unit);
    channel->getPcnt();
    labelVolts();
  } else if (IsMouse(e, MIDDLE_RELEASE)) {
    EndRubberLine(nullptr, nullptr);
    lissWin->setCursor(ARROW_CURSOR);
    mode = LISS_NORMAL;
    DataAccessor::drawAllData(dset_num, chan_num, DRAW_LISS);
    DataAccessor::labelAllChan(dset_num, chan_num);
    // The rubber line has ended and the figure has been redrawn, so the final line goes on last;
    // drawn any earlier, it would be covered by the redraw.
    JWinDC dc(lissWin);
    dc.setPen(GREEN, PS_SOLID, 0);
    dc.drawLine(press, e->point);
  } else if ((IsMouse(e, RIGHT_PRESS) || IsMouse(e, RIGHT_DRAG)) && e->isShifted()) {
    shiftBalance(e);
  } else if (IsMouse(e, RIGHT_PRESS)) {
    BalanceAllDataSets();
  } else if (IsMouse(e, LEFT_PRESS)) {
    w->setFocus();
    makeMeas(e);
    if (DataSet::is_tester_cal_mode) makeTesterCalMeas();
  }
}

// The modifiers go along with the type here, while notifyRotation and the popup menu pass 0.
void Lissajous::makeMeas(MouseEvent *e) {
  JString type = channel->nextMeasType();
  data_set->makeMeas(type, chan_num, e->modifiers, true);
}

// The range is not checked here: TesterCalMeasure tests first and last itself, and its message
// then tells which one was out of range.
void Lissajous::makeTesterCalMeas() {
  if (!data_set || !channel) return;
  int first = data_set->lissFirst(), last = data_set->lissLast();
  TesterCalMeasure m(channel->points, first, last, channel->rotation);
  JString message = m.message(first, last);
  mprintf("%S", &message);
}

// Drags the figure by moving its balance, so that the volts under the pointer at the press stay
// under it. With balance 0, a press at 100 and a drag to 130, the balance becomes 0 + 100 - 130 =
// -30 and the figure moves 30 to the right. pressVolts stays fixed for the whole drag: once the
// coordinates follow the new balance, the same spot reads 100 again and nothing more is added.
void Lissajous::shiftBalance(MouseEvent *e) {
  JPoint<int> at = pointToVolts(e->point.x, e->point.y);
  if (IsPress(e)) {
    pressVolts = at;
    return;
  }
  JPoint<int> bal = channel->getRotBal();
  channel->setRotBal(bal.x + pressVolts.x - at.x, bal.y + pressVolts.y - at.y);
  DataAccessor::setAllBalance(dset_num, chan_num, DRAW_ALL);
}

// The measurement row

void Lissajous::voltsMouseHandler(JWindow *w, MouseEvent *e) {
  // A right release opens the menu and a left release repeats the type last chosen there. An index
  // outside the list makes the left release do nothing.
  if (refused(e, 1089, "Cannot make measurement while tester is running.") || !data_set) return;
  if (IsMouse(e, RIGHT_RELEASE)) {
    popupMeasMenu(w, e->point);
  } else if (IsMouse(e, LEFT_RELEASE) && meas_index >= 0 && meas_index < DataSet::meas_type.getCount()) {
    JString type = DataSet::meas_type[meas_index]->name;
    data_set->makeMeas(type, chan_num, e->modifiers, true);
  }
}

// Menu ids are the list index plus 1, which leaves 0 for a menu closed without a choice. The third
// entry has id 3 and sets meas_index to 2, which later left releases use.
void Lissajous::popupMeasMenu(JWindow *w, JPOINT at) {
  HMENU menu = CreatePopupMenu();
  for (int i = 0; i < DataSet::meas_type.getCount(); ++i) AppendMenuItem(menu, DataSet::meas_type[i]->name, i + 1);
  int chosen = PopupMenuEx(menu, at, w);
  // Destroyed before the early return below, so that a cancelled menu is released too.
  DestroyMenu(menu);
  if (chosen < 1 || chosen > DataSet::meas_type.getCount()) return;
  meas_index = chosen - 1;
  JString type = DataSet::meas_type[meas_index]->name;
  data_set->makeMeas(type, chan_num, 0, true);
}

// Setting either end needs shift, while the middle button clears both ends with or without it.
void Lissajous::locMouseHandler(JWindow *, MouseEvent *e) {
  if (refused(e, 1079, "Cannot modify from/to location while tester running.") || !data_set) return;
  if (IsMouse(e, LEFT_PRESS) && e->isShifted()) {
    data_set->setFromLoc();
  } else if (IsMouse(e, RIGHT_PRESS) && e->isShifted()) {
    data_set->setToLoc();
  } else if (IsMouse(e, MIDDLE_PRESS)) {
    data_set->from_loc.clear();
    data_set->to_loc.clear();
    mprintf("Cleared from and to locations.");
    DataAccessor::labelAllLoc(dset_num, -1);
  }
}

// data_set must not be null; the handlers that call this test it first. The code is set before the
// entry is added, and the next file is read only when addReport succeeds, so a failed entry leaves
// the present file in place.
void Lissajous::addReportWithCode(JString const &code, bool readNextWhenAdded) {
  data_set->setDefect(code);
  if (data_set->addReport(channel) && readNextWhenAdded) data_set->readNextFile(1);
}

void Lissajous::pcntMouseHandler(JWindow *, MouseEvent *e) {
  if (refused(e, 1082, "Cannot add report entry while tester is running!") || !data_set) return;
  if (!IsMouse(e, LEFT_PRESS)) return;
  JString code = callText();
  // With no call code entered, the entry goes in under PCNT.
  addReportWithCode(code.notNull() ? code : JString(L"PCNT"), false);
}

void Lissajous::gridMouseHandler(JWindow *w, MouseEvent *e) {
  if (refused(e, 1080, "Buttons are inactive while tester running!") || !data_set || !channel) return;
  if (w == curveLabel) {
    // The curve is advanced first, so the message names the one just chosen.
    channel->incCurve(data_set, e);
    JString type = channel->curveTypeName(), desc = channel->curveDesc();
    mprintf("%S CURVE: '%S'.", &type, &desc);
  } else if (w == nddButton) {
    if ((IsMouse(e, LEFT_RELEASE) || IsMouse(e, RIGHT_RELEASE)) && !e->modifiers) {
      mprintf("Enter NDD.");
      addReportWithCode(JString(L"NDD"), true);
    }
  } else if (w == nextButton) {
    if (IsMouse(e, LEFT_RELEASE))
      data_set->readNextFile(1);
    else if (IsMouse(e, MIDDLE_RELEASE))
      data_set->readCurFile(1);
    else if (IsMouse(e, RIGHT_RELEASE))
      data_set->readPrevFile(1);
  } else if (w == sigButton) {
    nextLandmark(e);
  } else if (w == expScaleButton) {
    zoomExpChart(e);
  }
}

// The left button looks for later landmarks and the right one for earlier ones; shift goes
// straight to the outermost. If there is none, the shifted form stays silent and the plain one
// warns. The button counts from 1, so index 0 of 12 shows as SIG 1/12.
void Lissajous::nextLandmark(MouseEvent *e) {
  bool left = IsMouse(e, LEFT_RELEASE), right = IsMouse(e, RIGHT_RELEASE);
  if (!left && !right) return;
  int k = NextLandmarkIndex(data_set->landmarks, data_set->center_point, right, e->isShifted());
  if (k < 0) {
    if (e->isShifted()) return;
    if (right)
      warn_printf(ERRCODE(2, 1077), "Already at first signal.");
    else
      warn_printf(ERRCODE(2, 1076), "Already at last signal.");
    return;
  }
  data_set->scrollTo(data_set->landmarks[k].loc_index, 3);
  if (sigButton) sigButton->wprintf("SIG %d/%d", k + 1, data_set->landmarks.getCount());
}

// StepExpScale changes a local copy and returns false when the scale has not moved, as at 50 going
// up, and then the screen is left alone. setScreen gets the present value of all other settings,
// so only the scale differs.
void Lissajous::zoomExpChart(MouseEvent *e) {
  if (!data_set || !IsPress(e)) return;
  double scale = data_set->exp_scale;
  if (!StepExpScale(scale, ExpScaleStepOf(e), e->isShifted())) return;
  DataSet *ds = data_set;
  ds->setScreen(ds->strip_top_point, ds->strip_scale, ds->center_point, scale, ds->liss_before, ds->liss_after, 5);
  DataAccessor::labelAllExpScale(dset_num);
}

// Expanded charts

void Lissajous::expMouseHandler(JWindow *w, MouseEvent *e) {
  // The span mode is tested ahead of the other actions and takes over every button and the wheel.
  // The event id serves as the index into expChart, so it has to be a valid one.
  if (refused(e, 1087, "Expanded charts are inactive while tester is running!") || !data_set || !channel) return;
  int chart = e->id;
  if (IsPress(e)) w->setFocus();
  if (IsDrag(e)) w->compressMotionEvents(e);
  if (mode == LISS_SPAN) {
    expSpanHandler(e, chart);
  } else if (IsMouse(e, LEFT_DOUBLE)) {
    data_set->sendDataSetMsg(DSET_MSG_FIND_ENTRY);
  } else if (IsWheel(e)) {
    // Steps are subtracted, so a positive one moves to lower samples: centre 500 with 3 steps goes
    // to 497.
    data_set->scrollTo(data_set->center_point - e->wheelSteps, 1);
  } else if (IsMouse(e, RIGHT_PRESS) || IsMouse(e, RIGHT_DRAG)) {
    moveExpCursors(chart, e->point.y, e->modifiers);
  } else if (IsMouse(e, LEFT_PRESS) || IsMouse(e, LEFT_DRAG) || IsMouse(e, MIDDLE_PRESS) || IsMouse(e, MIDDLE_DRAG)) {
    scrollExpChart(e, chart);
  }
}

void Lissajous::expSpanHandler(MouseEvent *e, int chart) {
  if (IsMouse(e, LEFT_PRESS) || IsMouse(e, RIGHT_PRESS)) {
    press = e->point;
    spanAtPress = channel->span;
    yxAtPress = channel->y_factor;
    return;
  }
  if (!IsMouse(e, LEFT_DRAG)) return;
  // Both start from the present values because ExpSpanGesture leaves the span untouched for charts
  // other than 0.
  int s = channel->span;
  double yx = channel->y_factor;
  if (!ExpSpanGesture(chart, press.x, e->point.x, expChart[chart]->width(), spanAtPress, yxAtPress, s, yx)) return;
  channel->span = s;
  channel->y_factor = yx;
  mprintf("Y/X=%6.3f", channel->y_factor);
  channelWideRedraw(chan_num);
}

// before and after start from the present range, since with shift the rule replaces only one of
// them. The count shown adds 1 for the centre sample itself: 10 before and 15 after make 26
// points.
void Lissajous::moveExpCursors(int chart, int y, int modifiers) {
  int before = data_set->liss_before, after = data_set->liss_after, c = data_set->center_point;
  bool shift = (modifiers & Event::MODIFIER_SHIFT) != 0;
  MoveExpCursorsRule(y, expChart[chart]->height(), c, data_set->exp_scale, shift, before, after);
  if (shift)
    data_set->setLissRange(before, after, DRAW_LISS);
  else
    data_set->setScreen(data_set->strip_top_point, data_set->strip_scale, c, data_set->exp_scale, before, after,
                        DRAW_LISS);
  mprintf("Liss Points=%D Center Point=%D", before + after + 1, c);
}

// Keeps the sample grabbed at the press under the pointer. With centre 1000, a press on sample 980
// and a drag to the row showing 990, the new centre is 980 + 1000 - 990 = 990, and that row then
// shows 980.
void Lissajous::scrollExpChart(MouseEvent *e, int chart) {
  int c = data_set->center_point;
  int s = ExpChartSample(e->point.y, c, data_set->exp_scale, expChart[chart]->height());
  if (IsPress(e)) {
    rememberedSample = s;
  } else if (IsMouse(e, MIDDLE_DRAG) && e->isShifted()) {
    data_set->clearMeas(true);
    // Only the movement since the last event is passed, so rememberedSample moves on each time; in
    // a plain scroll it stays at the press.
    data_set->offsetCoil(channel->probe_coil, s - rememberedSample);
    rememberedSample = s;
  } else {
    data_set->scrollTo(rememberedSample + c - s, IsLeft(e) ? 1 : 0);
  }
}

// Call code and defect buttons

void Lissajous::callMouseHandler(JWindow *, MouseEvent *e) {
  if (refused(e, 1083, "Cannot edit code while tester is running!")) return;
  if (DefLst.numDefect() == 0) {
    // Reported on the press only, so the release of the same click does not repeat the error.
    if (IsPress(e)) err_printf(ERRCODE(2, 1084), "Defect list is empty.");
    return;
  }
  if (IsMouse(e, MIDDLE_PRESS) || (IsMouse(e, LEFT_PRESS) && e->isShifted())) {
    callLabel->setFocus();
    // The underscores are the open places that TypeCallChar fills from the left.
    callLabel->setText(L"___");
  } else if (IsMouse(e, RIGHT_RELEASE)) {
    JString code = DefLst.popupGetName(callLabel, e->point);
    if (code.notNull()) setCallText(code);
  }
}

// enableAccel is turned off when the focus comes in and on again when it leaves, so the two events
// must stay paired. Printable characters go through TypeCallChar, and backspace is taken from the
// key-down event.
void Lissajous::keyboardHandler(JWindow *, KeyboardEvent *e) {
  if (e->kind == Event::KIND_FOCUS_IN) {
    enableAccel(false);
  } else if (e->kind == Event::KIND_FOCUS_OUT) {
    enableAccel(true);
  } else if (e->kind == Event::KIND_CHAR && std::iswprint(static_cast<wint_t>(e->key))) {
    JString text = callLabel->getText();
    // False means no open place is left; only the local copy was passed in, so the label keeps its
    // text.
    if (!TypeCallChar(text, static_cast<wchar_t>(e->key), DefectCodes())) {
      Beep(MB_ICONHAND);
      return;
    }
    setCallText(text);
  } else if (e->kind == Event::KIND_KEY_DOWN && e->key == VK_BACK) {
    JString text = callLabel->getText();
    BackspaceCallText(text);
    callLabel->setText(text);
  }
}

// With a modifier the click edits the button: left steps forward through the defect codes, right
// steps back, middle clears it. Without one it files a report under the button's code, and the
// right button may also go on to the next file if the option is set.
void Lissajous::defectMouseHandler(JWindow *, MouseEvent *e) {
  if (refused(e, 1085, "Cannot edit defect buttons while the tester is running!") || !data_set) return;
  int i = e->id;
  if (i < 0 || i > 2 || !defectButton[i] || !IsRelease(e)) return;
  JString code = defectButton[i]->getText();
  if (e->modifiers) {
    if (IsMiddle(e)) {
      setDefectButton(i, JString());
    } else if (DefLst.numDefect() > 0) {
      setDefectButton(i, StepDefectCode(code, DefectCodes(), IsLeft(e) ? 1 : -1));
    }
    return;
  }
  if (!IsLeft(e) && !IsRight(e)) return;
  if (code.isNull()) {
    err_printf(ERRCODE(2, 1086), "There is no defect assigned to this button.");
    return;
  }
  addReportWithCode(code, IsRight(e) && Optn.nextTubeOnRB);
}

void Lissajous::toggleHandler(JWindow *, ToggleButtonEvent *e) {
  if (isLive()) {
    warn_printf(ERRCODE(2, 1078), "Cannot set volts while tester is running!");
    // A toggle just switched on is put back, so it does not show volts as set when nothing was
    // done.
    if (e->state) voltsToggle->setState(false, false, false);
    return;
  }
  SetVolts(this, voltsToggle, data_set, channel);
}
