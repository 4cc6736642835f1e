// The inspection plan: the ordered tubes that acquisition is to visit, each
// with a count of how often it was acquired, kept in a "*.pln" file whose
// done counts are updated in place as tubes are acquired.
#pragma once
#include <basislib/basislib.h>
#include <sampleio/lookuprecords.h>
#include <tavik/jarray.h>
#include <tavik/jdatetime.h>

struct Tube;

class BASISLIB_API PlanEntry {
public:
  // Map symbol of an entry made empty, and of a tube acquired at least once.
  static constexpr short EMPTY_SYMBOL = L'A';
  static constexpr wchar_t DONE_SYMBOL = 0x25CF;
  // The colours of tubes still to do and of tubes done on the tubesheet map.
  static unsigned doit_color;
  static unsigned done_color;

  int number;     // the position at which it was added
  short row, col, sec;
  short done;     // how often it was acquired
  short symbol;   // its map symbol
  int donePos;    // file position of the done count; -1 until read or written
  bool analysed;  // in memory only

  PlanEntry();
  PlanEntry(short row, short col, short sec, short symbol = EMPTY_SYMBOL);
  // Entries are equal only when they are the same entry.
  bool operator==(PlanEntry const &o) const { return this == &o; }
  bool isDone() const { return done != 0; }
  bool isTube(int r, int c, int s) const { return row == r && col == c && sec == s; }
  // Shows the entry on the component's tube: its symbol (a filled circle once
  // done) and the colour of a tube to do or done.
  void setTube(Tube *tube) const;
  // Done adds one acquisition, not done clears them; the component's tube, when
  // it has one, takes the matching colour.
  void setIsDone(bool done);
};

class BASISLIB_API InspPlan {
public:
  // The type of the plan file's header.
  static JString file_type;
  static constexpr int VERSION = 3;
  enum Order { BY_ROW = 0, BY_COLUMN = 1, BY_NUMBER = 2 };

  ProbeInfo probe;
  JString beginTest;
  JString endTest;
  JDateTime creationTime;
  JString description;

  InspPlan();

  // The plan takes the name (relative to the project) and the file only when
  // all of it was read; a failure leaves the plan as it was and, with
  // showError, shows (2-1068). On success the entries are sorted.
  bool loadPlan(JString const &name, bool showError);
  // Writes the whole file beside the old one; (2-1069) and false on failure.
  bool storePlan();
  bool storePlan(JString const &name);
  // "plans\default.pln", made empty when it does not exist.
  void loadDefaultPlan();
  void unload();
  void reset();

  void addEntry(PlanEntry &entry);
  // Removes the entry at the index (nothing outside the plan); the numbers of
  // the others stay as they are.
  void removeEntry(int index);
  // The plan's path as a name of the caller's (a plan kept elsewhere than in a
  // file, such as in the database); the file's positions are forgotten.
  void setFileName(JString const &name);
  void addTube(Tube const *tube);
  PlanEntry *addEntry(int row, int col, int sec);
  void setOrderMode(int mode);
  void setSerpentineMode(bool serpentine);
  void sort();

  int getOrder() const { return order; }
  bool isSerpentine() const { return serpentine; }
  int getCurEntry() const { return curEntry; }
  int numEntry() const { return entries.count; }
  PlanEntry &operator[](int i) { return entries[i]; }
  PlanEntry const &operator[](int i) const { return entries[i]; }
  JString const &getFileName() const { return fileName; }
  // The file name without folder and extension.
  JString getPlanName() const;

  int getNumDone() const;
  int getNumDuplicate() const;
  bool isComplete() const;

  // The first entry of the tube, made current; null (current kept) when none.
  PlanEntry *lookupTube(int row, int col, int sec);
  // From the current entry, the next one not done `step` entries on (wrapping).
  PlanEntry *getNextTube(int step);
  // Marks the entry and updates its done count in the file; false when the
  // file could not be updated. After a reload (another program rewrote the
  // plan) pointers into the plan are stale: the re-marked entry is current.
  bool setIsDone(PlanEntry *entry, bool done);
  bool storeIsDone(PlanEntry *entry);
  // Clears the component's symbols and shows every entry on its tube.
  void setTubes();

  // Where the file was last read or written: the entry count, the end of the
  // entries, and the count the file holds.
  int getCountPos() const { return countPos; }
  int getEndPos() const { return endPos; }

private:
  void IO(JFile &f);
  // Reads the whole file into a copy and takes it over; throws on failure.
  void readFile(JString const &name);
  bool updateInPlace(PlanEntry *entry);
  bool fileStillMatches(JFile &f, PlanEntry const *entry) const;
  void appendNewEntries(JFile &f);
  void remarkAfterReload(PlanEntry const *entry);
  void forgetPositions();
  int indexOf(PlanEntry const *entry) const;
  void reverseAlternateLines();

  JString fileName;
  int order;
  bool serpentine;
  int curEntry;
  JArray<PlanEntry> entries;
  int countPos;
  int endPos;
  int fileCount;
};
