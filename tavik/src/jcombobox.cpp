/*
 * Lets the user choose one of a list of items, shown in a prompt and in a popup list below it. The
 * combo box owns the items, the current index and the popup; the popup keeps just its highlight
 * and scroll position and reads the items through the combo box. dropDownList shows the popup and
 * runs its own message loop until it closes, so it returns after the choice has been made. A
 * choice comes back through dropDownHandler to setCurSel, which updates the text and calls the
 * handlers. The scroll, arrow and colour arithmetic stands in free functions that touch no window.
 */
#include <tavik/jcombobox.h>
#include <tavik/japp.h>
#include <tavik/jdevcontext.h>
#include <algorithm>
#include <cwctype>

namespace {
COLORREF const WHITE = RGB(255, 255, 255);

// An empty prefix matches every name, a null one matches none.
bool BeginsWith(JString const &name, wchar_t const *prefix, bool ignoreCase) {
  if (!prefix) return false;
  int n = static_cast<int>(wcslen(prefix));
  if (n > name.length()) return false;
  for (int i = 0; i < n; ++i) {
    wchar_t a = name[i], b = prefix[i];
    if (ignoreCase) {
      a = static_cast<wchar_t>(std::towlower(a));
      b = static_cast<wchar_t>(std::towlower(b));
    }
    if (a != b) return false;
  }
  return true;
}

int CompareItems(JComboItem const *a, JComboItem const *b) { return static_cast<int>(JComboBox::cmp_item(*a, *b)); }
} // namespace

JComboItem::JComboItem(wchar_t const *n, int d)
    : data(d), name(n ? n : L""), foreground(0), background(WHITE) {}

ComboBoxEvent::ComboBoxEvent(JComboBox *c, int k) : Event(k, c), comboBox(c) {}

DriveSelectEvent::DriveSelectEvent(JDriveSelect *d, char const *root)
    : Event(0, d), driveSelect(d), drive(root ? root : "") {}

DriveSelectEvent::DriveSelectEvent(JDriveSelect *d, JString const &root) : Event(0, d), driveSelect(d), drive(root) {}

// ---------------------------------------------------------------- plain arithmetic

int DropDownFirstVisible(int highlighted, int firstVisible, int rowsShown, int count) {
  int first = firstVisible;
  // A highlight outside the window, above it as well as below, is brought to the last row: item 25
  // with 10 rows gives 25 - 10 + 1 = 16. No highlight (-1) gives a negative first row, which the
  // last line raises to 0.
  if (highlighted < first || highlighted > first + rowsShown - 1) first = highlighted - rowsShown + 1;
  // A list that lost items since it was last shown would show empty rows.
  first = std::min(first, count - rowsShown);
  return std::max(first, 0);
}

int DropDownScrollTarget(int code, int position, int trackPosition, int page, int minimum, int count, int rowsShown,
                         int &newPosition) {
  // newPosition is written before the range check, so after a refusal it holds the refused value
  // and the caller must keep its old one.
  switch (code) {
  case SB_LINEUP: newPosition = position - 1; break;
  case SB_LINEDOWN: newPosition = position + 1; break;
  case SB_PAGEUP: newPosition = position - page; break;
  case SB_PAGEDOWN: newPosition = position + page; break;
  // SB_THUMBTRACK has already followed the thumb, so letting it go keeps the position.
  case SB_THUMBPOSITION: newPosition = position; break;
  case SB_THUMBTRACK: newPosition = trackPosition; break;
  case SB_TOP: newPosition = minimum; break;
  case SB_BOTTOM: newPosition = count - rowsShown; break;
  default: return DROP_SCROLL_UNKNOWN_CODE;
  }
  // The last valid position still fills all rows: 30 items in 10 rows allow 0 to 20. A page down
  // from 15 aims at 25 and is refused, not cut to 20.
  if (newPosition < minimum || newPosition > count - rowsShown) return DROP_SCROLL_REFUSED;
  return DROP_SCROLL_TO;
}

int ComboArrowTarget(int current, int count, int direction, bool shift) {
  // A positive direction goes up the list: from 3 to 2. The result may be -1 or count at the ends,
  // which setCurSel ignores.
  if (!shift) return current - direction;
  return direction > 0 ? 0 : count - 1;
}

