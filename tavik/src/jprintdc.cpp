// The printer context and the line printer.
#include <tavik/jprintdc.h>
#include <tavik/jmacro.h>
#include <tavik/jwindow.h>
#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>

// The dialog record is 66 bytes in the 32-bit layout the programs were built for.
static_assert(sizeof(void *) != 4 || sizeof(PRINTDLGW) == 66, "PRINTDLGW of the 32-bit layout");

namespace {

// Locks a global memory block for the life of the object.
template <class T> class Locked {
public:
  // A null handle or a failed lock both leave data null, so one test of the object covers the two
  // cases.
  explicit Locked(HGLOBAL h) : handle(h), data(h ? static_cast<T *>(GlobalLock(h)) : nullptr) {}
  ~Locked() {
    // Unlocking only what was really locked keeps the block's lock count balanced.
    if (data) GlobalUnlock(handle);
  }
  // A copy would unlock the same block a second time, so copying is ruled out.
  Locked(Locked const &) = delete;
  Locked &operator=(Locked const &) = delete;
  T *operator->() const { return data; }
  T *get() const { return data; }
  explicit operator bool() const { return data != nullptr; }

private:
  HGLOBAL handle;
  T *data;
};

// The offsets of a DEVNAMES count characters from the start of the structure, not bytes, hence the
// cast before the addition: offset 4 is byte 8.
wchar_t const *DevNamesText(DEVNAMES const *names, WORD offset) {
  return reinterpret_cast<wchar_t const *>(names) + offset;
}

// A DEVNAMES block with the same driver and device and a new output name.
HGLOBAL DevNamesWithOutput(HGLOBAL old, wchar_t const *output) {
  Locked<DEVNAMES> names(old);
  if (!names) return nullptr;
  std::wstring driver = DevNamesText(names.get(), names->wDriverOffset);
  std::wstring device = DevNamesText(names.get(), names->wDeviceOffset);
  std::wstring out = output;
  // The strings follow the four WORDs of the header, which take 4 characters. With a driver of 8
  // characters, a device of 3 and an output of 5, units is 4 + 9 + 4 + 6 = 23 and the offsets are
  // 4, 13 and 17.
  size_t headerUnits = sizeof(DEVNAMES) / sizeof(wchar_t);
  size_t units = headerUnits + driver.size() + 1 + device.size() + 1 + out.size() + 1;
  if (units > 0xFFFF) return nullptr; // offsets are 16 bits
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, units * sizeof(wchar_t));
  Locked<DEVNAMES> fresh(block);
  if (!fresh) {
    // The allocation worked but the lock did not, and nobody else holds the handle yet.
    if (block) GlobalFree(block);
    return nullptr;
  }
  wchar_t *base = reinterpret_cast<wchar_t *>(fresh.get());
  WORD at = static_cast<WORD>(headerUnits);
  fresh->wDriverOffset = at;
  wcscpy(base + at, driver.c_str());
  at = static_cast<WORD>(at + driver.size() + 1);
  fresh->wDeviceOffset = at;
  wcscpy(base + at, device.c_str());
  at = static_cast<WORD>(at + device.size() + 1);
  fresh->wOutputOffset = at;
  wcscpy(base + at, out.c_str());
  fresh->wDefault = 0;
  // The new block belongs to the caller, who also still owns the old one.
  return block;
}

// A program that a test started prints with the test's tag, which it finds
// in its environment.
std::wstring &DocTitleTag() {
  // The environment is read once, at the first use; after that only SetDocTitleTag() changes the
  // tag.
  static std::wstring tag = [] {
    wchar_t inherited[128] = {};
    DWORD n = GetEnvironmentVariableW(DOC_TITLE_TAG_VARIABLE, inherited, 128);
    // On success the call returns the length without the terminator, for a buffer that is too
    // small the size needed. So up to 127 characters are taken, and an unset or longer value gives
    // no tag.
    return std::wstring(n > 0 && n < 128 ? inherited : L"");
  }();
  return tag;
}

} // namespace

// Null removes the tag, including one inherited from the environment.
void SetDocTitleTag(wchar_t const *tag) { DocTitleTag() = tag ? tag : L""; }

// ---- JPrintDC ----------------------------------------------------------------

