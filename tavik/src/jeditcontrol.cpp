/*
 * Wraps a native multi-line EDIT control in a window of our own and manages its text, font and
 * colours. MakeEditControl sets up the outer window and then creates the control inside it; until
 * then, methods that talk to the control do nothing or give an empty result. Text handed in as a
 * JString gets a carriage return before each bare line feed, and getText removes the carriage
 * returns again. The control asks for its colours through defMsgHandler, and resize events make it
 * fill the client area.
 */
#include <tavik/jeditcontrol.h>
#include <tavik/jdevcontext.h>
#include <tavik/jfile.h>
#include "controlsupport.h"
#include <cmath>
#include <cstdio>
#include <vector>

EditControlEvent::EditControlEvent(JEditControl *c) : Event(0, c), control(c), code(0) {}

// ---------------------------------------------------------------- plain text work

JString ControlLineEnds(JString const &text, wchar_t before) {
  // The before argument carries the last character of the preceding block, so a carriage return
  // and line feed split between two blocks do not gain a second carriage return.
  JStringBuff out;
  wchar_t previous = before;
  for (int i = 0; i < text.length(); ++i) {
    wchar_t c = text[i];
    if (c == 10 && previous != 13) out += static_cast<wchar_t>(13);
    out += c;
    previous = c;
  }
  return out.toString();
}

// A count of 0 leaves that dimension at its current size. 80 characters of 8 pixels with a
// 17-pixel vertical bar give a width of 657.
SIZE ControlSize(ControlSizeInput const &in) {
  SIZE s;
  s.cx = in.characters > 0 ? in.characters * in.charWidth + (in.vertBar ? in.vertBarWidth : 0) : in.currentWidth;
  s.cy = in.lines > 0 ? in.lines * in.charHeight + (in.horzBar ? in.horzBarHeight : 0) : in.currentHeight;
  return s;
}

void ReadTextBlocks(wchar_t const *path, TextBlockSink append, void *context) {
  JFile f;
  f.open(path, L"rb");
  std::vector<char> block(4096 + 1);
  wchar_t before = 0;
  for (;;) {
    unsigned n = f.read(block.data(), 4096, true);
    // A short count means the end of the file or an error; the stream's error flag tells them
    // apart.
    if (n < 4096 && std::ferror(f.getStream())) {
      JString name = f.getPath();
      throw TavikException(1, "Error reading \"%S\".", &name);
    }
    if (n < 1) break;
    block[n] = 0;
    JString text(block.data());
    append(context, text, before);
    if (text.length()) before = text[text.length() - 1];
  }
  f.close();
}

// Style bits are only added: a false scroll value does not clear bits already set. The other
// values change only if the list names them, and the last entry wins. The result tells whether a
// font was given.
bool ReadTextControlValues(JArgList *list, unsigned &style, HFONT &font, int &lines, int &characters) {
  bool fontSet = false;
  if (!list) return false;
  for (int i = 0; i < list->numArg(); ++i) {
    int id = list->attr(i);
    JArgVal const &v = list->val(i);
    if (id == WA_VERT_SCROLL) {
      if (static_cast<bool>(v)) style |= WS_VSCROLL | 0x40;
    } else if (id == WA_HORZ_SCROLL) {
      if (static_cast<bool>(v)) style |= WS_HSCROLL | 0x80;
    } else if (id == WA_FONT) {
      font = v;
      fontSet = true;
    } else if (id == WA_NUM_LINE) {
      lines = v;
    } else if (id == WA_NUM_CHAR) {
      characters = v;
    } else if (id == WA_ADD_WINDOWS_STYLE) {
      style |= static_cast<unsigned>(static_cast<unsigned long>(v));
    }
  }
  return fontSet;
}

// ---------------------------------------------------------------- life

JEditControl::JEditControl()
    : numLine(0), numChar(0), font(static_cast<HFONT>(GetStockObject(SYSTEM_FONT))), control(nullptr),
      controlStyle(WS_CHILD | ES_MULTILINE), brush(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))),
      textForeground(0), textBackground(RGB(255, 255, 255)), ownsFont(false) {}

// The native control goes with our window, whose procedure then offers its
// last notifications to nobody.
JEditControl::~JEditControl() {
  if (ownsFont) DeleteObject(font);
  DeleteObject(brush); // a stock brush ignores this
}

JEditControl *MakeEditControl(JWindow *parent, JArgList *args) {
  JEditControl *e = new JEditControl();
  e->init(parent, args);
  e->createControl();
  return e;
}

