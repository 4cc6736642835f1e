// The legend entry types' own parts of map file entries (random, query, box,
// pattern and list fills), their option files and tube list files, written
// field by field from their record layouts; the parts go into
// dbmsbytes::Entry::own.
#pragma once
#include <testsupport/bytes.h>
#include <testsupport/sqlbytes.h>
#include <functional>
#include <string>
#include <vector>

namespace fillbytes {

struct Random {
  int version = 3; // own version: 1 and 2 hold the percent alone
  int percent = 0, tubeCount = 0, region = 0, tubeKind = 0, percentMode = 1, randomSeed = 1;
  uint32_t seed = 1;
};

inline std::function<void(ByteWriter &)> RandomPart(Random const &r) {
  return [r](ByteWriter &w) {
    w.i32(r.version).i32(r.percent);
    if (r.version >= 3) w.i32(r.tubeCount).i32(r.region).i32(r.tubeKind).i32(r.percentMode).i32(r.randomSeed).u32(r.seed);
  };
}

// int32 2, then the query record (version 3 unless told).
inline std::function<void(ByteWriter &)> QueryPart(std::wstring const &name, std::wstring const &sql,
                                                   sqlbytes::Layout const &layout = sqlbytes::Layout(),
                                                   int recordVersion = 3) {
  return [=](ByteWriter &w) {
    w.i32(2);
    sqlbytes::QueryRecord(w, recordVersion, name, sql, layout);
  };
}

// The old form in maps of versions 1 and 2: int32 1 and three texts.
inline std::function<void(ByteWriter &)> OldQueryPart1(std::wstring const &a, std::wstring const &b,
                                                       std::wstring const &c) {
  return [=](ByteWriter &w) { w.i32(1).jstring(a).jstring(b).jstring(c); };
}

// The old form 2: int32 2, the query record, int32 count, then the report
// entries that the caller's writer puts down (count of them).
inline std::function<void(ByteWriter &)> OldQueryPart2(std::wstring const &name, std::wstring const &sql,
                                                       int recordVersion, int32_t count,
                                                       std::function<void(ByteWriter &)> const &entries) {
  return [=](ByteWriter &w) {
    w.i32(2);
    sqlbytes::QueryRecord(w, recordVersion, name, sql);
    w.count(count, 1000000);
    if (entries) entries(w);
  };
}

inline std::function<void(ByteWriter &)> BoxPart(double radius) {
  return [radius](ByteWriter &w) { w.i32(1).f64(radius); };
}

struct Pattern {
  int region = 0, tubeKind = 0, rowInc = 2, colInc = 2, firstRow = 1, firstCol = 1;
  bool includeFirst = false, includeLast = false;
};

inline void PatternValues(ByteWriter &w, Pattern const &p) {
  w.i32(p.region).i32(p.tubeKind).i32(p.rowInc).i32(p.colInc).i32(p.firstRow).i32(p.firstCol);
  w.u8(p.includeFirst).u8(p.includeLast);
}

inline std::function<void(ByteWriter &)> PatternPart(Pattern const &p) {
  return [p](ByteWriter &w) {
    w.i32(1);
    PatternValues(w, p);
  };
}

struct ListTube {
  int version = 2; // 1 holds row, column and section alone
  int16_t row = 1, col = 1, sec = 0;
  int entryNum = 0;
  wchar_t symbol = 0;
  uint32_t colour = 0;
};

struct List {
  int version = 2; // 1 has no notes
  std::wstring name;
  std::vector<ListTube> tubes;
  std::wstring notes;
};

inline std::function<void(ByteWriter &)> ListPart(List const &l) {
  return [l](ByteWriter &w) {
    w.i32(l.version).jstring(l.name).count(static_cast<int64_t>(l.tubes.size()), 1000000);
    for (ListTube const &t : l.tubes) {
      w.i32(t.version).i16(t.row).i16(t.col).i16(t.sec);
      if (t.version >= 2) w.i32(t.entryNum).u16(t.symbol).u32(t.colour);
    }
    if (l.version >= 2) w.jstring(l.notes);
  };
}

// ---------------------------------------------------------------- option files

inline ByteWriter RandomOptionFile(Random const &r) {
  ByteWriter w;
  w.fileHeader(L"PcntFill Options", 1, 0);
  w.i32(r.percent).i32(r.tubeCount).i32(r.region).i32(r.tubeKind).i32(r.percentMode).i32(r.randomSeed).u32(r.seed);
  return w;
}

inline ByteWriter BoxOptionFile(double radius) {
  ByteWriter w;
  w.fileHeader(L"BoxFill Options", 1, 0);
  w.f64(radius);
  return w;
}

inline ByteWriter PatternOptionFile(Pattern const &p) {
  ByteWriter w;
  w.fileHeader(L"PatternFill Options", 1, 0);
  PatternValues(w, p);
  return w;
}

inline ByteWriter ListOptionFile(int filterIndex, bool hasEntryNumbers) {
  ByteWriter w;
  w.fileHeader(L"ListFill Options", 1, 0);
  w.i32(filterIndex).u8(hasEntryNumbers);
  return w;
}

// ---------------------------------------------------------------- tube list files

// One text line with its CRLF.
inline std::string Line(std::string const &text) { return text + "\r\n"; }

// The text written for a list: the file and date lines (the date as given,
// so that a test can mask it), the notes as "!" lines, the heading and one
// line per tube of labels already made.
struct ListFileTube {
  int entryNum;
  std::string sec, row, col;
};

inline std::string ListFileText(std::string const &path, std::string const &date, std::string const &notes,
                                std::string const &secTitle, std::string const &rowTitle, std::string const &colTitle,
                                std::vector<ListFileTube> const &tubes) {
  auto pad = [](std::string const &s, size_t width) { return s.size() >= width ? s : std::string(width - s.size(), ' ') + s; };
  std::string out = Line("# File " + path) + Line("# Date " + date);
  size_t from = 0;
  for (;;) {
    size_t at = notes.find('\n', from);
    out += Line("! " + notes.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  out += "# " + pad("ENTRY", 5) + " ";
  if (!secTitle.empty()) out += pad(secTitle, 4) + " ";
  out += pad(rowTitle, 4) + " " + Line(pad(colTitle, 4));
  for (ListFileTube const &t : tubes) {
    std::string number = std::to_string(t.entryNum);
    out += "  " + pad(number, 5) + " ";
    if (!secTitle.empty()) out += pad(t.sec, 4) + " ";
    out += pad(t.row, 4) + " " + Line(pad(t.col, 4));
  }
  return out;
}

} // namespace fillbytes
