// The fixed-width text lines of a report: ReportField (a named range of
// columns), ReportSchema (the fields that cut a line, with the separator
// columns between them), ReportLine (one line of cells with access by field),
// and the names of the standard fields.
#pragma once
#include <basislib/reportchar.h>
#include <tavik/jarray.h>
#include <tavik/jstring.h>

class JDevContext;

extern BASISLIB_API wchar_t const SEC_FIELD[];         // "SEC"
extern BASISLIB_API wchar_t const ROW_FIELD[];         // "ROW"
extern BASISLIB_API wchar_t const COL_FIELD[];         // "COL"
extern BASISLIB_API wchar_t const VOLTS_FIELD[];       // "VOLTS"
extern BASISLIB_API wchar_t const DEG_FIELD[];         // "DEG"
extern BASISLIB_API wchar_t const CODE_FIELD[];        // "CODE"
extern BASISLIB_API wchar_t const PCNT_FIELD[];        // "  % "
extern BASISLIB_API wchar_t const CHAN_FIELD[];        // "CH"
extern BASISLIB_API wchar_t const LOC_FIELD[];         // "LOCATION"
extern BASISLIB_API wchar_t const EXT_FIELD[];         // "EXTENT"
extern BASISLIB_API wchar_t const POINT_FIELD[];       // "POINT"
extern BASISLIB_API wchar_t const OPERTYPE_FIELD[];    // "OTYP"
extern BASISLIB_API wchar_t const ANALYST_FIELD[];     // "ANALYST"
extern BASISLIB_API wchar_t const OPERATOR_FIELD[];    // "OPERATOR"
extern BASISLIB_API wchar_t const CAL_FIELD[];         // "CAL"
extern BASISLIB_API wchar_t const LEG_FIELD[];         // "LEG"
extern BASISLIB_API wchar_t const FILE_FIELD[];        // "FILE"
extern BASISLIB_API wchar_t const PROBE_MODEL_FIELD[]; // "PROBE MODEL"
extern BASISLIB_API wchar_t const PROBE_SN_FIELD[];    // "PROBE SN"
extern BASISLIB_API wchar_t const PROBE_SIZE_FIELD[];  // "SIZE"
extern BASISLIB_API wchar_t const ALPHA_CODE_FIELD[];  // "SITE CODE"
extern BASISLIB_API wchar_t const COMP_FIELD[];        // "COMP"
extern BASISLIB_API wchar_t const OUTAGE_FIELD[];      // "OUTAGE"
extern BASISLIB_API wchar_t const UTIL1_FIELD[];       // "UTIL1"
extern BASISLIB_API wchar_t const UTIL2_FIELD[];       // "UTIL2"
extern BASISLIB_API wchar_t const TIME_FIELD[];        // "TIME"
extern BASISLIB_API wchar_t const FILENAME_FIELD[];    // "FILE NAME"
extern BASISLIB_API wchar_t const ID_FIELD[];          // " ID": for other programs, not a standard field

class BASISLIB_API ReportField {
public:
  int start, end; // first and last column, both included
  JString name;   // the title, also the key
  bool changeable; // a global change may replace its text (not compared)

  ReportField() : start(0), end(0), changeable(true) {}
  ReportField(int start, int end, JString const &name, bool changeable)
      : start(start), end(end), name(name), changeable(changeable) {}
  void set(int start, int end, JString const &name, bool changeable);
  int getWidth() const { return end - start + 1; }
  bool operator==(ReportField const &o) const { return start == o.start && end == o.end && name == o.name; }
  bool operator!=(ReportField const &o) const { return !(*this == o); }
};

class BASISLIB_API ReportSchema {
public:
  int numCol;             // the largest end + 1
  int numDispField;       // fields shown, from the first, without scrolling
  JArray<int> sepCols;    // the column before each field but the first
  JArray<ReportField> fields;

  ReportSchema() : numCol(0), numDispField(0) {}

  void addField(int start, int end, JString const &name, bool changeable);
  // After the last field, one separator column between; the first field starts at 0.
  void addField(int width, JString const &name, bool changeable);
  void computeSepCols();
  void markNumDispField() { numDispField = fields.getCount(); }
  // The separator columns stay until the next computeSepCols.
  void clearSchema();

  ReportField *nameToField(wchar_t const *name);
  ReportField const *nameToField(wchar_t const *name) const;
  // The first field holding the column; -1 for none (a separator column too).
  int colToField(int col) const;
  ReportField *getColField(int col);
  int numField() const { return fields.getCount(); }
  int numSep() const { return sepCols.getCount(); }
};

// The standard fields of report lines; SEC only when the component has sections.
BASISLIB_API void SetStandardSchema(ReportSchema &schema, bool withSections);
// The same for the component model in force.
BASISLIB_API void SetStandardSchema(ReportSchema &schema);

// A drawing run of a line: cells of one text colour, background and style.
struct ReportRun {
  int first;
  int count;
};

class BASISLIB_API ReportLine {
public:
  ReportSchema const *schema; // not owned; null for a line made from a length
  int numCol;
  ReportChar *cells;

  explicit ReportLine(int n = 0);
  explicit ReportLine(ReportSchema const &schema);
  ReportLine(ReportLine const &src);
  ReportLine &operator=(ReportLine const &src);
  ~ReportLine();

  // Binds the line to the schema, with its numCol cells: the first cells keep their contents.
  void setSchema(ReportSchema const &schema);
  void setText(char const *text);
  void setText(JArray<ReportChar> const &text);
  void clearLine();

  JString getField(int start, int end, bool strip) const;
  JString getField(wchar_t const *name, bool strip) const;
  // Only the characters change; a field outside the line is left alone.
  void stompField(int start, int end, JString const &text);
  void stompField(wchar_t const *name, JString const &text);
  void stompField(int start, int end, char const *fmt, ...);
  void stompField(wchar_t const *name, char const *fmt, ...);
  void stompRow(int n);
  void stompCol(int n);
  void stompSec(int n);
  void replaceBackgroundColor(unsigned long oldColor, unsigned long newColor);

  // Equal cell counts and characters; colours are not compared.
  bool operator==(ReportLine const &o) const;
  ReportChar &operator[](int i) { return cells[i]; }
  ReportChar const &operator[](int i) const { return cells[i]; }

  // The runs of cells firstCol onwards (numCols -1: through the last cell).
  JArray<ReportRun> runs(int firstCol, int numCols) const;
  // Draws the cells run by run; each run advances x by its length times the width of "A".
  void stringOut(JDevContext &dc, HFONT font, int x, int y, int firstCol, int numCols) const;

private:
  void resize(int n, bool keep);
  ReportField const *field(wchar_t const *name) const;
  void stompTubeLabel(wchar_t const *field, int axis, int n);
};
