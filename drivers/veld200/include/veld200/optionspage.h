// The "Options" page of the VELD-200 configuration dialog: the calibration
// settings (the tester's calibration mode, the phase increment and the
// radius) and the coil table with each coil's mode, balance and name.
#pragma once
#include <veld200/pagecells.h>
#include <veld200/pagehost.h>
#include <tavik/jform.h>
#include <tavik/jrangebtn.h>

class JTableWin;
class JToggleButton;
class PromptEvent;
class TableWinCellEvent;
class ToggleButtonEvent;

class Veld200OptionsPage : public JForm {
public:
  Veld200OptionsPage(Veld200Config &cfg, Veld200PageHost &host);
  ~Veld200OptionsPage() override;
  void init(JWindow *parent, JArgList *args);

  void readControls();
  void show();

  JToggleButton *calModeBox() const { return calMode; }
  JRangeBtn<int> *phaseIncField() const { return phaseInc; }
  JRangeBtn<double> *radiusField() const { return radius; }
  JTableWin *coilTable() const { return coils; }

  void controlChanged(JWindow *w, PromptEvent *e);
  void calModeToggled(JWindow *w, ToggleButtonEvent *e);
  void coilCell(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void coilMouse(JTableWin *t, MouseEvent *e, int row, int col);

private:
  Veld200Config &cfg;
  Veld200PageHost &host;
  JToggleButton *calMode;
  JRangeBtn<int> *phaseInc;
  JRangeBtn<double> *radius;
  JTableWin *coils;
};
