/*
 * Keeps an ordered list of owned map entries with the site, outage and header, paints their
 * symbols onto the global SG, and moves it all to and from a map file. Adding, deleting and
 * recolouring an entry end in paintSymbols, which rebuilds the tube symbols and raises modified.
 * load fills a separate legend and swaps it in once the whole body has been read; as painting
 * raises modified, the flag must be lowered after it.
 */
#include <dbms/maplegend.h>
#include <dbms/dbase.h>
#include <basislib/recordio.h>
#include <tavik/jfolder.h>
#include <tavik/jsafestore.h>

wchar_t const MapLegend::FILE_TYPE[] = L"MapFile";

namespace {

ERRCODE const COULD_NOT_READ(3, 1039);
ERRCODE const COULD_NOT_STORE(3, 1040);
ERRCODE const MODEL_MISMATCH(3, 1041);

// An entry as stored: its version, type name, show, symbol, colour, an empty
// description and an empty tube list.
int const MIN_ENTRY_BYTES = 4 + MIN_STRING_BYTES + 4 + 2 + 4 + MIN_STRING_BYTES + 4;

} // namespace

MapLegend::MapLegend() : modified(false) {}

MapLegend::MapLegend(MapLegend const &src)
    : site(src.site), outageName(src.outageName), header(src.header), modified(src.modified) {
  for (int i = 0; i < src.entries.getCount(); ++i) entries.add(src.entries[i]->clone());
}

MapLegend &MapLegend::operator=(MapLegend const &src) {
  if (this == &src) return *this;
  // If a clone throws, this legend is still untouched. After the swap the old entries die with
  // copy.
  MapLegend copy(src);
  takeOver(copy);
  return *this;
}

MapLegend::~MapLegend() {
  for (int i = 0; i < entries.getCount(); ++i) delete entries[i];
}

// Takes the other legend's fields and entries; the other keeps this one's entries.
void MapLegend::takeOver(MapLegend &read) {
  site = read.site;
  outageName = read.outageName;
  header = read.header;
  modified = read.modified;
  JArray<MapFill *> mine = entries;
  entries = read.entries;
  read.entries = mine;
}

void MapLegend::clear() {
  for (int i = 0; i < entries.getCount(); ++i) delete entries[i];
  entries.clear();
  modified = true;
}

// Works from the last entry to the first, since a later entry wins a shared tube: with A on 1, 2,
// 3 and B on 3, 4, tube 3 shows B and A keeps two visible tubes.
void MapLegend::paintSymbols() {
  modified = true;
  SG.clearSymbols();
  for (int i = entries.getCount() - 1; i >= 0; --i) entries[i]->paint(SG);
}

int MapLegend::removeMissingTubes() {
  int removed = 0;
  for (int i = 0; i < entries.getCount(); ++i) removed += entries[i]->removeMissingTubes(SG);
  return removed;
}

// Goes forward, painting each entry before the next is applied, so an apply can see the symbols of
// the entries before it. The closing paintSymbols replaces this interim painting with the final
// one. A null db skips the progress text.
void MapLegend::update(DBase *db) {
  header.clearExpanded();
  SG.clearSymbols();
  for (int i = 0; i < entries.getCount(); ++i) {
    if (db) db->mprintf("Updating entry %d %S ...", i + 1, &entries[i]->description);
    entries[i]->apply(db);
    entries[i]->paint(SG);
  }
  paintSymbols();
}

// The target counts after the removal: in a, b, c, d, moving 0 to 2 leaves b, c, d and inserts a
// at 2, giving b, c, a, d.
void MapLegend::moveEntry(int from, int to) {
  modified = true;
  int n = entries.getCount();
  if (from < 0 || from >= n) return;
  if (to >= n) to = n - 1;
  if (to < 0) to = 0;
  if (to == from) return;
  MapFill *moving = entries[from];
  entries.remove(from);
  entries.insert(moving, to);
}

void MapLegend::deleteEntry(int index) {
  if (index < 0 || index >= entries.getCount()) return;
  entries[index]->clearSymbols(SG);
  delete entries[index];
  entries.remove(index);
  paintSymbols();
}

void MapLegend::setEntrySymbol(int index, wchar_t symbol, unsigned long colour) {
  if (index < 0 || index >= entries.getCount()) return;
  entries[index]->symbol = symbol;
  entries[index]->colour = colour;
  entries[index]->symbolChanged();
  paintSymbols();
}

