// What printing tests printed for real: the PDF files that the PDF printer
// (scripts/printer) writes into TOLVARAN_PDF_DIR, found by their document
// title, and the facts a test checks in their bytes. Other test runs print
// into the same folder at the same time, often with the same titles: every
// job of a test program that links this ends its title in a tag of the
// process (SetDocTitleTag), and so does every job of the programs it starts,
// and the functions below take only the jobs with that tag, i.e. those this
// process and its programs printed. Pages are also kept under
// the screens folder with the texts each page must show, for the step that
// reads them back after the test (tavik/tests/printed_pages.sh).
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include <vector>

// TOLVARAN_PDF_DIR as a Windows path; empty when the variable is not set.
std::wstring PdfDir();

// A document title no other test or test run uses: stem, process id and a counter.
std::wstring UniqueDocTitle(std::wstring const &stem);

struct PrintedPdf {
  std::wstring path; // empty when none came
  std::string bytes;
  std::wstring title;
  int pages = 0;
  bool rotated = false; // landscape pages carry /Rotate 90
};

// Waits (bounded) for `count` complete PDFs that this process printed titled
// `title` and returns them (their `title` without the tag), oldest job first;
// fewer when they do not all come.
std::vector<PrintedPdf> WaitForPdfs(std::wstring const &title, size_t count, unsigned boundMs = 90000);
// For a title that this process prints more than once: its files of the
// title now, taken before the job, and the complete ones that came since
// (bounded wait), oldest job first.
std::vector<std::wstring> PdfPathsTitled(std::wstring const &title);
std::vector<PrintedPdf> WaitForNewPdfs(std::wstring const &title, std::vector<std::wstring> const &before,
                                       size_t count, unsigned boundMs = 90000);
// The facts of one PDF file's bytes.
PrintedPdf ReadPdf(std::wstring const &path);
// Deletes the PDFs, so that the printer's folder does not fill up.
void RemovePdfs(std::vector<PrintedPdf> const &pdfs);

// Keeps the PDF's bytes as ScreensDir()\<name>.pdf with <name>.expect: one line per
// text that must show, "<page>\t<text>" (pages counted from 1).
struct PageText {
  int page;
  std::string text;
};
// Ink that a page's picture must hold: the dark pixels (grey below half) of
// the page's first image inside the box, counted in that image's own pixels
// (a printed screen's are the screen's), between minDark and maxDark (-1: no
// upper bound). Kept as "<page>\t@ink <left> <top> <right> <bottom> <min> <max>".
struct PageInk {
  int page;
  RECT box;
  int minDark, maxDark;
};
bool KeepPrintedPages(PrintedPdf const &pdf, std::wstring const &name, std::vector<PageText> const &expected,
                      std::vector<PageInk> const &ink = std::vector<PageInk>());

// A DEVNAMES block (movable global memory) naming a printer that does not
// exist, for tests of what printing does when the chosen printer is gone.
HGLOBAL MissingPrinterNames();

// Runs the action on the common Print dialog once it shows (from a timer of
// the test's thread, inside the dialog's own loop), e.g. to press OK.
void WhenPrintDialogShows(std::function<void(HWND)> action);
