// The box fill ("BOX"): a legend entry that marks the ring of tubes within a
// radius of the tubes selected in the map (the neighbours of a plugged or
// leaking tube). The selected tubes themselves are never listed.
#pragma once
#include <dbms/mapfill.h>
#include <tavik/jdialog.h>
#include <tavik/optionfile.h>

template <class T> class JRangeBtn;

class BoxFill : public MapFill {
public:
  double radius; // centre to centre, in the model's units

  BoxFill();
  void IO(JFile &f, int entryVersion) override;
  MapFill *clone() const override { return new BoxFill(*this); }
  bool edit(DBase *db) override;
  bool apply(DBase *db) override;
  // "Radius %.3f".
  JString describe() const;
};

class BoxFillType : public MapFillType {
public:
  BoxFillType() : MapFillType(L"BOX", L"BOX") {}
  MapFill *create() override { return new BoxFill; }
  bool createWithDialog(DBase *db, JToggleButton *toggle) override;
};

extern BoxFillType BoxFillTypeObject;

// "config\dbms\box_fill.opt": the radius of the last new box fill.
class BoxFillOptions : public OptionFile {
public:
  BoxFillOptions();
  void IO(JFile &f, int version) override;
  double radius;
};

extern BoxFillOptions BoxFillOpt;

// "Box Fill": the radius of a new box fill (entry null) or of an entry.
class BoxFillDlg : public JDialog {
public:
  BoxFillDlg(DBase *db, BoxFill *entry);
  void okHandler() override;
  void cancelHandler() override;

  BoxFill working;
  JRangeBtn<double> *radiusPrompt;

private:
  DBase *db;
  BoxFill *entry;
};
