// The "Config" page of the VELD-200 configuration dialog: the sample rate and
// the other top prompts, the option and auxiliary-channel switches, the slot
// table with the coil input gains, the coil map (Array) and the RFT gains
// below it, and beside them a table of slices for every slot. Built for the
// configuration's view options; the dialog builds it again when they change.
// Cells show and step through the page cell functions (pagecells.h).
#pragma once
#include <veld200/pagecells.h>
#include <veld200/pagehost.h>
#include <tavik/jform.h>
#include <tavik/jrangebtn.h>
#include <vector>

class JLabel;
class JPromptBase;
class JScrolledWindow;
class JTableWin;
class JToggleButton;
class PromptEvent;
class TableWinCellEvent;
class ToggleButtonEvent;

class Veld200ConfigPage : public JForm {
public:
  Veld200ConfigPage(Veld200Config &cfg, Veld200PageHost &host);
  ~Veld200ConfigPage() override;
  void init(JWindow *parent, JArgList *args);

  // The prompts and switches into the configuration (the tables act on it directly).
  void readControls();
  // The configuration into every control.
  void show();

  // The controls, for the dialog and its tests.
  JRangeBtn<int> *sampleRateField() const { return sampleRate; }
  JPromptBase *numChanField() const { return numChan; }
  JRangeBtn<double> *modulationField() const { return modulation; }
  JRangeBtn<int> *airChanField() const { return airChan; }
  // The switch of a configuration flag (null when the view does not show it).
  JToggleButton *switchOf(bool Veld200Config::*flag) const;
  JTableWin *slotTable() const { return slots; }
  JTableWin *gainTable() const { return gains; }
  JTableWin *coilMapTable() const { return coilMap; }
  JTableWin *rftTable() const { return rft; }
  JTableWin *sliceHeader() const { return header; }
  JTableWin *sliceTable(int slot) const;
  JLabel *slotLabel(int slot) const;
  // The slice column kinds of the tables, in column order.
  std::vector<int> const &sliceKinds() const { return kinds; }
  int sliceColumn(int kind) const;

  // What a page outcome does: a refusal into the message area, a change
  // redrawn or refreshed. Public so that the tests can give the handlers events.
  void show(PageOutcome const &o, JTableWin *table, int row, int col);
  void promptChanged(JWindow *w, PromptEvent *e);
  void switchToggled(JWindow *w, ToggleButtonEvent *e);
  void tableCell(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void tableMouse(JTableWin *t, MouseEvent *e, int row, int col);
  void tableTitle(JTableWin *t, MouseEvent *e, int col);
  void slotLabelMouse(JWindow *w, MouseEvent *e);

  // The popup menus' items.
  enum { CMD_COIL_ABS = 901, CMD_COIL_DIF, CMD_COIL_TRG, CMD_SLOT_REPLICATE, CMD_SLOT_CLEAR };
  void coilMenuChosen(int coil, int command);
  void slotMenuChosen(int slot, int command);

private:
  struct Switch {
    JToggleButton *box;
    bool Veld200Config::*flag;
    bool refreshes; // the timing or the channels depend on it
  };

  Veld200Config &cfg;
  Veld200PageHost &host;
  JRangeBtn<int> *sampleRate;
  JPromptBase *numChan;
  JRangeBtn<double> *modulation;
  JRangeBtn<int> *airChan;
  std::vector<Switch> switches;
  JTableWin *slots, *gains, *coilMap, *rft, *header;
  JScrolledWindow *sliceArea;
  std::vector<JTableWin *> sliceTables;
  std::vector<JLabel *> slotLabels;
  std::vector<int> kinds;

  JWindow *makeTopRow();
  JWindow *makeSwitches(JWindow *above);
  JWindow *makeSlotTables(JWindow *above);
  void makeSliceTables(JWindow *top, JWindow *left);
  JTableWin *makeTable(JWindow *parent, int rows, int shownRows, bool scrolled);
  void addSwitch(JWindow *frame, wchar_t const *label, bool Veld200Config::*flag, bool refreshes = false);
  int slotOf(JTableWin *t) const;
  PageOutcome press(JTableWin *t, int row, int col, CellClick const &click);
  void popupCoilMenu(JTableWin *t, MouseEvent *e, int coil);
  void popupSlotMenu(JLabel *label, MouseEvent *e, int slot);
};
