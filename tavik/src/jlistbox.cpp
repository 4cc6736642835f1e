/*
 * Wraps a native list box inside a window of its own. The outer window is set up first, then the
 * native control is created as its child and follows its size. Item operations are messages to
 * that control, and their results, including the negative error codes, are handed back as plain
 * integers. Notifications travel the other way: their code is put into a list box event that goes
 * to the registered handlers, and the Return key takes the same path.
 */
#include <tavik/jlistbox.h>
#include <tavik/japp.h>
#include <tavik/jeditcontrol.h>
#include "controlsupport.h"
#include "widgetbridge.h"
#include <vector>

ListBoxEvent::ListBoxEvent(JListBox *l) : Event(0, l), listBox(l), code(0) {}

// Return in a list box counts as a double click.
int OfferListBoxReturn(JWindow *listBoxWindow) {
  JListBox *list = dynamic_cast<JListBox *>(listBoxWindow);
  // A window that is not a list box gives 0 without any handler being called.
  if (!list) return 0;
  ListBoxEvent e(list);
  e.code = LBN_DBLCLK;
  return list->callHandlers(&e);
}

JListBox::JListBox(int characters, int lines)
    : numLine(lines), numChar(characters), font(DEFAULT_VAR_FONT), control(nullptr), controlStyle(WS_CHILD) {}

JListBox::~JListBox() {}

JListBox *MakeListBox(JWindow *parent, JArgList *args, int characters, int lines) {
  JListBox *l = new JListBox(characters, lines);
  l->init(parent, args);
  // The native control is a child of this window and is created with the style and font as they
  // then stand, so it comes after init.
  l->createControl();
  return l;
}

void JListBox::init(JWindow *parent, JArgList *args) {
  JWindow::init(parent, args);
  addEventHandler(new ResizeEventHandler<JListBox>(this, &JListBox::resizeHandler));
  addToTabGroup(this);
}

void JListBox::setValues(JArgList *list) {
  JWindow::setValues(list);
  ReadTextControlValues(list, controlStyle, font, numLine, numChar);
}

void JListBox::createControl() {
  // LBS_NOTIFY makes the control report selection changes and double clicks, which menuHandler
  // depends on. LBS_SORT makes addString place items by their text instead of at the end.
  controlStyle |= WS_VSCROLL | LBS_NOTIFY | LBS_SORT | LBS_HASSTRINGS | LBS_WANTKEYBOARDINPUT;
  control = MakeChildControl(this, WS_EX_CLIENTEDGE, L"LISTBOX", controlStyle, font);
}

void JListBox::resizeHandler(JWindow *, ResizeEvent *) {
  if (control) MoveWindow(control, 0, 0, clientWidth, clientHeight, TRUE);
}

void JListBox::configure(bool force) {
  JWindow::configure(force);
  FitControlToText(this, control, font, controlStyle, numLine, numChar);
}

void JListBox::setFocus() {
  if (control) SetFocus(control);
}

void JListBox::menuHandler(unsigned, unsigned code) {
  ListBoxEvent e(this);
  e.code = static_cast<int>(code);
  callHandlers(&e);
}

// ---------------------------------------------------------------- items

LRESULT JListBox::sendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Before the control exists each message yields 0, which is not an error code.
  return control ? SendMessageW(control, message, wParam, lParam) : 0;
}

namespace {
LPARAM Text(wchar_t const *text) { return reinterpret_cast<LPARAM>(text ? text : L""); }
} // namespace

int JListBox::getCount() { return static_cast<int>(sendMessage(LB_GETCOUNT)); }
int JListBox::getCurSel() { return static_cast<int>(sendMessage(LB_GETCURSEL)); }
int JListBox::setCurSel(int index) { return static_cast<int>(sendMessage(LB_SETCURSEL, index)); }
int JListBox::addString(wchar_t const *text) { return static_cast<int>(sendMessage(LB_ADDSTRING, 0, Text(text))); }

int JListBox::addString(int data, wchar_t const *text) {
  // The list is sorted, so the data must go to the index the control returns, not to the last one.
  // A negative index is an error and gets no data.
  int index = addString(text);
  if (index >= 0) setItemData(index, data);
  return index;
}

int JListBox::setItemData(int index, int data) {
  return static_cast<int>(sendMessage(LB_SETITEMDATA, index, static_cast<LPARAM>(data)));
}

int JListBox::getItemData(int index) { return static_cast<int>(sendMessage(LB_GETITEMDATA, index)); }

int JListBox::insertString(int index, wchar_t const *text) {
  return static_cast<int>(sendMessage(LB_INSERTSTRING, index, Text(text)));
}

int JListBox::deleteString(int index) { return static_cast<int>(sendMessage(LB_DELETESTRING, index)); }
void JListBox::clear() { sendMessage(LB_RESETCONTENT); }

// The search begins after item start. The cast through int matters in 64-bit programs: the
// unsigned value of -1 has to arrive as -1, which means "search from the top", and not as
// 4294967295.
int JListBox::selectString(wchar_t const *text, unsigned start) {
  return static_cast<int>(sendMessage(LB_SELECTSTRING, static_cast<WPARAM>(static_cast<int>(start)), Text(text)));
}

// Matches the beginning of an item, without regard to case: "ab" finds "Abc".
int JListBox::findString(wchar_t const *text, unsigned start) {
  return static_cast<int>(sendMessage(LB_FINDSTRING, static_cast<WPARAM>(static_cast<int>(start)), Text(text)));
}

// Matches the whole item, still without regard to case: "ab" does not find "Abc".
int JListBox::findStringExact(wchar_t const *text, unsigned start) {
  return static_cast<int>(
      sendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(static_cast<int>(start)), Text(text)));
}

long JListBox::getCurItem() {
  int sel = getCurSel();
  // Here -1 means that nothing is selected, so an item whose data is -1 cannot be told apart from
  // that.
  return sel < 0 ? -1 : getItemData(sel);
}

// Takes item data but returns an index: the first item carrying that data is selected. Without a
// match the selection stays as it was and the result is -1.
long JListBox::setCurItem(int data) {
  int n = getCount();
  for (int i = 0; i < n; ++i)
    if (getItemData(i) == data) {
      setCurSel(i);
      return i;
    }
  return -1;
}

JString JListBox::getListString(int index) {
  LRESULT n = sendMessage(LB_GETTEXTLEN, index);
  // The test of the control is needed as well, because sendMessage answers 0 without one and that
  // would pass for an empty item.
  if (n < 0 || !control) return JString();
  std::vector<wchar_t> buffer(static_cast<size_t>(n) + 1, 0);
  LRESULT got = sendMessage(LB_GETTEXT, index, reinterpret_cast<LPARAM>(buffer.data()));
  // An error or a length beyond the buffer counts as empty text, which keeps the terminator below
  // inside the buffer.
  if (got < 0 || got > n) got = 0;
  buffer[got] = 0;
  return JString(buffer.data());
}

JString JListBox::getCurString() { return getListString(getCurSel()); }

void JListBox::setListString(int index, wchar_t const *text) {
  sendMessage(LB_DELETESTRING, index);
  // Inserting keeps the item at its index even in a sorted list, where adding could move it. The
  // new item does not take over the old one's data.
  sendMessage(LB_INSERTSTRING, index, Text(text));
}