JPrintDC::JPrintDC() : isPageOpen(false), isDocOpen(false) {
  // The zeros matter: null hDevMode and hDevNames mean that no printer has been chosen yet.
  ZeroMemory(&printDlg, sizeof printDlg);
  printDlg.lStructSize = sizeof printDlg;
  printDlg.Flags = PD_HIDEPRINTTOFILE | PD_NOSELECTION;
}

JPrintDC::~JPrintDC() {
  // Page, document and context have to be closed in this order, since EndPage and EndDoc still
  // need the context. Each call does nothing when there is nothing to close.
  endPage();
  endDoc();
  freeDC();
  freeBlocks();
}

void JPrintDC::freeBlocks() {
  if (printDlg.hDevMode) GlobalFree(printDlg.hDevMode);
  if (printDlg.hDevNames) GlobalFree(printDlg.hDevNames);
  // With the handles cleared a second call is harmless, and startDoc() sees that it must ask for a
  // printer again.
  printDlg.hDevMode = nullptr;
  printDlg.hDevNames = nullptr;
}

bool JPrintDC::choose(JWindow *owner, bool pageRange) {
  if (isPageOpen) endPage();
  if (isDocOpen) endDoc();
  if (owner) {
    // The record lives on between calls, so the flag of an earlier silent call has to be taken out
    // again.
    printDlg.Flags &= ~PD_RETURNDEFAULT;
    printDlg.hwndOwner = owner->getWindow();
  } else {
    // The dialog refuses to return the default printer into blocks it was
    // given; the default replaces them anyway.
    freeBlocks();
    printDlg.Flags |= PD_RETURNDEFAULT;
    printDlg.hwndOwner = nullptr;
  }
  // Without a range all four page numbers are 0; equal minimum and maximum make the dialog disable
  // its page fields.
  WORD first = pageRange ? 1 : 0;
  printDlg.nFromPage = first;
  printDlg.nToPage = first;
  printDlg.nMinPage = first;
  printDlg.nMaxPage = pageRange ? 32000 : 0;
  if (!pageRange) printDlg.Flags &= ~PD_PAGENUMS; // no range offered, none kept from before
  printDlg.Flags |= PD_COLLATE;
  // False stands for a cancelled dialog as well as for a failure.
  if (!PrintDlgW(&printDlg)) return false;
  takeCopiesFromDevMode(owner != nullptr);
  return true;
}

// The copies go to the caller, who repeats the job; the driver prints one.
// The dialog reports the count either in the DEVMODE or in its own record
// (the other then says 1), so the larger of the two is the user's count.
void JPrintDC::takeCopiesFromDevMode(bool dialogShown) {
  Locked<DEVMODEW> mode(printDlg.hDevMode);
  if (!mode) return;
  int copies = mode->dmCopies;
  // Without a dialog nCopies may be left from an earlier choice and is ignored. After one, a
  // DEVMODE count of 1 and nCopies of 3 give 3.
  if (dialogShown) copies = std::max(copies, static_cast<int>(printDlg.nCopies));
  printDlg.nCopies = static_cast<WORD>(std::max(copies, 1));
  // If the driver kept its count too, a job of 3 copies repeated 3 times would print 9.
  mode->dmCopies = 1;
}

bool JPrintDC::startDoc(JString const &title) {
  // A document still open is finished first, so its context is not lost.
  endPage();
  endDoc();
  freeDC();
  isDocOpen = false;
  // With no printer chosen so far the default one is taken; the second test catches a system that
  // has none to give.
  if (!printDlg.hDevNames || !printDlg.hDevMode) choose(nullptr, false);
  if (!printDlg.hDevNames || !printDlg.hDevMode) return false;
  std::wstring output;
  {
    // The locks end with this block, so the output name is copied to a string that outlives them.
    Locked<DEVNAMES> names(printDlg.hDevNames);
    Locked<DEVMODEW> mode(printDlg.hDevMode);
    if (!names || !mode) return false;
    hdc = CreateDCW(DevNamesText(names.get(), names->wDriverOffset),
                    DevNamesText(names.get(), names->wDeviceOffset), nullptr, mode.get());
    output = DevNamesText(names.get(), names->wOutputOffset);
  }
  std::wstring name(static_cast<wchar_t *>(title), static_cast<size_t>(title.length()));
  name += DocTitleTag();
  DOCINFOW info = {};
  info.cbSize = sizeof info;
  info.lpszDocName = name.c_str();
  // Without this the output stays null and the job goes to the device of the context.
  if (printDlg.Flags & PD_PRINTTOFILE) info.lpszOutput = output.c_str();
  isDocOpen = hdc && StartDocW(hdc, &info) > 0;
  // A context without a document would stay open until the next job.
  if (!isDocOpen) freeDC();
  return isDocOpen;
}

