// AutoOptionDlg: "Auto Analysis Options", the automatic analysis's options
// (AutoOpt), stored on OK.
#pragma once
#include <tavik/jdialog.h>
#include <tavik/jrangebtn.h>

// Pairs an array of toggles, indexed by Check, with bool options reached through optionOf, and
// keeps one integer range button beside them.
class AutoOptionDlg : public JDialog {
public:
  explicit AutoOptionDlg(JWindow *parent);
  ~AutoOptionDlg() override;
  void okHandler() override;
  void cancelHandler() override;

  // NUM_CHECK sizes the checks array, so it has to stay last.
  enum Check { ENTER_NDD, CLEAR_EXISTING, ON_STANDARD, ON_ERROR, ON_MESSAGE, ON_CONFIG_CHANGE, ON_ZERO_LENGTH,
               ON_LOCATE_ERROR, NUM_CHECK };
  JToggleButton *getCheck(Check c) const { return checks[c]; }
  JRangeBtn<int> *getMaxCalls() const { return maxCalls; }

private:
  bool *optionOf(Check c) const;
  JToggleButton *checks[NUM_CHECK];
  JRangeBtn<int> *maxCalls;
};
