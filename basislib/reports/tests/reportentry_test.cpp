// Report entries and their record: version 12 written byte for byte, versions
// 1 to 12 read with their conversions, a later version read as 12, and the
// entry's own operations.
#include <basislib/report.h>
#include "reportbytes.h"
#include <component/steamgen.h>
#include <gtest/gtest.h>
#include <tavik/jexception.h>
#include <testsupport/boxes.h>
#include <testsupport/recordio.h>

using namespace reportbytes;

namespace {

std::wstring W(JString const &s) { return std::wstring(static_cast<wchar_t const *>(s), s.length()); }

EntryRec FullRecord() {
  EntryRec e;
  e.fileName = L"ecdata\\000012.CAL\\0007_012_034_000.DAT";
  e.site = {L"Owner", L"ST1", 2, L"SG-A", 1};
  e.legName = L"hot ";
  e.outage = L"R21";
  e.outageNumber = 7;
  e.calNum = 12;
  e.fileNum = 7;
  e.row = 12;
  e.col = 34;
  e.sec = 1;
  e.chan = L"M2";
  e.chanKind = L"MIX";
  e.chanNumber = 1;
  e.meas.type = L"Vpp";
  e.meas.text = L" 1.25 Vpp";
  e.meas.volts = 1.25;
  e.meas.angle = 45;
  e.meas.amplitude = 900;
  e.meas.balls = {{100, 255, 3}, {120, 255, 3}};
  e.loc = {L"TSP", 1.5f, 110, 20.0f};
  e.fromLoc = {L"TSP", 1.0f, 100, 19.5f};
  e.toLoc = {L"TSP", 2.0f, 120, 20.5f};
  e.defect = L"DNT";
  e.pcnt = 35;
  e.operType = L"PRI";
  e.begTest = {L"TEH", 0.0f, 3, 0.0f};
  e.endTest = {L"07H", 0.0f, 900, 200.0f};
  e.probe.model = L"A-720";
  e.probe.serial = L"SN9";
  e.probe.size = 720;
  e.analyst = {L"Ann Lyst", L"AL", L"IIA"};
  e.entryTime = 1600000000;
  e.comment = L"near support";
  e.firstPoint = 90;
  e.lastPoint = 130;
  e.header = {{L'T', 1, 2, 0x0000FF, 0xFFFFFF}, {L'X', 0, 0, 0, 0xC0C0C0}};
  e.id = 77;
  e.leg = 1;
  e.oper = {L"Op Erator", L"OP", L"II"};
  e.flags = 0x11;
  e.chanIndex = 5;
  e.rawChan = 8;
  e.util1 = L"u1";
  e.util2 = L"u2";
  e.plan = L"PLAN-A";
  int liss[6] = {40, 50, 110, 2000, -300, 400};
  std::copy(liss, liss + 6, e.liss);
  e.pusherDir = 1;
  return e;
}

// The entry the full record stands for.
ReportEntry FullEntry() {
  ReportEntry e;
  e.flags = 0x11;
  e.fileName = "ecdata\\000012.CAL\\0007_012_034_000.DAT";
  e.fileNum = 7;
  e.site.owner_name = "Owner";
  e.site.site_code = "ST1";
  e.site.unit_number = 2;
  e.site.comp_name = "SG-A";
  e.site.time_zone = 1;
  e.leg = 1;
  e.outage = "R21";
  e.calNum = 12;
  e.id = 77;
  e.row = 12;
  e.col = 34;
  e.sec = 1;
  e.chan = "M2";
  e.meas.type_name = "Vpp";
  e.meas.text = " 1.25 Vpp";
  e.meas.volts = 1.25;
  e.meas.angle = 45;
  e.meas.amplitude = 900;
  e.meas.addBall(100, 255, 3);
  e.meas.addBall(120, 255, 3);
  auto set = [](TubeLoc &l, char const *name, float offset, int point, float pos) {
    l = TubeLoc(name, offset);
    l.point = point;
    l.pos = pos;
  };
  set(e.loc, "TSP", 1.5f, 110, 20.0f);
  set(e.fromLoc, "TSP", 1.0f, 100, 19.5f);
  set(e.toLoc, "TSP", 2.0f, 120, 20.5f);
  e.defect = "DNT";
  e.pcnt = 35;
  set(e.begTest, "TEH", 0.0f, 3, 0.0f);
  set(e.endTest, "07H", 0.0f, 900, 200.0f);
  e.probe.model = "A-720";
  e.probe.serial = "SN9";
  e.probe.size = 720;
  e.pusherDir = 1;
  e.operType = "PRI";
  e.analyst.name = "Ann Lyst";
  e.analyst.id = "AL";
  e.analyst.level = "IIA";
  e.oper.name = "Op Erator";
  e.oper.id = "OP";
  e.oper.level = "II";
  e.entryTime = 1600000000;
  e.comment = "near support";
  e.firstPoint = 90;
  e.lastPoint = 130;
  e.chanIndex = 5;
  e.rawChan = 8;
  e.lissBefore = 40;
  e.lissAfter = 50;
  e.lissCenter = 110;
  e.span = 2000;
  e.balX = -300;
  e.balY = 400;
  e.util1 = "u1";
  e.util2 = "u2";
  e.plan = "PLAN-A";
  e.setHeaderSize(2);
  e.header[0].ch = L'T';
  e.header[0].style = 1;
  e.header[0].macro = 2;
  e.header[0].textColor = 0x0000FF;
  e.header[1].ch = L'X';
  e.header[1].backColor = 0xC0C0C0;
  return e;
}

ReportEntry ReadEntry(ByteWriter const &w) {
  TempDir tmp;
  ReportEntry e;
  EXPECT_EQ(0, ReadFromBytes(tmp, w, &e));
  return e;
}

} // namespace

