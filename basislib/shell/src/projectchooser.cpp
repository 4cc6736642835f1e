// The project chooser: plain system controls in a modal window of its own.
#include <basislib/projectchooser.h>
#include <basislib/project.h>
#include <tavik/japp.h>
#include <tavik/jfile.h>
#include <tavik/jmacro.h>
#include <tavik/jsystem.h>
#include <tavik/jwindow.h>
#include <shellapi.h>
#include <cwchar>
#include <vector>

namespace {

ERRCODE const NOT_A_PROJECT(2, 1004);
ERRCODE const IN_INSTALL_DIR(2, 1001);
ERRCODE const IN_ROOT(2, 1002);
ERRCODE const COPY_EXISTS(2, 1003);
ERRCODE const DRIVE_NOT_READY(2, 1005);
ERRCODE const BAD_NAME(2, 1177);

enum { ID_LIST = 101, ID_DRIVE = 102, ID_NAME = 103, ID_PATH = 104, ID_DRIVE_LABEL = 105, ID_NAME_LABEL = 106 };
wchar_t const CHOOSER_CLASS[] = L"Tolvaran Project Chooser";
wchar_t const PROJECT_FILE[] = L"project.evn";

// A missing path gives INVALID_FILE_ATTRIBUTES, which has every bit set, so the directory bit
// alone would take it for a folder.
bool IsFolder(JString const &path) {
  DWORD a = GetFileAttributesW(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

JString Join(JString const &folder, wchar_t const *name) {
  JString path = folder;
  if (path.lastChar() != L'\\') path += L'\\';
  path += name;
  return path;
}

bool HoldsProject(JString const &folder) { return FileExists(Join(folder, PROJECT_FILE)); }

JString DriveOf(JString const &folder) { return folder.length() >= 2 ? folder(0, 2) : folder; }

// One modal run of the chooser. run() calls build(), which creates the controls and fills them
// through fillDrives() and fillList(), then pumps messages until finish() sets done. The handlers
// share driveFolder, selectedDrive and rows, and only acceptPressed() puts a path in result. An
// instance serves one run, since nothing resets done.
class Chooser {
public:
  Chooser(HWND parent, ProjDlg &request, int flags) : parent(parent), request(request), flags(flags) {}
  JString run();

private:
  HWND parent, hwnd = nullptr, list = nullptr, drive = nullptr, name = nullptr, accept = nullptr, cancel = nullptr,
               pathLabel = nullptr;
  ProjDlg &request;
  int flags;
  // One folder per drive, at the index of the drive's combo box item, so that coming back to a
  // drive finds the folder left there. Null until the drive is first chosen. Held without a
  // closing backslash, so a root is "C:".
  JString driveFolder[100];
  int selectedDrive = -1;
  JArray<JString> rows;
  // The rows below this index are the parts of the current folder's own path, drive first; the
  // rest are its subfolders.
  int levels = 0;
  JString result;
  bool done = false;
  int charW = 8, charH = 16, iconW = 16, iconH = 16;

  bool save() const { return (flags & CHOOSE_SAVE) != 0; }
  JString currentFolder() const { return selectedDrive >= 0 ? driveFolder[selectedDrive] : JString(); }
  // With no name typed this is the current folder itself, so Open then tests the folder the user
  // has browsed to.
  JString composed() const {
    wchar_t text[MAX_PATH] = {};
    GetWindowTextW(name, text, MAX_PATH);
    return ComposeProjectPath(currentFolder(), JString(text));
  }
  void build(JString const &start);
  void fillDrives(JString const &start);
  bool fillList();
  void updatePath() {
    JString path = composed(), label;
    label.set("Project: %S", &path);
    SetWindowTextW(pathLabel, label);
  }
  void selectionMoved();
  void rowActivated(int row);
  void driveChanged();
  void acceptPressed();
  void finish(bool accepted);
  void drawItem(DRAWITEMSTRUCT const *d);
  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l);
  LRESULT handle(UINT m, WPARAM w, LPARAM l);
};

LRESULT CALLBACK Chooser::Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // The object comes in with the creation parameters and is kept in the window's user data. hwnd
  // must be set here: CreateWindowExW has not returned yet, and handle() already passes hwnd to
  // DefWindowProcW.
  if (m == WM_NCCREATE) {
    auto *self = static_cast<Chooser *>(reinterpret_cast<CREATESTRUCTW *>(l)->lpCreateParams);
    SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->hwnd = h;
  }
  auto *self = reinterpret_cast<Chooser *>(GetWindowLongPtrW(h, GWLP_USERDATA));
  if (self) {
    // An exception must not pass into the system code that calls this procedure, so it ends here.
    try {
      return self->handle(m, w, l);
    } catch (...) {
      return 0;
    }
  }
  return DefWindowProcW(h, m, w, l);
}

LRESULT Chooser::handle(UINT m, WPARAM w, LPARAM l) {
  switch (m) {
  // Sent while the owner-drawn controls are being created, so build() has to read the icon metrics
  // before it makes them.
  case WM_MEASUREITEM: reinterpret_cast<MEASUREITEMSTRUCT *>(l)->itemHeight = static_cast<UINT>(iconH + 2); return TRUE;
  case WM_DRAWITEM: drawItem(reinterpret_cast<DRAWITEMSTRUCT *>(l)); return TRUE;
  case WM_SETFOCUS: SetFocus(accept); return 0;
  case WM_CLOSE: finish(false); return 0;
  case WM_COMMAND: {
    int id = LOWORD(w), code = HIWORD(w);
    if (id == IDCANCEL) finish(false);
    else if (id == IDOK) {
      // Enter can arrive as IDOK even while Cancel has the focus, so the focus decides. A click on
      // the accept button moves the focus there first.
      if (GetFocus() == cancel) finish(false);
      else acceptPressed();
    } else if (id == ID_LIST && code == LBN_SELCHANGE) selectionMoved();
    else if (id == ID_LIST && code == LBN_DBLCLK) rowActivated(static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0)));
    else if (id == ID_DRIVE && code == CBN_SELCHANGE) driveChanged();
    else if (id == ID_NAME && code == EN_CHANGE) updatePath();
    return 0;
  }
  default: return DefWindowProcW(hwnd, m, w, l);
  }
}

