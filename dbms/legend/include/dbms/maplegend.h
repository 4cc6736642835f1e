// MapLegend: the map document of the tube database's main window: the
// ordered legend entries that give the model's tubes their symbols, the
// printed header and footer, the site and the outage; read from and written
// to map files ("*.map", toolkit header "MapFile"), and copied whole for the
// main window's undo list. The entries paint onto the global model SG.
#pragma once
#include <dbms/mapfill.h>
#include <dbms/mapheader.h>
#include <sampleio/lookuprecords.h>

class MapLegend {
public:
  SiteInfo site;
  JString outageName;
  MapHeader header;
  JArray<MapFill *> entries; // owned
  bool modified;

  // Written as the body's first field; versions 1 to 5 are read.
  static int const MAP_VERSION = 5;
  // Written as every entry's version.
  static int const ENTRY_VERSION = 4;
  // The most entries a map file may hold.
  static int const MAX_ENTRIES = 10000;

  MapLegend();
  // Deep: every entry is cloned.
  MapLegend(MapLegend const &src);
  MapLegend &operator=(MapLegend const &src);
  ~MapLegend();

  int numEntry() const { return entries.getCount(); }
  MapFill *operator[](int i) const { return entries[i]; }

  // Deletes every entry.
  void clear();
  // Clears the model's symbols and paints the entries from the last to the
  // first, so that a later entry wins a tube over an earlier one.
  void paintSymbols();
  // Drops the tubes the model no longer has from every entry; how many in all.
  int removeMissingTubes();
  // Re-selects every entry in order (each sees the symbols of the ones
  // before it), then repaints; progress on the main window's status line.
  void update(DBase *db);
  // to is clamped to the entries; the entries between shift by one.
  void moveEntry(int from, int to);
  void deleteEntry(int index);
  void setEntrySymbol(int index, wchar_t symbol, unsigned long colour);
  // The legend takes the entry; with autoSymbol the first 26 entries get 'A' to 'Z'.
  void addEntry(MapFill *entry, bool autoSymbol);

  // The map file. A load reads into a legend of its own, which replaces this
  // one only when the whole file was read: a failed load leaves the legend as
  // it was. Failures show (3, 1039) and (3, 1040) and give false.
  bool load(JString const &path);
  bool store(JString const &path);
  // The body behind the file header, both directions; reading clears the legend first.
  void IO(JFile &f);

  static wchar_t const FILE_TYPE[];

private:
  void readBody(JFile &f);
  void writeBody(JFile &f);
  void readEntries(JFile &f, int mapVersion);
  void takeOver(MapLegend &read);
};