TEST(ReportEntry, NewEntryHoldsTheDefaults) {
  ReportEntry e;
  EXPECT_EQ(0, e.flags);
  EXPECT_EQ(-1, e.leg);
  EXPECT_EQ(1, e.row);
  EXPECT_EQ(1, e.col);
  EXPECT_EQ(0, e.sec);
  EXPECT_EQ(-1, e.pusherDir);
  EXPECT_EQ(-1, e.firstPoint);
  EXPECT_EQ(-1, e.chanIndex);
  EXPECT_EQ(-1, e.span);
  EXPECT_EQ(0, e.balX);
  EXPECT_EQ(-1, e.loc.point);
  EXPECT_FALSE(e.isHeader());
  EXPECT_TRUE(e.entryTime.isValid());
}

TEST(ReportEntry, CentreFromTheLocationElseFromBothEnds) {
  struct Case {
    int loc, from, to, center;
  } cases[] = {{50, 10, 20, 50}, {-1, 10, 21, 15}, {-1, -7, -2, -4}, {-1, 10, -1, -1}, {-1, -1, 20, -1}, {0, -1, -1, 0}};
  for (auto const &c : cases) {
    ReportEntry e;
    e.loc.point = c.loc;
    e.fromLoc.point = c.from;
    e.toLoc.point = c.to;
    EXPECT_EQ(c.center, e.getCenter()) << c.loc << " " << c.from << " " << c.to;
  }
}

TEST(ReportEntry, StandardWhenRowOrColumnIsNineHundredNinetyOrMore) {
  struct Case {
    short row, col;
    bool std;
  } cases[] = {{995, 1, true}, {1, 990, true}, {989, 989, false}, {999, 999, true}};
  for (auto const &c : cases) {
    ReportEntry e;
    e.row = c.row;
    e.col = c.col;
    EXPECT_EQ(c.std, e.isStd()) << c.row << "," << c.col;
  }
}

TEST(ReportEntry, OneHeaderCellMakesATextLine) {
  ReportEntry e;
  e.setHeaderSize(1);
  EXPECT_TRUE(e.isHeader());
  EXPECT_EQ(L" ", W(e.getText()));
  e.setHeaderSize(3);
  e.header[0].ch = L'A';
  e.header[2].ch = L'C';
  EXPECT_EQ(L"A C", W(e.getText()));
  e.clearHeader();
  EXPECT_FALSE(e.isHeader());
}

TEST(ReportEntry, FlagBitsAndNdd) {
  ReportEntry e;
  e.setFlag(0x5);
  EXPECT_TRUE(e.showNDD());
  e.clearFlag(1);
  EXPECT_FALSE(e.showNDD());
  EXPECT_EQ(4, e.flags);
}

TEST(ReportChar, NewCellIsABlankInBlackOnWhiteAndCellsCompareByCharacter) {
  ReportChar c;
  EXPECT_EQ(L' ', c.ch);
  EXPECT_EQ(0u, c.textColor);
  EXPECT_EQ(0xFFFFFFu, c.backColor);
  ReportChar d;
  d.textColor = 255;
  d.style = 3;
  EXPECT_TRUE(c == d);
  d.ch = L'x';
  EXPECT_FALSE(c == d);
}

TEST(ReportEntry, WritesVersionTwelveByteForByte) {
  TempDir tmp;
  ReportEntry e = FullEntry();
  ByteWriter expected;
  EntryRecord(expected, FullRecord());
  std::vector<uint8_t> written = WrittenBytes(tmp, &e);
  EXPECT_EQ(expected.get(), written) << HexDump(written);
}

