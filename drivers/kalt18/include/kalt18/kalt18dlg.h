// Kalt18Dlg: the modal editor of an 18-series tester's configuration, opened
// by the tester's configure. It lists the GPIB interfaces the bus layer
// knows, edits a copy of the tester's record (the four frequencies with
// their drivers, the eight drivers' mode, type and V-C, the sample rate and
// the A model), loads and saves configuration files, and on OK hands the
// record to the tester, which announces it to the host.
#pragma once
#include <kalt18/kalt18tester.h>
#include <tavik/jarray.h>
#include <tavik/jdialog.h>
#include <tavik/jfiledlg.h>

class JPromptBase;
class JTableWin;
class JToggleButton;
class MouseEvent;
class TableWinCellEvent;
class ToggleButtonEvent;

class Kalt18Dlg : public JDialog {
public:
  enum Command { CMD_OPEN = 0, CMD_SAVE = 1, CMD_SAVE_AS = 2, CMD_IMPORT = 3, CMD_EXPORT = 4 };
  enum FreqColumn { COL_FREQ = 0, COL_DRIVER1 = 1 }; // then drivers 2 to 8
  enum DriverColumn { COL_NUMBER = 0, COL_MODE = 1, COL_TYPE = 2, COL_VC = 3 };

  Kalt18Dlg(JWindow *parent, Kalt18Tester *tester);
  ~Kalt18Dlg() override;

  void showHandler(bool shown) override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void okHandler() override;

  Kalt18Config const &record() const { return config; }
  JArray<GpibBoard> const &boardList() const { return boards; }
  int chosenBoard() const { return chosen; }
  JPromptBase *nameField() const { return namePrompt; }
  JPromptBase *addressField() const { return addressPrompt; }
  JPromptBase *rateField() const { return ratePrompt; }
  JToggleButton *modelToggle() const { return modelButton; }
  JTableWin *freqTable() const { return frequencies; }
  JTableWin *driverTable() const { return driverList; }

  // The handlers, public so that tests can give them events.
  void promptMouseHandler(JWindow *w, MouseEvent *e);
  void modelToggled(JWindow *w, ToggleButtonEvent *e);
  void freqCellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void freqMouseHandler(JTableWin *t, MouseEvent *e, int row, int col);
  void driverCellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void driverMouseHandler(JTableWin *t, MouseEvent *e, int row, int col);

private:
  Kalt18Tester *tester;
  Kalt18Config config;
  JArray<GpibBoard> boards;
  int chosen;
  JFileDlg projectChooser;
  JFileDlg userChooser;
  JPromptBase *namePrompt;
  JPromptBase *addressPrompt;
  JPromptBase *ratePrompt;
  JToggleButton *modelButton;
  JTableWin *frequencies;
  JTableWin *driverList;

  void makeControls();
  void refresh(bool withFrequencies);
  void openFile();
  void save();
  void saveAs();
  void importFile();
  void exportFile();
  void loadChosen(JString const &path);
};
