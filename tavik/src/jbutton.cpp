/*
 * Turns mouse and keyboard input on two kinds of label into a state, a matching look and an event
 * for the handlers. The push button is on while a mouse button is held; the toggle button flips on
 * a press and can also be drawn as a check box. A toggle goes through setState, which stores the
 * state and has showState draw it, and then through callHandlers. For a check box, configure works
 * out the box size and margins that the drawing relies on.
 */
#include <tavik/jbutton.h>
#include <tavik/jdevcontext.h>

namespace {
template <class T> T *Opaque(T *p) {
  // The empty asm claims to change the pointer, so the optimiser can't assume it is non-null and
  // drop the null tests in getState and setState.
  asm("" : "+r"(p));
  return p;
}

int const PUSH_MASK = Event::MOUSE_PRESS | Event::MOUSE_RELEASE | Event::MOUSE_LEFT | Event::MOUSE_MIDDLE |
                      Event::MOUSE_RIGHT;
int const ALL_KEYBOARD_KINDS = 31;
short const EDGE_RAISED_STYLE = 5;
short const EDGE_SUNKEN_STYLE = 10;
COLORREF const GREEN = RGB(0, 255, 0);
// A toggle made with the space bar is reported as a left press, so handlers that look at the kind
// treat it like a click.
int const KEYBOARD_TOGGLE_KIND = Event::MOUSE_LEFT | Event::MOUSE_PRESS;
} // namespace

PushButtonEvent::PushButtonEvent(JPushButton *b, bool s) : Event(0, b), button(b), state(s) {}

ToggleButtonEvent::ToggleButtonEvent(JToggleButton *b, bool s, int mods, int mouseKind)
    : Event(mouseKind, b), button(b), state(s), modifiers(mods) {}

// ---------------------------------------------------------------- push button

JPushButton::JPushButton(wchar_t const *t) : JLabel(t, -1), state(false) { shadowEdge = EDGE_RAISED_STYLE; }

JPushButton::~JPushButton() {}

JPushButton *MakePushButton(JWindow *parent, JArgList *args, wchar_t const *text) {
  JPushButton *b = new JPushButton(text);
  b->init(parent, args);
  return b;
}

JPushButton *MakePushButtonF(JWindow *parent, JArgList *args, char const *format, ...) {
  JString text;
  va_list list;
  va_start(list, format);
  text._vsprint(format, list);
  va_end(list);
  return MakePushButton(parent, args, text);
}

void JPushButton::init(JWindow *parent, JArgList *args) {
  JLabel::init(parent, args);
  addEventHandler(new MouseEventHandler<JPushButton>(this, &JPushButton::buttonHandler, PUSH_MASK));
}

void JPushButton::buttonHandler(JWindow *, MouseEvent *e) {
  if (e->kind & Event::MOUSE_PRESS) {
    state = true;
    setShadowStyle(EDGE_SUNKEN_STYLE);
  } else {
    // The mask given in init lets presses and releases through, so what is not a press is taken as
    // the release.
    state = false;
    setShadowStyle(EDGE_RAISED_STYLE);
  }
  PushButtonEvent pushed(this, state);
  callHandlers(&pushed);
}

// ---------------------------------------------------------------- check box arithmetic

CheckBoxGeometry CheckBoxLayout(int checkBox, int heightA, int promptWidth, int leftMargin, int rightMargin,
                                int fieldWidth) {
  // The margin on the side of the box is derived from the opposite one, which stays as it was.
  // configure can therefore feed its own results back in and get the same layout again.
  CheckBoxGeometry g = {heightA - 2, leftMargin, rightMargin, fieldWidth};
  if (checkBox == 1) {
    if (promptWidth > 0) g.fieldWidth = promptWidth;
    // The text must end before the box, with the left margin on both sides of it: a line height of
    // 16 gives a box of 14, and a left margin of 3 makes this 14 + 6 = 20.
    g.rightMargin = g.boxSize + 2 * leftMargin;
  } else if (checkBox == 2) {
    g.leftMargin = g.boxSize + 2 * rightMargin;
  }
  return g;
}

DCRect CheckBoxSquare(int checkBox, int boxSize, int promptWidth, int charWidthA, int leftMargin, int rightMargin,
                      int clientWidth, int clientHeight) {
  // Expects the margins that CheckBoxLayout returned. Without a prompt width the box sits at the
  // right edge: with a client width of 100, margins 3 and 20 and a box of 14, x is 83 and the box
  // ends at 97, one left margin from the edge.
  int x;
  if (checkBox == 2)
    x = rightMargin;
  else if (promptWidth <= 0)
    x = leftMargin + clientWidth - rightMargin;
  else
    x = promptWidth * charWidthA + 2 * leftMargin;
  return DCRect(x, (clientHeight - boxSize) / 2, boxSize, boxSize);
}

// ---------------------------------------------------------------- toggle button

JToggleButton::JToggleButton()
    : JLabel(L"", -1), toggleMask(451), boxSize(15), promptWidth(0), checkBox(0), state(false),
      mouseLimited(false), useColors(false), onColor(GREEN), offColor(background), useTexts(false) {
  shadowEdge = EDGE_RAISED_STYLE;
  addToTabGroupFlag = true;
}

JToggleButton::~JToggleButton() {}

JToggleButton *MakeToggleButton(JWindow *parent, JArgList *args, wchar_t const *text) {
  JToggleButton *b = new JToggleButton();
  // Set before init, which copies the text as the one to show when the button is off.
  b->text = text ? text : L"";
  b->init(parent, args);
  return b;
}

JToggleButton *MakeToggleButtonF(JWindow *parent, JArgList *args, char const *format, ...) {
  JString text;
  va_list list;
  va_start(list, format);
  text._vsprint(format, list);
  va_end(list);
  return MakeToggleButton(parent, args, text);
}