void Chooser::drawItem(DRAWITEMSTRUCT const *d) {
  if (d->itemID == static_cast<UINT>(-1)) return;
  bool selected = (d->itemState & ODS_SELECTED) != 0;
  JString path, text;
  int indent = 0;
  bool open = false;
  if (d->CtlID == ID_DRIVE) {
    wchar_t t[MAX_PATH] = {};
    SendMessageW(drive, CB_GETLBTEXT, d->itemID, reinterpret_cast<LPARAM>(t));
    text = t;
    path = t;
    selected = false;
  } else {
    int row = static_cast<int>(d->itemID);
    if (row >= rows.getCount()) return;
    text = rows[row];
    path = FolderRowPath(rows, levels, row);
    // Each path level moves in by half an icon, and the subfolders sit one step below the current
    // folder. With 16-pixel icons and three levels, rows 0, 1 and 2 start at 0, 8 and 16 and the
    // subfolders at 24.
    indent = (row < levels ? row : levels) * iconW / 2;
    open = row == levels - 1;
  }
  FillRect(d->hDC, &d->rcItem, selected ? GetSysColorBrush(COLOR_HIGHLIGHT) : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SHFILEINFOW info = {};
  JString iconSource = d->CtlID == ID_LIST && HoldsProject(path) ? Join(path, PROJECT_FILE) : path;
  UINT how = SHGFI_ICON | SHGFI_SMALLICON | (open ? SHGFI_OPENICON : 0);
  int x = d->rcItem.left + indent + 2;
  if (SHGetFileInfoW(iconSource, 0, &info, sizeof info, how) && info.hIcon) {
    DrawIconEx(d->hDC, x, d->rcItem.top, info.hIcon, 16, 16, 0, nullptr, DI_NORMAL);
    // The icon belongs to the caller of SHGetFileInfoW; without this every repaint would leak one.
    DestroyIcon(info.hIcon);
  }
  SetBkMode(d->hDC, TRANSPARENT);
  SetTextColor(d->hDC, selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
  RECT r = d->rcItem;
  r.left = x + iconW + 2;
  DrawTextW(d->hDC, text, text.length(), &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
}

void Chooser::fillDrives(JString const &start) {
  wchar_t drives[512] = {};
  GetLogicalDriveStringsW(511, drives);
  int index = 0;
  // The buffer holds null-closed strings with an empty one at the end, so each step goes one past
  // a null. The limit of 100 is the size of driveFolder; the unsorted combo box keeps its item
  // numbers equal to index.
  for (wchar_t const *p = drives; *p && index < 100; p += std::wcslen(p) + 1, ++index) {
    SendMessageW(drive, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p));
    JString root(p);
    if (_wcsicmp(DriveOf(root), DriveOf(start)) == 0 && selectedDrive < 0) {
      selectedDrive = index;
      driveFolder[index] = start;
    }
  }
  // No drive matched, as with a network path: start from the root of the first one.
  if (selectedDrive < 0) {
    selectedDrive = 0;
    wchar_t t[MAX_PATH] = {};
    SendMessageW(drive, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(t));
    driveFolder[0] = t;
    if (driveFolder[0].lastChar() == L'\\') driveFolder[0].trunc(driveFolder[0].length() - 1);
  }
  // CB_SETCURSEL sends no CBN_SELCHANGE, so driveChanged() does not run and build() has to fill
  // the list itself.
  SendMessageW(drive, CB_SETCURSEL, static_cast<WPARAM>(selectedDrive), 0);
}

// Rebuilds rows and the list box from the current folder. Nothing is changed before the folder
// could be opened, so on failure the old list stays and driveChanged() can go back.
bool Chooser::fillList() {
  JString folder = currentFolder();
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW(Join(folder, L"*.*"), &found);
  if (h == INVALID_HANDLE_VALUE) {
    ErrorBox(DRIVE_NOT_READY, "Drive not ready.");
    return false;
  }
  JArray<JString> subfolders;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    if (!std::wcscmp(found.cFileName, L".") || !std::wcscmp(found.cFileName, L"..")) continue;
    subfolders.add(JString(found.cFileName));
  } while (FindNextFileW(h, &found));
  FindClose(h);
  rows = FolderListRows(folder, subfolders, levels);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  // The items carry no text: drawItem() looks it up in rows by item number, so count and order
  // must agree.
  for (int i = 0; i < rows.getCount(); ++i) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L""));
  updatePath();
  return true;
}

