/*
 * Input fields made of a label, a sunken box, optional units and an optional button, with the
 * value either drawn here or held by a native EDIT control. init creates the control, lays the
 * parts out and registers the handlers. The control is subclassed: wndProc lets EditMessage look
 * at each message first, and changes the user makes come back through menuHandler, which copies
 * them to text and notifies the handlers. Text set by the program travels the other way with
 * settingText raised, so it is not reported as a change. One timer and one saved mouse event serve
 * the auto-repeat of all prompts.
 */
#include <tavik/jprompt.h>
#include <tavik/japp.h>
#include <tavik/jdesktop.h>
#include <tavik/jdevcontext.h>
#include "callbackguard.h"
#include <cwchar>

namespace {
// Keeps the compiler from assuming that a member was called on a real object:
// wprintf is documented as safe on a null prompt.
template <class T> T *Opaque(T *p) {
  asm("" : "+r"(p));
  return p;
}

int const ANY_BUTTON_MOUSE = Event::MOUSE_PRESS | Event::MOUSE_RELEASE | Event::MOUSE_DRAG | Event::MOUSE_DOUBLE |
                             Event::MOUSE_LEFT | Event::MOUSE_MIDDLE | Event::MOUSE_RIGHT;
int const ANY_KEYBOARD = Event::KIND_CHAR | Event::KIND_KEY_DOWN | Event::KIND_KEY_UP | Event::KIND_FOCUS_IN |
                         Event::KIND_FOCUS_OUT;
unsigned const EDIT_CHANGE = EN_CHANGE; // 768
COLORREF const WHITE = RGB(255, 255, 255);
COLORREF const BLUE = RGB(0, 0, 255);

// An empty rectangle (no button, no label) is never hit.
bool Hits(DCRect const &r, int x, int y) { return r.width > 0 && r.height > 0 && r.contains(JPOINT(x, y)); }

int beepCount = 0;
} // namespace

// The count goes up with every call, whether or not a sound is heard, so it can be compared before
// and after an action.
void PromptBeep() {
  ++beepCount;
  Beep(MB_ICONERROR);
}

int PromptBeepCount() { return beepCount; }

PromptEvent::PromptEvent(JPromptBase *p) : Event(0, p), prompt(p), code(0) {}

// ---------------------------------------------------------------- plain arithmetic

bool PromptCharAllowed(int allowedChars, int ch) {
  bool digit = ch >= '0' && ch <= '9';
  bool sign = ch == '-' || ch == '+';
  switch (allowedChars) {
  case PROMPT_INTEGER_CHARS: return digit || sign;
  case PROMPT_REAL_CHARS: return digit || sign || ch == '.' || ch == 'E' || ch == 'e';
  default: return true;
  }
}

