// The C-scan window under the mouse: the title labels and buttons, the
// control prompts and toggles, rotating, panning and picking in the drawing,
// and the cursors of the two traces.
#include <basislib/layout.h>
#include <basislib/layoutlist.h>
#include <basislib/lissajous.h>
#include <basislib/lissgeometry.h>
#include <basislib/rpcwindow.h>
#include <tavik/jbutton.h>
#include <tavik/jlabel.h>
#include <tavik/jprompt.h>
#include <tavik/jrangebtn.h>
#include <cstdlib>
#include "viewsupport.h"

namespace {
// Gives null both when there is no layout and when it has no such view, so callers need a single
// test.
Lissajous *LissOfNumber(int number) {
  Layout *layout = Lay;
  return layout ? layout->getLiss(number) : nullptr;
}
} // namespace

void RpcWindow::mouseHandler(JWindow *w, MouseEvent *e) {
  if (w == chanLabel) {
    // With synchronising on, the Lissajous of the same number takes the channel step and this
    // window leaves its own alone; otherwise the window steps and labels itself.
    Lissajous *liss = LissOfNumber(view_number);
    if (liss && liss_sync) {
      DataAccessor::scroll = false;
      liss->incChan(e);
    } else {
      incChan(e);
      labelChan();
      DataAccessor::scroll = false;
    }
  } else if (w == dsetLabel) {
    // Copied before incDset gets the event, so the Lissajous sees it as it arrived whatever the
    // first call does to it.
    MouseEvent forLiss = *e;
    incDset(e, this);
    if (Lissajous *liss = LissOfNumber(view_number))
      liss->incDset(&forLiss, liss);
    else
      labelAll();
  } else if (w == nddButton) {
    // Acts on the release of an unmodified left button only, and moves to the next file only if
    // the report was added.
    if (!IsMouse(e, LEFT_RELEASE) || e->modifiers || !data_set) return;
    data_set->setDefect(JString(L"NDD"));
    if (data_set->addReport(channel)) data_set->readNextFile(1);
  } else if (w == nextButton) {
    if (!data_set) return;
    if (IsMouse(e, LEFT_RELEASE)) data_set->readNextFile(1);
    else if (IsMouse(e, RIGHT_RELEASE)) data_set->readPrevFile(1);
  } else if (w == spanLabel) {
    if (!channel) return;
    // Left divides the span and right multiplies it. The result is bounded before the coordinates
    // are recomputed, and those must be ready before everything showing this data set and channel
    // is drawn.
    if (IsMouse(e, LEFT_PRESS)) channel->span = StepSpan(channel->span, SPAN_DIVIDE, 0);
    else if (IsMouse(e, RIGHT_PRESS)) channel->span = StepSpan(channel->span, SPAN_MULTIPLY, 0);
    channel->boundSpan();
    setAllCoord(dset_num, chan_num);
    drawAllData(dset_num, chan_num, DRAW_ALL);
    labelAllChan(dset_num, chan_num);
  }
}

void RpcWindow::stepPrompt(MouseEvent *e, JPromptBase *prompt, double &value) {
  StepValue(value, 1.0, 10.0, 0.1, *e, false);
  // The prompt shows tenths as a whole number, so 2.5 reads 25. The small addition makes up for
  // rounding in repeated steps of 0.1: a product of 29.999999999999996 would otherwise be cut to
  // 29.
  prompt->wprintf("%3d", static_cast<int>(value * 10 + 1e-9));
  drawCScan(false);
}

void RpcWindow::ctrlMouseHandler(JWindow *w, MouseEvent *e) {
  if (!IsPress(e)) return;
  if (w == measToggle) {
    // Handled ahead of the trigger test below, so the measurement pane can be opened or closed
    // without a trigger.
    if (!IsMouse(e, LEFT_PRESS)) return;
    measureMode = !measureMode;
    mapMeasWin();
    return;
  }
  if (!trigger) return;
  if (w == scansPrompt) {
    // With a valid trigger the limit is two below the total, 48 for 50 scans; otherwise it is the
    // present number, so the count cannot grow.
    int k = trigger->num_scans, most = trigger->valid ? trigger->total_scans - 2 : k;
    StepValue(k, 3, most, 2, *e, false);
    trigger->changeNumScans(k);
  } else if (w == zoomPrompt) {
    stepPrompt(e, zoomPrompt, zoom);
  } else if (w == sizePrompt) {
    stepPrompt(e, sizePrompt, zScale);
  } else if (w == trigOffPrompt) {
    int k = trigger->trigger_offset;
    // The offset stays within one scan, from 0 to P - 1.
    StepValue(k, 0, P - 1, 1, *e, true);
    trigger->setTriggerOffset(k);
  }
}

