// Report macros: named blocks of prepared text lines that the analyst drops
// into a report with a right click in the report grid. Cells of a macro line
// may carry a macro kind; when the macro runs, each run of such cells is
// filled with a current value. The project's macros live in the report file
// "config\report\macros.rep", where a text line starting with a name in square
// brackets starts a macro; RptMac holds them with their popup menu.
#pragma once
#include <basislib/reportdlg.h>
#include <basislib/reportschema.h>

extern BASISLIB_API wchar_t const DEFAULT_REPT_MACRO_FILE[]; // "config\report\macros.rep"

// Kinds 0 ("No Macro") to 21 ("Slip Ring SN").
int const NUM_MACRO_KIND = 22;
enum ReportMacroKind {
  MACRO_NONE = 0,
  MACRO_CAL_NUMBER,
  MACRO_CURRENT_TIME,
  MACRO_CURRENT_DATE,
  MACRO_START_CAL_TIME,
  MACRO_END_CAL_TIME,
  MACRO_BEGIN_CAL_DATE,
  MACRO_END_CAL_DATE,
  MACRO_SITE_CODE,
  MACRO_COMPONENT,
  MACRO_OPER_TYPE,
  MACRO_ANALYST,
  MACRO_OPERATOR,
  MACRO_PROBE_MODEL,
  MACRO_PROBE_SN,
  MACRO_STANDARD_SN,
  MACRO_OPER_LEVEL,
  MACRO_ANALYST_LEVEL,
  MACRO_FILE_ACQ_TIME,
  MACRO_REF_PROBE_SN,
  MACRO_SHAFT_SN,
  MACRO_SLIP_RING_SN
};

class BASISLIB_API ReportMacro {
public:
  JString name;
  JArray<ReportLine> lines;

  // "???" above the last kind.
  static wchar_t const *getMacroName(int kind);
  void setSchema(ReportSchema const &schema) const;
  bool operator==(ReportMacro const &o) const { return this == &o; }
};

class BASISLIB_API ReportMacros {
public:
  JArray<ReportMacro> macros;
  HMENU menu; // one item per named macro; null without macros

  ReportMacros();
  ~ReportMacros();
  ReportMacros(ReportMacros const &) = delete;
  ReportMacros &operator=(ReportMacros const &) = delete;

  // The project's macros file when it exists.
  void load();
  void load(JString const &path);
  int numMacro() const { return macros.getCount(); }

private:
  ReportSchema schema; // the lines of the macros are bound to it
};

extern BASISLIB_API ReportMacros RptMac;

// The name a text line gives a macro: the text between a leading "[" and the
// next "]", with at least one character; empty for none.
BASISLIB_API JString MacroNameOf(JString const &text);

// The macro editor: a report window on the project's macros file.
class BASISLIB_API ReportMacroDlg : public ReportDlg {
public:
  explicit ReportMacroDlg(JWindow *parent);
  ~ReportMacroDlg() override;
  void okHandler() override;
  void importMacros() override;
  void exportMacros() override;
  void showCaption() override;

  Report &getMacroReport() { return macroReport; }
  JFileDlg &getMacroChooser() { return macroChooser; }

private:
  JFileDlg macroChooser;
};

// Opens the macro editor modally (the main window's Edit menu).
BASISLIB_API void EditReportMacros(JWindow *parent);