bool IsHexDigitChar(int ch) {
  return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

// Reading stops at the first character that does not fit the base: "12ab" is 12 in base 10 and
// 4779 in base 16. Text without a number gives 0, and an overflow gives LONG_MAX or LONG_MIN.
long PromptTextToLong(wchar_t const *text, int base) {
  if (!text) return 0;
  return std::wcstol(text, nullptr, base);
}

// wcstoul accepts a minus sign and wraps the result, so "-1" becomes ULONG_MAX.
unsigned long PromptTextToULong(wchar_t const *text, int base) {
  if (!text) return 0;
  return std::wcstoul(text, nullptr, base);
}

double PromptTextToDouble(wchar_t const *text) {
  if (!text) return 0;
  return std::wcstod(text, nullptr);
}

// Pure arithmetic on measured sizes, so it needs no window. With edge 2, scroll width 17, label 40
// by 16, character width 8, field width 10, no units and the constructor's margins, the box starts
// at x 46 and is 109 wide and 24 high. The text then gets 80 pixels, exactly ten characters, and
// the natural width is 157.
PromptLayout ComputePromptLayout(PromptMetrics const &m, PromptLayoutSettings const &s) {
  PromptLayout L;
  int e = m.edge, b = m.scrollWidth, lh = m.labelHeight;
  // A negative promptFieldWidth means that the label takes the measured width of its own text;
  // otherwise the width counts characters, which lets prompts in a column line up.
  int labelWidth = s.promptFieldWidth >= 0 ? s.promptFieldWidth * m.labelCharWidth : m.labelWidth;

  L.box.x = s.leftMargin + labelWidth + (s.hasLabelText ? s.textOffset : 0);
  L.box.y = 0;
  L.box.width = s.textLeftMargin + s.fieldWidth * m.textCharWidth + 2 * e + s.textRightMargin + (s.iconExtra ? b : 0);
  L.box.height = 2 * e + lh + 2 * s.marginHeight;
  L.inner = DCRect(L.box.x + e, L.box.y + e, L.box.width - 2 * e, L.box.height - 2 * e);
  L.label = DCRect(s.leftMargin, s.marginHeight + e, labelWidth, lh);
  L.text = DCRect(L.inner.x + s.textLeftMargin, s.marginHeight + e,
                  L.inner.width - s.textLeftMargin - s.textRightMargin, lh);

  // The button is cut from the right end of the inner area. With iconExtra the box was widened for
  // it beforehand; with only an iconStyle it takes its room from the text.
  if (s.iconStyle != 0 || s.iconExtra) {
    L.button = DCRect(L.inner.x + L.inner.width - b, e, b, L.inner.height);
    L.text.width -= b;
    L.inner.width -= b;
  }
  // Units also take their room from the text, which now ends exactly where the units rectangle
  // begins.
  if (s.hasUnits) {
    int w = m.unitsWidth + s.textRightMargin;
    L.units = DCRect(L.inner.x + L.inner.width - w, L.text.y, w, L.text.height);
    L.text.width -= m.unitsWidth;
  }
  L.naturalWidth = L.box.x + L.box.width + s.rightMargin;
  L.naturalHeight = L.box.height;
  // The edit control covers the text margins as well, since it applies them itself through
  // EM_SETMARGINS. With units there is no right margin, so the control stops where the units
  // start.
  L.edit = DCRect(L.text.x - s.textLeftMargin, L.text.y,
                  s.textLeftMargin + L.text.width + (s.hasUnits ? 0 : s.textRightMargin), L.text.height);
  return L;
}

// ---------------------------------------------------------------- construction

MouseEvent JPromptBase::rep_event;
// Shared by all prompts, like rep_event. rep_event.window tells which prompt is repeating, and a
// null there means that the timer is free.
JTimer &JPromptBase::timer = PromptBaseClassTimer;

JPromptBase::JPromptBase(JString const &p, int pfw, int fw)
    : labelFont(DEFAULT_VAR_FONT), textFont(DEFAULT_FIXED_FONT), showUnits(true), textCase(0), marginHeight(2),
      leftMargin(2), prompt(p), promptFieldWidth(pfw), textOffset(4), fieldWidth(fw), textLeftMargin(4),
      textRightMargin(4), rightMargin(2), alignment(1), autoHScroll(false), password(false), sort(false),
      sorted(false), iconExtra(true), iconStyle(0), buttonPressed(false), hasFocus(false), stripSpaces(true),
      inputBackground(WHITE), inputForeground(0), hasEdit(false), editWindow(nullptr), editStyle(WS_CHILD),
      editProc(nullptr), settingText(false), pressX(0), pressY(0),
      inputBrush(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), allowedChars(0), updateAlways(false),
      repeatDelay(0), repeatInterval(0), numberBase(10) {
  enterLeave = true;
  addToTabGroupFlag = true;
}

JPromptBase::~JPromptBase() {
  // The shared timer would otherwise call a prompt that is gone.
  if (rep_event.window == this) stopRepeat();
  releaseEditControl();
  // The stock brush belongs to the system and is not deleted; a brush made by setInputBackground
  // is ours.
  if (inputBrush && inputBrush != GetStockObject(WHITE_BRUSH)) DeleteObject(inputBrush);
  inputBrush = nullptr;
}

// The control goes with our native window; it must not call into this object
// any more while it does.
void JPromptBase::releaseEditControl() {
  // IsWindow covers a control that is already destroyed, and editProc is null if the control was
  // never subclassed.
  if (editWindow && editProc && IsWindow(editWindow)) {
    SetWindowLongPtrW(editWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editProc));
    SetWindowLongPtrW(editWindow, GWLP_USERDATA, 0);
  }
  editWindow = nullptr;
  editProc = nullptr;
}