COLORREF NextCustomColor(COLORREF const colours[16], COLORREF current, int direction) {
  // The remainder is taken twice because it can be negative in C++: from entry 0 with direction
  // -1, -1 + 16 gives entry 15.
  for (int i = 0; i < 16; ++i)
    if (colours[i] == current) return colours[((i + direction) % 16 + 16) % 16];
  return colours[0];
}

JArray<JString> SplitDriveStrings(wchar_t const *buffer, int length) {
  JArray<JString> roots;
  int i = 0;
  // The buffer holds strings that each end in a zero, with an empty string after the last. The
  // length is checked as well, so a buffer without that end is not read past.
  while (buffer && i < length && buffer[i]) {
    int start = i;
    while (i < length && buffer[i]) ++i;
    roots.add(JString::fromUnits(buffer + start, i - start));
    ++i;
  }
  return roots;
}

// ---------------------------------------------------------------- JComboBox

JComboBox::JComboBox(JString const &p, int pfw, int fw)
    : JPromptBase(p, pfw, fw), list(nullptr), current(-1), rows(20), loopAlive(nullptr) {
  iconStyle = 1;
  modifiedOnChange = true;
}

JComboBox::~JComboBox() {
  // dropDownList may still be running further up the stack. The flag lives in its frame and tells
  // it that this object and the list are gone.
  if (loopAlive) *loopAlive = false;
  delete list;
  list = nullptr;
}

JComboBox *MakeComboBox(JWindow *parent, JArgList *list, JString const &prompt, int pfw, int fw) {
  JComboBox *c = new JComboBox(prompt, pfw, fw);
  c->init(parent, list);
  return c;
}

JComboBox *MakeComboBox(JWindow *parent, JArgList *list, JString const &prompt, int fw) {
  return MakeComboBox(parent, list, prompt, -1, fw);
}

void JComboBox::init(JWindow *parent, JArgList *args) {
  JPromptBase::init(parent, args);
  // Runs after the base has been given the arguments, so that the popup receives the final font
  // and row count.
  makeDropDown();
}

void JComboBox::makeDropDown() {
  JArgList a;
  a.add(WA_FONT, textFont);
  a.add(WA_NUM_DISP_ROW, rows);
  list = MakeDropDown(this, &a, current);
}

void JComboBox::setValues(JArgList *args) {
  JPromptBase::setValues(args);
  if (!args) return;
  for (int i = 0; i < args->numArg(); ++i)
    if (args->attr(i) == WA_NUM_DISP_ROW) rows = args->val(i);
}

int JComboBox::addString(wchar_t const *t, COLORREF fg, COLORREF bg) {
  JComboItem it(t, -1);
  it.foreground = fg;
  it.background = bg;
  items.add(it);
  // The next sortList may move the new item if sorting is on, so the returned index holds until
  // then.
  sorted = false;
  return items.count - 1;
}

int JComboBox::addString(int data, wchar_t const *t) {
  items.add(JComboItem(t, data));
  sorted = false;
  return items.count - 1;
}

void JComboBox::insertString(int index, wchar_t const *t) {
  // An index equal to the count is valid and appends.
  if (index < 0 || index > items.count) return;
  items.insert(JComboItem(t, -1), index);
}

void JComboBox::deleteString(int index) {
  if (validIndex(index)) items.remove(index);
}

void JComboBox::clear(bool redraw) {
  items.clear();
  // An empty list is in order, so there is nothing to sort until the next addString.
  sorted = true;
  current = -1;
  // Without redraw the old text stays on show although nothing is selected any more.
  if (!redraw) return;
  text.clear();
  if (editWindow) setControlText(L"");
  drawText();
}

void JComboBox::setCurSel(int index, bool notify) {
  // Callers rely on this test: a cancelled list passes -1, and the arrow keys may step past either
  // end.
  if (!validIndex(index)) return;
  current = index;
  setText(items[index].name);
  buttonPressed = false;
  selectAll();
  if (!notify) return;
  if (modifiedOnChange) setIsModified(true);
  // The handlers are called last, when the current index and the text already agree.
  ComboBoxEvent e(this, ComboBoxEvent::SELECTED);
  callHandlers(&e);
}