bool JPrintDC::startPage() {
  // Needs the context of a successful startDoc(). If it fails the flag stays false, so no EndPage
  // follows for a page that never began.
  isPageOpen = StartPage(hdc) > 0;
  return isPageOpen;
}

void JPrintDC::endPage() {
  if (!isPageOpen) return;
  isPageOpen = false;
  EndPage(hdc);
}

void JPrintDC::endDoc() {
  if (!isDocOpen) return;
  isDocOpen = false;
  EndDoc(hdc);
  freeDC();
}

void JPrintDC::freeDC() {
  if (!hdc) return;
  // Must run while the context still exists.
  restoreSelection();
  DeleteDC(hdc);
  hdc = nullptr;
}

void JPrintDC::setOrientation(short orientation) {
  if (!printDlg.hDevMode) choose(nullptr, false);
  Locked<DEVMODEW> mode(printDlg.hDevMode);
  if (!mode) return;
  // The driver heeds dmOrientation only when its bit is set here. The change reaches the printer
  // with the context that the next startDoc() creates.
  mode->dmFields |= DM_ORIENTATION;
  mode->dmOrientation = orientation;
}

// Gives 0 without a usable DEVMODE and -1 when the DEVMODE states no orientation, otherwise its
// dmOrientation value.
int JPrintDC::getOrientation() const {
  if (!printDlg.hDevMode) return 0;
  Locked<DEVMODEW> mode(printDlg.hDevMode);
  if (!mode) return 0;
  return (mode->dmFields & DM_ORIENTATION) ? mode->dmOrientation : -1;
}

void JPrintDC::setFromToPage(int from, int to) {
  printDlg.nFromPage = static_cast<WORD>(from);
  printDlg.nToPage = static_cast<WORD>(to);
}

void JPrintDC::setMinMaxPage(int min, int max) {
  printDlg.nMinPage = static_cast<WORD>(min);
  printDlg.nMaxPage = static_cast<WORD>(max);
}

int JPrintDC::getFirstPage() const {
  // The dialog counts pages from 1, the callers from 0: pages 3 to 5 come back as 2 and 4. Without
  // a chosen range the answer is -1.
  bool pages = (printDlg.Flags & PD_PAGENUMS) && !(printDlg.Flags & PD_SELECTION);
  return pages ? printDlg.nFromPage - 1 : -1;
}

int JPrintDC::getLastPage() const {
  bool pages = (printDlg.Flags & PD_PAGENUMS) && !(printDlg.Flags & PD_SELECTION);
  return pages ? printDlg.nToPage - 1 : -1;
}

int JPrintDC::pixelsPerInch() const { return hdc ? GetDeviceCaps(hdc, LOGPIXELSY) : 0; }

bool JPrintDC::setOutputFile(wchar_t const *path) {
  // An empty path switches back to the printer. The output name may stay in hDevNames, as
  // startDoc() passes it on only while the flag is set.
  if (!path || !*path) {
    printDlg.Flags &= ~PD_PRINTTOFILE;
    return true;
  }
  if (!printDlg.hDevNames) choose(nullptr, false);
  // If still no printer is known the handle is null, which gives null here and so false.
  HGLOBAL names = DevNamesWithOutput(printDlg.hDevNames, path);
  if (!names) return false;
  // The old block goes only once its replacement is complete, so a failure leaves the printer
  // choice intact.
  GlobalFree(printDlg.hDevNames);
  printDlg.hDevNames = names;
  printDlg.Flags |= PD_PRINTTOFILE;
  return true;
}

// ---- pagination ---------------------------------------------------------------

