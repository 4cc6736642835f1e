// The layout of a printed table: JTablePrintArg with its margins, separator
// flag and seven report sections (title, headers, body, footers, version line),
// each a JReportSection with text, font, size, colour, alignment and spacing.
// Section texts may hold macros, among them "[NUM_PAGE]", "[NUM_ENTRY]" and
// "[CUR_PAGE]", which the printing sets. The page arithmetic of a printed
// table stands in plain functions below, so that it is checked without a printer.
#pragma once
#include <tavik/jdevcontext.h>
#include <tavik/jmacro.h>
#include <vector>

class JFile;

// The sections of a report, by index.
enum ReportSectionIndex {
  RS_REPORT_TITLE = 0,
  RS_REPORT_HEADER = 1,
  RS_PAGE_HEADER = 2,
  RS_REPORT_BODY = 3,
  RS_PAGE_FOOTER = 4,
  RS_REPORT_FOOTER = 5,
  RS_REPORT_VERSION = 6,
  NUM_REPORT_SECTIONS = 7
};

// One printed block of text; line feeds separate its lines.
class TAVIK_API JReportSection {
public:
  JReportSection();

  JString text;
  JString fontFace;
  int pointSize;
  COLORREF color;
  int align;      // 0 centre, 1 left, 2 right
  double spacing; // inches of space after the block
  int height;     // device pixels, computed for each print; not stored
  int lines;      // computed; not stored
};

class TAVIK_API JTablePrintArg {
public:
  explicit JTablePrintArg(JString const &title = JString("Tolvaran Output"));

  static int defaultPtSize(int index);
  static int defaultAlign(int index);
  // "Report Title", "Report Header", ... by index.
  static wchar_t const *sectionName(int index);

  // Margins, separators and every section's looks; section texts stay, the
  // version line is set anew.
  void setDefaults();

  // Margins in device pixels: the context's vertical resolution times inches, truncated.
  int leftMargin(JDevInfo const &dc) const;
  int topMargin(JDevInfo const &dc) const;
  int rightMargin(JDevInfo const &dc) const;
  int botMargin(JDevInfo const &dc) const;
  int rightPos(JDevInfo const &dc) const;
  int xCenter(JDevInfo const &dc) const;

  void computeSectionHeights(JDevContext &dc);
  // Prints section index with its top at y; returns its computed height.
  int printSection(JDevContext &dc, int index, int y);

  // The record of a print option file (after its header). A count of sections
  // other than seven is refused: the arguments hold exactly seven.
  void IO(JFile &f);
  void IO(JFile &f, JReportSection *section);

  JReportSection &section(int index) { return sections[index]; }
  JReportSection const &section(int index) const { return sections[index]; }

  JString title; // the print job's name; not stored
  double marginLeft, marginTop, marginRight, marginBottom; // inches
  int drawSeparators;
  JReportSection sections[NUM_REPORT_SECTIONS];
  JMacro macros;
  int pageChoice; // 0 every page, 1 only the page with the current row; not stored
};

// ------------------------------------------------------------ plain arithmetic

// inches x dots per inch, truncated.
TAVIK_API int InchesToPixels(int dpi, double inches);
// The space around a printed cell's text: 0.014 inch, to the nearest pixel.
TAVIK_API int TablePrintInset(int dpi);

// The vertical budget of a printed table page, in printer pixels.
struct TablePageSpace {
  int pageHeight;     // the context's height
  int fixedHeight;    // version + page footer + page header + title block + bottom + top margin
  int firstPageExtra; // report title + report header
  int lastPageExtra;  // report footer
  int rowHeight;
};

// One printed page: the rows it prints and the row places its row area has
// (places beyond the rows print blank).
struct TablePage {
  int firstRow;
  int numRows;
  int places;
  bool first, last;
};

// The pages of a table of numRows rows. No pages when the fixed parts leave
// no room, or when not even one row fits a full page. Rows are never dropped:
// when the rows left fit a page only without the report footer, the footer
// goes on a further page of its own.
TAVIK_API std::vector<TablePage> PaginateTable(TablePageSpace const &space, int numRows);

// Column edges of the printed columns: X0 = left, X(j+1) = Xj + (width in
// characters of column j + 1) x charWidth + 2 x inset; n + 1 edges.
TAVIK_API std::vector<int> TableColumnEdges(int left, std::vector<int> const &charWidths, int charWidth, int inset);
