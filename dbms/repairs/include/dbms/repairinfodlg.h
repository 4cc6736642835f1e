// The two dialogs that edit the repairs dialog's repairs in memory (the
// database is written at the repairs dialog's OK): the repair editor, on the
// template of new repairs or stepping through the visible repairs, and the
// global change of one column's value in the visible repairs.
#pragma once
#include <dbms/repairentry.h>
#include <tavik/jdialog.h>

class DBase;
class JComboBox;
class JEditControl;
class JEditPrompt;
class JPromptBase;
class JPromptLab;
class JTableWin;
class JToggleButton;
class RepairDlg;

// The editor on the visible repair `index`; with no visible repair the warning
// "No repairs to edit." (3-1100) and nothing opens. Whether it was accepted.
bool EditRepairs(RepairDlg *dlg, DBase *db, int index);
// The editor on the template of new repairs; accepted, the template holds what was entered.
bool EditNewRepair(RepairDlg *dlg, DBase *db, RepairEntry *templ);
// The global change of the table column, opened on the cell (row, column).
bool ShowRepairChangeDlg(RepairDlg *dlg, JTableWin *table, int row, int column);

// The index after one step of the repair number: left +1, right -1, middle to
// 0; Shift 10, Ctrl 100, both 1000; past the last to 0, below 0 to the last.
// False (no step) for one repair or fewer, or another button.
bool StepRepairIndex(int &index, int count, int kind, int modifiers);

class RepairInfoDlg : public JDialog {
public:
  enum Mode { NEW_MODE = 0, EDIT_MODE = 1 };

  RepairInfoDlg(RepairDlg *dlg, DBase *db);
  ~RepairInfoDlg() override;
  void okHandler() override;
  void cancelHandler() override;

  void setUpNew(RepairEntry *templ);
  void setUpEdit(int index);
  void setValues();
  void getValues();
  // One step of the repair number, as a press on it does.
  void step(int kind, int modifiers);

  int getMode() const { return mode; }
  int getIndex() const { return index; }
  RepairEntry *getCurrent() const { return current; }
  JPromptLab *getNumberLabel() const { return numberLabel; }
  JEditPrompt *getOutage() const { return outage; }
  JComboBox *getRepairType() const { return repairType; }
  JComboBox *getType() const { return type; }
  JComboBox *getMaterial() const { return material; }
  JComboBox *getLocation() const { return location; }
  JComboBox *getReason() const { return reason; }
  JEditPrompt *getDateScheduled() const { return dateScheduled; }
  JEditPrompt *getDateCompleted() const { return dateCompleted; }
  JEditPrompt *getHeat1() const { return heat1; }
  JEditPrompt *getLength() const { return length; }
  JEditPrompt *getOffset() const { return offset; }
  JToggleButton *getPermanent() const { return permanent; }
  JEditControl *getComment() const { return comment; }

  void numberHandler(JWindow *w, MouseEvent *e);

private:
  void makeForm();
  void fillLocations();

  RepairDlg *repairs;
  DBase *dbase;
  int mode;
  int index;
  RepairEntry *current;
  JArray<RepairEntry> backup;
  JPromptLab *numberLabel;
  JEditPrompt *outage, *heat1, *heat2, *offset, *length, *dateScheduled, *dateCompleted;
  JComboBox *repairType, *type, *material, *vendor, *reason, *location;
  JToggleButton *permanent;
  JEditControl *comment;
};

class RepairChangeDlg : public JDialog {
public:
  RepairChangeDlg(RepairDlg *dlg, JTableWin *table, int row, int column);
  ~RepairChangeDlg() override;
  void okHandler() override;

  JEditPrompt *getFrom() const { return from; }
  JEditPrompt *getTo() const { return to; }

private:
  RepairDlg *repairs;
  int row, column;
  JEditPrompt *from, *to;
};
