// The analyst's own landmark list ("config\analysis\user_defined.lan"), which a
// data set uses in place of the tube's landmarks when user-defined landmarks
// are on, and the "Landmarks" dialog that shows the current tube's landmarks
// of the component model beside that list and edits the list.
#pragma once
#include <basislib/basislib.h>
#include <component/landmark.h>
#include <tavik/jdialog.h>
#include <tavik/optionfile.h>

class DataSet;
class JTabWin;
class JTableWin;
class TableWinCellEvent;
class MouseEvent;

class BASISLIB_API LandmarkOptions : public OptionFile {
public:
  static constexpr int VERSION = 1;

  JArray<Landmark> landmarks;

  LandmarkOptions();
  // The landmark count, then each landmark in the component file's form; a
  // list that cannot be read whole leaves the landmarks as they were.
  void IO(JFile &f, int version) override;
};

extern BASISLIB_API LandmarkOptions LandOpt;

// The columns of both tables; the "User Defined" table shows the first six.
enum LandmarkColumn {
  LAND_NUM,
  LAND_NAME,
  LAND_TYPE,
  LAND_SUB,
  LAND_POS,
  LAND_POINT,
  LAND_DIST,
  LAND_LEG,
  LAND_FIRST,
  LAND_LAST,
  LAND_ANGLE,
  LAND_REQ,
  LAND_NUM_COL
};
int const LAND_USER_COLS = LAND_POINT + 1;

// "OUTLET", "INLET", "UBEND", "NONE"; "???" for any other code.
BASISLIB_API JString LegText(int leg);
// What a cell shows for the landmark in row `row`; located points and
// distances come from the data set's first landmark of the same name.
BASISLIB_API JString LandmarkCellText(Landmark const &l, int row, int col, DataSet const *ds);
// Typed text into an editable cell of the "User Defined" table: names, types
// and sub-types upper-cased, a number as the position; false when nothing changed.
BASISLIB_API bool SetLandmarkCell(Landmark &l, int col, JString const &text);
// A leg stepped by one (left) or back by one (right) within 0 to 2, wrapping.
BASISLIB_API int StepLeg(int leg, int step);

class BASISLIB_API LandmarkDlg : public JDialog {
public:
  explicit LandmarkDlg(JWindow *parent);
  ~LandmarkDlg() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void okHandler() override;
  void cancelHandler() override;

  JTabWin *getTabs() const { return tabs; }
  JTableWin *getSystemTable() const { return systemTable; }
  JTableWin *getUserTable() const { return userTable; }
  LandmarkOptions const &getOptions() const { return options; }
  void print();

  void cellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void mouseHandler(JTableWin *t, MouseEvent *e, int row, int col);

private:
  JTableWin *makeTable(wchar_t const *name, int numCol);
  JArray<Landmark> *systemLandmarks() const;

  DataSet *data_set;
  LandmarkOptions options;
  JTabWin *tabs;
  JTableWin *systemTable;
  JTableWin *userTable;
};

// Shows the dialog modally.
BASISLIB_API void EditLandmarks(JWindow *parent);