int JComboBox::setCurItem(int data, bool notify) {
  // The first match wins. Items added without data hold -1, so looking for -1 finds the first of
  // those.
  for (int i = 0; i < items.count; ++i)
    if (items[i].data == data) {
      setCurSel(i, notify);
      return i;
    }
  return -1;
}

// A result of -1 means no selection or an item that was added without data.
int JComboBox::getCurItem() const { return validIndex(current) ? items[current].data : -1; }

int JComboBox::selectString(wchar_t const *t, bool notify) {
  int i = findStringExact(t);
  if (i >= 0) setCurSel(i, notify);
  return i;
}

int JComboBox::findString(wchar_t const *t) const {
  for (int i = 0; i < items.count; ++i)
    if (BeginsWith(items[i].name, t, false)) return i;
  return -1;
}

int JComboBox::findStringIns(wchar_t const *t) const {
  for (int i = 0; i < items.count; ++i)
    if (BeginsWith(items[i].name, t, true)) return i;
  return -1;
}

int JComboBox::findStringExact(wchar_t const *t) const {
  if (!t) return -1;
  for (int i = 0; i < items.count; ++i)
    if (items[i].name == t) return i;
  return -1;
}

JString JComboBox::getListString(int index) const { return validIndex(index) ? items[index].name : JString(); }

void JComboBox::setListString(int index, wchar_t const *t) {
  if (validIndex(index)) items[index].name = t ? t : L"";
}

void JComboBox::setRightString(int index, wchar_t const *t) {
  if (validIndex(index)) items[index].rightText = t ? t : L"";
}

void JComboBox::setItemColor(int index, COLORREF fg, COLORREF bg) {
  if (!validIndex(index)) return;
  items[index].foreground = fg;
  items[index].background = bg;
}

void JComboBox::setItemData(int index, int data) {
  if (validIndex(index)) items[index].data = data;
}

int JComboBox::getItemData(int index) const { return validIndex(index) ? items[index].data : -1; }

long JComboBox::cmp_item(JComboItem const &a, JComboItem const &b) {
  int n = std::min(a.name.length(), b.name.length());
  for (int i = 0; i < n; ++i) {
    // Compares raw character codes, not the order of a language: "Zoo" comes before "apple"
    // because Z is 90 and a is 97. Of two names with the same beginning the shorter comes first.
    unsigned short x = a.name[i], y = b.name[i];
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.name.length() == b.name.length()) return 0;
  return a.name.length() < b.name.length() ? -1 : 1;
}

void JComboBox::sortList() {
  // Sorting waits until the list is opened or the box gains the focus, so a long run of addString
  // calls costs one sort.
  if (!sort || sorted) return;
  if (items.count > 1) items.sort(&CompareItems);
  sorted = true;
}

bool JComboBox::isButtonDown(unsigned message) {
  switch (message) {
  case WM_LBUTTONDOWN:
  case WM_RBUTTONDOWN:
  case WM_MBUTTONDOWN:
  case WM_NCLBUTTONDOWN:
  case WM_NCRBUTTONDOWN:
  case WM_NCMBUTTONDOWN: return true;
  }
  return false;
}

