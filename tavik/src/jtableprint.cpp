/*
 * Keeps the settings of a printed table report, measures and prints its text sections, and works
 * out which rows go on which page and where the column edges lie. The constructor fills in
 * defaults, and the IO functions pass settings through a JFile in a fixed order.
 * computeSectionHeights has to run before printSection, which returns the stored height so that
 * the caller can move down by it. The pagination and column functions at the end use only their
 * arguments.
 */
#include <tavik/jtableprint.h>
#include <tavik/jexception.h>
#include <tavik/jfile.h>
#include <tavik/jmemory.h>
#include <tavik/tavik.h>
#include <algorithm>

namespace {

wchar_t const *const SECTION_NAMES[NUM_REPORT_SECTIONS] = {
    L"Report Title", L"Report Header", L"Page Header", L"Report Body",
    L"Page Footer",  L"Report Footer", L"Report Version"};

int const SECTION_RECORD_VERSION = 1;
int const PRINT_ARG_RECORD_VERSION = 1;

// Counts the newlines plus one, so empty text is one line and a trailing newline adds another.
int LineCount(JString const &text) {
  int lines = 1;
  for (int i = 0; i < text.length(); ++i)
    if (text[i] == L'\n') ++lines;
  return lines;
}

} // namespace

// ---------------------------------------------------------------- sections

JReportSection::JReportSection()
    : fontFace("Times New Roman"), pointSize(10), color(0), align(1), spacing(0.1), height(0), lines(0) {}

// ---------------------------------------------------------------- arguments

JTablePrintArg::JTablePrintArg(JString const &jobTitle)
    : title(jobTitle), marginLeft(0), marginTop(0), marginRight(0), marginBottom(0), drawSeparators(1),
      pageChoice(0) {
  setDefaults();
}

int JTablePrintArg::defaultPtSize(int index) {
  switch (index) {
  case RS_REPORT_TITLE: return 20;
  case RS_PAGE_HEADER:
  case RS_REPORT_BODY:
  case RS_PAGE_FOOTER: return 10;
  case RS_REPORT_VERSION: return 7;
  }
  return 12;
}

// The codes are the ones printSection reads: 0 centred, 1 left, 2 right.
int JTablePrintArg::defaultAlign(int index) {
  switch (index) {
  case RS_REPORT_TITLE: return 0;
  case RS_PAGE_FOOTER:
  case RS_REPORT_VERSION: return 2;
  }
  return 1;
}

wchar_t const *JTablePrintArg::sectionName(int index) {
  return index >= 0 && index < NUM_REPORT_SECTIONS ? SECTION_NAMES[index] : L"";
}

void JTablePrintArg::setDefaults() {
  marginLeft = 0.75;
  marginTop = 0.5;
  marginRight = 0.5;
  marginBottom = 0.25;
  drawSeparators = 1;
  // Common values come first; the exceptions after the loop would be overwritten if they came
  // before it.
  for (int i = 0; i < NUM_REPORT_SECTIONS; ++i) {
    JReportSection &s = sections[i];
    s.fontFace = "Times New Roman";
    s.pointSize = defaultPtSize(i);
    s.align = defaultAlign(i);
    s.color = 0;
    s.spacing = 0.1;
  }
  sections[RS_REPORT_VERSION].text.set("Tolvaran Quellaform %U", QUELLAFORM_REV);
  sections[RS_REPORT_BODY].spacing = 0.2;
  sections[RS_REPORT_BODY].fontFace = "Courier New";
  sections[RS_REPORT_VERSION].spacing = 0;
}

int JTablePrintArg::leftMargin(JDevInfo const &dc) const { return InchesToPixels(dc.getLOGPIXELSY(), marginLeft); }
int JTablePrintArg::topMargin(JDevInfo const &dc) const { return InchesToPixels(dc.getLOGPIXELSY(), marginTop); }
int JTablePrintArg::rightMargin(JDevInfo const &dc) const {
  return InchesToPixels(dc.getLOGPIXELSY(), marginRight);
}
int JTablePrintArg::botMargin(JDevInfo const &dc) const {
  return InchesToPixels(dc.getLOGPIXELSY(), marginBottom);
}
int JTablePrintArg::rightPos(JDevInfo const &dc) const { return dc.Width() - rightMargin(dc) - 1; }
// The midpoint between the margins, not of the page: width 1000 with margins 75 and 50 gives 512.
int JTablePrintArg::xCenter(JDevInfo const &dc) const { return (dc.Width() + leftMargin(dc) - rightMargin(dc)) / 2; }

void JTablePrintArg::computeSectionHeights(JDevContext &dc) {
  int dpi = dc.getLOGPIXELSY();
  for (JReportSection &s : sections) {
    s.lines = 0;
    s.height = 0;
    if (s.text.isNull()) continue;
    s.lines = LineCount(s.text);
    dc.setFont(s.fontFace, s.pointSize, 0, FW_NORMAL);
    int w = 0, h = 0;
    dc.stringExtent(L"A", &w, &h);
    s.height = s.lines * h;
    // The spacing is in inches. At 600 dpi, two lines of 100 pixels with spacing 0.1 take 60 + 200
    // = 260.
    if (s.height > 0) s.height = static_cast<int>(dpi * s.spacing + s.height);
  }
}