// The order matters: createControl needs hwnd as the parent, and configure can place and give a
// font only to a control that exists.
void JPromptBase::init(JWindow *parent, JArgList *list) {
  JWindow::init(parent, list);
  if (hasEdit) createControl();
  configure(false);
  addEventHandler(new ExposeEventHandler<JPromptBase>(this, &JPromptBase::exposeHandler));
  addEventHandler(new MouseEventHandler<JPromptBase>(this, &JPromptBase::baseMouseHandler, ANY_BUTTON_MOUSE));
  addEventHandler(new MouseEventHandler<JPromptBase>(this, &JPromptBase::pointerHandler, Event::MOUSE_MOTION));
  addEventHandler(new KeyboardEventHandler<JPromptBase>(this, &JPromptBase::keyboardHandler, ANY_KEYBOARD));
  if (addToTabGroupFlag) addToTabGroup(this);
}

// Values are just stored here. Those that become edit styles, such as password, text case and
// horizontal scrolling, are read in createControl, so a later change does not restyle an existing
// control. If an attribute occurs twice in the list, the last one wins.
void JPromptBase::setValues(JArgList *list) {
  JWindow::setValues(list);
  if (!list) return;
  for (int i = 0; i < list->numArg(); ++i) {
    int id = list->attr(i);
    JArgVal const &v = list->val(i);
    if (id == WA_FONT) labelFont = v;
    else if (id == WA_TEXT_FONT) textFont = v;
    else if (id == WA_TEXT_CASE) textCase = v;
    else if (id == WA_MARGIN_HEIGHT) marginHeight = v;
    else if (id == WA_LEFT_MARGIN) leftMargin = v;
    else if (id == WA_PROMPT_FW) promptFieldWidth = v;
    else if (id == WA_TEXT_OFFSET) textOffset = v;
    else if (id == WA_TEXT_LEFT_MARGIN) textLeftMargin = v;
    else if (id == WA_TEXT_RIGHT_MARGIN) textRightMargin = v;
    else if (id == WA_RIGHT_MARGIN) rightMargin = v;
    else if (id == WA_ALIGN_X) alignment = v;
    else if (id == WA_AUTO_HSCROLL) autoHScroll = v;
    else if (id == WA_IS_PASSWORD) password = v;
    else if (id == WA_SORT) sort = v;
    else if (id == WA_ICON_EXTRA) iconExtra = v;
    else if (id == WA_ICON_STYLE) iconStyle = v;
    else if (id == WA_STRIP_SPACES) stripSpaces = v;
    else if (id == WA_TEXT_BACKGROUND) inputBackground = static_cast<unsigned long>(v);
    else if (id == WA_HAS_EDIT) hasEdit = v;
    else if (id == WA_ALLOWED_CHARS) allowedChars = v;
    else if (id == WA_UPDATE_ALWAYS) updateAlways = v;
  }
  // A mask character of a proportional font would tell the password's length by its width.
  if (password) textFont = DEFAULT_FIXED_FONT;
}

void JPromptBase::createControl() {
  // Filling the control raises EN_CHANGE, which menuHandler would otherwise report as an edit by
  // the user.
  settingText = true;
  if (autoHScroll) editStyle |= ES_AUTOHSCROLL;
  if (alignment == 2) editStyle |= ES_RIGHT;
  if (password) editStyle |= ES_PASSWORD;
  if (textCase == 1) editStyle |= ES_UPPERCASE;
  if (textCase == 2) editStyle |= ES_LOWERCASE;
  // Created with no size; configure moves it into place.
  editWindow = CreateWindowExW(0, L"EDIT", L"", editStyle, 0, 0, 0, 0, hwnd, nullptr, GetModuleHandleW(nullptr),
                               nullptr);
  if (!editWindow) {
    settingText = false;
    return;
  }
  // Stored before the procedure is swapped, because wndProc finds the prompt through it and
  // without it would hand messages to DefWindowProcW instead of the edit control's own procedure.
  SetWindowLongPtrW(editWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  editProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(editWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&JPromptBase::wndProc)));
  SendMessageW(editWindow, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
               MAKELONG(textLeftMargin, units.notNull() ? 0 : textRightMargin));
  ShowWindow(editWindow, SW_SHOW);
  SetWindowTextW(editWindow, text);
  settingText = false;
}

// A prompt for display: it has no edit control by default and stays out of the tab group, so
// setFocus does not move the focus to it.
JPromptLab::JPromptLab(JString const &p, int pfw, int fw) : JPromptBase(p, pfw, fw) {
  iconExtra = false;
  addToTabGroupFlag = false;
}

void JPromptLab::init(JWindow *parent, JArgList *list) {
  JPromptBase::init(parent, list);
  // Cleared after the base init, so that nothing done there leaves it set. addedHandlerHandler can
  // still turn it on again.
  enterLeave = false;
}

