// The inspection plan editor ("Plan"), shown beside the main window while its
// PLANS toggle is set. It fills a plan from the map (the selected tubes, or the
// tubes that carry a symbol), edits the tube numbers, the probe, the begin and
// end test and the description, keeps the plan as a plan file "*.pln" or in
// the database (plans and plan_entry), shows which tubes are acquired and
// analyzed, and adds the incomplete, acquired and analyzed tubes to the map.
// Its commands that take a path or a name (openPlanFile, storeToFile, fetch,
// upload) are apart from the choosers that ask for one.
#pragma once
#include <dbms/planoptions.h>
#include <basislib/inspplan.h>
#include <tavik/jdialog.h>
#include <tavik/jfiledlg.h>

class ComboBoxEvent;
class DBase;
class JComboBox;
class JEditControl;
class JLabel;
class JTableWin;
class JToggleButton;
class KeyboardEvent;
class MouseEvent;
class TableWinCellEvent;
class CDaoDatabase;

enum PlanCommand {
  PLAN_NEW = 0,
  PLAN_OPEN = 1,
  PLAN_SAVE = 2,
  PLAN_SAVE_AS = 3,
  PLAN_PRINT = 4,
  PLAN_CLEAR_TUBES = 5,
  PLAN_CLEAR_ALL = 6,
  PLAN_LOAD_SELECTED = 7,
  PLAN_LOAD_SYMBOLS = 8,
  PLAN_OPTIONS = 9,
  PLAN_ADD_TO_MAP = 10,
  PLAN_FETCH = 11,
  PLAN_UPLOAD = 12,
  PLAN_UPLOAD_AS = 13,
  PLAN_DELETE = 14,
  PLAN_CHECK_ANALYZED = 15,
};

// The colour of the map's "Analyzed Plan Entries".
unsigned long const ANALYZED_PLAN_COLOUR = 0xFF00FF;

class SavePlanDlg : public JDialog {
public:
  explicit SavePlanDlg(DBase *parent);
  ~SavePlanDlg() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void okHandler() override;
  void cancelHandler() override;

  // ------------------------------------------------ shared by the commands
  void readFields();
  bool checkRequired();
  // The answer of the save question (IDYES saves or uploads); 0 when nothing changed.
  int askSave(unsigned boxType);
  void refresh(int firstRow);
  void updateCaption();
  void updateCounts();

  // ------------------------------------------------ file commands
  void newPlan();
  void openPlan();
  void openPlanFile(JString const &path);
  bool save();
  bool saveAs();
  // The name offered by Save As.
  JString initialSaveName() const;
  bool storeToFile(JString const &path);
  void printPlan();

  // ------------------------------------------------ edit and view commands
  void loadSelected() { loadTubes(false); }
  void loadSymbols() { loadTubes(true); }
  void loadTubes(bool symbols);
  void clearTubes();
  void clearAll();
  void editOptions();
  void addToMap();
  void deleteEntry(int index, bool updateTable);
  void setOrder(int mode);
  void chooseProbe(int index);

  // ------------------------------------------------ database commands
  void fetchPlan();
  bool fetch(JString const &name);
  bool uploadPlan();
  bool uploadAs();
  bool upload(JString const &name);
  // OK when no plan of the name is stored or the user agrees to replace it;
  // `replace` then says whether the stored plan goes (inside the upload).
  bool confirmReplace(CDaoDatabase &db, JString const &name, bool &replace);
  void deletePlan();
  bool deleteFromDatabase(CDaoDatabase &db, JString const &name);
  void checkAnalyzed();

  // ------------------------------------------------ handlers
  void cellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void tableMouseHandler(JTableWin *t, MouseEvent *e, int row, int col);
  void keyHandler(JTableWin *t, KeyboardEvent *e, int row, int col);
  void comboHandler(JWindow *w, ComboBoxEvent *e);

  DBase *parent;
  InspPlan plan;
  bool isFilePlan;
  PlanOptions options;
  JFileDlg fileDlg;
  JComboBox *orderCombo;
  JComboBox *probeCombo;
  JComboBox *begTestCombo, *endTestCombo;
  JEditControl *descEdit;
  JTableWin *table;
  int entryCol, rowCol, colCol, secCol, acquiredCol, analyzedCol;
  JLabel *numEntryLabel, *numAcquiredLabel, *numAnalyzedLabel;
  // Set when the save the user chose at OK or at the toggle's release failed:
  // the dialog then stays open.
  bool saveFailed;

private:
  void makeControls();
  void makeTable(JWindow *pack);
  void addFillToMap(int mode, wchar_t const *label, unsigned long colour);
  void markPlanTubes();
  bool saveAnswered(int answer);
};

// The PLANS toggle: the editor while the toggle is set (at most one).
void ShowSavePlanDlg(DBase *db, JToggleButton *toggle);
