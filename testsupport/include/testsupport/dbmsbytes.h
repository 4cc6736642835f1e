// The files of the tube database program, written field by field from their
// record layouts: "dbms.opt" (versions 1 and 2), "display_format.opt",
// "query_history.opt", the map header record, header templates "*.hdr" and
// map files "*.map" of every map version (entries with their common fields;
// a type's own part is appended by the caller's function).
#pragma once
#include <testsupport/bytes.h>
#include <functional>
#include <string>
#include <vector>

namespace dbmsbytes {

struct TubeInfoTab {
  std::wstring name;
  std::wstring sql;
};

// MacroTable puts an int32 1 in front of each pair, so one macro takes that int and then its two
// texts.
struct Macro {
  std::wstring name;
  std::wstring value;
};

struct DbmsOptions {
  double left = 0.5, right = 0.5, top = 0.5, bottom = 0.5;
  bool mapRect = true, titleRect = true, legendRect = true;
  int mdbFormat = 2002; // written in version 2 only
  uint32_t watermark = 0xC0C0C0, map = 0xD0FFFD, select = 0x00FF00, fill = 0x000000, tick = 0x000080;
  int displayTicks = 8, printTicks = 7;
  std::vector<TubeInfoTab> tabs;
  std::vector<Macro> macros;
  std::vector<std::wstring> databases, maps;
};

// Writes a table with its own leading int32 1, ahead of the count. An empty list still gives that
// 1 and a count of 0.
inline void MacroTable(ByteWriter &w, std::vector<Macro> const &macros) {
  w.i32(1).count(static_cast<int64_t>(macros.size()));
  for (Macro const &m : macros) w.i32(1).jstring(m.name).jstring(m.value);
}

// The version goes into the file header and also decides whether mdbFormat is written. Everything
// else is the same in both versions, so a value set in mdbFormat is dropped for version 1.
inline ByteWriter DbmsOptionsFile(DbmsOptions const &o, int version = 2) {
  ByteWriter w;
  w.fileHeader(L"DBMS Options", version, 0);
  w.f64(o.left).f64(o.right).f64(o.top).f64(o.bottom);
  w.u8(o.mapRect).u8(o.titleRect).u8(o.legendRect);
  // Four doubles and three single bytes come first, so this int starts 35 bytes after the file
  // header. The colours follow at 39 in version 2 and at 35 in version 1.
  if (version >= 2) w.i32(o.mdbFormat);
  w.u32(o.watermark).u32(o.map).u32(o.select).u32(o.fill).u32(o.tick);
  w.i32(o.displayTicks).i32(o.printTicks);
  w.count(static_cast<int64_t>(o.tabs.size()), 1000);
  for (TubeInfoTab const &t : o.tabs) w.i32(1).jstring(t.name).jstring(t.sql);
  MacroTable(w, o.macros);
  w.count(static_cast<int64_t>(o.databases.size()), 1000);
  // Database and map paths are bare texts, without the int32 1 that precedes each tab and macro.
  for (auto const &d : o.databases) w.jstring(d);
  w.count(static_cast<int64_t>(o.maps.size()), 1000);
  for (auto const &m : o.maps) w.jstring(m);
  return w;
}

struct Field {
  std::wstring name, title, format;
  int type = 3, width = 0, align = 2;
};

struct Table {
  std::wstring name;
  std::vector<Field> fields;
};

// Counts are nested: each table's field count follows its name, so a table without fields still
// writes a count of 0 before the next table starts.
inline ByteWriter DisplayFormatFile(std::vector<Table> const &tables) {
  ByteWriter w;
  w.fileHeader(L"DBMS Display Formats", 1, 0);
  w.count(static_cast<int64_t>(tables.size()), 10000);
  for (Table const &t : tables) {
    w.i32(1).jstring(t.name).count(static_cast<int64_t>(t.fields.size()), 10000);
    for (Field const &f : t.fields)
      w.i32(1).jstring(f.name).jstring(f.title).jstring(f.format).i32(f.type).i32(f.width).i32(f.align);
  }
  return w;
}

struct HistValue {
  std::wstring name, value;
};

struct HistEntry {
  std::wstring query;
  wchar_t symbol = 0;
  uint32_t colour = 255;
  std::vector<HistValue> values;
};

inline ByteWriter QueryHistoryFile(std::vector<HistEntry> const &entries) {
  ByteWriter w;
  w.fileHeader(L"Query History", 1, 0);
  w.count(static_cast<int64_t>(entries.size()), 100000);
  for (HistEntry const &e : entries) {
    // The symbol takes 16 bits, the size of a Windows wchar_t, and a symbol of 0 is still written.
    // The value count closes the entry's fixed part.
    w.i32(1).jstring(e.query).u16(e.symbol).u32(e.colour).count(static_cast<int64_t>(e.values.size()), 10000);
    for (HistValue const &v : e.values) w.i32(1).jstring(v.name).jstring(v.value);
  }
  return w;
}

struct Header {
  std::wstring fileName, headerText, headerTemplate;
  std::wstring font1 = L"Times New Roman", font2 = L"Times New Roman";
  int size1 = 20, size2 = 12;
  std::wstring footerText, footerTemplate, footerFont = L"Times New Roman";
  int footerSize = 7;
};

// The record of the given version (1 holds only the header's two texts).
inline void HeaderRecord(ByteWriter &w, Header const &h, int version = 2) {
  // The record carries its own version, apart from that of the file around it.
  w.i32(version);
  if (version >= 2) w.jstring(h.fileName);
  w.jstring(h.headerText).jstring(h.headerTemplate);
  // A version 1 record ends here, so the file name, fonts, sizes and footer set in h never reach
  // the bytes.
  if (version < 2) return;
  w.jstring(h.font1).jstring(h.font2).i32(h.size1).i32(h.size2);
  w.jstring(h.footerText).jstring(h.footerTemplate).jstring(h.footerFont).i32(h.footerSize);
}

// recordVersion changes only the nested header record. The file header's version and the int32
// after it stay 1 for either record form.
inline ByteWriter HeaderTemplateFile(Header const &h, int recordVersion = 2) {
  ByteWriter w;
  w.fileHeader(L"DBMS Header Template", 1, 0);
  w.i32(1);
  HeaderRecord(w, h, recordVersion);
  return w;
}

struct Site {
  std::wstring owner, siteCode, comp;
  int unit = 0, timeZone = 0;
};

// The site record (version 3).
inline void SiteRecord(ByteWriter &w, Site const &s) {
  // The order differs from the struct's: unit goes between siteCode and comp.
  w.i32(3).jstring(s.owner).jstring(s.siteCode).i32(s.unit).jstring(s.comp).i32(s.timeZone);
}

struct Entry {
  std::wstring type;
  int version = 4; // entry version (not written for map versions 1 and 2, which write their own)
  int show = 1;
  wchar_t symbol = L'A';
  uint32_t colour = 255;
  std::wstring description;
  std::vector<int> tubes;
  int hits = 0;
  int ignoreSection = 0;
  // The type's own part, after the common fields.
  std::function<void(ByteWriter &)> own;
};

// Every field may be filled whatever the version; MapFile writes those the version has and ignores
// the rest.
struct Map {
  int version = 5;
  std::wstring model;
  std::wstring olderHeader; // versions 2 and 3
  Header header;            // versions 4 and 5
  Site site;
  std::wstring outage;      // version 5
  std::vector<Entry> entries;
};

// The map's version outranks the entry's: with mapVersion 2 and e.version 4 the record starts with
// 1 and carries neither hits nor ignoreSection.
inline void EntryRecord(ByteWriter &w, Entry const &e, int mapVersion) {
  bool old = mapVersion <= 2;
  w.i32(old ? 1 : e.version).jstring(e.type);
  w.i32(e.show).u16(e.symbol).u32(e.colour).jstring(e.description);
  w.count(static_cast<int64_t>(e.tubes.size()), 1000000);
  for (int t : e.tubes) w.i32(t);
  if (old) {
    // Older entries have one text in this place, always written empty here.
    w.jstring(L"");
  } else {
    if (e.version >= 3) w.i32(e.hits);
    // Entry versions add up: 2 writes neither int, 3 writes hits alone, 4 writes both.
    if (e.version >= 4) w.i32(e.ignoreSection);
  }
  // Calling an empty std::function throws, hence the test; an entry without own ends after its
  // common fields.
  if (e.own) e.own(w);
}

inline ByteWriter MapFile(Map const &m) {
  ByteWriter w;
  w.fileHeader(L"MapFile", 1, 0);
  // The map version is the first int of the body, while the file header's version stays 1.
  w.i32(m.version).jstring(m.model);
  // Version 1 goes from the model straight to the entries, 2 and 3 add this text, 4 has the header
  // and site records instead, and 5 adds the outage after them.
  if (m.version == 2 || m.version == 3) w.jstring(m.olderHeader);
  if (m.version >= 4) {
    // No version is passed, so the header record takes its default form, 2, in maps of both
    // versions 4 and 5.
    HeaderRecord(w, m.header);
    SiteRecord(w, m.site);
  }
  if (m.version >= 5) w.jstring(m.outage);
  w.count(static_cast<int64_t>(m.entries.size()), 10000);
  for (Entry const &e : m.entries) EntryRecord(w, e, m.version);
  return w;
}

} // namespace dbmsbytes
