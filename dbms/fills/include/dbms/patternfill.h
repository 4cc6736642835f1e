// The pattern fill ("PATTERN"): a legend entry that marks every n-th row
// from a first row and, in those rows, every m-th column from a first
// column, optionally with the first (column 1) and last tube of each such
// row, within its region and of its tube kind: the systematic samples of
// inspection plans.
#pragma once
#include <dbms/mapfill.h>
#include <tavik/jdialog.h>
#include <tavik/optionfile.h>

class JComboBox;
template <class T> class JRangeBtn;

class PatternFill : public MapFill {
public:
  int region;        // FillRegion
  int tubeKind;      // FillTubes
  int firstRow;
  int firstCol;
  bool includeFirst; // the tube in column 1 of each pattern row
  bool includeLast;  // the last tube of each pattern row
  int rowInc;        // at least 1
  int colInc;

  PatternFill();
  void IO(JFile &f, int entryVersion) override;
  MapFill *clone() const override { return new PatternFill(*this); }
  bool edit(DBase *db) override;
  bool apply(DBase *db) override;
  // "Pattern %dx%d".
  JString describe() const;
  // The own values in the order of the map file and the option file.
  void IOValues(JFile &f);
  void takeValues(PatternFill const &from);
};

class PatternFillType : public MapFillType {
public:
  PatternFillType() : MapFillType(L"PATTERN", L"PATTERN") {}
  MapFill *create() override { return new PatternFill; }
  bool createWithDialog(DBase *db, JToggleButton *toggle) override;
};

extern PatternFillType PatternFillTypeObject;

// "config\dbms\pattern_fill.opt": the values of the last new pattern fill.
class PatternFillOptions : public OptionFile {
public:
  PatternFillOptions();
  void IO(JFile &f, int version) override;
  PatternFill values; // only the eight own values count
};

extern PatternFillOptions PatternFillOpt;

// "Pattern Fill": the dialog of a new pattern fill (entry null) or of an entry.
class PatternFillDlg : public JDialog {
public:
  PatternFillDlg(DBase *db, PatternFill *entry);
  void okHandler() override;
  void cancelHandler() override;
  void showValues();
  void readControls();

  PatternFill working;
  JComboBox *regionBox, *tubeBox;
  JToggleButton *firstBox, *lastBox;
  JRangeBtn<int> *firstRowPrompt, *rowIncPrompt, *firstColPrompt, *colIncPrompt;

private:
  DBase *db;
  PatternFill *entry;
};