void RpcWindow::ctrlsToggleHandler(JWindow *w, ToggleButtonEvent *) {
  if (!triggerValid()) return;
  // A line filter takes its reference from the position at the moment the toggle is used and keeps
  // it until the next use. The redraw below then applies or drops the filter, as parseRpcData
  // reads the toggles.
  if (w == axToggle && trigger->axial_filter == RPC_FILTER_LINE) axFilterRef = trigger->position();
  if (w == circToggle && trigger->circ_filter == RPC_FILTER_LINE) circFilterRef = trigger->position();
  drawCScan(false);
}

// The drawing

void RpcWindow::cscanMouseHandler(JWindow *w, MouseEvent *e) {
  setDrawingSize();
  JPOINT at = e->point;
  if (IsMouse(e, RIGHT_DRAG) && e->isShifted()) return;
  if (IsMouse(e, RIGHT_PRESS)) {
    last = at;
  } else if (IsMouse(e, RIGHT_DRAG)) {
    // At least 1, because both sizes are divisors below.
    int W = w->width() > 0 ? w->width() : 1, H = w->height() > 0 ? w->height() : 1;
    // Dragging across the full width or height turns the view by 180 degrees: 60 pixels to the
    // right in a window 600 wide give -18 degrees of azimuth.
    float dAz = -180.0f * (at.x - last.x) / W, dEl = 180.0f * (at.y - last.y) / H;
    last = at;
    rotate(dAz, dEl);
  } else if (IsMouse(e, LEFT_PRESS) || IsMouse(e, LEFT_DRAG)) {
    if (IsDrag(e)) {
      // Compressing may replace the event by a later one, so the point has to be read again.
      w->compressMotionEvents(e);
      at = e->point;
    }
    DataAccessor::scroll = false;
    if (!triggerValid()) {
      cscanWin->clear();
      return;
    }
    // Picking needs built scans, so the first press only draws them.
    if (!allocated) {
      drawCScan(true);
      return;
    }
    last = at;
    // Must come before setCurrent, since the pick is what updates curScan and curPoint.
    int sample = cscanToDP(at);
    trigger->own_position = sample;
    trigger->setCurrent(curScan, curPoint);
    trigger->setScroll(false);
    // Moves the data set to the picked sample after the trigger has been told, with its scrolling
    // turned off.
    if (data_set) data_set->scrollTo(sample, 1);
  } else if (IsMouse(e, MIDDLE_PRESS) && e->isShifted()) {
    // The shifted press returns the drawing to the centre. This branch has to stand before the
    // plain middle press, which would otherwise catch it.
    proj.panX = proj.panY = 0;
    DataAccessor::scroll = false;
    drawCScan(false);
  } else if (IsMouse(e, MIDDLE_DRAG)) {
    w->compressMotionEvents(e);
    at = e->point;
    // Adds only the movement since the last event, so last must be renewed each time or the pan
    // would run away.
    proj.panX += at.x - last.x;
    proj.panY += at.y - last.y;
    last = at;
    DataAccessor::scroll = false;
    drawCScan(false);
  } else if (IsMouse(e, MIDDLE_PRESS)) {
    last = at;
  }
}

int RpcWindow::cscanToDP(JPOINT const &point) {
  int s = 0, k = 0;
  // A miss returns the trigger's present position, so a click on empty ground keeps the place.
  if (!RpcPick(display, azimuth, point.x, point.y, s, k)) return trigger ? trigger->position() : 0;
  curScan = trigger->first_shown + s;
  trigger->cur_scan = curScan;
  curPoint = k;
  // The inverse of splitting a position into scan and point: scan 12 with 100 points, an offset of
  // 5 and point 30 give sample 1235.
  return curScan * P + trigOffset + curPoint;
}

