/*
 * Lays an EDIT control over a table cell and passes its keys, characters and changes on to the
 * table. MakeTableCellEditor builds the object, initialises the window and then creates the
 * control, which is subclassed: SubclassProc finds the editor through the control's user data and
 * wndProc picks the handler. Calls into the table may destroy the editor while one of its handlers
 * is still running, so these handlers hold an EditorLifeGuard and touch no member once it reports
 * the editor gone. Losing the focus ends the editor's life.
 */
#include <tavik/jtablecelleditor.h>
#include <tavik/japp.h>
#include <tavik/jtablewin.h>
#include "callbackguard.h"
#include <cctype>
#include <cwctype>

// Watches the editor for the length of a call that may end in its destruction.
struct EditorLifeGuard {
  JTableCellEditor::LifeWatch watch;
  JTableCellEditor *editor;
  // Guards form a chain on the stack, the newest first, with editor->watch as its head. When
  // keyDown leads to focusLost, two are linked, and the destructor marks both, so the outer
  // handler learns of the loss as well.
  explicit EditorLifeGuard(JTableCellEditor *e) : watch{false, e->watch}, editor(e) { e->watch = &watch; }
  ~EditorLifeGuard() {
    // Unlinking writes to the editor, which is possible only while it still exists.
    if (!watch.gone) editor->watch = watch.outer;
  }
  bool gone() const { return watch.gone; }
};

namespace {
// Characters that may start a new row on the insert row. Beyond ASCII the C
// library's narrow test knows nothing, so the wide one decides there.
bool IsPrintable(WPARAM ch) {
  if (ch < 0x80) return std::isprint(static_cast<int>(ch)) != 0;
  // wint_t has 16 bits on Windows, so a larger value would be cut down to some other character; it
  // is refused instead.
  return ch <= 0xFFFF && std::iswprint(static_cast<wint_t>(ch)) != 0;
}

// GetKeyState reports a held key in its top bit, which makes the short negative.
bool ShiftHeld() { return GetKeyState(VK_SHIFT) < 0; }
} // namespace

JTableCellEditor::JTableCellEditor(JTableWin *t)
    : table(t), control(nullptr), controlStyle(WS_CHILD | WS_BORDER), previousProc(nullptr), initialising(false),
      watch(nullptr) {}

JTableCellEditor::~JTableCellEditor() {
  // No message may reach this object any more, whatever happens to the control.
  if (control && previousProc) {
    // The procedure goes back before the user data is cleared. In the other order a message in
    // between would find no editor and go to DefWindowProcW, past the edit control's own code.
    SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc));
    SetWindowLongPtrW(control, GWLP_USERDATA, 0);
  }
  // With the subclass removed, a later WM_KILLFOCUS no longer comes here, so shortcuts switched
  // off on WM_SETFOCUS have to be switched on now.
  enableAccel(true);
  for (LifeWatch *w = watch; w; w = w->outer) w->gone = true;
  watch = nullptr;
  table = nullptr;
  control = nullptr;
}

JTableCellEditor *MakeTableCellEditor(JWindow *parent, JTableWin *table, JArgList *args) {
  JTableCellEditor *e = new JTableCellEditor(table);
  e->init(parent, args);
  // If the control cannot be created the editor is returned all the same, with control null; the
  // text and selection methods then do nothing or give empty results.
  e->createControl();
  return e;
}

void JTableCellEditor::init(JWindow *parent, JArgList *list) {
  JWindow::init(parent, list);
  addEventHandler(new ResizeEventHandler<JTableCellEditor>(this, &JTableCellEditor::resizeHandler));
  configure(false);
}

void JTableCellEditor::setValues(JArgList *list) {
  JWindow::setValues(list);
  if (!list) return;
  // Style bits only accumulate and are read once, in createControl; values set after that do not
  // change an existing control.
  for (int i = 0; i < list->numArg(); ++i)
    if (list->attr(i) == WA_ADD_WINDOWS_STYLE) controlStyle |= static_cast<unsigned long>(list->val(i));
}