JEditPrompt::JEditPrompt(JString const &p, int pfw, int fw) : JPromptBase(p, pfw, fw) {
  hasEdit = true;
  iconExtra = false;
}

// Base 16 makes the conversion operators read the text as hexadecimal: "10" yields 16.
JNumericPrompt::JNumericPrompt(JString const &p, int pfw, int fw) : JPromptBase(p, pfw, fw) {
  hasEdit = true;
  iconExtra = false;
  numberBase = 16;
}

// Replaces the allowedChars test altogether, so a typed sign or point is refused with a beep.
bool JNumericPrompt::isValidChar(int ch) { return IsHexDigitChar(ch); }

JPromptLab *MakePromptLab(JWindow *parent, JArgList *list, JString const &prompt, int pfw, int fw) {
  JPromptLab *p = new JPromptLab(prompt, pfw, fw);
  p->init(parent, list);
  return p;
}

// The -1 makes the label as wide as its own text.
JPromptLab *MakePromptLab(JWindow *parent, JArgList *list, JString const &prompt, int fw) {
  return MakePromptLab(parent, list, prompt, -1, fw);
}

JEditPrompt *MakeEditPrompt(JWindow *parent, JArgList *list, JString const &prompt, int pfw, int fw) {
  JEditPrompt *p = new JEditPrompt(prompt, pfw, fw);
  p->init(parent, list);
  return p;
}

JEditPrompt *MakeEditPrompt(JWindow *parent, JArgList *list, JString const &prompt, int fw) {
  return MakeEditPrompt(parent, list, prompt, -1, fw);
}

JNumericPrompt *MakeNumericPrompt(JWindow *parent, JArgList *list, JString const &prompt, int pfw, int fw) {
  JNumericPrompt *p = new JNumericPrompt(prompt, pfw, fw);
  p->init(parent, list);
  return p;
}

JNumericPrompt *MakeNumericPrompt(JWindow *parent, JArgList *list, JString const &prompt, int fw) {
  return MakeNumericPrompt(parent, list, prompt, -1, fw);
}

// ---------------------------------------------------------------- layout

void JPromptBase::configure(bool force) {
  if (!force && clientWidth != 0 && clientHeight != 0) return;
  if (!hwnd) return;
  HFONT valueFont = textFont ? textFont : labelFont;
  // Zeroed because unitsWidth is measured only when there are units.
  PromptMetrics m = {};
  m.edge = GetSystemMetrics(SM_CXEDGE);
  m.scrollWidth = GetSystemMetrics(SM_CXVSCROLL);
  {
    JWinDC dc(this);
    dc.setFont(labelFont);
    dc.stringExtent(L"A", 1, &m.labelCharWidth, nullptr);
    dc.getTextExtent(prompt, &m.labelWidth, &m.labelHeight);
    dc.setFont(valueFont);
    dc.stringExtent(L"A", 1, &m.textCharWidth, nullptr);
    if (units.notNull()) dc.stringExtent(units, &m.unitsWidth, nullptr);
  }
  // Initialised by position, so the order here must follow the field order of
  // PromptLayoutSettings.
  PromptLayoutSettings s = {promptFieldWidth, prompt.notNull(), fieldWidth, leftMargin, textOffset,
                            textLeftMargin, textRightMargin, rightMargin, marginHeight, iconExtra, iconStyle,
                            units.notNull()};
  PromptLayout L = ComputePromptLayout(m, s);
  labelRect = L.label;
  boxRect = L.box;
  innerRect = L.inner;
  textRect = L.text;
  unitsRect = L.units;
  buttonRect = L.button;
  if (clientWidth == 0) clientWidth = L.naturalWidth;
  if (clientHeight == 0) clientHeight = L.naturalHeight;
  resizeClient(clientWidth, clientHeight, true);
  if (editWindow) {
    MoveWindow(editWindow, L.edit.x, L.edit.y, L.edit.width, L.edit.height, TRUE);
    SendMessageW(editWindow, WM_SETFONT, reinterpret_cast<WPARAM>(valueFont), TRUE);
  }
}

void JPromptBase::setFieldWidth(int w) {
  fieldWidth = w;
  configure(true);
}

// ---------------------------------------------------------------- text

void JPromptBase::setText(JString const &t) {
  text = t;
  if (editWindow) setControlText(text);
  drawText();
}