int JTablePrintArg::printSection(JDevContext &dc, int index, int y) {
  JReportSection const &s = sections[index];
  if (s.text.isNull()) return s.height;
  JString text = macros.execute(s.text, 5);
  dc.setFont(s.fontFace, s.pointSize, 0, FW_NORMAL);
  dc.setTextColor(s.color);
  dc.setBkMode(TRANSPARENT);
  switch (s.align) {
  case 0:
    dc.setAlign(0, 4);
    dc.setJustify(2);
    dc.textOut(xCenter(dc), y, text);
    break;
  case 2:
    dc.setAlign(2, 4);
    dc.setJustify(1);
    dc.textOut(rightPos(dc), y, text);
    break;
  default: // left, and any unknown value read from a file
    dc.setAlign(1, 4);
    dc.setJustify(0);
    dc.textOut(leftMargin(dc), y, text);
  }
  // Puts back only the justification; font, colour and alignment stay as this section set them.
  dc.setJustify(0);
  return s.height;
}

// The order of the calls is the record format. Height and lines are not stored, as
// computeSectionHeights derives them.
void JTablePrintArg::IO(JFile &f, JReportSection *s) {
  int version = SECTION_RECORD_VERSION;
  f.IO(&version);
  f.IO(&s->text);
  f.IO(&s->fontFace);
  f.IO(&s->pointSize);
  int colour = static_cast<int>(s->color);
  f.IO(&colour);
  if (f.IOMode() == 1) s->color = static_cast<COLORREF>(colour);
  f.IO(&s->align);
  f.IO(&s->spacing);
}

void JTablePrintArg::IO(JFile &f) {
  int version = PRINT_ARG_RECORD_VERSION;
  f.IO(&version);
  f.IO(&marginLeft);
  f.IO(&marginTop);
  f.IO(&marginRight);
  f.IO(&marginBottom);
  f.IO(&drawSeparators);
  int count = NUM_REPORT_SECTIONS;
  f.IO(&count);
  // Thrown before any section is touched, though the margins and drawSeparators have already gone
  // through the file.
  if (count != NUM_REPORT_SECTIONS)
    throw TavikException(1, "The print options hold %d sections; %d are expected.", count, NUM_REPORT_SECTIONS);
  for (JReportSection &s : sections) IO(f, &s);
}

// ---------------------------------------------------------------- arithmetic

int InchesToPixels(int dpi, double inches) { return static_cast<int>(dpi * inches); }

int TablePrintInset(int dpi) { return nint(dpi * 0.014); }

// Returns the pages in order, their row counts adding up to numRows, or no pages when the input
// leaves no usable space. With 100 usable pixels, rows of 10, a first extra of 20 and a last extra
// of 30, 25 rows split into 8, 10 and 7.
std::vector<TablePage> PaginateTable(TablePageSpace const &s, int numRows) {
  std::vector<TablePage> pages;
  // 64-bit values keep numRows * R from overflowing an int.
  long long const A = static_cast<long long>(s.pageHeight) - s.fixedHeight;
  long long const R = s.rowHeight;
  if (A < 1 || R < 1 || numRows < 0) return pages;
  long long const F = s.firstPageExtra, L = s.lastPageExtra;

  std::vector<int> counts;
  if (numRows * R <= A - F - L) {
    counts.push_back(numRows);
  } else {
    long long const full = A / R;
    // Without this exit the loop below would take 0 rows each time round and never end.
    if (full < 1) return pages; // not one row fits any page
    long long rest = numRows;
    long long take = std::min(rest, std::max(0LL, (A - F) / R));
    counts.push_back(static_cast<int>(take));
    rest -= take;
    // The report footer still needs a page when the rows ran out on a page
    // that could not also hold it.
    bool footerPage = rest == 0;
    while (rest > 0) {
      if (rest * R + L <= A) {
        counts.push_back(static_cast<int>(rest));
        rest = 0;
        footerPage = false;
        break;
      }
      take = std::min(rest, full);
      counts.push_back(static_cast<int>(take));
      rest -= take;
      footerPage = rest == 0;
    }
    // In the example above, 18 rows give 8 and 10; the second page is full, so a third with no
    // rows carries the footer.
    if (footerPage) counts.push_back(0);
  }

  int first = 0;
  size_t const n = counts.size();
  for (size_t k = 0; k < n; ++k) {
    TablePage p;
    p.first = k == 0;
    p.last = k + 1 == n;
    p.firstRow = first;
    p.numRows = counts[k];
    long long room = A - (p.first ? F : 0) - (p.last ? L : 0);
    // An extra taller than the page makes room negative, which counts as no places.
    p.places = static_cast<int>(std::max(0LL, room / R));
    p.places = std::max(p.places, p.numRows);
    pages.push_back(p);
    first += counts[k];
  }
  return pages;
}

// Gives one edge more than there are columns. From left 10 with widths 3 and 5, charWidth 8 and
// inset 2, the edges are 10, 46 and 98.
std::vector<int> TableColumnEdges(int left, std::vector<int> const &charWidths, int charWidth, int inset) {
  std::vector<int> edges(1, left);
  for (int w : charWidths) edges.push_back(edges.back() + (w + 1) * charWidth + 2 * inset);
  return edges;
}
