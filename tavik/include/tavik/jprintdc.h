// The printer: JPrintDC keeps the Print dialog's choices (printer, pages,
// copies, collation, orientation) between jobs and holds a printer device
// context only while a document prints. JLinePrintDC prints text line by line
// down the page with a left margin and automatic page breaks.
//
// A caller chooses once, then per job:
//   if (!printer.startDoc(title)) report "Could not open printer." with GetCommDlgError();
//   for each page: startPage(), draw in printer pixels (Width(), Height(),
//   pixelsPerInch()), endPage();  endDoc();
// and repeats the whole job getNumCopy() times: the driver is left at one copy.
#pragma once
#include <tavik/jdevcontext.h>
#include <commdlg.h>
#include <vector>

class JWindow;

class TAVIK_API JPrintDC : public JDevContext {
public:
  JPrintDC();
  ~JPrintDC() override;
  // The DEVMODE and DEVNAMES blocks belong to one context.
  JPrintDC(JPrintDC const &) = delete;
  JPrintDC &operator=(JPrintDC const &) = delete;

  // With an owner: the Print dialog (page range offered when pageRange).
  // Without: the default printer, no dialog. False when cancelled or failed.
  bool choose(JWindow *owner, bool pageRange);
  // Opens the printer context and starts a document; chooses the default
  // printer first when none was chosen.
  bool startDoc(JString const &title);
  bool startPage();
  void endPage();
  void endDoc();
  void freeDC();

  // DEVMODE orientation: 1 portrait, 2 landscape.
  void setOrientation(short orientation);
  // 0 without a printer, -1 when the printer does not say.
  int getOrientation() const;
  bool isLandscape() const { return getOrientation() == DMORIENT_LANDSCAPE; }
  bool isPortrait() const { return getOrientation() == DMORIENT_PORTRAIT; }
  void setLandscapeMode() { setOrientation(DMORIENT_LANDSCAPE); }
  void setPortraitMode() { setOrientation(DMORIENT_PORTRAIT); }

  // Stored into the dialog record; choose sets all four itself.
  void setFromToPage(int from, int to);
  void setMinMaxPage(int min, int max);
  unsigned getPageFlag() const { return printDlg.Flags & 3; }
  bool isAllPage() const { return !(printDlg.Flags & (PD_PAGENUMS | PD_SELECTION)); }
  // Pages counted from 0; -1 unless page numbers were chosen.
  int getFirstPage() const;
  int getLastPage() const;
  int getNumCopy() const { return printDlg.nCopies ? printDlg.nCopies : 1; }
  bool getCollate() const { return (printDlg.Flags & PD_COLLATE) != 0; }
  int pixelsPerInch() const;
  bool isValid() const { return hdc != nullptr; }

  // Sends the next documents into the file at path instead of the printer
  // (the "print to file" of the dialog); null or empty goes back to the
  // printer. Chooses the default printer first when none was chosen; false
  // when there is none.
  bool setOutputFile(wchar_t const *path);

protected:
  PRINTDLGW printDlg;
  bool isPageOpen;
  bool isDocOpen;

private:
  void freeBlocks();
  void takeCopiesFromDevMode(bool dialogShown);
};

// Tests print beside other test runs on one printer and into one folder: a
// tag that every document title of the process then ends in tells their own
// jobs from the others'. Null or empty: titles as the callers give them. A
// process starts with the tag its environment names (a program that a test
// started prints with the test's tag).
TAVIK_API void SetDocTitleTag(wchar_t const *tag);
wchar_t const DOC_TITLE_TAG_VARIABLE[] = L"TOLVARAN_DOC_TITLE_TAG";

// Where the next text goes on a line-printed page, in printer pixels.
struct LinePrintCursor {
  int curX;
  int curY;
  int leftMargin;
};

// One piece of a text between line ends.
struct LinePiece {
  int start;
  int length;
  bool endsLine; // a '\n' follows it
};

// The pieces of the n units of text, cut at each '\n'. The empty rest after a
// final '\n' is no piece: it would only break a page for nothing.
TAVIK_API std::vector<LinePiece> SplitAtLineEnds(wchar_t const *text, int n);

// Places a piece of width w and line height h on a page of height pageHeight:
// returns whether a new page starts before it; the piece goes to the cursor's
// position as it is on return (x, y) and the cursor then moves past it.
struct LinePlacement {
  bool newPage;
  int x, y;
};
TAVIK_API LinePlacement PlaceLinePiece(LinePrintCursor &cursor, int w, int h, bool endsLine, int pageHeight);

// The left margin in pixels: truncated dots per inch times inches.
TAVIK_API int MarginPixels(int pixelsPerInch, float inches);

class TAVIK_API JLinePrintDC : public JPrintDC {
public:
  JLinePrintDC();

  void setLeftMargin(float inches);
  void printText(JString const &text);
  void print(char const *fmt, ...);
  void printPrompt(wchar_t const *label, char const *fmt, ...);
  // Prints the whole text file as one document in the given font; a file that
  // cannot be opened prints nothing and reports nothing.
  void printFile(wchar_t const *path, wchar_t const *face, int points);

  int getX() const { return curX; }
  int getY() const { return curY; }
  int getLeftMargin() const { return leftMargin; }

protected:
  int curX;
  int curY;
  int leftMargin;
};