void Chooser::selectionMoved() {
  int row = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
  if (row >= 0 && row < rows.getCount() && HoldsProject(FolderRowPath(rows, levels, row)))
    SetWindowTextW(name, rows[row]);
  else
    SetWindowTextW(name, L"");
  updatePath();
}

void Chooser::rowActivated(int row) {
  if (row < 0 || row >= rows.getCount()) return;
  JString path = FolderRowPath(rows, levels, row);
  if (HoldsProject(path)) {
    acceptPressed();
    return;
  }
  // The drive row comes back as "C:\" but is kept as "C:", the form acceptPressed() knows a root
  // by.
  if (path.lastChar() == L'\\') path.trunc(path.length() - 1);
  driveFolder[selectedDrive] = path;
  SetWindowTextW(name, L"");
  fillList();
}

void Chooser::driveChanged() {
  int previous = selectedDrive;
  int now = static_cast<int>(SendMessageW(drive, CB_GETCURSEL, 0, 0));
  if (now < 0 || now >= 100) return;
  if (driveFolder[now].isNull()) {
    wchar_t t[MAX_PATH] = {};
    SendMessageW(drive, CB_GETLBTEXT, static_cast<WPARAM>(now), reinterpret_cast<LPARAM>(t));
    driveFolder[now] = t;
    if (driveFolder[now].lastChar() == L'\\') driveFolder[now].trunc(driveFolder[now].length() - 1);
  }
  selectedDrive = now;
  // The drive could not be read, so the previous one is selected again and its folder listed
  // afresh.
  if (!fillList()) {
    selectedDrive = previous;
    SendMessageW(drive, CB_SETCURSEL, static_cast<WPARAM>(previous), 0);
    fillList();
  }
}