void JTableCellEditor::resizeHandler(JWindow *, ResizeEvent *) {
  if (control) MoveWindow(control, 0, 0, width(), height(), TRUE);
}

void JTableCellEditor::createControl() {
  // Filling the control below raises EN_CHANGE, and menuHandler must not report that to the table
  // as an edit by the user.
  initialising = true;
  int row = table ? table->curRow() : -1, col = table ? table->curCol() : -1;
  // Null without a table or a valid current column; the control then keeps its default style, font
  // and margins.
  JTableCol const *column = table && table->isValidCol(col) ? &table->getCol(col) : nullptr;
  if (column && column->autoScroll) controlStyle |= ES_AUTOHSCROLL;
  if (column && column->align == 2) controlStyle |= ES_RIGHT;

  control = CreateWindowExW(0, L"EDIT", L"", controlStyle, 0, 0, width(), height(), getWindow(), nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  if (!control) {
    initialising = false;
    return;
  }
  // The editor must be in place before the procedure is switched, since SubclassProc sends
  // messages without one to DefWindowProcW.
  SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  previousProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&JTableCellEditor::SubclassProc)));

  if (column) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(column->font), FALSE);
    // Leaves half a character free at the left, 4 pixels for a character width of 8.
    SendMessageW(control, EM_SETMARGINS, EC_LEFTMARGIN, MAKELONG(column->charWidth / 2, 0));
  }
  ShowWindow(control, SW_SHOW);
  setText(table ? table->getCellString(row, col) : JString(), false);
  setIsModified(false);
  initialising = false;
}

// ---------------------------------------------------------------- text

JString JTableCellEditor::getText() const {
  if (!control) return JString();
  // Windows may report more than the real length, so this sizes the buffer only, and the text is
  // cut to the number of units actually copied.
  int n = GetWindowTextLengthW(control);
  JString text(n, L' ');
  int got = GetWindowTextW(control, text, n + 1);
  text.trunc(got);
  return text;
}

int JTableCellEditor::getTextLength() const { return control ? GetWindowTextLengthW(control) : 0; }

void JTableCellEditor::setText(JString const &text, bool modified) { _setText(text, WM_SETTEXT, 0, modified); }

void JTableCellEditor::replaceText(JString const &text) { _setText(text, EM_REPLACESEL, 0, true); }

// Serves both WM_SETTEXT, which replaces the whole text, and EM_REPLACESEL, which replaces the
// selection. The 0 passed as wParam for the latter makes the replacement impossible to undo. The
// modified flag is set last because changing the text alters it.
void JTableCellEditor::_setText(JString const &text, UINT msg, WPARAM wParam, bool modified) {
  if (!control) return;
  SendMessageW(control, msg, wParam, reinterpret_cast<LPARAM>(static_cast<wchar_t *>(text)));
  setIsModified(modified);
}

// The positions come through the pointers, since the message's return value packs them into 16
// bits each. Equal values mean a bare caret; without a control both are 0.
void JTableCellEditor::getSel(int &start, int &end) const {
  DWORD s = 0, e = 0;
  if (control) SendMessageW(control, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  start = static_cast<int>(s);
  end = static_cast<int>(e);
}

LRESULT JTableCellEditor::sendMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  return control ? SendMessageW(control, msg, wParam, lParam) : 0;
}