void JToggleButton::init(JWindow *parent, JArgList *args) {
  JLabel::init(parent, args);
  addEventHandler(new MouseEventHandler<JToggleButton>(this, &JToggleButton::buttonHandler, toggleMask));
  // A plain button gets the mouse handler alone; the focus, expose and keyboard handling below is
  // for check boxes.
  if (checkBox) {
    if (getAddToTabGroup()) {
      drawFocus = true;
      addToTabGroup(this);
    }
    addEventHandler(new ExposeEventHandler<JToggleButton>(this, &JToggleButton::exposeHandler));
    addEventHandler(
        new KeyboardEventHandler<JToggleButton>(this, &JToggleButton::keyboardHandler, ALL_KEYBOARD_KINDS));
  }
  // Taken again after the label has been given its arguments, so that the off look is the label's
  // final background and text and not the constructor's.
  offColor = background;
  offText = text;
}

void JToggleButton::setValues(JArgList *list) {
  JLabel::setValues(list);
  if (!list) return;
  for (int i = 0; i < list->numArg(); ++i) {
    int id = list->attr(i);
    JArgVal const &v = list->val(i);
    if (id == WA_CHECK_BOX) {
      checkBox = v;
      alignX = 1;
    } else if (id == WA_PROMPT_FW)
      promptWidth = v;
    else if (id == WA_LIMIT_MOUSE)
      mouseLimited = v;
    else if (id == WA_TOGGLE_MASK)
      toggleMask = v;
    else if (id == WA_SET_COLOR) {
      // The argument gives the on colour alone; the off colour is the label's own background,
      // taken in init.
      useColors = true;
      onColor = static_cast<unsigned long>(v);
    } else if (id == WA_SET_TEXT) {
      useTexts = true;
      wchar_t const *t = v;
      onText = t ? t : L"";
    }
  }
  // A check box draws its own box and has no edge of its own.
  if (checkBox) shadowEdge = 0;
}

void JToggleButton::configure(bool force) {
  if (checkBox) {
    JDisplayInfo dc;
    // The font must be chosen before lineHeight is asked for, since the box size follows from it.
    dc.setFont(font);
    CheckBoxGeometry g = CheckBoxLayout(checkBox, dc.lineHeight(), promptWidth, leftMargin, rightMargin, fieldWidth);
    boxSize = g.boxSize;
    leftMargin = g.leftMargin;
    rightMargin = g.rightMargin;
    fieldWidth = g.fieldWidth;
  }
  // Comes last, so that the label is configured with the margins that leave room for the box.
  JLabel::configure(force);
}

bool JToggleButton::getState() const {
  JToggleButton const *self = Opaque(this);
  return self ? self->state : false;
}

void JToggleButton::setState(bool on, bool markModified, bool limit) {
  if (!Opaque(this)) return;
  // Setting the state it already has does not mark the button as modified.
  if (markModified && on != state) setIsModified(true);
  state = on;
  if (mouseLimited && limit) limitMouse(on);
  showState();
}

DCRect JToggleButton::boxRect() const {
  return CheckBoxSquare(checkBox, boxSize, promptWidth, charWidthA(), leftMargin, rightMargin, clientWidth,
                        clientHeight);
}

void JToggleButton::showState() {
  short edge = state ? EDGE_SUNKEN_STYLE : EDGE_RAISED_STYLE;
  if (!checkBox) {
    if (useColors) setBackground(state ? onColor : offColor, true);
    if (useTexts) setText(state ? onText : offText);
    setShadowStyle(edge);
    return;
  }
  // Without a native window there is nothing to draw on. The state is already stored, and the
  // expose handler draws it later.
  if (!hwnd) return;
  DCRect box = boxRect();
  JWinDC dc(this);
  dc.drawShadow(box, edge, 2);
  // Fills the inside of the two-pixel edge: a box of 15 leaves a square of 11.
  dc.fillRect(DCRect(box.x + 2, box.y + 2, box.width - 4, box.height - 4), state ? GREEN : background);
}

void JToggleButton::exposeHandler(JWindow *, ExposeEvent *) { showState(); }

JString JToggleButton::getPrintText(int width) {
  // A width of -1 means no padding. A larger one pads the text on the right so that the states
  // line up: with 6, "Grid" gives "Grid  : ON".
  if (width == -1) width = text.length();
  JString t;
  t.set("%-*S: %s", width, &text, state ? "ON" : "OFF");
  return t;
}

void JToggleButton::buttonHandler(JWindow *, MouseEvent *e) {
  if (e->kind & Event::MOUSE_PRESS) {
    if (drawFocus) setFocus();
    if (getModifiedOnChange()) setIsModified(true);
    // Both flags are off because the mark was set just above, if wanted, and the mouse limit waits
    // for the release. The event is built afterwards and so carries the new state.
    setState(!state, false, false);
    ToggleButtonEvent toggled(this, state, e->modifiers, e->kind);
    callHandlers(&toggled);
  } else if (e->kind & Event::MOUSE_RELEASE) {
    if (mouseLimited) limitMouse(state);
  }
}

void JToggleButton::keyboardHandler(JWindow *, KeyboardEvent *e) {
  if (e->kind == Event::KIND_CHAR) {
    if (e->key != ' ') return;
    setState(!state, true, false);
    ToggleButtonEvent toggled(this, state, e->modifiers, KEYBOARD_TOGGLE_KIND);
    callHandlers(&toggled);
  } else if (e->kind == Event::KIND_FOCUS_IN || e->kind == Event::KIND_FOCUS_OUT) {
    // Redraws on gaining and on losing the focus, so that the focus mark follows it.
    if (drawFocus) draw();
  }
}