// Finishes only when every test passes; a failed one leaves the chooser open for another try.
// Opening needs a project file at the path. Saving asks before it takes an existing folder, and a
// copy refuses one outright.
void Chooser::acceptPressed() {
  JString path = composed();
  if (!save() && !HoldsProject(path)) {
    ErrorBox(NOT_A_PROJECT, "Not a project directory.");
    return;
  }
  if (!IsValidDirName(path)) {
    ErrorBox(BAD_NAME, "Invalid characters in project name.");
    return;
  }
  if (IsSystemFile(path)) {
    ErrorBox(IN_INSTALL_DIR, "Cannot select project in Tolvaran install directory!");
    return;
  }
  if (save()) {
    // With no name typed, a root is composed as "C:" and ends in the colon; with a name it becomes
    // "C:\plant" and passes.
    if (path.lastChar() == L':') {
      ErrorBox(IN_ROOT, "Cannot store project in root directory.");
      return;
    }
    if (IsFolder(path)) {
      if (flags & CHOOSE_COPY) {
        ErrorBox(COPY_EXISTS, "Cannot copy project to an existing directory.");
        return;
      }
      if (QuestionBox(nullptr, MB_YESNO, "Project %S already exists.\nDo you wish to overwrite it?", &path) != IDYES)
        return;
    }
  }
  JString folder = currentFolder();
  wcsncpy(request.initialDir, folder, MAX_PATH - 1);
  result = path;
  finish(true);
}

// The parent is enabled and activated before this window is hidden. In the other order the system
// would have to pick a window to activate while the parent is still disabled, and could bring
// another program forward. The window is destroyed later, in run().
void Chooser::finish(bool accepted) {
  if (!accepted) result.clear();
  if (parent) EnableWindow(parent, TRUE);
  if (parent) SetActiveWindow(parent);
  ShowWindow(hwnd, SW_HIDE);
  done = true;
}

