// Display formats: for every field of every table of the project database
// its column heading, text format, width and alignment, kept per table in the
// project's "config\dbms\display_format.opt" ("DBMS Display Formats",
// version 1) and held by the program's one FormatList, FmtLst. Every field
// record is normalised before each store and after each load.
#pragma once
#include <tavik/optionfile.h>

struct CDaoFieldInfo;

// The project's file of display formats, relative to the project folder.
extern wchar_t const DEFAULT_DISPLAY_FORMAT[];

enum FormatAlign { ALIGN_CENTER = 0, ALIGN_LEFT = 1, ALIGN_RIGHT = 2 };

// The conversion letter of a value format that holds exactly one conversion
// made of flags, a width and a precision (at most three digits each; no size
// letter, no '*', no braces), with "%%" for a percent sign around it; 0 for
// any other format. Only such formats reach printf with a value.
char FormatConversion(JString const &format);
// True when the date pattern is not empty and each '%' starts a field that
// strftime knows ("%#d" and the like too).
bool IsDatePattern(JString const &pattern);
// The pattern a Date field falls back to.
extern wchar_t const DEFAULT_DATE_PATTERN[];

class FieldFormat {
public:
  JString name;   // the database field
  JString title;  // the column heading
  JString format; // printf conversion, "T F" for booleans, strftime form for dates
  int type;       // DAO field type code
  int width;      // characters; never less than the title's length once normalised
  int align;      // FormatAlign

  // An empty name, type 3 (Integer), "%d" right-aligned.
  FieldFormat();
  // The defaults of a field of that name and type.
  void setDefaults(JString const &fieldName, int typeCode);
  // Width at least the title's; the format by the type's rule: one conversion
  // with a letter the type allows (else the type's fallback), a Date pattern
  // of known fields only (else the default pattern).
  void normalize();
  // The format alone, as normalize makes it (a typed format at once).
  void normalizeFormat();
};

class TableFormat {
public:
  JString name;
  JArray<FieldFormat> fields;
  // The first field of that name (any case) and type.
  bool find(JString const &fieldName, int typeCode, FieldFormat &out) const;
};

class FormatList : public OptionFile {
public:
  JArray<TableFormat> tables; // in the database's order; fields sorted by name

  // The most tables, and fields of one table, a file may hold.
  enum { MAX_TABLES = 10000, MAX_FIELDS = 10000 };

  FormatList();
  FormatList(FormatList const &src);
  FormatList &operator=(FormatList const &src);

  // The first table of that name (any case), then the field in it.
  bool find(JString const &tableName, JString const &fieldName, int typeCode, FieldFormat &out) const;
  // By a field description's source table, source field and type.
  bool find(CDaoFieldInfo const &field, FieldFormat &out) const;
  // Sorts every table's fields by name, by UTF-16 code units.
  void sortFields();
  void normalize();

  void storeHandler() override;
  void loadHandler() override;
  // Reads the tables aside: a damaged file changes nothing.
  void IO(JFile &f, int version) override;
};

// Field and table records on file.
void IO(JFile &f, FieldFormat *field);
void IO(JFile &f, TableFormat *table);

extern FormatList FmtLst;
