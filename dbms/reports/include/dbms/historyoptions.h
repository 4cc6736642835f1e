// The settings of the tube database's history dialog, kept from one use to
// the next in the project's "config\dbms\history.opt" ("DBMS History
// Options", version 1): the history file last opened or stored, the outage
// mode, and the outage and indication code filters with their selections and
// thresholds.
#pragma once
#include <tavik/jarray.h>
#include <tavik/optionfile.h>

// One outage of the report table and whether it is selected.
struct OutageFilter {
  JString outage;
  bool use = false;
};

// One indication code of the report table (empty for rows without one), its
// row count at the last fetch, its thresholds (below 0: none) and whether its
// entries may be kept.
struct DefectFilter {
  JString code;
  int count = 0;
  double minVolts = -0.01;
  int minPcnt = -1;
  bool use = true;
};

void IO(JFile &f, OutageFilter *filter);
void IO(JFile &f, DefectFilter *filter);

// How the outage filter keeps entries.
enum HistoryOutageMode {
  KEEP_LATEST_SELECTED_OUTAGE = 0, // per tube, the selected outage lowest in the outage list
  KEEP_ALL_SELECTED_OUTAGES = 1,
  KEEP_ALL_OUTAGES = 2
};

class DBMSHistoryOptions : public OptionFile {
public:
  JString historyFile; // relative to the project folder
  int outageMode;
  JArray<OutageFilter> outages; // in the order of the outage table
  JArray<DefectFilter> defects;

  DBMSHistoryOptions();
  // Reads aside: a damaged file leaves every field as it was.
  void IO(JFile &f, int version) override;
};