void RpcWindow::rotate(float dAz, float dEl) {
  RpcRotate(azimuth, elevation, dAz, dEl);
  if (rpc_sync) {
    // With synchronising on, the angles go out in whole degrees, 41.7 as 41, and nothing more is
    // done here.
    rotateAllRpcData(dset_num, static_cast<int>(azimuth), static_cast<int>(elevation));
    return;
  }
  setRotation(azimuth, elevation);
  DataAccessor::scroll = false;
  drawCScan(true);
  labelRot();
}

// The traces

bool RpcWindow::tracePreconditions(JWindow *w) {
  // An invalid trigger clears the pane, while scans not yet allocated leave it as it is; both make
  // the handlers stop.
  if (!triggerValid()) {
    w->clear();
    return false;
  }
  return allocated;
}

void RpcWindow::axMouseHandler(JWindow *w, MouseEvent *e) {
  if (!tracePreconditions(w)) return;
  if (IsDrag(e)) w->compressMotionEvents(e);
  JPOINT at = e->point;
  if (e->isShifted()) {
    int c = -1;
    if (IsMouse(e, LEFT_PRESS) || IsMouse(e, LEFT_DRAG)) c = AXIAL1;
    else if (IsMouse(e, RIGHT_PRESS) || IsMouse(e, RIGHT_DRAG)) c = AXIAL2;
    else if (IsMouse(e, MIDDLE_PRESS)) axTraceOffset = 0;
    else return;
    if (c >= 0) {
      int d = 0, pixel = 0;
      RpcAxialCursor(at.x, w->width(), numScans, d, pixel);
      // Stored as an absolute scan number, so the cursor stays with its scan when the shown range
      // moves.
      cursors[c].index = trigger->first_shown + d;
      cursors[c].pixel = pixel;
      cursors[c].visible = true;
    }
    // The whole C-scan is redrawn because cursors also change the colours and shadows of its rows.
    drawCScan(false);
    if (cursors[AXIAL1].visible && cursors[AXIAL2].visible) {
      // The distance needs both cursors: scans 20 and 45 with 0.04 between scans give 1.0.
      axialExt = static_cast<float>(std::abs(cursors[AXIAL2].index - cursors[AXIAL1].index) * axialDist);
      labelAxialExt();
    }
  } else if (IsMouse(e, MIDDLE_PRESS)) {
    last = at;
  } else if (IsMouse(e, MIDDLE_DRAG)) {
    // Shifts the trace only, so redrawing this pane is enough.
    axTraceOffset += at.y - last.y;
    last = at;
    drawAxial();
  }
}

void RpcWindow::circMouseHandler(JWindow *w, MouseEvent *e) {
  if (!tracePreconditions(w)) return;
  if (IsDrag(e)) w->compressMotionEvents(e);
  JPOINT at = e->point;
  if (e->isShifted()) {
    int c = -1;
    if (IsMouse(e, LEFT_PRESS) || IsMouse(e, LEFT_DRAG)) c = CIRC1;
    else if (IsMouse(e, RIGHT_PRESS) || IsMouse(e, RIGHT_DRAG)) c = CIRC2;
    if (c >= 0) {
      int point = 0, pixel = 0;
      RpcCircCursor(at.x, w->width(), P, point, pixel);
      cursors[c].index = point;
      cursors[c].pixel = pixel;
      cursors[c].visible = true;
      // Measured from the two cursor pixels and the pane's width, and updated as soon as either
      // cursor is set, unlike the axial extent.
      circExt = static_cast<float>(RpcCircExtent(cursors[CIRC1].pixel, cursors[CIRC2].pixel, w->width()));
      labelCircExt();
      drawCScan(false);
    } else if (IsMouse(e, MIDDLE_PRESS)) {
      // Only the trace's height changes here, so the C-scan is left alone.
      circTraceOffset = 0;
      drawCirc();
    }
  } else if (IsMouse(e, MIDDLE_PRESS)) {
    last = at;
  } else if (IsMouse(e, MIDDLE_DRAG)) {
    circTraceOffset += at.y - last.y;
    last = at;
    drawCirc();
  }
}
