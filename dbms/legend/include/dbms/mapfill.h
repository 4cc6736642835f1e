// MapFill: one entry of the map legend (a "fill"): the tubes it selected,
// the symbol and colour it paints them with, and what the legend table shows
// of it. The concrete entry types (random, query, list, box, pattern) derive
// from it; MapFillType is their registry, through which the main window
// offers one button per type and the map file makes each stored entry.
#pragma once
#include <component/steamgen.h>
#include <tavik/jfile.h>

class DBase;
class JToggleButton;

// The area and the kind of tubes among which the random and pattern fills choose.
enum FillRegion { REGION_ENTIRE_MAP = 0, REGION_SELECTED_TUBES = 1 };
enum FillTubes { TUBES_SYMBOLS_AND_OPEN = 0, TUBES_SYMBOLS_ONLY = 1, TUBES_OPEN_ONLY = 2 };
// "Entire Map", "Selected Tubes"; "???" for any other value.
JString RegionName(int region);
// "Symbols And Open", "Symbols Only", "Open Tubes Only"; "???" for any other value.
JString TubesName(int tubes);

class MapFill {
public:
  JString typeName;      // the name of the entry's type, as stored in map files
  int show;              // 0: paints nothing
  wchar_t symbol;
  unsigned long colour;  // COLORREF
  JString description;
  JArray<int> tubes;     // indices into the model's tubes, each at most once
  int hits;              // what the last selection found (records, lines, picks)
  int ignoreSection;     // 1: each tube is painted in every section at its row and column
  int visible;           // tubes painted at the last painting (not stored)
  bool selected;         // marked in the legend table (not stored)

  virtual ~MapFill();
  // The fields of the entry version: the common ones here, a type's own after them.
  virtual void IO(JFile &f, int entryVersion);
  virtual MapFill *clone() const = 0;
  // After the symbol or colour was set through the legend.
  virtual void symbolChanged();
  // The type's own fields in a map file of map version 1 or 2; a type without
  // that old form refuses the file.
  virtual void readOldFormat(JFile &f);
  // The type's dialog on this entry; true when accepted.
  virtual bool edit(DBase *db) = 0;
  // Recomputes tubes and hits from the model (and the database).
  virtual bool apply(DBase *db) = 0;

  // Gives the entry's symbol to its tubes that have none yet; visible counts them.
  void paint(SteamGen &model);
  // Takes symbol and colour from every listed tube.
  void clearSymbols(SteamGen &model) const;
  // Drops the indices the model does not have; how many were dropped.
  int removeMissingTubes(SteamGen const &model);

  // Whether a tube lies in the area (FillRegion) and is of the kind (FillTubes).
  static bool tubeMatches(Tube const &tube, int area, int kind);

  // The most tubes an entry may list in a file (no model is larger).
  static int const MAX_TUBES = 1000000;

protected:
  explicit MapFill(JString const &typeName);
  MapFill(MapFill const &) = default;
  MapFill &operator=(MapFill const &) = default;
};

// The list of tube indices in the map file: int32 count, then the indices.
// Reading checks the count against the bytes left and MapFill::MAX_TUBES first.
void IOTubeList(JFile &f, JArray<int> &tubes);

class MapFillType {
public:
  JString name;    // stored in map files ("RAND FILL")
  JString keyword; // the label of the type's button ("RANDOM")

  MapFillType(wchar_t const *name, wchar_t const *keyword);
  virtual ~MapFillType();
  // A new entry of the type with its defaults.
  virtual MapFill *create() = 0;
  // The type's dialog for a new entry, bound to the button that opened it;
  // the dialog adds the entry to the legend. True when accepted.
  virtual bool createWithDialog(DBase *db, JToggleButton *toggle) = 0;

  enum { MAX_TYPES = 20 };
  // Appends a type to the registry, in the order of the calls; registering
  // one type twice does nothing, a 21st type is a programming error.
  static void add(MapFillType *type);
  // Removes a type (test types go when their test ends).
  static void remove(MapFillType *type);
  static int count() { return num_fill_type; }
  static MapFillType *at(int index);
  // The keyword of the index-th type; empty outside the registry.
  static JString keywordAt(int index);
  // A new default entry of the first type of exactly that name, or null.
  static MapFill *createByName(JString const &name);

private:
  static MapFillType *fill_type[MAX_TYPES];
  static int num_fill_type;
};

// Registers the program's entry types in their fixed order (RAND FILL,
// QUERY, LIST FILL, BOX, PATTERN), once; the program calls it before it
// builds the main window.
void RegisterMapFillTypes();
