// The "Test Options" dialog: five frames of range buttons and check boxes over
// TestOpt, which OK stores when anything was changed.
#pragma once
#include <basislib/testoptions.h>
#include <tavik/jdialog.h>
#include <tavik/jrangebtn.h>

class ToggleButtonEvent;

// What the range buttons show for values that are not plain numbers.
BASISLIB_API JString FormatCalTimeout(int minutes);  // "%02d:%02d", hours and minutes
BASISLIB_API JString FormatMaxCalSize(int megabytes); // "UNLIMITED" for 0 or less
BASISLIB_API JString FormatAcquireDuring(int direction); // "PULL", "STOP", "PUSH", else "???"

// The dialog's controls, one per field of TestOptions.
struct TestOptionControls {
  JRangeBtn<float> *jogSpeed, *pushSpeed, *acquireSpeed;
  JRangeBtn<int> *rpcSpeed, *insertSpeed, *maxInsertDist;
  JToggleButton *tubeMustExist, *warnIfDone;
  JRangeBtn<int> *calWarning, *calTimeout, *minFreeDisk, *maxCalSize;
  JToggleButton *disablePusher, *useGrid;
  JRangeBtn<int> *acquireDuring, *displayBufferSize, *stripchartScale, *persist;
  JRangeBtn<double> *refreshInterval;
  JToggleButton *autoBalance, *autoScale, *autoLocate, *autoAnalyze;
  JRangeBtn<int> *triggerChannel, *rpmTolerance;
};

class BASISLIB_API TestOptionDlg : public JDialog {
public:
  explicit TestOptionDlg(JWindow *parent);
  ~TestOptionDlg() override;
  void okHandler() override;
  void cancelHandler() override;

  TestOptionControls const &getControls() const { return c; }
  // Shows the options in the controls, and takes them back.
  void loadControls(TestOptions const &opt);
  void readControls(TestOptions &opt) const;

  void autoLocateToggled(JWindow *w, ToggleButtonEvent *e);
  void autoAnalyzeToggled(JWindow *w, ToggleButtonEvent *e);

private:
  void makeControls();
  JWindow *makeFrame(JWindow *column, char const *title);
  JToggleButton *makeCheckBox(JWindow *grid, wchar_t const *label);

  TestOptionControls c;
};