void JComboBox::dropDownList() {
  if (!list) return;
  if (list->isVisible()) {
    list->hideList();
    return;
  }
  // Handlers hear of the opening before the list is sorted and measured, so they can still fill
  // it.
  ComboBoxEvent opening(this, ComboBoxEvent::OPENING);
  callHandlers(&opening);
  sortList();
  // The popup is a top-level window and needs screen coordinates; this point is the lower left
  // corner of the box.
  JPOINT p(boxRect.x, clientHeight);
  clientToScreen(&p);
  list->showList(p.x, p.y, boxRect.width - 2, current);

  // The combo box may go while its list is open (its dialog closed by a
  // handler); the loop then ends without touching it again.
  bool alive = true;
  loopAlive = &alive;
  JDropDownList *open = list;
  HWND listWindow = open->getWindow();
  MSG msg;
  bool quit = false;
  // The flag must be tested first, since the destructor that clears it also deletes the list.
  while (alive && open->isVisible()) {
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      quit = true;
      break;
    }
    // A press elsewhere closes the list and is swallowed. If it were passed on after the hiding, a
    // press on the box itself would open the list again.
    if (isButtonDown(msg.message) && msg.hwnd != listWindow) {
      open->hideList();
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // The flag is about to leave scope, so the member must not keep pointing at it. If the box is
  // gone, so is the member.
  if (alive) loopAlive = nullptr;
  if (!quit) return;
  // The outer loop must see the quit message too, or the program would not end.
  if (alive) open->hideList();
  PostQuitMessage(static_cast<int>(msg.wParam));
}

void JComboBox::dropDownHandler(int index) {
  // An index of -1 comes from cancelHandler and changes nothing; the list just closes.
  setCurSel(index, true);
  if (list) list->hideList();
  // Needed for the cancelled case, in which setCurSel returned before it reset the button.
  buttonPressed = false;
  drawCombo();
}

void JComboBox::mouseHandler(JWindow *, MouseEvent *e) {
  if (e->kind == (Event::MOUSE_PRESS | Event::MOUSE_LEFT)) {
    buttonPressed = true;
    // Drawn before the call below, which does not return until the list has closed.
    drawCombo();
    dropDownList();
  } else if (e->kind == (Event::MOUSE_RELEASE | Event::MOUSE_LEFT)) {
    buttonPressed = false;
    drawCombo();
  }
}

bool JComboBox::altKeyHandler(int key) {
  if (key != VK_DOWN) return false;
  dropDownList();
  return true;
}

bool JComboBox::disableReturnHandler() { return list != nullptr; }

void JComboBox::returnHandler() {
  if (list && list->isVisible()) list->okHandler();
}

void JComboBox::arrowHandler(int direction, bool shift) {
  // While the list is open the arrows move its highlight and the selection waits for Return. While
  // it is closed they change the selection at once and notify the handlers.
  if (list && list->isVisible()) {
    list->arrowHandler(direction);
    return;
  }
  setCurSel(ComboArrowTarget(current, items.count, direction, shift), true);
}

// The arrows work on a closed list too, so the items must be in order before the first key.
void JComboBox::gainFocusHandler() { sortList(); }

void JComboBox::loseFocusHandler() {
  // Hides the list without choosing, so the old selection stays.
  if (list && list->isVisible()) list->hideList();
}

// ---------------------------------------------------------------- JDropDownList

JDropDownList::JDropDownList(JComboBox *c, int current)
    : scrollInfo(), listFont(DEFAULT_VAR_FONT), firstVisible(0), rowsShown(0), maxRows(10), charWidth(0),
      rowHeight(0), highlighted(current), combo(c), shown(false) {
  scrollInfo.cbSize = sizeof scrollInfo;
  owner = c;
  classAtom = popup_class.getAtom();
  activateOnClick = false;
}

JDropDownList::~JDropDownList() {}

JDropDownList *MakeDropDown(JComboBox *combo, JArgList *list, int current) {
  JDropDownList *d = new JDropDownList(combo, current);
  d->init(list);
  return d;
}

void JDropDownList::init(JArgList *given) {
  // A copy: the caller's list may serve other windows after us.
  JArgList a;
  if (given) a = *given;
  // The caller's value is taken out first, so that it does not stand in front of the popup's own.
  a.removeAttrib(WA_WINDOWS_STYLE);
  a.add(WA_WINDOWS_STYLE, static_cast<unsigned long>(WS_POPUP | WS_BORDER));
  a.removeAttrib(WA_BACKGROUND);
  a.add(WA_BACKGROUND, static_cast<unsigned long>(WHITE));
  // Without a parent the popup is not clipped to the dialog that holds the combo box.
  JWindow::init(nullptr, &a);
  addEventHandler(new ExposeEventHandler<JDropDownList>(this, &JDropDownList::exposeHandler));
  addEventHandler(new MouseEventHandler<JDropDownList>(
      this, &JDropDownList::mouseHandler,
      Event::MOUSE_RELEASE | Event::MOUSE_LEFT | Event::MOUSE_MOTION | Event::MOUSE_DRAG));
  addEventHandler(new KeyboardEventHandler<JDropDownList>(this, &JDropDownList::keyboardHandler,
                                                           Event::KIND_FOCUS_IN | Event::KIND_FOCUS_OUT));
}

void JDropDownList::setValues(JArgList *args) {
  JWindow::setValues(args);
  if (!args) return;
  for (int i = 0; i < args->numArg(); ++i) {
    int id = args->attr(i);
    if (id == WA_FONT) listFont = args->val(i);
    else if (id == WA_NUM_DISP_ROW) maxRows = args->val(i);
  }
}

void JDropDownList::showList(int x, int y, int width, int current) {
  if (!hwnd || !combo) return;
  int count = combo->getCount();
  // The list shrinks to its items: 4 items with room for 20 show 4 rows.
  rowsShown = std::max(0, std::min(maxRows, count));
  highlighted = current;
  firstVisible = DropDownFirstVisible(highlighted, firstVisible, rowsShown, count);
  {
    JDisplayInfo dc;
    dc.setFont(listFont);
    dc.stringExtent(L"A", 1, &charWidth, &rowHeight);
  }
  // mouseHandler divides by the row height.
  if (rowHeight <= 0) rowHeight = 1;

  scrollInfo.cbSize = sizeof scrollInfo;
  scrollInfo.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  scrollInfo.nMin = 0;
  // The range of a scroll bar includes its end, so this is the last index. With the page size
  // above, 30 items in 10 rows let the thumb reach 29 - 10 + 1 = 20, the same limit as in
  // DropDownScrollTarget.
  scrollInfo.nMax = count > 0 ? count - 1 : 0;
  scrollInfo.nPage = static_cast<UINT>(rowsShown);
  scrollInfo.nPos = firstVisible;
  SetScrollInfo(hwnd, SB_VERT, &scrollInfo, TRUE);

  // The outer size that gives the wanted client area (the scroll bar included).
  RECT outer, client;
  GetWindowRect(hwnd, &outer);
  GetClientRect(hwnd, &client);
  int frameWidth = (outer.right - outer.left) - client.right;
  int frameHeight = (outer.bottom - outer.top) - client.bottom;
  SetWindowPos(hwnd, HWND_TOP, x, y, width + frameWidth, rowsShown * rowHeight + frameHeight, SWP_NOACTIVATE);
  GetWindowRect(hwnd, &outer);
  GetClientRect(hwnd, &client);
  // The frame was measured at the old size. If the scroll bar came or went since, the client area
  // is off, so the frame is measured again and the size corrected once.
  if (client.right != width || client.bottom != rowsShown * rowHeight) {
    frameWidth = (outer.right - outer.left) - client.right;
    frameHeight = (outer.bottom - outer.top) - client.bottom;
    SetWindowPos(hwnd, HWND_TOP, x, y, width + frameWidth, rowsShown * rowHeight + frameHeight, SWP_NOACTIVATE);
  }
  shown = true;
  // If another window kept the mouse capture, as from the press that opened the list, mouse moves
  // over the list would go there.
  ReleaseCapture();
  // Shown without activation so that the focus stays with the combo box; losing it would make
  // loseFocusHandler hide the list.
  ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  invalidate(true);
}

void JDropDownList::hideList() {
  shown = false;
  if (hwnd) ShowWindow(hwnd, SW_HIDE);
  // Scrolling captures the mouse, and a hidden list must not go on holding it. A capture held by
  // another window is left alone.
  if (hwnd && GetCapture() == hwnd) ReleaseCapture();
}

void JDropDownList::okHandler() { combo->dropDownHandler(highlighted); }
void JDropDownList::cancelHandler() { combo->dropDownHandler(-1); }

void JDropDownList::redrawRow(int index) {
  int row = index - firstVisible;
  // Callers pass old and new highlights without checking them; -1 and rows scrolled out of view
  // end here.
  if (row < 0 || row >= rowsShown) return;
  invalidate(DCRect(0, row * rowHeight, clientWidth, rowHeight), true);
}

void JDropDownList::scrollBy(int code) {
  // Paired with its end, so that the capture the scroll takes is given back.
  defMsgHandler(WM_VSCROLL, MAKEWPARAM(code, 0), 0);
  defMsgHandler(WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
}

void JDropDownList::arrowHandler(int direction) {
  int index = highlighted - direction;
  // The highlight stops at both ends and does not wrap round. From no highlight (-1), a step down
  // reaches item 0.
  if (!combo->validIndex(index)) return;
  int old = highlighted;
  highlighted = index;
  redrawRow(old);
  redrawRow(highlighted);
  // The highlight moves one step at a time, so scrolling by one line is enough if it was in view
  // before.
  if (highlighted < firstVisible) scrollBy(SB_LINEUP);
  else if (highlighted > firstVisible + rowsShown - 1) scrollBy(SB_LINEDOWN);
}

void JDropDownList::exposeHandler(JWindow *, ExposeEvent *) {
  if (!combo) return;
  JWinDC dc(this);
  dc.setFont(listFont);
  // The row has just been filled when its text is drawn, and an opaque text background would cover
  // that colour.
  dc.setBkMode(TRANSPARENT);
  int count = combo->getCount();
  for (int i = 0; i < rowsShown; ++i) {
    int index = firstVisible + i;
    // The list may have lost items since it was shown, so the rows on screen can outnumber what is
    // left.
    if (index >= count) break;
    JComboItem const &it = combo->item(index);
    bool lit = index == highlighted;
    DCRect row(0, i * rowHeight, clientWidth, rowHeight);
    // The highlight takes the system colours in place of the item's own.
    dc.fillRect(row, lit ? GetSysColor(COLOR_HIGHLIGHT) : it.background);
    dc.setTextColor(lit ? GetSysColor(COLOR_HIGHLIGHTTEXT) : it.foreground);
    dc.setAlign(1, 4);
    dc.textOut(row.x + 3, row.y, it.name);
    if (it.rightText.notNull()) {
      dc.setAlign(2, 4);
      dc.textOut(DCRect(0, row.y, clientWidth - 3, rowHeight), it.rightText);
    }
  }
}

void JDropDownList::mouseHandler(JWindow *, MouseEvent *e) {
  if (rowHeight <= 0) return;
  int y = e->point.y;
  // Division rounds towards zero, so a point just above the list would otherwise count as its
  // first row. With rows of 15 and item 16 on top, y = 47 is row 3 and item 19.
  int index = (y < 0 ? -1 : y / rowHeight) + firstVisible;
  if (y >= 0 && index != highlighted && combo->validIndex(index) && index < firstVisible + rowsShown) {
    int old = highlighted;
    highlighted = index;
    redrawRow(old);
    redrawRow(highlighted);
  }
  if (e->kind == (Event::MOUSE_RELEASE | Event::MOUSE_LEFT)) okHandler();
}

void JDropDownList::keyboardHandler(JWindow *, KeyboardEvent *e) {
  if (e->kind == Event::KIND_FOCUS_OUT) cancelHandler();
}

LRESULT JDropDownList::defMsgHandler(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_VSCROLL) return DefWindowProcW(hwnd, message, wParam, lParam);
  int code = LOWORD(wParam);
  if (code == SB_ENDSCROLL) {
    if (GetCapture() == hwnd) ReleaseCapture();
    return 0;
  }
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  // Asks the bar for its whole state, since the message carries just 16 bits of the thumb
  // position.
  si.fMask = SIF_ALL;
  GetScrollInfo(hwnd, SB_VERT, &si);
  // Held until SB_ENDSCROLL arrives, which is why scrollBy sends that code after each step.
  SetCapture(hwnd);
  int old = si.nPos;
  int target = old;
  switch (DropDownScrollTarget(code, si.nPos, si.nTrackPos, static_cast<int>(si.nPage), si.nMin,
                               combo ? combo->getCount() : 0, rowsShown, target)) {
  case DROP_SCROLL_UNKNOWN_CODE:
    // The error box needs the mouse, so the capture must be given back before it opens.
    if (GetCapture() == hwnd) ReleaseCapture();
    ErrorBox(ERRCODE(1, 1002), "Unknown scroll code=%d.", code);
    return 0;
  case DROP_SCROLL_REFUSED:
    si.fMask = SIF_POS;
    // Puts the thumb back at the position the rows still show.
    si.nPos = old;
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
    return 0;
  }
  si.fMask = SIF_POS;
  si.nPos = target;
  SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
  // Must be set before the scroll, because the uncovered rows are painted from it. Going from 3 to
  // 5 with rows of 15 shifts the contents by -30, that is upwards.
  firstVisible = target;
  scroll(0, (old - target) * rowHeight);
  return 0;
}
