// What the project administration puts on disk and what it takes from other
// places, as plain rules without a window: the folder tree of a new project,
// its default files, what a replication copies, makes or passes over, the
// lock files a copy leaves out, and the names of an older installation's
// lookup tables and report files.
#pragma once
#include <tavik/jstring.h>

namespace queladmin {

// The sub-folders of a new project, in the order they are made.
int const NUM_PROJECT_FOLDERS = 37;
extern wchar_t const *const PROJECT_FOLDERS[NUM_PROJECT_FOLDERS];

// A default file of a new project: its name below the installation's "user"
// folder (taken when it is there) or else below its "system" folder, and
// where it goes in the project.
struct DefaultFile {
  wchar_t const *source;
  wchar_t const *target;
};
int const NUM_DEFAULT_FILES = 5;
extern DefaultFile const DEFAULT_FILES[NUM_DEFAULT_FILES];

// Groups of default files copied by wildcard from one folder (no sub-folders),
// in order; a later group overwrites an earlier one's file of the same name.
struct DefaultFileGroup {
  wchar_t const *pattern;
  wchar_t const *target;
};
int const NUM_DEFAULT_GROUPS = 4;
extern DefaultFileGroup const DEFAULT_GROUPS[NUM_DEFAULT_GROUPS];

// What a replication does with a path relative to the project folder.
enum ReplicateAction { REPLICATE_COPY, REPLICATE_MAKE_FOLDER, REPLICATE_SKIP };
// Paths in a data folder (its name begins one of them, ignoring case) are
// passed over, except the data folders themselves, which are made empty
// (matched exactly, with case); "system_state.cfg" is passed over anywhere.
ReplicateAction ReplicationOf(JString const &relativePath, bool isFolder);

// A program's lock file of the project ("temp\<program>_lock.tmp"): copies leave it out.
bool IsLockFile(JString const &relativePath);

// The lookup tables of an older installation below its "tables\" folder and
// their names in the installation's master folder, in the order they are copied.
struct OldTable {
  wchar_t const *oldName;
  wchar_t const *newName;
};
int const NUM_OLD_TABLES = 8;
extern OldTable const OLD_TABLES[NUM_OLD_TABLES];

// A report file name of an older system: the cal number and the report name.
struct OldReportName {
  int cal = 0;
  JString name;
};
// The longest text part an old name may have; a longer one is not read.
int const MAX_OLD_NAME_PART = 100;
// Names of the 4.x generation: "<site>_<outage>_<comp>_<n>_<cal>_<name>.rep".
bool ReadOldReportName4x(JString const &fileName, OldReportName &out);
// Names of the generation before: "<site>_<comp>_<cal>_<name>.rep".
bool ReadOldReportNamePre4x(JString const &fileName, OldReportName &out);
// The search patterns of the two generations for a project.
JString OldReportPattern4x(JString const &site, JString const &outage, JString const &comp);
JString OldReportPatternPre4x(JString const &site, JString const &comp);
// Where a report of the old system goes in the project: "<project>\reports\%05d_<name>.rep".
JString NewReportPath(JString const &projectDir, OldReportName const &old);

// The folder that an older installation's files are taken from: the chosen
// folder with the ending appended unless it ends so already (ignoring case).
JString WithEnding(JString const &folder, wchar_t const *ending, wchar_t const *appended);

} // namespace queladmin