void JTableCellEditor::setTabStop(int n) {
  // Tab stops are measured in dialog units, a quarter of the average character width, so a stop
  // after 8 characters is 32.
  int stop = n * 4;
  if (control) SendMessageW(control, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
}

void JTableCellEditor::setIsModified(bool modified) {
  if (control) SendMessageW(control, EM_SETMODIFY, modified ? TRUE : FALSE, 0);
}

bool JTableCellEditor::getIsModified() { return control && SendMessageW(control, EM_GETMODIFY, 0, 0) != 0; }

void JTableCellEditor::setFocus() {
  if (!control) return;
  SetFocus(control);
  // Selects the whole text, so that the first typed character replaces it.
  SendMessageW(control, EM_SETSEL, 0, -1);
}

void JTableCellEditor::deleteCellEditor() {
  // The table may delete this object here, so callers must not use any member afterwards.
  if (table) table->deleteCellEditor();
}

void JTableCellEditor::menuHandler(unsigned, unsigned code) {
  if (code == EN_CHANGE && !initialising && table) table->notifyChange(getText());
}

// ---------------------------------------------------------------- the control's messages

LRESULT CALLBACK JTableCellEditor::SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto *editor = reinterpret_cast<JTableCellEditor *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!editor) return DefWindowProcW(hwnd, msg, wParam, lParam);
  // Stays 0 if wndProc throws before it has returned a result.
  LRESULT result = 0;
  GuardCallback("Error while handling cell editor message %x.", msg,
                [&] { result = editor->wndProc(hwnd, msg, wParam, lParam); });
  return result;
}

LRESULT JTableCellEditor::wndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
  case WM_SETFOCUS:
    // Keys typed into the cell must not fire menu shortcuts.
    enableAccel(false);
    break;
  case WM_KILLFOCUS: return focusLost(hwnd, msg, wParam, lParam);
  case WM_KEYDOWN: return keyDown(hwnd, msg, wParam, lParam);
  case WM_CHAR: return character(hwnd, msg, wParam, lParam);
  }
  // WM_SETFOCUS comes here too: the edit control needs it to show its caret.
  return CallWindowProcW(previousProc, hwnd, msg, wParam, lParam);
}

LRESULT JTableCellEditor::focusLost(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc = previousProc;
  EditorLifeGuard guard(this);
  // Done before the table is told, so that shortcuts work again even when the next step destroys
  // the editor.
  enableAccel(true);
  if (getIsModified() && table) table->notifyChange(getText());
  if (guard.gone()) return 0; // the control went with the editor
  // The control handles the loss of focus while it still exists; only then may the editor be
  // deleted.
  LRESULT result = CallWindowProcW(proc, hwnd, msg, wParam, lParam);
  // An editor lives only while it has the focus.
  if (!guard.gone()) deleteCellEditor();
  return result;
}

// Keys that could leave the cell are first offered to the cell window's handlers, and the edit
// control sees only those that none of them took.
LRESULT JTableCellEditor::keyDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  JWindow *cells = table ? table->cellWin() : nullptr;
  if (!cells) return CallWindowProcW(previousProc, hwnd, msg, wParam, lParam);
  int start = 0, end = 0;
  getSel(start, end);
  bool offer = false;
  switch (wParam) {
  case VK_TAB:
  case VK_RETURN:
  case VK_HOME:
  case VK_UP:
  case VK_DOWN: offer = true; break;
  // Left and Right are offered only at the ends of the text. In "abc" with the caret after "a"
  // both stay in the control. With everything selected, as setFocus leaves it, start is 0 and end
  // is 3, so both are offered.
  case VK_LEFT: offer = start == 0; break;
  case VK_RIGHT: offer = end == getTextLength(); break;
  case VK_INSERT:
  case VK_DELETE: offer = ShiftHeld(); break;
  }
  if (offer) {
    KeyboardEvent key(cells, msg, wParam, lParam);
    EditorLifeGuard guard(this);
    // The table may have moved or destroyed this editor, or changed the rows.
    if (cells->callHandlers(&key) > 0 || guard.gone()) return 0;
  }
  return CallWindowProcW(previousProc, hwnd, msg, wParam, lParam);
}

LRESULT JTableCellEditor::character(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (wParam == L'\t' || wParam == L'\r') return 0; // neither beeps nor lands in the cell
  // Control characters such as backspace skip this step and go straight to the control, so they
  // never start a new row.
  if (IsPrintable(wParam) && table) {
    EditorLifeGuard guard(this);
    // On the insert row the table makes the row and hands the character on itself.
    if (table->autoInsertRow(msg, wParam, lParam) || guard.gone()) return 0;
  }
  return CallWindowProcW(previousProc, hwnd, msg, wParam, lParam);
}
