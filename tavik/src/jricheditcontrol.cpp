/*
 * Hosts a system rich edit control in a child window, keeps it as large as the client area and
 * wraps its messages in methods. The style bits and font gathered by setValues take effect when
 * createControl makes the inner window, so they have to be set before that. Text passes through
 * ControlLineEnds on its way in and loses its carriage returns on its way out. Until the control
 * exists, the methods do nothing or return empty or zero results. Notification codes reach the
 * registered handlers as RichEditControlEvent objects.
 */
#include <tavik/jricheditcontrol.h>
#include <tavik/jeditcontrol.h>
#include <tavik/jfile.h>
#include "controlsupport.h"
#include <richedit.h>
#include <vector>

RichEditControlEvent::RichEditControlEvent(JRichEditControl *c, int notification)
    : Event(0, c), control(c), code(notification) {}

// The default font is a stock object that belongs to the system and needs no deletion.
JRichEditControl::JRichEditControl()
    : numLine(0), numChar(0), font(static_cast<HFONT>(GetStockObject(SYSTEM_FONT))), control(nullptr),
      style(WS_CHILD | ES_MULTILINE) {}

JRichEditControl::~JRichEditControl() {}

JRichEditControl *MakeRichEditControl(JWindow *parent, JArgList *args) {
  JRichEditControl *r = new JRichEditControl();
  r->init(parent, args);
  r->createControl();
  return r;
}

void JRichEditControl::init(JWindow *parent, JArgList *args) {
  JWindow::init(parent, args);
  addEventHandler(new ResizeEventHandler<JRichEditControl>(this, &JRichEditControl::resizeHandler));
  addToTabGroup(this);
}

// Attributes only add style bits: a false scroll attribute leaves the style alone and does not
// clear bits set earlier.
void JRichEditControl::setValues(JArgList *list) {
  JWindow::setValues(list);
  if (!list) return;
  for (int i = 0; i < list->numArg(); ++i) {
    int id = list->attr(i);
    JArgVal const &v = list->val(i);
    if (id == WA_VERT_SCROLL) {
      if (static_cast<bool>(v)) style |= WS_VSCROLL | ES_AUTOVSCROLL;
    } else if (id == WA_HORZ_SCROLL) {
      if (static_cast<bool>(v)) style |= WS_HSCROLL | ES_AUTOHSCROLL;
    } else if (id == WA_FONT) {
      font = v;
    } else if (id == WA_NUM_LINE) {
      numLine = v;
    } else if (id == WA_NUM_CHAR) {
      numChar = v;
    } else if (id == WA_ADD_WINDOWS_STYLE) {
      style |= static_cast<unsigned>(static_cast<unsigned long>(v));
    }
  }
}

void JRichEditControl::createControl() {
  // Loading the library registers the window class used below. It is loaded once per process and
  // never freed, because the class must last as long as any control made from it.
  static HMODULE library = LoadLibraryW(L"riched20.dll");
  if (!library) Fatal("richeditctrl", 278, "Could not load Richedit DLL riched20.dll");
  control = MakeChildControl(this, 0, L"RichEdit20W", style, font);
}

void JRichEditControl::resizeHandler(JWindow *, ResizeEvent *) {
  // init registers this handler before createControl runs, so a resize can arrive while there is
  // no control.
  if (control) MoveWindow(control, 0, 0, clientWidth, clientHeight, TRUE);
}

void JRichEditControl::configure(bool) {
  FitControlToText(this, control, font, style, numLine, numChar);
}

void JRichEditControl::setFocus() {
  if (control) SetFocus(control);
}

void JRichEditControl::menuHandler(unsigned, unsigned code) {
  // The event lives on the stack, so a handler must not keep its address after returning.
  RichEditControlEvent e(this, static_cast<int>(code));
  callHandlers(&e);
}

// ---------------------------------------------------------------- text

void JRichEditControl::_setText(JString const &text, unsigned message, unsigned param, bool modified) {
  if (!control) return;
  JString copy = ControlLineEnds(text);
  SendMessageW(control, message, param, reinterpret_cast<LPARAM>(static_cast<wchar_t const *>(copy)));
  // Comes after the text has changed, because changing it affects the modify flag too; set
  // earlier, the caller's choice would be lost.
  SendMessageW(control, EM_SETMODIFY, modified, 0);
}

void JRichEditControl::setText(JString const &text, bool modified) { _setText(text, WM_SETTEXT, 0, modified); }

// The 0 makes the replacement one that cannot be undone, whereas appendText passes TRUE and can
// be.
void JRichEditControl::replaceText(JString const &text) { _setText(text, EM_REPLACESEL, 0, true); }

void JRichEditControl::appendText(JString const &text) {
  if (!control) return;
  // Positions count a paragraph end as one character, as the selection does.
  GETTEXTLENGTHEX length = {GTL_NUMCHARS, 1200};
  LRESULT end = SendMessageW(control, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0);
  // An empty range at the end makes the replacement below a pure insertion: after 10 characters it
  // is 10 to 10. The user's former selection is not restored.
  CHARRANGE caret = {static_cast<LONG>(end), static_cast<LONG>(end)};
  SendMessageW(control, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&caret));
  JString copy = ControlLineEnds(text);
  SendMessageW(control, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(static_cast<wchar_t const *>(copy)));
}

