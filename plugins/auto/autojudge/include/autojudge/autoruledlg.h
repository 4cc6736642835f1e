// AutoRuleDlg: "Auto Analysis Rules", the categories of the sort dialog's sort
// one at a time with their rules, tried out on data set 1's current file: the
// searched stretch, the signals found, each signal's rules with their results.
// Trying out runs the rule engine in display mode and makes no report entries.
#pragma once
#include <autojudge/autosort.h>
#include <basislib/meas.h>
#include <tavik/jdialog.h>
#include <tavik/jprintdc.h>
#include <tavik/jrangebtn.h>

class AutoSortDlg;
class ComboBoxEvent;
class DataSet;
class JComboBox;
class JLabel;
class JPromptLab;
class JTableWin;
class TableWinCellEvent;
class PromptEvent;
class ToggleButtonEvent;

// One row of the result table.
struct AutoResultRow {
  unsigned long background;
  int rule;
  int signal;
  int chan;
  Meas meas;
  TubeLoc loc;
  int pcnt;
  bool passed;
  JString message;
  int first, last;
  unsigned long color;
  bool operator==(AutoResultRow const &o) const { return this == &o; }
};

// The cell texts of the rule table's FROM and TO columns.
JString RuleFromText(AutoRule const &r);
JString RuleToText(AutoRule const &r);
// One step of FROM or TO by the rule's type (direction +1, -1, 0 the lowest; modifiers of the mouse).
void StepRuleBound(AutoRule &r, bool to, int direction, int modifiers);

class AutoRuleDlg : public JDialog, public AutoDisplay {
public:
  explicit AutoRuleDlg(AutoSortDlg *owner);
  ~AutoRuleDlg() override;

  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void okHandler() override;
  void cancelHandler() override;

  void editCategory(int index);
  void showCategory();
  void applyCategory();
  void newCategory();

  // The engine's rows in display mode.
  void addResultRow(int signal, int rule, AutoRule const &r, int chan, bool passed) override;
  void addMessageRow(int signal, int rule, AutoRule const &r, JString const &message) override;

  // Test commands.
  enum TestButton { LOCATE, SHOW_RANGE, SHOW_THRESH, FIND_SIGNALS, NEXT_SIGNAL, SCREEN_SIG, SCREEN_DATA,
                    NUM_TEST_BUTTON };
  void testCommand(TestButton b);
  // Steps to a signal: +1 the next after the cursor, -1 the one before, with shift the last (+1) or first (-1).
  void nextSignal(int direction, bool shift);
  void goToSignal(int index);
  // Result-table commands.
  void sync();
  void nextPassed(int direction);
  void step(int direction);

  // Rule clipboard commands.
  void copyRule();
  void cutRule();
  void pasteRule();

  JArray<AutoCategory> &getCategories() { return categories; }
  AutoCategory &getWorking() { return work; }
  int getCurrent() const { return current; }
  int getCurSignal() const { return curSig; }
  int getDisplayMode() const { return displayMode; }
  JArray<AutoResultRow> const &getRows() const { return rows; }
  JArray<JString> const &getMeasNames() const { return measNames; }
  JTableWin *getRuleTable() const { return ruleTable; }
  JTableWin *getResultTable() const { return resultTable; }
  JWindow *getTestButton(TestButton b) const { return testButtons[b]; }
  JComboBox *getRegionBox() const { return regionBox; }
  JComboBox *getCodeBox() const { return codeBox; }
  JComboBox *getFromBox() const { return fromBox; }
  JRangeBtn<int> *getThresh() const { return thresh; }
  JString resultCell(int row, int col) const;
  JString ruleCell(int row, int col) const;

  enum Command { CMD_NEW_CATEGORY = 200, CMD_PRINT_SETUP, CMD_PRINT, CMD_COPY_RULE, CMD_CUT_RULE, CMD_PASTE_RULE };
  enum RuleColumn { RC_RULE, RC_ON, RC_CLASS, RC_CHAN, RC_R, RC_NOT, RC_TYPE, RC_FROM, RC_TO, NUM_RULE_COL };
  enum ResultColumn { XC_LINE, XC_SIG, XC_RULE, XC_CHAN, XC_VOLTS, XC_DEG, XC_PCNT, XC_LOCATION, XC_HIT,
                      NUM_RESULT_COL };

  void testHandler(JWindow *w, MouseEvent *e);
  void labelHandler(JWindow *w, MouseEvent *e);
  void resultButtonHandler(JWindow *w, MouseEvent *e);
  void comboHandler(JWindow *w, ComboBoxEvent *e);
  void toggleChanged(JWindow *w, ToggleButtonEvent *e);
  void promptChanged(JWindow *w, PromptEvent *e);
  void ruleCellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void ruleMouseHandler(JTableWin *t, MouseEvent *e, int row, int col);
  void resultCellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void resultMouseHandler(JTableWin *t, MouseEvent *e, int row, int col);

private:
  void makeControls();
  JWindow *makeTestFrame(JWindow *column);
  JWindow *makeExtractionFrame(JWindow *column);
  JWindow *makeRegionFrame(JWindow *column);
  JWindow *makeReportFrame(JWindow *column);
  void makeRuleTable(JWindow *column);
  JWindow *makeResultButtons(JWindow *column);
  void makeResultTable(JWindow *column);
  void fillLandmarkLists();
  void showLabels();
  void refreshDisplay();
  void clearRows();
  void showRows();
  void showCounter();
  void stepRuleCell(int row, int col, MouseEvent *e);
  void print();
  bool chanValid(int chan) const;
  JString chanLabel(int chan) const;
  int selectedRule() const;
  int lastRowOfSignal(int row) const;
  void markModified();
  void changed(JWindow *w);

  JPrintDC rulePrinter;
  AutoSortDlg *owner;
  DataSet *ds;
  JArray<AutoCategory> categories;
  AutoCategory work;
  int current;
  JArray<JString> measNames;
  int displayMode;
  int curSig;
  JArray<AutoResultRow> rows;
  bool modified;

  JComboBox *categoryBox, *lsetBox;
  JWindow *testButtons[NUM_TEST_BUTTON];
  JPromptLab *typeLabel, *chanLabelWin, *reportChanLabel;
  JToggleButton *prevNextCheck, *showTicksCheck, *ubendCheck, *dumpCheck, *supressCheck;
  JRangeBtn<int> *delta, *minSep, *thresh, *thresh2, *ts, *sp, *avb, *bw, *vs;
  JComboBox *regionBox, *fromBox, *toBox, *codeBox, *measBox;
  JRangeBtn<double> *fromOff, *toOff;
  JTableWin *ruleTable;
  JWindow *syncButton, *nextPassedButton, *stepButton;
  JTableWin *resultTable;
};

// The process-wide rule clipboard.
extern AutoRule RuleClipboard;
