// OptionsDlg ("Options"): the editor of the system options Optn. It edits a
// copy, previews colour changes on the live data sets, and on OK assigns the
// copy back, stores it and applies it to the main window and data set 1.
#pragma once
#include <basislib/systemoptions.h>
#include <tavik/jcolordlg.h>
#include <tavik/jdialog.h>
#include <tavik/jprintdc.h>
#include <tavik/jrangebtn.h>

class JComboBox;
class JTabWin;
class JTableWin;
class MouseEvent;
class PromptEvent;
class ComboBoxEvent;

struct OptionsControls {
  // Display
  JToggleButton *autoBalance, *autoScale, *autoLocate, *autoLoadSetup, *showBalPoint, *nextTubeOnRB,
      *gotoFirstSig, *colorCodeGains, *monitorTlist, *useTcpController;
  JRangeBtn<int> *autoSpan;
  JRangeBtn<double> *locProximity;
  JRangeBtn<int> *textSize, *stripMargin, *minSamplesPerInch, *measBallThickness;
  // Print
  JToggleButton *printBackground, *printCaption, *printCursor, *landscape, *autoEject;
  JRangeBtn<double> *margins[5]; // left, top, right, bottom, inner
  JRangeBtn<int> *imagesPerPage;
  // Report
  JToggleButton *useHistory, *checkHistory, *showOperType, *checkNDD;
  JRangeBtn<int> *tableRows, *tableFields, *recallExpandNpt, *bottomRows, *dialogRows;
  JComboBox *anserCsvName;
  JComboBox *analysisTypes[SystemOptions::NUM_DSET];
};

class BASISLIB_API OptionsDlg : public JDialog {
public:
  explicit OptionsDlg(JWindow *parent);
  ~OptionsDlg() override;
  int getInitialTab() override;
  void okHandler() override;
  void cancelHandler() override;

  SystemOptions const &getOptions() const { return options; }
  OptionsControls const &getControls() const { return c; }
  JTableWin *getColorTable() const { return colorTable; }
  bool colorsChanged() const { return colorChanged; }
  // The listing of PRINT, written to the file.
  bool writeListing(JString const &path);
  // The colour table's reactions (mouse kinds as the table reports them).
  void colorCellClicked(int kind, int row, int col);
  void colorTitleClicked(int kind, int col);

private:
  SystemOptions options;
  JLinePrintDC linePrinter;
  JColorDlg colorDlg;
  JTabWin *tabWin;
  JTableWin *colorTable;
  OptionsControls c;
  int shownImagesPerPage; // whose margin set the margin controls show
  bool colorChanged;

  void makeDisplayTab();
  void makeColorTab();
  void makePrintTab();
  void makeReportTab();
  void fillControls();
  void readControls();
  void showMargins(int imagesPerPage);
  void keepMargins(int imagesPerPage);
  void fillAnalysisTypes(JComboBox *box, int dset);
  void previewColors(int dset);
  void imagesPerPageChanged(JWindow *w, PromptEvent *e);
  void analysisListOpening(JWindow *w, ComboBoxEvent *e);
  void printPressed(JWindow *w, MouseEvent *e);
  void colorCellHandler(JTableWin *t, class TableWinCellEvent *e, int row, int col);
  void colorMouseHandler(JTableWin *t, MouseEvent *e, int row, int col);
  void colorTitleHandler(JTableWin *t, MouseEvent *e, int col);
};

BASISLIB_API void EditSystemOptions(JWindow *parent, JToggleButton *toggle);
// "OFF" below 0, else "%3d".
BASISLIB_API JString FormatRecallExpand(int npt);
