// Builders of database files for the tube database's tests, written with the
// engine's own calls from the tables of the project database's schema, not
// with the database layer under test:
// - project databases of earlier revisions, in the layout the layer keeps
//   (columns declared with their DAO types, NOT NULL for required fields,
//   defaults, indexes named "<table>.<index>"), old in the parts asked for;
// - databases of the ISIS inspection system: its tables IDENT, EXAMDATA,
//   REPRDATA and TUBEDATA with the rows given (an empty text is a null).
// Failures throw std::runtime_error with the engine's message.
#pragma once
#include <string>
#include <vector>

// Which parts of a project database are as an earlier revision left them.
struct ProjectDbShape {
  bool displayFormat = false;   // a display_format table of old
  bool repairs = true;          // the repairs table
  bool reportUtil1AndPlan = true; // report's util1 and plan
  bool reportUtil2 = true;      // report's util2
  bool oldLandmarks = false;    // landmarks with the indexes number and name, without land_set or primary_key
  bool oldTubeSetEntry = false; // tube_set_entry without entry_num, color and symbol
  bool oldPlans = false;        // plans and plan_entry named by site, component, outage and plan number
  bool oldTubes = false;        // tubes without x and y
  bool aliasTables = true;      // row_alias, col_alias, sec_alias and leg_alias

  // Everything as the earliest revision had it.
  static ProjectDbShape Oldest();
};

// Makes the file (it must not exist) with a few rows in each table: two
// landmarks ("TSH", "01H"), two tube sets entries, and with old plans the plan
// of site "SITE1", component "SG-A", outage "2019", number 3 with two entries.
void WriteProjectDatabase(std::wstring const &path, ProjectDbShape const &shape);

struct IsisExam {
  long primeKey = 0;
  short quad = 0, row = 0, col = 0;
  double volt = 0;
  long degrees = 0, depth = 0;
  std::wstring chan, indication, leg, outage, person, oper, loc1;
  float loc3 = 0, loc4 = 0;
  std::wstring reel, tech, extent, plan, text1, text2, note;
  double logged = -1; // the OLE date number; negative: null
};

struct IsisRepair {
  long primeKey = 0;
  short quad = 0, row = 0, col = 0;
  std::wstring description, plugType;
  double scheduled = 0, completed = -1; // OLE date numbers; negative: null
  std::wstring heat1, heat2, flawLoc1;
  float flawLoc3 = 0;
  std::wstring outage, note;
};

struct IsisTube {
  long primeKey = 0;
  short quad = 0, row = 0, col = 0;
  std::wstring status; // "PL", "IN", ...
};

struct IsisDb {
  bool identRow = true;
  std::wstring site, comp; // of IDENT
  std::vector<IsisExam> exams;
  std::vector<IsisRepair> repairs;
  std::vector<IsisTube> tubes;
};

void WriteIsisDatabase(std::wstring const &path, IsisDb const &isis);

// Runs SQL on a database file with the engine's own calls (for fixtures).
void RunSql(std::wstring const &path, std::string const &sql);