JString JRichEditControl::getText() {
  if (!control) return JString();
  int n = GetWindowTextLengthW(control);
  // The length excludes the terminator, hence the extra unit.
  std::vector<wchar_t> buffer(n + 1, 0);
  GetWindowTextW(control, buffer.data(), n + 1);
  JString text(buffer.data());
  // The window text marks a paragraph end with a carriage return and a line feed; only the line
  // feed is kept.
  text.removeChar(13);
  return text;
}

// Counts the carriage returns that getText drops: two one-letter paragraphs have length 4 here but
// 3 in getText's result.
int JRichEditControl::getTextLength() { return control ? GetWindowTextLengthW(control) : 0; }

// Use the two outputs for positions, because the returned value packs both into 16 bits each and
// cannot express larger ones. Either pointer may be null.
long JRichEditControl::getSel(int *start, int *end) {
  DWORD s = 0, e = 0;
  LRESULT r = control ? SendMessageW(control, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e)) : 0;
  if (start) *start = static_cast<int>(s);
  if (end) *end = static_cast<int>(e);
  return static_cast<long>(r);
}

// Lines count from 0, and a line longer than 1000 units is cut.
JString JRichEditControl::getLine(int n) {
  enum { SIZE = 1000 };
  wchar_t buffer[SIZE + 1] = {0};
  buffer[0] = SIZE; // the first unit tells the control the room it has
  LRESULT got = control ? SendMessageW(control, EM_GETLINE, n, reinterpret_cast<LPARAM>(buffer)) : 0;
  if (got < 0 || got > SIZE) got = 0;
  // The control hands over a paragraph's end with its last line.
  while (got > 0 && (buffer[got - 1] == 13 || buffer[got - 1] == 10)) --got;
  // The message writes no terminator of its own. For an empty line this also overwrites the size
  // placed in the first unit, which would otherwise be returned as a character.
  buffer[got] = 0;
  return JString(buffer);
}

int JRichEditControl::getCurLineNum() {
  if (!control) return 0;
  CHARRANGE selection = {0, 0};
  SendMessageW(control, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  return static_cast<int>(SendMessageW(control, EM_EXLINEFROMCHAR, 0, selection.cpMin));
}

JString JRichEditControl::getCurLine() { return getLine(getCurLineNum()); }

long JRichEditControl::getLineCount() {
  return control ? static_cast<long>(SendMessageW(control, EM_GETLINECOUNT, 0, 0)) : 0;
}

// ---------------------------------------------------------------- colours and settings

void JRichEditControl::setColor(int first, int last, COLORREF color) {
  if (!control) return;
  // Colouring works on the selection, so the user's selection is saved here and put back at the
  // end.
  CHARRANGE kept = {0, 0};
  SendMessageW(control, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&kept));
  // The end is exclusive: first 2 and last 5 colour the characters 2, 3 and 4.
  CHARRANGE range = {first, last};
  SendMessageW(control, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
  setSelectedColor(color);
  SendMessageW(control, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&kept));
}

void JRichEditControl::setSelectedColor(COLORREF color) {
  if (!control) return;
  CHARFORMAT2W format = CHARFORMAT2W();
  format.cbSize = sizeof(format);
  // Only the colour is marked as valid, so the size, face and weight of the text stay as they are.
  format.dwMask = CFM_COLOR;
  format.dwEffects = 0; // not the automatic colour
  format.crTextColor = color;
  SendMessageW(control, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
}

void JRichEditControl::setTabStop(int n) {
  if (!control) return;
  // Tab stops are measured in quarters of an average character width, so 8 characters become 32
  // units. The single value sets the distance between all stops.
  int units = n * 4;
  SendMessageW(control, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&units));
}

// Replaces the whole mask and returns the previous one, with which a caller can restore it.
long JRichEditControl::setEventMask(long mask) {
  return control ? static_cast<long>(SendMessageW(control, EM_SETEVENTMASK, 0, mask)) : 0;
}

long JRichEditControl::isModified() {
  return control ? static_cast<long>(SendMessageW(control, EM_GETMODIFY, 0, 0)) : 0;
}

// ---------------------------------------------------------------- files

namespace {
void AppendBlock(void *context, JString const &block, wchar_t before) {
  // A line feed whose carriage return ended the previous block gets none of its own.
  JString piece = block;
  if (before == 13 && piece.length() && piece[0] == 10) piece = piece(1, piece.length());
  static_cast<JRichEditControl *>(context)->appendText(piece);
}
} // namespace

void JRichEditControl::scrollToTop() {
  if (!control) return;
  LRESULT first = SendMessageW(control, EM_GETFIRSTVISIBLELINE, 0, 0);
  SendMessageW(control, EM_LINESCROLL, 0, -first);
}

bool JRichEditControl::loadFile(wchar_t const *path) {
  try {
    // The old text is dropped before the file is read. If reading fails midway, the control keeps
    // the blocks appended so far and the method returns false.
    setText(JString(), true);
    ReadTextBlocks(path, &AppendBlock, this);
    // Each append moves the caret to the end, so the view is brought back to the first line.
    scrollToTop();
    return true;
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(1, 1016), "Could not load RichEdit file.");
    return false;
  }
}