TEST(ReportEntry, EveryVersionReadsWithItsConversions) {
  SG.inlet_name = "Inlet Side";
  for (int version = 1; version <= 13; ++version) {
    EntryRec r = FullRecord();
    if (version == 1) r.oldChannels = {basisbytes::ChannelRec(), basisbytes::ChannelRec()};
    ByteWriter w;
    EntryRecord(w, r, version);
    ReportEntry e = ReadEntry(w);
    ReportEntry full = FullEntry();
    SCOPED_TRACE(version);
    EXPECT_EQ(W(full.fileName), W(e.fileName));
    EXPECT_EQ(full.site, e.site);
    EXPECT_EQ(1, e.leg) << "by name in version 1, stored from version 2";
    EXPECT_EQ(version <= 3 ? L"7" : L"R21", W(e.outage));
    EXPECT_EQ(12, e.calNum);
    EXPECT_EQ(7, e.fileNum);
    EXPECT_EQ(34, e.col);
    EXPECT_EQ(L"M2", W(e.chan)) << "stored, or made from kind MIX and number 1";
    EXPECT_EQ(W(full.meas.text), W(e.meas.text));
    EXPECT_EQ(2, e.meas.numBall());
    EXPECT_TRUE(full.loc == e.loc);
    EXPECT_TRUE(full.toLoc == e.toLoc);
    EXPECT_TRUE(full.endTest == e.endTest);
    EXPECT_EQ(L"DNT", W(e.defect));
    EXPECT_EQ(35, e.pcnt);
    EXPECT_EQ(full.probe, e.probe);
    EXPECT_EQ(full.analyst, e.analyst);
    EXPECT_EQ(1600000000, e.entryTime.getSeconds());
    EXPECT_EQ(130, e.lastPoint);
    EXPECT_EQ(version >= 2 ? 2 : 0, e.header.getCount());
    EXPECT_EQ(version >= 2 ? 77 : 0, e.id);
    EXPECT_EQ(version >= 2 ? full.oper : UserInfo(), e.oper);
    EXPECT_EQ(version >= 3 ? 0x11 : 0, e.flags);
    EXPECT_EQ(version >= 6 ? 5 : -1, e.chanIndex);
    EXPECT_EQ(version >= 6 ? 8 : 0, e.rawChan);
    EXPECT_EQ(version >= 8 ? L"u2" : L"", W(e.util2));
    EXPECT_EQ(version >= 10 ? L"PLAN-A" : L"", W(e.plan));
    EXPECT_EQ(version >= 11 ? 40 : -1, e.lissBefore);
    EXPECT_EQ(version >= 11 ? 2000 : -1, e.span);
    EXPECT_EQ(version >= 11 ? -300 : 0, e.balX);
    EXPECT_EQ(version >= 11 ? 400 : 0, e.balY);
    EXPECT_EQ(version >= 12 ? 1 : -1, e.pusherDir);
  }
}

TEST(ReportEntry, VersionOneTakesTheLegFromItsNameInTheModel) {
  SG.inlet_name = "Inlet Side";
  SG.outlet_name = "Outlet Side";
  struct Case {
    wchar_t const *name;
    short leg;
  } cases[] = {{L"Inlet Side", 1}, {L"Outlet Side", 0}, {L"cold", 0}, {L"UBEND", 2}, {L"elsewhere", -1}};
  for (auto const &c : cases) {
    EntryRec r = FullRecord();
    r.legName = c.name;
    ByteWriter w;
    EntryRecord(w, r, 1);
    EXPECT_EQ(c.leg, ReadEntry(w).leg) << Narrow(c.name);
  }
}

TEST(ReportEntry, OldChannelKindAndNumberBecomeTheLabel) {
  struct Case {
    wchar_t const *kind;
    int number;
    wchar_t const *chan;
  } cases[] = {{L"MIX", 0, L"M1"}, {L"RAW", 3, L"4"}, {L"FILTER", 1, L"F2"}, {L"ROT", 2, L"P3"}, {L"", 5, L""}};
  for (auto const &c : cases) {
    EntryRec r = FullRecord();
    r.chanKind = c.kind;
    r.chanNumber = c.number;
    ByteWriter w;
    EntryRecord(w, r, 4);
    EXPECT_EQ(c.chan, W(ReadEntry(w).chan)) << Narrow(c.kind);
  }
}

TEST(ReportEntry, WrittenEntryReadsBackWhole) {
  TempDir tmp;
  ReportEntry e = FullEntry();
  std::vector<uint8_t> bytes = WrittenBytes(tmp, &e);
  ByteWriter w;
  w.bytes(bytes);
  ReportEntry back = ReadEntry(w);
  EXPECT_EQ(bytes, WrittenBytes(tmp, &back));
}

TEST(ReportEntry, VersionBelowOneIsRefused) {
  ByteWriter w;
  EntryRecord(w, FullRecord(), 0);
  TempDir tmp;
  ReportEntry e;
  EXPECT_THROW(ReadFromBytes(tmp, w, &e), TavikException);
}