// The legend owns the entry from here on. The automatic letter follows the count before adding, so
// a fourth entry gets D; from the 27th on an entry keeps its own symbol.
void MapLegend::addEntry(MapFill *entry, bool autoSymbol) {
  if (autoSymbol && entries.getCount() < 26) entry->symbol = static_cast<wchar_t>(L'A' + entries.getCount());
  entries.add(entry);
  paintSymbols();
}

// ---------------------------------------------------------------- the map file

bool MapLegend::load(JString const &path) {
  try {
    MapLegend read;
    JFile f(path);
    JFileHeader fileHeader;
    ReadHeader(f, fileHeader, JString(FILE_TYPE));
    read.readBody(f);
    f.close();
    takeOver(read);
  } catch (TavikException &e) {
    e.popupMessage(COULD_NOT_READ, "Could not read map file.");
    return false;
  }
  paintSymbols();
  modified = false;
  return true;
}

bool MapLegend::store(JString const &path) {
  try {
    JSafeStore out(path);
    WriteHeader(out.file(), JString(FILE_TYPE), 1, 0);
    writeBody(out.file());
    out.commit();
  } catch (TavikException &e) {
    e.popupMessage(COULD_NOT_STORE, "Could not store map.");
    return false;
  }
  // Reached only after the commit, so a failed store leaves the flag as it was.
  modified = false;
  return true;
}

void MapLegend::IO(JFile &f) {
  if (Reading(f))
    readBody(f);
  else
    writeBody(f);
}

// Works in place and starts with clear, so a throw leaves a partly read legend; load therefore
// calls it on a temporary one.
void MapLegend::readBody(JFile &f) {
  clear();
  int version = 0;
  f.IO(&version);
  if (version < 1 || version > MAP_VERSION)
    throw TavikException(1, "Invalid map version=%d.\nFile %S.", version, &f.getPath());
  JString model;
  f.IO(&model);
  if (model != SG.model_name)
    MessageAreaError(MODEL_MISMATCH, "Map was created using model '%S.' but the current model is '%S'", &model,
                     &SG.model_name);
  if (version == 2 || version == 3) {
    // An older header text: read and dropped.
    JString older;
    f.IO(&older);
  }
  if (version >= 4) {
    ::IO(f, &header);
    ::IO(f, &site);
  } else {
    // Maps before version 4 hold no header record. The templates are emptied because a new header
    // starts with a footer template; fonts and sizes stay.
    header.clearExpanded();
    header.headerTemplate.clear();
    header.footerTemplate.clear();
    site.reset();
  }
  outageName.clear();
  if (version >= 5) f.IO(&outageName);
  readEntries(f, version);
}

void MapLegend::readEntries(JFile &f, int mapVersion) {
  unsigned count = 0;
  f.IO(&count);
  bool old = mapVersion <= 2;
  int minBytes = MIN_ENTRY_BYTES + (old ? MIN_STRING_BYTES : 0);
  // Compared as unsigned before the cast, so 0xFFFFFFFF is refused here and cannot turn into -1.
  if (count > static_cast<unsigned>(MAX_ENTRIES))
    throw TavikException(1, "Invalid entry count=%u.\nFile %S offset=%d.", count, &f.getPath(), f.getPos() - 4);
  CheckStoredCount(f, static_cast<int>(count), minBytes, "entry");
  for (unsigned i = 0; i < count; ++i) {
    int entryVersion = 0;
    f.IO(&entryVersion);
    JString type;
    f.IO(&type);
    MapFill *entry = MapFillType::createByName(type);
    if (!entry) throw TavikException(1, "Unknown map entry type \"%S\".\nFile %S.", &type, &f.getPath());
    // Owned by the legend at once, so that a failure further on deletes it.
    entries.add(entry);
    if (old) {
      // The qualified call reads just the common fields, as version 2 whatever entryVersion says;
      // the type's own part follows the extra string.
      entry->MapFill::IO(f, 2);
      JString unused;
      f.IO(&unused);
      entry->readOldFormat(f);
    } else {
      entry->IO(f, entryVersion);
    }
    entry->removeMissingTubes(SG);
  }
}

// The order must match what readBody expects at MAP_VERSION.
void MapLegend::writeBody(JFile &f) {
  int version = MAP_VERSION;
  f.IO(&version);
  JString model = SG.model_name;
  f.IO(&model);
  ::IO(f, &header);
  ::IO(f, &site);
  f.IO(&outageName);
  unsigned count = static_cast<unsigned>(entries.getCount());
  f.IO(&count);
  for (int i = 0; i < entries.getCount(); ++i) {
    int entryVersion = ENTRY_VERSION;
    f.IO(&entryVersion);
    f.IO(&entries[i]->typeName);
    entries[i]->IO(f, entryVersion);
  }
}
