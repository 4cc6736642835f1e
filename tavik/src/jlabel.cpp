/*
 * Draws a line of text or a bitmap in a window, sizes that window to its content and can replay a
 * held mouse press. Sizes flow from the measured text through the natural size into the client
 * area, where a side of zero means "still to be measured". A text change stores the text,
 * publishes it to the native window and redraws. Press repetition uses one event record and one
 * timer shared by the whole class, so a single label at a time can repeat, and the record's window
 * tells which one.
 */
#include <tavik/jlabel.h>
#include <tavik/japp.h>
#include <tavik/jdevcontext.h>

namespace {
// Keeps the compiler from assuming that a member was called on a real object:
// a few operations are documented as safe on a null label.
template <class T> T *Opaque(T *p) {
  asm("" : "+r"(p));
  return p;
}

int const ANY_PRESS_OR_RELEASE = Event::MOUSE_PRESS | Event::MOUSE_RELEASE | Event::MOUSE_LEFT |
                                 Event::MOUSE_MIDDLE | Event::MOUSE_RIGHT;
COLORREF const GREEN = RGB(0, 255, 0);
COLORREF const BLUE = RGB(0, 0, 255);
} // namespace

// A negative field width means "as wide as the text"; otherwise it counts characters of the
// measured width. Ten characters of 7 pixels with margins of 2 and 2 give 74 across, and a text
// height of 16 with a margin of 2 gives 20 down.
SIZE LabelNaturalSize(LabelMetrics const &m, int fieldWidth, int leftMargin, int rightMargin, int marginHeight) {
  int textWidth = fieldWidth < 0 ? m.textWidth : fieldWidth * m.charWidth;
  SIZE s;
  s.cx = textWidth + leftMargin + rightMargin;
  s.cy = m.textHeight + 2 * marginHeight;
  return s;
}

// The press being repeated. A non-null window marks a repeat in progress and names the label that
// owns it.
MouseEvent JLabel::rep_event;
JTimer &JLabel::timer = LabelClassTimer;

JLabel::JLabel(wchar_t const *t, int fw)
    : repeatDelay(0), repeatInterval(0), bitmapId(-1), repeatHandler(nullptr), text(t ? t : L""),
      font(DEFAULT_VAR_FONT), leftMargin(2), rightMargin(2), marginHeight(2), alignX(0), alignY(0), justX(2),
      fieldWidth(fw), drawFocus(false), widthGiven(false), heightGiven(false) {
  shadowEdge = 5;
}

JLabel::~JLabel() {
  // The timer would otherwise call a label that is gone.
  if (rep_event.window == this) stopRepeat();
}

JLabel *MakeLabel(JWindow *parent, JArgList *args, wchar_t const *text, int fieldWidth) {
  JLabel *l = new JLabel(text, fieldWidth);
  l->init(parent, args);
  return l;
}

void JLabel::init(JWindow *parent, JArgList *args) {
  JWindow::init(parent, args);
  publishText();
  addEventHandler(new ExposeEventHandler<JLabel>(this, &JLabel::exposeHandler));
  // A side without a given size goes back to zero, because configure fills in only sides that are
  // zero.
  if (!widthGiven) clientWidth = 0;
  if (!heightGiven) clientHeight = 0;
  configure(false);
}

void JLabel::setValues(JArgList *list) {
  JWindow::setValues(list);
  // Taken after the base class has read the list, so a size from either the window or the client
  // attributes counts as given.
  widthGiven = winWidth != 0 || clientWidth != 0;
  heightGiven = winHeight != 0 || clientHeight != 0;
  if (!list) return;
  for (int i = 0; i < list->numArg(); ++i) {
    int id = list->attr(i);
    JArgVal const &v = list->val(i);
    if (id == WA_TEXT) {
      wchar_t const *t = v;
      text = t ? t : L"";
      publishText();
    } else if (id == WA_FONT)
      font = v;
    else if (id == WA_LEFT_MARGIN)
      leftMargin = v;
    else if (id == WA_RIGHT_MARGIN)
      rightMargin = v;
    else if (id == WA_MARGIN_WIDTH)
      leftMargin = rightMargin = v;
    else if (id == WA_MARGIN_HEIGHT)
      marginHeight = v;
    else if (id == WA_ALIGN_X)
      alignX = v;
    else if (id == WA_ALIGN_Y)
      alignY = v;
    else if (id == WA_JUST_X)
      justX = v;
    else if (id == WA_FIELD_WIDTH)
      fieldWidth = v;
    else if (id == WA_BITMAP_ID)
      bitmapId = v;
  }
}

void JLabel::exposeHandler(JWindow *, ExposeEvent *) { draw(); }

void JLabel::draw() {
  if (!hwnd) return;
  JWinDC dc(this);
  // A bitmap replaces the text altogether: colours, margins, alignment and the focus frame below
  // do not apply to it.
  if (bitmapId > 0) {
    dc.setAlign(0, 0);
    dc.showBitmap(bitmapId, clientWidth / 2, clientHeight / 2, 0, 0);
    return;
  }
  dc.setFont(font);
  dc.setBkColor(background);
  COLORREF colour = foreground;
  if (showAsDisabled())
    colour = GetSysColor(COLOR_GRAYTEXT);
  else if (high_win == this)
    colour = background == BLUE ? GREEN : BLUE;
  dc.setTextColor(colour);
  dc.setAlign(alignX, alignY);
  dc.setJustify(justX);
  dc.textOut(DCRect(leftMargin, 0, clientWidth - leftMargin - rightMargin, clientHeight), text);
  if (drawFocus && text.notNull()) {
    int w = 0, h = 0;
    dc.getTextExtent(text, &w, &h);
    int x = alignX == 1 ? leftMargin : clientWidth - w - rightMargin;
    drawFocusRect(dc, DCRect(x, (clientHeight - h) / 2, w, h), isFocus());
  }
}