// Stripping works on the returned value, and the stored text keeps its spaces.
JString JPromptBase::getText() const { return stripSpaces ? StripSpaces(text) : text; }

JString JPromptBase::getControlText() const {
  if (!editWindow) return JString();
  int n = GetWindowTextLengthW(editWindow);
  JString t(n, L' ');
  // The extra character is the terminator. GetWindowTextLengthW may report more than is really
  // there, so the string is cut to the count actually copied.
  int got = GetWindowTextW(editWindow, t, n + 1);
  t.trunc(got < 0 ? 0 : got);
  return t;
}

void JPromptBase::setControlText(wchar_t const *t) {
  if (!editWindow) return;
  // The old value is put back rather than false, so that a call made while the flag is already
  // raised does not lower it early.
  bool was = settingText;
  settingText = true;
  SetWindowTextW(editWindow, t ? t : L"");
  settingText = was;
}

void JPromptBase::_wprintf(char const *format, va_list args) {
  if (!Opaque(this)) return;
  JString t;
  t._vsprint(format, args);
  setText(t);
}

void JPromptBase::wprintf(char const *format, ...) {
  va_list args;
  va_start(args, format);
  _wprintf(format, args);
  va_end(args);
}

void JPromptBase::setPrompt(JString const &p) {
  prompt = p;
  invalidate(true);
}

// A delay of 0 or less turns auto-repeat off, as baseMouseHandler starts the timer only for a
// positive one.
void JPromptBase::setDelay(int delay, int interval) {
  repeatDelay = delay;
  repeatInterval = interval;
}

void JPromptBase::setInputBackground(COLORREF colour, bool redraw) {
  if (inputBrush && inputBrush != GetStockObject(WHITE_BRUSH)) DeleteObject(inputBrush);
  // Made even without a redraw, since defMsgHandler hands this brush to the control at its next
  // paint.
  inputBrush = CreateSolidBrush(colour);
  inputBackground = colour;
  if (!redraw) return;
  invalidate(true);
  // The control is a window of its own, so it is invalidated separately.
  if (editWindow) InvalidateRect(editWindow, nullptr, TRUE);
}

void JPromptBase::setInputForeground(COLORREF colour, bool redraw) {
  inputForeground = colour;
  if (!redraw) return;
  drawText();
  if (editWindow) InvalidateRect(editWindow, nullptr, TRUE);
}

// The range 0 to -1 selects everything in an edit control. Without a control, the highlight
// depends on the focus alone, so a redraw is enough.
void JPromptBase::selectAll() {
  if (editWindow)
    SendMessageW(editWindow, EM_SETSEL, 0, -1);
  else
    drawText();
}

void JPromptBase::clearSelection() {
  if (editWindow)
    SendMessageW(editWindow, EM_SETSEL, static_cast<WPARAM>(-1), 0);
  else
    drawText();
}

void JPromptBase::changeNotify() {
  // Set before the handlers run, so that they already find the prompt modified. The event lives on
  // the stack, so a handler must not keep a pointer to it.
  setIsModified(true);
  PromptEvent e(this);
  e.code = EDIT_CHANGE;
  callHandlers(&e);
}

LRESULT JPromptBase::sendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return editWindow ? SendMessageW(editWindow, message, wParam, lParam) : 0;
}

// Empty or non-numeric text reads as 0, which cannot be told from a typed zero. long has 32 bits
// on Windows, so the cast to int loses nothing.
JPromptBase::operator int() const { return static_cast<int>(PromptTextToLong(getText(), numberBase)); }
JPromptBase::operator long() const { return PromptTextToLong(getText(), numberBase); }
JPromptBase::operator unsigned int() const {
  return static_cast<unsigned>(PromptTextToULong(getText(), numberBase));
}
JPromptBase::operator unsigned long() const { return PromptTextToULong(getText(), numberBase); }
JPromptBase::operator float() const { return static_cast<float>(PromptTextToDouble(getText())); }
JPromptBase::operator double() const { return PromptTextToDouble(getText()); }

JString JPromptBase::getPrintText(int width) {
  // -1 stands for the prompt's own field width. That may itself be negative, in which case the
  // label is printed without padding.
  if (width == -1) width = promptFieldWidth;
  JString value = getText();
  JString out;
  if (width <= 0)
    out.set("%-S: %S", &prompt, &value);
  else
    out.set("%-*S: %S", width, &prompt, &value);
  return out;
}

