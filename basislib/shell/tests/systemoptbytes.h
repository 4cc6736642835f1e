// "system.opt" files written byte by byte from the record layout, for every
// version, sharing no code with the library; the colour schemes inside are the
// data model's fixture writer.
#pragma once
#include "../../datamodel/tests/basisbytes.h"
#include <testsupport/bytes.h>
#include <climits>
#include <string>
#include <vector>

namespace sysoptbytes {

// A count written as the number of records listed (else the count given, to make bad files).
int const AS_LISTED = INT_MIN;

struct Margins {
  double left = 0.25, top = 0.25, right = 0.25, bottom = 0.25, inner = 0.1; // file order
};

struct Options {
  int version = 5;
  bool autoLocate = true, autoLoadSetup = true, autoBalance = true, autoScale = true;
  int autoSpan = 75;
  int monitor = 0;                 // a bool from version 3, an int before
  bool useTcp = false, listen = false; // version 5
  double locProx = 2.0;
  int ballThickness = 1;
  // Colour schemes: each a count of colours and the colours.
  std::vector<std::vector<uint32_t>> schemes = std::vector<std::vector<uint32_t>>(4, std::vector<uint32_t>(11, 0));
  int schemeCount = AS_LISTED;
  int imagesPerPage = 1;
  bool printCursor = true, printBackground = false, printCaption = false, landscape = true, autoEject = true;
  Margins margins[4];
  std::wstring droppedText = L"old"; // versions 1 and 2
  int expandNpt = 5;
  int bottomRows = 4, dialogRows = 20; // version 2 and later
  bool checkHistory = false;
  bool useHistory = true;          // version 4 and later: these four
  int tableRows = 10, tableFields = 14;
  bool showOperType = true;
  bool checkNDD = true;
  int textSize = 10;
  bool showBalPoint = false, nextTubeOnRB = true, gotoFirstSig = false;
  int stripMargin = 100;
  std::wstring csvName = L"TOLVARAN"; // version 3 and later: these two
  bool colorCodeGains = false;
  int minSPI = 30;
  std::vector<std::wstring> types = {L"PRI", L"PRI", L"PRI", L"PRI"};
  int typeCount = AS_LISTED;
};

inline ByteWriter &B(ByteWriter &w, bool v) { return w.u8(v ? 1 : 0); }

inline ByteWriter SystemOptFile(Options const &o) {
  ByteWriter w;
  w.fileHeader(L"Options", o.version, 0);
  B(w, o.autoLocate);
  B(w, o.autoLoadSetup);
  B(w, o.autoBalance);
  B(w, o.autoScale);
  w.i32(o.autoSpan);
  if (o.version >= 3)
    w.u8(static_cast<unsigned>(o.monitor));
  else
    w.i32(o.monitor);
  if (o.version >= 5) B(B(w, o.useTcp), o.listen);
  w.f64(o.locProx).i32(o.ballThickness);
  w.count(o.schemeCount != AS_LISTED ? o.schemeCount : static_cast<int64_t>(o.schemes.size()));
  for (auto const &scheme : o.schemes) basisbytes::ColorSchemeRecord(w, scheme);
  w.i32(o.imagesPerPage);
  B(B(B(B(B(w, o.printCursor), o.printBackground), o.printCaption), o.landscape), o.autoEject);
  for (Margins const &m : o.margins) w.i32(1).f64(m.left).f64(m.top).f64(m.right).f64(m.bottom).f64(m.inner);
  if (o.version <= 2) w.jstring(o.droppedText);
  w.i32(o.expandNpt);
  if (o.version >= 2) w.i32(o.bottomRows).i32(o.dialogRows);
  B(w, o.checkHistory);
  if (o.version >= 4) B(B(w, o.useHistory).i32(o.tableRows).i32(o.tableFields), o.showOperType);
  B(w, o.checkNDD).i32(o.textSize);
  B(B(B(w, o.showBalPoint), o.nextTubeOnRB), o.gotoFirstSig).i32(o.stripMargin);
  if (o.version >= 3) B(w.jstring(o.csvName), o.colorCodeGains);
  w.i32(o.minSPI);
  w.count(o.typeCount != AS_LISTED ? o.typeCount : static_cast<int64_t>(o.types.size()));
  for (auto const &t : o.types) w.jstring(t);
  return w;
}

} // namespace sysoptbytes