void JEditControl::init(JWindow *parent, JArgList *args) {
  JWindow::init(parent, args);
  addEventHandler(new ResizeEventHandler<JEditControl>(this, &JEditControl::resizeHandler));
  addToTabGroup(this);
}

void JEditControl::setValues(JArgList *list) {
  JWindow::setValues(list);
  HFONT given = font;
  // A font from the list stays the caller's, so ownsFont is cleared, and the old font is deleted
  // only if setFont made it. Being given the current font again must change nothing, or an owned
  // font would be deleted while still in use.
  if (ReadTextControlValues(list, controlStyle, given, numLine, numChar) && given != font) {
    if (ownsFont) DeleteObject(font);
    font = given;
    ownsFont = false;
  }
}

void JEditControl::createControl() { control = MakeChildControl(this, 0, L"EDIT", controlStyle, font); }

void JEditControl::resizeHandler(JWindow *, ResizeEvent *) {
  if (control) MoveWindow(control, 0, 0, clientWidth, clientHeight, TRUE);
}

void JEditControl::configure(bool force) {
  JWindow::configure(force);
  FitControlToText(this, control, font, controlStyle, numLine, numChar);
}

// ---------------------------------------------------------------- overrides

void JEditControl::setIsModified(bool modified) {
  if (control) SendMessageW(control, EM_SETMODIFY, modified, 0);
}

bool JEditControl::getIsModified() { return control && SendMessageW(control, EM_GETMODIFY, 0, 0) != 0; }

void JEditControl::setFocus() {
  if (control) SetFocus(control);
}

void JEditControl::menuHandler(unsigned, unsigned code) {
  EditControlEvent e(this);
  e.code = static_cast<int>(code);
  callHandlers(&e);
}

LRESULT JEditControl::defMsgHandler(UINT message, WPARAM wParam, LPARAM lParam) {
  // A read-only or disabled edit control asks with WM_CTLCOLORSTATIC instead of WM_CTLCOLOREDIT.
  // The brush stays ours; Windows does not delete it.
  if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    SetTextColor(dc, textForeground);
    SetBkColor(dc, textBackground);
    return reinterpret_cast<LRESULT>(brush);
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// ---------------------------------------------------------------- text

LRESULT JEditControl::sendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return control ? SendMessageW(control, message, wParam, lParam) : 0;
}

// Each hard and each soft (word-wrap) line end becomes one line feed. The wrap
// points are taken from the control's line starts: a line that does not begin
// after a carriage return and line feed begins at a wrap point.
JString JEditControl::getText() {
  if (!control) return JString();
  // Keeps the control from adding its own characters at soft line breaks, which would come out as
  // extra text.
  sendMessage(EM_FMTLINES, FALSE);
  int n = GetWindowTextLengthW(control);
  std::vector<wchar_t> buffer(n + 1, 0);
  GetWindowTextW(control, buffer.data(), n + 1);
  JStringBuff out;
  int lines = getLineCount(), next = 1;
  int wrapAt = lines > 1 ? static_cast<int>(sendMessage(EM_LINEINDEX, next)) : -1;
  for (int i = 0; i < n; ++i) {
    while (wrapAt >= 0 && wrapAt <= i) {
      // Take "ab cd", carriage return, line feed, "ef", wrapped before "cd": the lines start at 0,
      // 3 and 7. At 3 no line end precedes, so a line feed is added; at 7 one does, and its line
      // feed has already been copied.
      bool hard = wrapAt >= 2 && buffer[wrapAt - 1] == 10 && buffer[wrapAt - 2] == 13;
      if (wrapAt == i && !hard) out += static_cast<wchar_t>(10);
      wrapAt = ++next < lines ? static_cast<int>(sendMessage(EM_LINEINDEX, next)) : -1;
    }
    if (buffer[i] != 13) out += buffer[i];
  }
  return out.toString();
}

// Serves WM_SETTEXT and EM_REPLACESEL, which both take the text in lParam. The modified flag is
// set last because the control changes it while handling them.
void JEditControl::_setText(JString const &text, unsigned message, unsigned wParam, bool modified) {
  JString copy = ControlLineEnds(text);
  sendMessage(message, wParam, reinterpret_cast<LPARAM>(static_cast<wchar_t const *>(copy)));
  setIsModified(modified);
}

void JEditControl::setText(JString const &text, bool modified) { _setText(text, WM_SETTEXT, 0, modified); }