// A format passed in must take two strings, the label first and then the value. Unlike getText,
// this strips spaces whatever stripSpaces says.
JString JPromptBase::toString(char const *format) {
  JString label = StripSpaces(prompt);
  JString value = StripSpaces(text);
  JString out;
  out.set(format ? format : "%S: %S", &label, &value);
  return out;
}

// ---------------------------------------------------------------- virtual defaults

bool JPromptBase::disableReturnHandler() { return false; }
bool JPromptBase::isValidChar(int ch) { return PromptCharAllowed(allowedChars, ch); }
bool JPromptBase::validateText(JString &) { return true; }
void JPromptBase::arrowHandler(int, bool) {}
// Returning false from an override keeps menuHandler from marking the prompt as modified and
// calling the handlers.
bool JPromptBase::editChangeHandler() { return true; }
void JPromptBase::gainFocusHandler() {}
void JPromptBase::loseFocusHandler() {}
void JPromptBase::mouseHandler(JWindow *, MouseEvent *) {}
void JPromptBase::returnHandler() {}

void JPromptBase::enterLeaveHandler(bool) { draw(1); }

void JPromptBase::enableHandler(bool enabled) {
  if (editWindow) EnableWindow(editWindow, enabled);
  draw(7);
}

void JPromptBase::addedHandlerHandler(EventHandler *handler) {
  if (handler && handler->iSIOHandler()) enterLeave = true;
}

void JPromptBase::setFocus() {
  if (addToTabGroupFlag) {
    // Typing must reach the edit control, so it gets the focus in place of our own window. A
    // prompt outside the tab group beeps, unless enterLeave is set, and then nothing happens.
    SetFocus(editWindow ? editWindow : hwnd);
    selectAll();
  } else if (!enterLeave) {
    PromptBeep();
  }
}

// ---------------------------------------------------------------- messages

void JPromptBase::menuHandler(unsigned, unsigned code) {
  if (code != EDIT_CHANGE || settingText || !editWindow) return;
  // Copied first, so that editChangeHandler and the handlers after it already see the new text
  // through getText.
  text = getControlText();
  if (editChangeHandler()) changeNotify();
}

LRESULT JPromptBase::defMsgHandler(UINT message, WPARAM wParam, LPARAM lParam) {
  // A disabled or read-only edit control asks with WM_CTLCOLORSTATIC, so both messages get the
  // same colours. The system does not free the returned brush; the prompt keeps it.
  if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    SetTextColor(dc, inputForeground);
    SetBkColor(dc, inputBackground);
    return reinterpret_cast<LRESULT>(inputBrush);
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

namespace {
bool IsRoutedKey(WPARAM key) {
  return key == VK_TAB || key == VK_RETURN || key == VK_HOME || key == VK_UP || key == VK_DOWN;
}
bool IsRoutedChar(WPARAM ch) { return ch == VK_TAB || ch == VK_ESCAPE || ch == VK_RETURN; }

// What the prompt does with a message of its edit control before the control
// sees it; true when the message is used up.
bool EditMessage(JPromptBase *p, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_SETFOCUS:
  case WM_KILLFOCUS:
    // The top-level window's accelerators would take keys meant for typing.
    p->enableAccel(message == WM_KILLFOCUS);
    // The focus went to the control, so the prompt's window is told separately. Returning false
    // lets the control handle the message too, which it needs for its caret.
    WndProc(p->getWindow(), message, wParam, lParam);
    return false;
  case WM_KEYDOWN: {
    if (!IsRoutedKey(wParam) || !p->isInputEnabled()) return false;
    KeyboardEvent e(p, message, wParam, lParam);
    // A key that no handler takes goes on to the control, so Home still moves the caret there.
    return p->callHandlers(&e) > 0;
  }
  case WM_CHAR:
    // Tab, Escape and Return go to the prompt's window and never to the control.
    if (IsRoutedChar(wParam)) {
      WndProc(p->getWindow(), message, wParam, lParam);
      return true;
    }
    // Codes below 32 are control characters, such as 8 for Backspace, and must pass or editing
    // would stop working.
    if (wParam >= 32 && !p->isValidChar(static_cast<int>(wParam))) {
      PromptBeep();
      return true;
    }
    return false;
  }
  return false;
}
} // namespace

