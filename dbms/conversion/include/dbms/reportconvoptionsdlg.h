// ReportConvOptionsDlg ("Report Convert Options"): the sizes of the report
// conversion's views and its highlighting, edited on a copy of the settings
// and handed back on OK, which also stores them.
#pragma once
#include <dbms/reportconvoptions.h>
#include <tavik/jdialog.h>

class JTabWin;
template <class T> class JRangeBtn;

class ReportConvOptionsDlg : public JDialog {
public:
  ReportConvOptionsDlg(JWindow *owner, ReportConvOptions *options);
  ~ReportConvOptionsDlg() override;
  int getInitialTab() override;
  void okHandler() override;
  void cancelHandler() override;

  void showValues();
  void readValues();
  ReportConvOptions const &edited() const { return copy; }
  JRangeBtn<int> *getReportLines() const { return reportLines; }
  JRangeBtn<int> *getSourceCols() const { return sourceCols; }
  JRangeBtn<int> *getExtraFields() const { return extraFields; }
  JRangeBtn<int> *getFontSize() const { return fontSize; }
  JToggleButton *getHighlight() const { return highlight; }

private:
  JWindow *ownerWindow;
  ReportConvOptions *options;
  ReportConvOptions copy;
  JTabWin *tabWin;
  JRangeBtn<int> *reportLines, *sourceCols, *extraFields, *fontSize;
  JToggleButton *highlight;
};

// When the toggle is set (or there is none): the dialog, modal; whether it ended with OK.
bool ShowReportConvOptionsDlg(JWindow *owner, JToggleButton *toggle, ReportConvOptions &options);