void JEditControl::replaceText(JString const &text) { _setText(text, EM_REPLACESEL, 0, true); }

void JEditControl::appendText(JString const &text) {
  JString copy = ControlLineEnds(text);
  appendText(copy, true);
}

// Adds the text as it stands, without converting line ends. The empty selection at the end turns
// EM_REPLACESEL into an insertion, so any earlier selection is lost.
void JEditControl::appendText(wchar_t const *text, bool canUndo) {
  int end = getTextLength();
  sendMessage(EM_SETSEL, end, end);
  sendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text ? text : L""));
}

void JEditControl::print(char const *format, ...) {
  va_list args;
  va_start(args, format);
  JString text;
  text._vsprint(format, args);
  va_end(args);
  appendText(text);
}

namespace {
void AppendBlock(void *context, JString const &block, wchar_t before) {
  static_cast<JEditControl *>(context)->appendText(ControlLineEnds(block, before), true);
}
} // namespace

bool JEditControl::loadFile(wchar_t const *path) {
  try {
    // The old text goes before the file is opened, so a failure leaves the control empty or with
    // the blocks read so far.
    setText(JString(), true);
    ReadTextBlocks(path, &AppendBlock, this);
    setFirstLine(0);
    return true;
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(1, 1003), "Could not load edit control file.");
    return false;
  }
}

JString JEditControl::getLine(int line) {
  enum { SIZE = 1000 };
  wchar_t buffer[SIZE + 1] = {0};
  buffer[0] = SIZE; // the first unit tells the control the room it has
  LRESULT n = sendMessage(EM_GETLINE, line, reinterpret_cast<LPARAM>(buffer));
  if (n < 0 || n > SIZE) n = 0;
  // EM_GETLINE writes no terminator. A line is cut at 1000 characters, and for an empty one this
  // also wipes the size stored in buffer[0].
  buffer[n] = 0;
  return JString(buffer);
}

int JEditControl::getCurLineNum() {
  DWORD start = 0, end = 0;
  // The positions are fetched through pointers because the message's return value has only 16 bits
  // for each.
  sendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return static_cast<int>(sendMessage(EM_LINEFROMCHAR, start));
}

JString JEditControl::getCurLine() { return getLine(getCurLineNum()); }
int JEditControl::getLineCount() { return static_cast<int>(sendMessage(EM_GETLINECOUNT)); }
int JEditControl::getFirstVisibleLine() { return static_cast<int>(sendMessage(EM_GETFIRSTVISIBLELINE)); }
int JEditControl::getTextLength() { return control ? GetWindowTextLengthW(control) : 0; }

void JEditControl::setFirstLine(int line) { sendMessage(EM_LINESCROLL, 0, line - getFirstVisibleLine()); }

void JEditControl::getSel(int *start, int *end) {
  DWORD s = 0, e = 0;
  sendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  if (start) *start = static_cast<int>(s);
  if (end) *end = static_cast<int>(e);
}

void JEditControl::setTabStop(int characters) {
  // Tab stops count in quarters of an average character width, and a single value repeats across
  // the line: 8 characters give 32.
  int units = characters * 4;
  sendMessage(EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&units));
}

// ---------------------------------------------------------------- appearance

void JEditControl::setFont(wchar_t const *face, int points, int weight) {
  int pixelsY = 96;
  if (hwnd) {
    JWinDC dc(this);
    pixelsY = dc.getLOGPIXELSY();
  }
  int height = -static_cast<int>(std::lround(points * pixelsY / 72.0));
  HFONT made = CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face ? face : L"");
  if (!made) return;
  HFONT old = font;
  bool ownedOld = ownsFont;
  font = made;
  ownsFont = true;
  // The control gets the new font before the old one is deleted, or it would hold a dead handle.
  // If there is no control yet, the font waits for createControl.
  sendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  if (ownedOld) DeleteObject(old);
}

void JEditControl::setBackground(COLORREF colour, bool redraw) {
  HBRUSH made = CreateSolidBrush(colour);
  // The old brush is kept if no new one can be made. The brush fills the empty area and
  // textBackground lies behind the letters, so the two must change together.
  if (!made) return;
  DeleteObject(brush);
  brush = made;
  textBackground = colour;
  if (redraw && control) InvalidateRect(control, nullptr, TRUE);
}

void JEditControl::setForeground(COLORREF colour, bool redraw) {
  textForeground = colour;
  if (redraw && control) InvalidateRect(control, nullptr, TRUE);
}