void Chooser::build(JString const &start) {
  HINSTANCE module = GetModuleHandleW(nullptr);
  static ATOM atom = 0;
  if (!atom) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = &Chooser::Proc;
    wc.hInstance = module;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = CHOOSER_CLASS;
    atom = RegisterClassW(&wc);
  }
  HFONT font = static_cast<HFONT>(GetStockObject(SYSTEM_FIXED_FONT));
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE a = {8, 16};
  GetTextExtentPoint32W(dc, L"A", 1, &a);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  charW = a.cx;
  charH = a.cy;
  iconW = GetSystemMetrics(SM_CXSMICON);
  iconH = GetSystemMetrics(SM_CYSMICON);
  // The layout counts in character cells. With 8 by 16 characters and 16-pixel icons the list is
  // 720 by 366 and starts at 32, the two control rows lie at 406 and 438, and the client area is
  // 736 by 478.
  int W = charW, H = charH;
  int listW = 90 * W, listH = 20 * (iconH + 2) + 6;
  int labelY = H / 2, listY = labelY + H + H / 2;
  int row1 = listY + listH + H / 2, row2 = row1 + 2 * H;
  int clientW = listW + 2 * W, clientH = row2 + 2 * H + W;
  RECT r = {0, 0, clientW, clientH};
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  AdjustWindowRect(&r, style, FALSE);
  hwnd = CreateWindowExW(WS_EX_DLGMODALFRAME, CHOOSER_CLASS, ProjectChooserTitle(flags), style, CW_USEDEFAULT,
                         CW_USEDEFAULT, r.right - r.left, r.bottom - r.top, parent, nullptr, module, this);
  auto make = [&](wchar_t const *cls, wchar_t const *text, DWORD s, int x, int y, int w, int h, int id) {
    HWND c = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | s, x, y, w, h, hwnd,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), module, nullptr);
    SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return c;
  };
  pathLabel = make(L"STATIC", L"", SS_LEFT, W, labelY, listW, H, ID_PATH);
  list = make(L"LISTBOX", L"", WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                                   LBS_NOINTEGRALHEIGHT, W, listY, listW, listH, ID_LIST);
  make(L"STATIC", L"Drive:", SS_LEFT, W, row1 + H / 4, 14 * W, H, ID_DRIVE_LABEL);
  drive = make(L"COMBOBOX", L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
               15 * W, row1, 68 * W - 14 * W, 12 * H, ID_DRIVE);
  make(L"STATIC", L"Project Name:", SS_LEFT, W, row2 + H / 4, 14 * W, H, ID_NAME_LABEL);
  name = make(L"EDIT", request.projName, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 15 * W, row2, 68 * W - 14 * W,
              H + H / 2, ID_NAME);
  int buttonH = H * 18 / 10;
  accept = make(L"BUTTON", save() ? L"Save" : L"Open", WS_TABSTOP | BS_DEFPUSHBUTTON, 83 * W, row1, 8 * W, buttonH,
                IDOK);
  cancel = make(L"BUTTON", L"Cancel", WS_TABSTOP | BS_PUSHBUTTON, 83 * W, row2, 8 * W, buttonH, IDCANCEL);
  // All controls must exist by now, since filling the list also writes the path label from the
  // name field.
  fillDrives(start);
  fillList();
  // CW_USEDEFAULT means position 0 for a popup window, so with a parent it is moved to 40 pixels
  // inside the parent's corner before it is shown.
  if (parent) {
    RECT pr;
    GetWindowRect(parent, &pr);
    RECT own;
    GetWindowRect(hwnd, &own);
    SetWindowPos(hwnd, nullptr, pr.left + 40, pr.top + 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  ShowWindow(hwnd, SW_SHOW);
  SetFocus(accept);
}

JString Chooser::run() {
  JString start = request.initialDir[0] ? JString(request.initialDir) : GetCurrentDir();
  // Between them the two tests turn "C:\jobs\" into "C:\jobs" and "C:\" into "C:".
  if (start.lastChar() == L'\\' && start.length() > 3) start.trunc(start.length() - 1);
  if (start.length() == 3 && start.lastChar() == L'\\') start.trunc(2);
  build(start);
  if (parent) EnableWindow(parent, FALSE);
  MSG msg;
  while (!done && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // Gives this plain window the Tab, Enter and Esc keys of a dialog; a message it has handled
    // must not be dispatched again.
    if (IsDialogMessageW(hwnd, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // Needed when the loop ended without finish(), as on WM_QUIT; otherwise the parent is enabled
  // already.
  if (parent) EnableWindow(parent, TRUE);
  DestroyWindow(hwnd);
  return result;
}

} // namespace

// CHOOSE_NEW and CHOOSE_COPY count only together with CHOOSE_SAVE, and CHOOSE_NEW wins over
// CHOOSE_COPY.
JString ProjectChooserTitle(int flags) {
  if (!(flags & CHOOSE_SAVE)) return JString(L"Open Project");
  if (flags & CHOOSE_NEW) return JString(L"New Project");
  if (flags & CHOOSE_COPY) return JString(L"Copy Project To");
  return JString(L"Replicate Project As");
}

JString ComposeProjectPath(JString const &folder, JString const &name) {
  JString n = name;
  n.stripSpaces();
  JString path = folder;
  if (n.notNull()) {
    if (path.lastChar() != L'\\') path += L'\\';
    path += n;
  }
  return path;
}

JArray<JString> FolderListRows(JString const &folder, JArray<JString> const &subfolders, int &levels) {
  JArray<JString> rows;
  JString part;
  for (int i = 0; i <= folder.length(); ++i) {
    wchar_t c = i < folder.length() ? folder[i] : L'\\';
    if (c == L'\\') {
      if (part.notNull()) rows.add(part);
      part.clear();
    } else {
      part += c;
    }
  }
  levels = rows.getCount();
  for (int i = 0; i < subfolders.getCount(); ++i) rows.add(subfolders[i]);
  return rows;
}

JString FolderRowPath(JArray<JString> const &rows, int levels, int row) {
  JString path;
  int last = row < levels ? row : levels - 1;
  for (int i = 0; i <= last; ++i) {
    path += rows[i];
    // The drive gets its backslash even when it stands alone, since a bare "C:" means the current
    // directory on that drive.
    if (i == 0 || i < last) path += L'\\';
  }
  if (row >= levels) {
    if (path.lastChar() != L'\\') path += L'\\';
    path += rows[row];
  }
  return path;
}

ProjDlg::ProjDlg() {
  projName[0] = 0;
  initialDir[0] = 0;
}

void ProjDlg::setInitialPath(wchar_t const *path) {
  if (!path || !*path) return;
  SplitProjPath(JString(path), initialDir, MAX_PATH, projName, MAX_PATH);
  size_t n = std::wcslen(initialDir);
  if (n > 3 && initialDir[n - 1] == L'\\') initialDir[n - 1] = 0;
}

void ProjDlg::setInitialDir(wchar_t const *dir) {
  if (!dir || !*dir) return;
  JString d = ReplaceMacros(dir);
  if (d.lastChar() == L'\\') d.trunc(d.length() - 1);
  wcsncpy(initialDir, d, MAX_PATH - 1);
  // wcsncpy writes no closing null when the source fills the whole count.
  initialDir[MAX_PATH - 1] = 0;
}

void ProjDlg::setInitialProjectName(wchar_t const *name) {
  wcsncpy(projName, name ? name : L"", MAX_PATH - 1);
  projName[MAX_PATH - 1] = 0;
}

JString ProjDlg::_getName(JWindow *parent, int flags) { return GetProjectName(parent, *this, flags); }

JString ProjDlg::getOpenProjectName(JWindow *parent, int flags) { return _getName(parent, flags); }

JString ProjDlg::getSaveProjectName(JWindow *parent, int flags) { return _getName(parent, flags | CHOOSE_SAVE); }

JString GetProjectName(JWindow *parent, ProjDlg &request, int flags) {
  Chooser chooser(parent ? parent->getWindow() : nullptr, request, flags);
  return chooser.run();
}

namespace {
// The open project's folder; without one, the folder around the project that failed to open, if it
// still exists, and as a last resort the drive of [TOLVARAN_DIR].
JString StartFolder() {
  if (!Proj.noProject) return Proj.getProjDir();
  wchar_t dir[MAX_PATH] = {};
  SplitProjPath(Proj.failedPath, dir, MAX_PATH, nullptr, 0);
  JString failed(dir);
  if (failed.notNull() && IsFolder(failed)) return failed;
  return DriveOf(ReplaceMacros(L"[TOLVARAN_DIR]"));
}
} // namespace

// Each call makes a new request, so the folder browsed to is not carried over to the next call.
JString GetOpenProjDir(JWindow *parent) {
  ProjDlg request;
  request.setInitialDir(StartFolder());
  return request.getOpenProjectName(parent, 0);
}

JString GetSaveAsProjDir(JWindow *parent, int flags) {
  ProjDlg request;
  request.setInitialDir(StartFolder());
  return request.getSaveProjectName(parent, flags);
}