LRESULT CALLBACK JPromptBase::wndProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  auto *p = reinterpret_cast<JPromptBase *>(GetWindowLongPtrW(h, GWLP_USERDATA));
  if (!p || !p->editProc) return DefWindowProcW(h, message, wParam, lParam);
  WNDPROC old = p->editProc;
  // Unhooks before the control dies, so that its remaining messages go to the original procedure
  // and editWindow is not left pointing at a dead window.
  if (message == WM_DESTROY) {
    SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
    SetWindowLongPtrW(h, GWLP_USERDATA, 0);
    p->editWindow = nullptr;
    p->editProc = nullptr;
    return CallWindowProcW(old, h, message, wParam, lParam);
  }
  // No handler may run on a prompt that is being taken down, so the control gets the message
  // directly.
  if (p->beingDestroyed()) return CallWindowProcW(old, h, message, wParam, lParam);
  bool used = false;
  GuardCallback("Error while handling edit message %x.", message,
                [&] { used = EditMessage(p, message, wParam, lParam); });
  // The prompt may be gone now (a Return that ended its dialog); only `old` is used.
  if (used) return 0;
  return CallWindowProcW(old, h, message, wParam, lParam);
}

// ---------------------------------------------------------------- handlers

void JPromptBase::keyboardHandler(JWindow *, KeyboardEvent *e) {
  switch (e->kind) {
  case Event::KIND_CHAR:
    if (e->key != VK_RETURN) return;
    // Kind 0 keeps the tab-group handler after us from taking it as the dialog's OK.
    if (disableReturnHandler()) e->kind = 0;
    returnHandler();
    return;
  case Event::KIND_KEY_DOWN:
    // Up passes 1 and Down passes -1, with the shift state as the second argument.
    if (e->key == VK_UP) arrowHandler(1, e->isShifted());
    else if (e->key == VK_DOWN) arrowHandler(-1, e->isShifted());
    return;
  case Event::KIND_FOCUS_IN:
    hasFocus = true;
    draw(1);
    gainFocusHandler();
    return;
  case Event::KIND_FOCUS_OUT:
    hasFocus = false;
    draw(1);
    // The selection goes before loseFocusHandler runs, so whatever an override selects there stays
    // selected.
    clearSelection();
    loseFocusHandler();
    return;
  }
}

// Judged by where the last press fell, not by the current position: a drag or release that has
// left the button still belongs to it.
bool JPromptBase::dispatchMouseEvents() const { return !editWindow || Hits(buttonRect, pressX, pressY); }

void JPromptBase::baseMouseHandler(JWindow *w, MouseEvent *e) {
  bool press = (e->kind & Event::MOUSE_PRESS) != 0;
  if (press) {
    // With an edit control the focus is never on hwnd itself, so each press calls setFocus, which
    // selects everything; the clearSelection calls below undo that.
    if (GetFocus() != hwnd) setFocus();
    pressX = e->point.x;
    pressY = e->point.y;
  }
  if (repeatDelay > 0 && dispatchMouseEvents()) {
    // The timer is taken only while it is free. Repeated presses from timerHandler come through
    // here as well, and this test keeps them from starting it anew.
    if (press && !rep_event.window) {
      rep_event = *e;
      timer.setHandler(new TimerEventHandler<JPromptBase>(this, &JPromptBase::timerHandler));
      timer.start(repeatDelay);
    } else if (e->kind & Event::MOUSE_RELEASE) {
      stopRepeat();
    }
  }
  // Outside the button an edit prompt does not pass the event on to mouseHandler.
  if (editWindow && !Hits(buttonRect, pressX, pressY)) {
    if (press && (e->kind & Event::MOUSE_LEFT)) clearSelection();
    return;
  }
  if (press) clearSelection();
  mouseHandler(w, e);
}

void JPromptBase::timerHandler(JTimer *t) {
  if (rep_event.window != this) return;
  // The first tick comes after repeatDelay and later ones after repeatInterval: with 500 and 100,
  // at 500, 600, 700 and so on.
  if (repeatInterval != t->getTimeout()) t->start(repeatInterval);
  ++rep_event.repeat;
  // Handlers get a copy, so their changes to the event do not carry over into the next repeat.
  MouseEvent again = rep_event;
  callHandlers(&again);
}

void JPromptBase::stopRepeat() {
  // Once this is null, a tick that still arrives is dropped by timerHandler and another prompt may
  // claim the timer.
  rep_event.window = nullptr;
  rep_event.repeat = 0;
  timer.stop();
}

