/*
 * Paints legend entries onto the tube model, moves their common fields to and from map files, and
 * keeps the registry of entry types. An entry refers to tubes by index, and painting fills only
 * tubes whose symbol is still 0, so the entry painted first wins a shared tube. The selection test
 * reads that same symbol, which makes a selection depend on what was painted before it. The
 * registry holds plain pointers that it does not own; a type leaves it when destroyed.
 */
#include <dbms/mapfill.h>
#include <basislib/recordio.h>
#include <tavik/jexception.h>

JString RegionName(int region) {
  switch (region) {
  case REGION_ENTIRE_MAP: return JString(L"Entire Map");
  case REGION_SELECTED_TUBES: return JString(L"Selected Tubes");
  default: return JString(L"???");
  }
}

JString TubesName(int tubes) {
  switch (tubes) {
  case TUBES_SYMBOLS_AND_OPEN: return JString(L"Symbols And Open");
  case TUBES_SYMBOLS_ONLY: return JString(L"Symbols Only");
  case TUBES_OPEN_ONLY: return JString(L"Open Tubes Only");
  default: return JString(L"???");
  }
}

// ---------------------------------------------------------------- MapFill

MapFill::MapFill(JString const &typeName)
    : typeName(typeName), show(1), symbol(L'A'), colour(255), hits(0), ignoreSection(0), visible(0),
      selected(false) {}

MapFill::~MapFill() {}

void IOTubeList(JFile &f, JArray<int> &tubes) {
  int n = tubes.getCount();
  f.IO(&n);
  if (Reading(f)) {
    // The count is checked before the array is allocated, so a damaged file cannot ask for a huge
    // one. The offset in the message steps back over the four count bytes just read.
    if (n > MapFill::MAX_TUBES)
      throw TavikException(1, "Invalid tube count=%d.\nFile %S offset=%d.", n, &f.getPath(), f.getPos() - 4);
    CheckStoredCount(f, n, 4, "tube");
    // Reading goes into a separate array, so tubes keeps its old contents if the read throws.
    JArray<int> read(n);
    if (n > 0) f.IO(read.items, static_cast<unsigned>(n) * 4);
    tubes = read;
    return;
  }
  if (n > 0) f.IO(tubes.items, static_cast<unsigned>(n) * 4);
}

// The order of the calls is the file format. Entries before version 3 leave hits as it was, and
// those before version 4 leave ignoreSection.
void MapFill::IO(JFile &f, int entryVersion) {
  f.IO(&show);
  f.IO(&symbol);
  f.IO(&colour);
  f.IO(&description);
  IOTubeList(f, tubes);
  if (entryVersion >= 3) f.IO(&hits);
  if (entryVersion >= 4) f.IO(&ignoreSection);
}

void MapFill::symbolChanged() {}

void MapFill::readOldFormat(JFile &) {
  throw TavikException(1, "%S::readOldFormat not implemented", &typeName);
}

void MapFill::paint(SteamGen &model) {
  // Reset before the test of show, so a hidden entry reports 0 painted tubes.
  visible = 0;
  if (!show) return;
  int n = model.numTube();
  auto paintTube = [&](int t) {
    // A tube that already has a symbol is not counted again, even when two listed tubes lead to
    // the same one through ignoreSection.
    if (t < 0 || t >= n || model[t].symbol != 0) return;
    model[t].symbol = symbol;
    model[t].sym_color = static_cast<unsigned>(colour);
    ++visible;
  };
  if (!ignoreSection) {
    for (int i = 0; i < tubes.getCount(); ++i) paintTube(tubes[i]);
    return;
  }
  // Without tubes in the model, n - 1 below would index -1.
  if (tubes.getCount() == 0 || n == 0) return;
  // The model's tubes stand in section, row, column order: the last tube's
  // section is the highest.
  int sections = model[n - 1].sec + 1;
  for (int i = 0; i < tubes.getCount(); ++i) {
    int t = tubes[i];
    // The range is tested here as well because the row and column are read before paintTube makes
    // its own test.
    if (t < 0 || t >= n) continue;
    for (int s = 0; s < sections; ++s) {
      int found = model.findTube(model[t].row, model[t].col, s);
      if (found >= 0) paintTube(found);
    }
  }
}

void MapFill::clearSymbols(SteamGen &model) const {
  for (int i = 0; i < tubes.getCount(); ++i) {
    int t = tubes[i];
    if (t < 0 || t >= model.numTube()) continue;
    model[t].symbol = 0;
    model[t].sym_color = 0;
  }
}

int MapFill::removeMissingTubes(SteamGen const &model) {
  int removed = 0;
  // Runs backwards so that a removal does not move the indices still to be visited.
  for (int i = tubes.getCount() - 1; i >= 0; --i) {
    if (tubes[i] >= 0 && tubes[i] < model.numTube()) continue;
    tubes.remove(i);
    ++removed;
  }
  return removed;
}

bool MapFill::tubeMatches(Tube const &tube, int area, int kind) {
  if (area == REGION_SELECTED_TUBES) {
    if (!tube.selected) return false;
  } else if (area != REGION_ENTIRE_MAP) {
    // An unknown area matches no tube, as does an unknown kind below.
    return false;
  }
  switch (kind) {
  case TUBES_SYMBOLS_AND_OPEN: return true;
  case TUBES_SYMBOLS_ONLY: return tube.symbol != 0;
  case TUBES_OPEN_ONLY: return tube.symbol == 0;
  default: return false;
  }
}

// ---------------------------------------------------------------- MapFillType

MapFillType *MapFillType::fill_type[MapFillType::MAX_TYPES];
// Constant initialization sets this before constructors of static objects run, so such types can
// register at program start.
int MapFillType::num_fill_type = 0;

MapFillType::MapFillType(wchar_t const *name, wchar_t const *keyword) : name(name), keyword(keyword) {}

MapFillType::~MapFillType() { remove(this); }

void MapFillType::add(MapFillType *type) {
  for (int i = 0; i < num_fill_type; ++i)
    if (fill_type[i] == type) return;
  if (num_fill_type >= MAX_TYPES) Fatal(__FILE__, __LINE__, "Too many map fill types.");
  fill_type[num_fill_type++] = type;
}

void MapFillType::remove(MapFillType *type) {
  for (int i = 0; i < num_fill_type; ++i) {
    if (fill_type[i] != type) continue;
    // Closing the gap keeps the order; later types move down one index.
    for (int j = i + 1; j < num_fill_type; ++j) fill_type[j - 1] = fill_type[j];
    --num_fill_type;
    return;
  }
}

MapFillType *MapFillType::at(int index) {
  return index >= 0 && index < num_fill_type ? fill_type[index] : nullptr;
}

JString MapFillType::keywordAt(int index) {
  MapFillType *type = at(index);
  return type ? type->keyword : JString();
}

MapFill *MapFillType::createByName(JString const &name) {
  for (int i = 0; i < num_fill_type; ++i)
    if (fill_type[i]->name == name) return fill_type[i]->create();
  return nullptr;
}
