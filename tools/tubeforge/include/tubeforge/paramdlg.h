// ParamDlg: the dialog "Parameters" of the component builder, in seven tabs:
// the model's names and switches, its landmark sets, straight lengths, row,
// column and section labels with the section label places, the support
// attributes, and, for reading, its groups and tubes. It works on copies; OK
// hands a changed dialog's values to the model as one undo step.
//
// The text of the tables' cells and what typed text does to a landmark stand
// in plain functions beside it.
#pragma once
#include <component/steamgen.h>
#include <tavik/jdialog.h>
#include <tavik/jrangebtn.h>

class ComboBoxEvent;
class JComboBox;
class JEditPrompt;
class JTabWin;
class JTableWin;
class JToggleButton;
class TableWinCellEvent;
class TubeForge;

// Upper case, '-' made '_', every character but letters, digits and '_' dropped.
JString NormalizeLandmarkName(JString const &text);
// "NONE" (-1), "OUTLET" (0), "INLET" (1), "UBEND" (2), "???" otherwise.
JString LegName(int leg);
// The leg of a typed text by its first character: 'C' or 'O' outlet, 'H' or
// 'I' inlet, 'U' U-bend, in any case; false for anything else.
bool LegFromText(JString const &text, int &leg);

// The landmark table's columns.
enum LandmarkColumn {
  LAND_NUMBER, LAND_NAME, LAND_TYPE, LAND_LEG, LAND_POS, LAND_ANGLE, LAND_FB_INT, LAND_FIRST, LAND_LAST,
  LAND_REQ, LAND_COLUMNS
};
JString LandmarkCellText(Landmark const &l, int row, int col);
// What typed text does to a landmark's column.
enum CellEntry { CELL_UNCHANGED, CELL_CHANGED, CELL_BAD_LEG };
CellEntry SetLandmarkCell(Landmark &l, int col, JString const &text);
// The groups and tubes tables' texts.
JString GroupCellText(TubeGroup const &g, int row, int col);
JString TubeCellText(Tube const &t, int row, int col);

class ParamDlg : public JDialog {
public:
  enum Tab { TAB_PARAMETERS, TAB_LANDMARKS, TAB_LENGTHS, TAB_LABELS, TAB_ATTRIBUTES, TAB_GROUPS, TAB_TUBES };
  enum { CMD_PRINT = 0, NUM_FLOAT_ATTRIBUTES = 9 };

  explicit ParamDlg(TubeForge *main);
  ~ParamDlg() override;
  int getInitialTab() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void initMenuHandler(unsigned message, HMENU menu) override;
  void okHandler() override;
  void cancelHandler() override;

  // Copies the model into the working copies and the controls.
  void showModel();
  // Hands the working copies and the controls to the model.
  void storeModel();
  void printLandmarks();
  // Makes the set current (growing the sets with empty ones) and shows its landmarks.
  void chooseSet(int set);

  JTabWin *getTabs() const { return tabs; }
  JComboBox *getSetCombo() const { return setCombo; }
  JTableWin *getLandmarkTable() const { return landTable; }
  JTableWin *getLengthTable() const { return lengthTable; }
  JTableWin *getLabelTable(int axis) const { return labelTables[axis]; }
  JTableWin *getSecAttribTable() const { return secAttribTable; }
  JTableWin *getGroupTable() const { return groupTable; }
  JTableWin *getTubeTable() const { return tubeTable; }
  JEditPrompt *getText(int i) const { return texts[i]; }
  JToggleButton *getSwitch(int i) const { return switches[i]; }
  JRangeBtn<float> *getAttribute(int i) const { return attributes[i]; }
  JRangeBtn<int> *getFirstSquareUbend() const { return firstSquareUbend; }
  int getCurrentSet() const { return currentSet; }
  JArray<LandmarkSet> const &getSets() const { return sets; }

private:
  void makeTabs();
  void makeParameterTab();
  void makeLandmarkTab();
  void makeLengthTab();
  void makeLabelTab();
  void makeAttributeTab();
  void makeGroupTab();
  void makeTubeTab();
  JTableWin *makeTable(JWindow *parent, wchar_t const *tabName, int rows, bool editable);
  void sizeTables();
  JArray<Landmark> *currentLandmarks();
  JArray<JString> &labels(int axis);

  void setComboHandler(JWindow *w, ComboBoxEvent *e);
  void landmarkCellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void reqTitleHandler(JTableWin *t, MouseEvent *e, int col);
  void lengthCellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void labelCellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void secAttribCellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void groupCellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void tubeCellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);

  TubeForge *main;
  JArray<LandmarkSet> sets;
  JArray<StraightLength> lengths;
  JArray<JString> rowLabels, colLabels, secLabels;
  JArray<TubeGroup> groups;
  JArray<SecAttrib> secAttribs;
  int currentSet;

  JTabWin *tabs;
  JEditPrompt *texts[7];
  JToggleButton *switches[3];
  JComboBox *setCombo;
  JTableWin *landTable, *lengthTable, *labelTables[3], *secAttribTable, *groupTable, *tubeTable;
  JRangeBtn<float> *attributes[NUM_FLOAT_ATTRIBUTES];
  JRangeBtn<int> *firstSquareUbend;
};

// Opens the dialog modally, bound to the PARAMETERS toggle, when the toggle is set.
void ShowParamDlg(TubeForge *main, JToggleButton *toggle);