void JPromptBase::pointerHandler(JWindow *, MouseEvent *e) {
  int x = e->point.x, y = e->point.y;
  if (Hits(labelRect, x, y)) {
    setCursor(ARROW_CURSOR);
  } else if (Hits(buttonRect, x, y)) {
    if (iconStyle == 1) setCursor(ARROW_CURSOR);
    else if (iconStyle == 2) setCursor(SIZENS_CURSOR);
  } else if (!editWindow && Hits(innerRect, x, y)) {
    setCursor(iconStyle == 2 ? SIZENS_CURSOR : ARROW_CURSOR);
  }
}

// ---------------------------------------------------------------- drawing

void JPromptBase::exposeHandler(JWindow *, ExposeEvent *) { draw(7); }

// The parts are bits: 1 for the label, 2 for the box with value and units, 4 for the button, so 7
// redraws everything. Focus and highlight changes use 1.
void JPromptBase::draw(int parts) {
  if (!hwnd) return;
  JWinDC dc(this);
  if (parts & 1) drawLabel(dc);
  if (parts & 2) drawBox(dc);
  if (parts & 4) drawCombo(dc);
}

void JPromptBase::drawLabel(JWinDC &dc) {
  dc.setFont(labelFont);
  dc.setBkMode(OPAQUE);
  dc.setBkColor(background);
  COLORREF colour = 0;
  // Disabled wins over highlighted, so a grey label does not turn blue under the pointer.
  if (showAsDisabled()) colour = GetSysColor(COLOR_GRAYTEXT);
  else if (high_win == this) colour = BLUE;
  dc.setTextColor(colour);
  dc.setAlign(1, 4);
  dc.setClipRect(labelRect);
  dc.textOut(labelRect, prompt);
  dc.clearClipRect();
  if (addToTabGroupFlag && labelRect.width > 0) drawFocusRect(dc, labelRect, hasFocus);
}

void JPromptBase::drawBox(JWinDC &dc) {
  dc.drawEdge(boxRect, EDGE_SUNKEN, BF_RECT);
  dc.fillRect(innerRect, inputBackground);
  HFONT valueFont = textFont ? textFont : labelFont;
  // An edit control paints its own text; only the frame, background and units are drawn here for
  // it.
  if (!editWindow) {
    dc.setFont(valueFont);
    dc.setBkMode(OPAQUE);
    if (showAsDisabled()) {
      dc.setTextColor(GetSysColor(COLOR_GRAYTEXT));
      dc.setBkColor(inputBackground);
    } else if (GetFocus() == hwnd) {
      dc.setTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
      dc.setBkColor(GetSysColor(COLOR_HIGHLIGHT));
    } else {
      dc.setTextColor(inputForeground);
      dc.setBkColor(inputBackground);
    }
    dc.setAlign(alignment, 4);
    // Keeps a value longer than the field from running over the units or the button.
    dc.setClipRect(textRect);
    dc.textOut(textRect, text);
    dc.clearClipRect();
  }
  if (showUnits && units.notNull()) {
    dc.setFont(valueFont);
    dc.setBkMode(OPAQUE);
    dc.setTextColor(inputForeground);
    dc.setBkColor(inputBackground);
    dc.setAlign(1, 4);
    dc.textOut(unitsRect, units);
  }
  // innerRect stops short of the button strip, so with no icon the strip has to be filled
  // separately to look like part of the field.
  if (iconStyle == 0 && iconExtra) drawCombo(dc);
}

void JPromptBase::drawCombo(JWinDC &dc) {
  if (buttonRect.width <= 0 || buttonRect.height <= 0) return;
  unsigned pushed = buttonPressed ? DFCS_PUSHED : 0;
  switch (iconStyle) {
  case 0:
    if (iconExtra) dc.fillRect(buttonRect, inputBackground);
    return;
  case 1: dc.drawFrameControl(buttonRect, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | pushed); return;
  case 2: {
    // Whole pixels only: a height of 21 gives two arrows of 10. buttonPressed draws both of them
    // as pushed.
    int half = buttonRect.height / 2;
    dc.drawFrameControl(DCRect(buttonRect.x, buttonRect.y, buttonRect.width, half), DFC_SCROLL,
                        DFCS_SCROLLUP | pushed);
    dc.drawFrameControl(DCRect(buttonRect.x, buttonRect.y + half, buttonRect.width, half), DFC_SCROLL,
                        DFCS_SCROLLDOWN | pushed);
    return;
  }
  }
}
