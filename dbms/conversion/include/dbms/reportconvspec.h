// ReportConvSpec: a report conversion format ("report_formats\*.fmt"), the
// rules by which one layout of another system's text report is read: leading
// header lines, the character columns of each value on an entry line, values
// from the report file's path and from keywords of header lines, the other
// system's oper-type words, and the file filters of the open dialog.
#pragma once
#include <tavik/optionfile.h>

// The lists of rules, each with its own codes.
enum ReportFieldType {
  RF_SKIP = 0,
  RF_CAL = 1,
  RF_SEC = 2,
  RF_ROW = 3,
  RF_COL = 4,
  RF_VOLTS = 5,
  RF_PHASE = 6,
  RF_PERCENT = 7,
  RF_CODE = 8,
  RF_CHANNEL = 9,
  RF_LOCATION = 10,
  RF_EXTENT = 11,
  RF_BEGIN_TEST = 12,
  RF_END_TEST = 13,
  RF_ANALYST = 14,
  RF_OPERATOR = 15,
  RF_OPER_TYPE = 16,
  RF_FILENAME = 17,
  RF_FILE_INDEX = 18,
  RF_DATA_POINT = 19,
  RF_UTIL1 = 20,
  RF_UTIL2 = 21,
  RF_COMMENT = 22,
  NUM_REPORT_FIELD_TYPE = 23
};
enum FilenameFieldType { FF_CAL = 0, FF_ANALYST = 1, FF_OPER_TYPE = 2, NUM_FILENAME_FIELD_TYPE = 3 };
enum FilenamePart { FP_DIRECTORY = 0, FP_FILENAME = 1, FP_EXTENSION = 2, NUM_FILENAME_PART = 3 };
enum KeywordFieldType { KF_CAL = 0, KF_PROBE = 1, KF_ANALYST = 2, KF_DATE_TIME = 3, NUM_KEYWORD_FIELD_TYPE = 4 };
enum KeywordPart { KP_KEYWORD = 0, KP_FIXED_COLS = 1, NUM_KEYWORD_PART = 2 };

// The colours of highlighted columns: the default, and the one that sets a
// rule apart from a neighbour it touches.
unsigned long const CONV_FIELD_COLOR = 0xF0F0F0;
unsigned long const CONV_FIELD_COLOR_ALT = 0xDCDCDC;

// One column rule.
struct ConvField {
  static int const RECORD_VERSION = 1;
  // The smallest record on file: seven int32 fields and two empty strings.
  static int const MIN_FILE_BYTES = 7 * 4 + 2 * 6;

  int type;
  int part;         // filename rules: FilenamePart; keyword rules: KeywordPart
  JString keyword;  // keyword rules of part Keyword
  int firstCol;     // 0-based
  int lastCol;      // 0-based, inclusive
  JString value;    // the text the rule took last (stored too)
  int reserved;     // kept and copied
  unsigned long color; // COLORREF of the highlighted columns

  ConvField();
  ConvField(int type, int firstCol, int lastCol);
  void IO(JFile &f);
};

struct ConvPair {
  static int const RECORD_VERSION = 1;
  static int const MIN_FILE_BYTES = 4 + 2 * 6;

  JString first, second;

  ConvPair() {}
  ConvPair(JString const &first, JString const &second) : first(first), second(second) {}
  void IO(JFile &f);
};

class ReportConvSpec : public OptionFile {
public:
  static int const FILE_VERSION = 1;

  int headerLines;
  int fieldType; // 0 "Fixed Fields", 1 "Comma Delimited" (kept; lines are read by columns)
  JArray<ConvField> reportFields;
  JArray<ConvField> filenameFields;
  JArray<ConvField> keywordFields;
  JArray<ConvPair> operTypes;
  JArray<ConvPair> fileExts;

  ReportConvSpec();

  // 3 header lines, fixed fields, the fourteen column rules and four oper types
  // of the common layout, no filename or keyword rules and no filters.
  void setDefaults();
  void addReportField(int type, int firstCol, int lastCol);
  void addOperType(JString const &from, JString const &to);
  // Reading fills a copy that replaces the format only when the whole file was
  // read; every list count is checked against the bytes left before anything
  // is made for it.
  void IO(JFile &f, int version) override;

  // The project's oper type of the other system's word: the first pair whose
  // word is exactly the text, else the text in upper case.
  JString mapOperType(JString const &text) const;
  // The file name of the format without folder and extension.
  JString formatName() const;
  void setFileName(JString const &path) { fileName = path; }

private:
  void ioFields(JFile &f, JArray<ConvField> &list);
  void ioPairs(JFile &f, JArray<ConvPair> &list);
};

// The text of a rule on a line: the columns firstCol to lastCol, clipped to the
// line (empty when it starts past the end), blanks stripped at both ends.
JString ConvFieldText(JString const &line, int firstCol, int lastCol);
// The same text into value, written over its old characters when it is as long.
void SetConvFieldText(JString &value, JString const &line, int firstCol, int lastCol);

// Names for the dialogs and the text view; "???" outside the lists.
JString ReportFieldTypeName(int type);
JString ReportFieldTypeTag(int type);
JString FilenameFieldTypeName(int type);
JString FilenamePartName(int part);
JString KeywordFieldTypeName(int type);
JString KeywordPartName(int part);
