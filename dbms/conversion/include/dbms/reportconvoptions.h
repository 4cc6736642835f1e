// ReportConvOptions: the settings of the report conversion
// ("config\dbms\report_conv.opt"): the format last used, the views' sizes, the
// printed report's layout, and the values the conversion gives entries that
// lack them. The date read from a report's header lines is held in memory only.
#pragma once
#include <tavik/jdatetime.h>
#include <tavik/jtableprint.h>
#include <tavik/optionfile.h>

class ReportConvOptions : public OptionFile {
public:
  static int const FILE_VERSION = 1;

  JString formatFile;     // relative to the project folder
  JString reportDir;      // where the open dialog for text reports starts
  JTablePrintArg printLayout;
  int sourceCols;         // Source Cols: width of the text view
  int reportLines;        // Report Lines: height of the text view and the editor
  int extraFields;        // Extra Fields: editor fields beyond the standard ones
  int fontSize;           // Font Size, points
  bool highlightFields;   // Highlight Fields
  int cal;
  int leg;                // 0 OUTLET, 1 INLET
  int sec;
  JString analyst;
  JString oper;           // the Operator control
  JString probe;
  JString probeSerial;
  JString operType;       // also the report name of the stored file
  int filterIndex;
  JDateTime convDate;     // from a Date & Time keyword rule; never stored

  ReportConvOptions();
  // Reading fills a copy that replaces the settings only when the whole file
  // was read; convDate is never read or written.
  void IO(JFile &f, int version) override;

private:
  void ioFields(JFile &f);
};
