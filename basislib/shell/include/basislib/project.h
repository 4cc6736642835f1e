// Project: the one project folder a program works on ("project.evn" with the
// project record, the component model, the program's lock file), and the
// global Proj, which opens the project named on the command line while the
// library loads and makes its folder the current directory.
#pragma once
#include <basislib/basislib.h>
#include <sampleio/lookuprecords.h>
#include <tavik/jdatetime.h>
#include <tavik/jfile.h>

class CalInfo;
class JWindow;

class BASISLIB_API Project {
public:
  // The type name in the project file's header.
  static wchar_t const file_type[];
  // The newest version of the project record; the only one written.
  static int const RECORD_VERSION = 6;
  enum { NUM_DSET = 4 };

  JString projFile;    // full path, always ending in "project.evn"
  JString statusText;  // free text of the record, left empty by the suite
  JString argFile;     // the first command-line argument in its long form
  JString failedPath;  // the project that could not be opened (no-project state)
  bool notProject;     // a file was named instead of a project, or no project could be opened
  bool editMode;       // "/E" on the command line
  bool noProject;      // no project could be opened
  bool hasLock;        // this process made its lock file in the project
  HANDLE lockHandle;   // the open lock file, or null
  JDateTime created;
  JString createdRev;
  JString modifiedRev;
  SiteInfo site;
  JString outage;
  // Settings that project files before version 6 carried; newer option files
  // of an old version take them over.
  JString dataFormat[NUM_DSET];
  JString dataDir[NUM_DSET];
  JString legacyText[2]; // tester type and pusher type names
  JString notes;
  bool useHistory;
  int historyRows;
  int historyFields;
  bool showOperType;
  int legacyYear;
  bool requireLogon;
  int flags; // one-shot notices to the programs, tested and cleared bit by bit

  // With initNow the command line is read and the project opened (init).
  explicit Project(bool initNow);
  // The lock handle is left open: it goes when the process ends.
  ~Project();

  // Reads the command line and opens the project it names, else the most
  // recent one, else enters the no-project state on "[TOLVARAN_DIR]\temp".
  void init();
  // Opens the project at a folder or "...\project.evn": record, current
  // directory, component model, lock. On failure the project stays as it was.
  bool loadProject(JString const &path);
  // Reads the project file again into the record (after another program changed it).
  bool loadProject();
  // Writes the project file in the newest version.
  bool storeProject();

  JString getProjDir() const;
  JString getProjName() const;
  void setProjDir(JString const &dir);
  // Throws a TavikException (kind 1) when the folder cannot be made current.
  void setCurrentDir();
  bool loadSteamGen();
  void createLockFile();
  void closeLockFile();
  // The state of a new project; site code and outage are kept.
  void clear();
  // Asks, then writes a desktop shortcut that starts this program on the project.
  bool createDesktopIcon(JWindow *parent, wchar_t const *shortName, wchar_t const *description);

  JString siteCode() const { return site.site_code; }
  JString compName() const { return site.comp_name; }
  JString getOutage() const { return outage; }
  // Whether a cal belongs to this project: each of its texts is empty or equals the project's.
  bool isSiteIncluded(CalInfo const &info) const;
  bool isCompIncluded(CalInfo const &info) const;
  bool isOutageIncluded(CalInfo const &info) const;
  bool isCalIncluded(CalInfo const &info) const;
  // Takes the site row of the cal's site code and component (the cal's own
  // where they are not empty) from the site table, and the cal's outage when it
  // has one, and stores the project; false, with nothing changed, when the
  // site table has no such row.
  bool makeCalIncluded(CalInfo const &info);
  // The command line named a file to open (a component file, a report) and no project is loaded.
  bool isFileMode() const { return notProject && !noProject; }
  bool isFlagSet(int mask) const { return (flags & mask) != 0; }
  void clearFlag(int mask) { flags &= ~mask; }

  // The project record: reads every version, writes the newest.
  void IO(JFile &f);

private:
  void readFile(JString const &path);
  void takeCommandLine(JString &path);
  void enterNoProject(JString const &path);
  void setLegacyOfNewestVersion();
};

// The project file of a folder: macros replaced, "\project.evn" added unless there.
BASISLIB_API JString MakeProjFileName(JString const &path);
// Splits a path into drive and folder (with its trailing backslash) and file
// name with extension; either output may be null, each holds its size in units
// (MAX_PATH for the short form); what does not fit is cut.
BASISLIB_API void SplitProjPath(JString const &path, wchar_t *dir, int dirSize, wchar_t *file, int fileSize);
BASISLIB_API void SplitProjPath(JString const &path, wchar_t *dir, wchar_t *file);
// The path lies inside the installation folder ("[TOLVARAN_DIR]\"), without regard to case.
BASISLIB_API bool IsSystemFile(JString const &path);
// The information box about the open project.
BASISLIB_API void ShowProjInfo(JWindow *parent);

// The project's component file, relative to the project folder.
extern BASISLIB_API wchar_t const DEFAULT_COMP_FILE[];

extern BASISLIB_API Project Proj;
