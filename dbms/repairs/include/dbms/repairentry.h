// One repair of the project database's repairs table as the repairs dialog
// holds it (RepairEntry), the order of repairs, and the dialog's settings
// kept in the project's "config\dbms\repairs.opt" (RepairOptions: the view
// and the outage and repair type filters).
#pragma once
#include <daodb/olevalues.h>
#include <sampleio/lookuprecords.h>
#include <tavik/jdatetime.h>
#include <tavik/optionfile.h>

class RepairEntry {
public:
  COleVariant bookmark; // of the stored row; empty for a repair not stored yet
  short row, col, sec;
  JString repair_type; // "Plug", "Sleeve", ...
  JString type;        // the variant, "Solid Rod", ...
  JString material;
  JString vendor;
  JString loc_land;
  float loc_off;
  JDateTime date_scheduled;
  JDateTime date_completed; // null while the repair is outstanding
  JString heat1, heat2;     // inlet and outlet heat numbers
  bool is_perm;
  float length;
  SiteInfo site; // its site code and component are stored
  JString outage;
  JString reason;
  JString comment;
  bool selected;
  bool modified; // to be written at the dialog's OK

  // Numbers 0, texts empty, both dates null, permanent, new, neither flag.
  RepairEntry();
  bool isNew() const { return bookmark.vt == VT_EMPTY; }
  bool isScheduled() const { return date_completed.isNull(); }
  bool operator==(RepairEntry const &o) const { return this == &o; }
};

// By section, row and column (signed), then the scheduled date.
int CompareRepairs(RepairEntry const *a, RepairEntry const *b);

// The state filter: the codes of the view combo box.
enum RepairView {
  VIEW_ALL = 0,
  VIEW_SCHEDULED = 1,
  VIEW_COMPLETED = 2,
  VIEW_NEED_HEAT_NUMBERS = 3,
  VIEW_SELECTED = 4
};

class RepairOptions : public OptionFile {
public:
  int view;
  JString outageFilter; // "All", "Current" or one outage
  JString typeFilter;   // "All" or one repair type

  RepairOptions();
  // Reads aside: a damaged file leaves every field as it was.
  void IO(JFile &f, int version) override;
};