std::vector<LinePiece> SplitAtLineEnds(wchar_t const *text, int n) {
  // The pieces leave out the line ends themselves: "ab\n\nc" gives (0, 2, true), (3, 0, true) and
  // (4, 1, false).
  std::vector<LinePiece> pieces;
  int start = 0;
  for (int i = 0; i < n; ++i) {
    if (text[i] != L'\n') continue;
    pieces.push_back({start, i - start, true});
    start = i + 1;
  }
  // A text that ends with a line end gets no empty piece after it.
  if (start < n) pieces.push_back({start, n - start, false});
  return pieces;
}

LinePlacement PlaceLinePiece(LinePrintCursor &cursor, int w, int h, bool endsLine, int pageHeight) {
  LinePlacement place = {false, 0, 0};
  // A piece must end above the page height: with a height of 1000 and h of 50, y = 949 still fits
  // and y = 950 starts a page. curX is kept, so a line broken by the page goes on in its column.
  if (cursor.curY + h >= pageHeight) {
    place.newPage = true;
    cursor.curY = 0;
  }
  place.x = cursor.curX;
  place.y = cursor.curY;
  if (endsLine) {
    cursor.curY += h;
    cursor.curX = cursor.leftMargin;
  } else {
    cursor.curX += w;
  }
  return place;
}

int MarginPixels(int pixelsPerInch, float inches) { return static_cast<int>(pixelsPerInch * inches); }

// ---- JLinePrintDC --------------------------------------------------------------

JLinePrintDC::JLinePrintDC() : curX(100), curY(0), leftMargin(100) {}

void JLinePrintDC::setLeftMargin(float inches) {
  // Needs an open context; without one the resolution is 0 and so is the margin.
  leftMargin = MarginPixels(pixelsPerInch(), inches);
  if (curX < leftMargin) curX = leftMargin;
}

void JLinePrintDC::printText(JString const &text) {
  setBkMode(TRANSPARENT);
  wchar_t const *units = text;
  // Works on a copy of the position that is written back at the end, so the next call continues an
  // unfinished line where this one stopped.
  LinePrintCursor cursor = {curX, curY, leftMargin};
  for (LinePiece const &piece : SplitAtLineEnds(units, text.length())) {
    int w = 0, h = 0;
    getTextExtent(units + piece.start, piece.length, &w, &h);
    LinePlacement place = PlaceLinePiece(cursor, w, h, piece.endsLine, Height());
    if (place.newPage) {
      // The cursor has already been set to the top, so the place returned is one on the new page.
      endPage();
      startPage();
    }
    textOut(place.x, place.y, units + piece.start, piece.length);
  }
  curX = cursor.curX;
  curY = cursor.curY;
}

void JLinePrintDC::print(char const *fmt, ...) {
  JString text;
  va_list args;
  va_start(args, fmt);
  text._vsprint(fmt, args);
  va_end(args);
  printText(text);
}

void JLinePrintDC::printPrompt(wchar_t const *label, char const *fmt, ...) {
  JString text;
  va_list args;
  va_start(args, fmt);
  text._vsprint(fmt, args);
  va_end(args);
  print("%U: ", label);
  // The finished text is passed as an argument, not as a format, so a percent sign in it is
  // printed as it is.
  print("%S", &text);
}

void JLinePrintDC::printFile(wchar_t const *path, wchar_t const *face, int points) {
  curX = leftMargin;
  curY = 0;
  wchar_t expanded[MAX_PATH];
  try {
    ReplaceMacros(path, expanded);
  } catch (TavikException &) {
    return; // a path that cannot be spelled out names no file to open
  }
  FILE *file = _wfopen(expanded, L"rt");
  if (!file) return;
  if (!startDoc(expanded)) {
    ErrorBox(ERRCODE(1, 1011), "Could not open printer.\n%U", GetCommDlgError());
    fclose(file);
    return;
  }
  // The font is selected into the context, which exists only after startDoc().
  setFont(face, points, 0, FW_NORMAL);
  startPage();
  // A line of more than 999 bytes arrives in several parts. Those without a line end leave the
  // cursor behind them, so the parts join up on paper.
  char line[1000];
  while (fgets(line, sizeof line, file)) printText(JString(line));
  // fgets ends the loop both at the end of the file and on an error; only feof tells them apart.
  if (!feof(file)) ErrorBox(ERRCODE(1, 1012), "Error while reading '%U'.", expanded);
  endPage();
  endDoc();
  fclose(file);
}