void JLabel::setText(wchar_t const *t) {
  text = t ? t : L"";
  publishText();
  clear();
  draw();
}

// The text is also the native window's text, as a static control's is, so
// that other programs (screen readers, the end-to-end tests) read what the
// label shows with GetWindowText. The default procedure only stores it.
void JLabel::publishText() {
  if (hwnd) DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(static_cast<wchar_t const *>(text)));
}

bool JLabel::setTextHandler(wchar_t const *t) {
  setText(t);
  return true;
}

void JLabel::_wprintf(char const *format, va_list args) {
  // Called on a null label this does nothing. The pointer goes through Opaque because the compiler
  // may otherwise assume that "this" is never null and drop the test.
  if (!Opaque(this)) return;
  JString t;
  t._vsprint(format, args);
  setText(t);
}

void JLabel::wprintf(char const *format, ...) {
  va_list args;
  va_start(args, format);
  _wprintf(format, args);
  va_end(args);
}

JString JLabel::getPrintText(int width) {
  // A width of -1 stands for the label's own field width. If the result is still not positive, the
  // text is returned without padding.
  if (width == -1) width = fieldWidth;
  if (width <= 0) return text;
  JString t;
  t.set("%-*S", width, &text);
  return t;
}

void JLabel::enterLeaveHandler(bool) { draw(); }
void JLabel::enableHandler(bool) { draw(); }

void JLabel::addedHandlerHandler(EventHandler *handler) {
  if (handler && handler->iSIOHandler()) enterLeave = true;
}

LabelMetrics JLabel::measure() const {
  JDisplayInfo dc;
  dc.setFont(font);
  LabelMetrics m = {0, 0, 0};
  dc.getTextExtent(text, &m.textWidth, &m.textHeight);
  dc.stringExtent(L"A", 1, &m.charWidth, nullptr);
  return m;
}

int JLabel::charWidthA() const { return measure().charWidth; }

void JLabel::configure(bool force) {
  // Unforced, a label with both sides set keeps its size. Forced, it still measures only the sides
  // that are zero, so a side must be zeroed first to be computed afresh.
  if (!force && clientWidth != 0 && clientHeight != 0) return;
  SIZE natural = LabelNaturalSize(measure(), fieldWidth, leftMargin, rightMargin, marginHeight);
  if (clientWidth == 0) clientWidth = natural.cx;
  if (clientHeight == 0) clientHeight = natural.cy;
  resizeClient(clientWidth, clientHeight, true);
}

// ---------------------------------------------------------------- repeat

void JLabel::setDelay(int delay, int interval) {
  // Repeating needs both times positive; otherwise it is switched off. The handler is added only
  // once, so a later call with new positive times just changes the numbers.
  repeatDelay = delay;
  repeatInterval = interval;
  if (delay > 0 && interval > 0) {
    if (!repeatHandler)
      repeatHandler =
          addEventHandler(new MouseEventHandler<JLabel>(this, &JLabel::repeatMouseHandler, ANY_PRESS_OR_RELEASE));
    return;
  }
  if (!repeatHandler) return;
  // Without its handler the release could no longer end a repeat of ours.
  if (rep_event.window == this) stopRepeat();
  // Taken off the window before it is deleted, so that the window is not left with a pointer to a
  // freed handler.
  _removeEventHandler(repeatHandler);
  delete repeatHandler;
  repeatHandler = nullptr;
}

void JLabel::repeatMouseHandler(JWindow *, MouseEvent *e) {
  if (e->kind & Event::MOUSE_PRESS) {
    // While one press repeats, further presses are ignored, also those on other labels, since the
    // record and the timer are shared.
    if (rep_event.window) return;
    rep_event = *e;
    rep_event.repeat = 0;
    // The timer serves whichever label was pressed last, so its handler is set anew at the start
    // of each repeat.
    timer.setHandler(new TimerEventHandler<JLabel>(this, &JLabel::timerHandler));
    timer.start(repeatDelay);
  } else if (e->kind & Event::MOUSE_RELEASE) {
    stopRepeat();
  }
}

void JLabel::timerHandler(JTimer *t) {
  if (rep_event.window != this) return;
  // The first tick comes after the delay, then the timer is restarted with the interval. With 500
  // and 100 the ticks fall at about 500, 600 and 700 ms. Equal times need no restart.
  if (t->getTimeout() != repeatInterval) t->start(repeatInterval);
  ++rep_event.repeat;
  // Handlers get a copy, so that their changes do not leak into later repeats. If the replayed
  // press comes back to repeatMouseHandler, the window still set in rep_event makes it return at
  // once.
  MouseEvent again = rep_event;
  callHandlers(&again);
}

void JLabel::stopRepeat() {
  // Clearing the window frees the record for the next press and makes timerHandler ignore a tick
  // that still arrives.
  rep_event.window = nullptr;
  timer.stop();
}
