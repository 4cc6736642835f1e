// Report entries and their record: version 12 written byte for byte, versions
// 1 to 12 read with their conversions, a later version read as 12, and the
// entry's own operations.
#include <basislib/report.h>
#include "reportfixtures.h"
#include <component/steamgen.h>
#include <gtest/gtest.h>
#include <tavik/jexception.h>
#include <testsupport/boxes.h>
#include <testsupport/recordio.h>

using namespace reportbytes;

namespace {

// Passes a built record through a temporary file and returns the entry read from it. It uses
// EXPECT_EQ because a gtest ASSERT cannot be used in a function that returns a value, so after a
// failed read the caller still gets an entry.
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
  // A point of -1 means not set, and getCenter relies on that, because 0 is a valid point.
  EXPECT_EQ(-1, e.loc.point);
  EXPECT_FALSE(e.isHeader());
  EXPECT_TRUE(e.entryTime.isValid());
}

// A set location wins, and 0 counts as set. Otherwise both ends are needed and their mean is cut
// toward zero: 10 and 21 give 15, -7 and -2 give -4. Only -1 means a missing end, so other
// negative points are averaged.
TEST(ReportEntry, CentreFromTheLocationElseFromBothEnds) {
  struct Case {
    int loc, from, to, center;
  } cases[] = {{50, 10, 20, 50}, {-1, 10, 21, 15}, {-1, -7, -2, -4},
               {-1, 10, -1, -1}, {-1, -1, 20, -1}, {0, -1, -1, 0}};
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
  // Growing the header adds blank cells, so the middle cell, which is not written here, reads as a
  // blank in "A C".
  e.setHeaderSize(3);
  e.header[0].ch = L'A';
  e.header[2].ch = L'C';
  EXPECT_EQ(L"A C", W(e.getText()));
  e.clearHeader();
  EXPECT_FALSE(e.isHeader());
}

TEST(ReportEntry, FlagBitsAndNdd) {
  ReportEntry e;
  // 0x5 sets bits 1 and 4. Bit 1 is the one showNDD tests, and clearing it must leave 4 alone.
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
  // Colour and style differ here on purpose, because equality looks at the character alone.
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
  // FullRecord must describe the same values as FullEntry, so a field added to one has to be added
  // to the other.
  EntryRecord(expected, FullRecord());
  std::vector<uint8_t> written = WrittenBytes(tmp, &e);
  EXPECT_EQ(expected.get(), written) << HexDump(written);
}

TEST(ReportEntry, EveryVersionReadsWithItsConversions) {
  // Version 1 stores the leg as a name, which is looked up in the global model, so the inlet name
  // must match the record for leg 1 to come out.
  SG.inlet_name = "Inlet Side";
  // Version 13 stands for any later version. It satisfies the same conditions as 12 and so must
  // give the same values.
  for (int version = 1; version <= 13; ++version) {
    EntryRec r = FullRecord();
    // Version 1 records also carry old channel records, which the reader must get past to find the
    // fields after them.
    if (version == 1) r.oldChannels = {basisbytes::ChannelRec(), basisbytes::ChannelRec()};
    ByteWriter w;
    EntryRecord(w, r, version);
    ReportEntry e = ReadEntry(w);
    ReportEntry full = FullEntry();
    SCOPED_TRACE(version);
    EXPECT_EQ(W(full.fileName), W(e.fileName));
    EXPECT_EQ(full.site, e.site);
    EXPECT_EQ(1, e.leg) << "by name in version 1, stored from version 2";
    // Records through version 3 give the outage as "7", later ones as the text R21.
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
    // The fields from here on depend on the version that introduced them. An older record leaves
    // the default of a new entry: version 5 gives chanIndex -1, version 6 gives the stored 5.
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
  // The model's own names decide first between 1 and 0, but "cold" also gives 0 though it is not
  // the outlet name. UBEND gives 2, and an unknown name gives -1.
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
  // The stored number counts from 0 and the label from 1: MIX 0 becomes M1 and FILTER 1 becomes
  // F2. RAW has no letter, so 3 becomes "4", and an empty kind gives an empty label whatever the
  // number.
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
  // Comparing the second writing with the first covers every stored field, including those no
  // other test names. A value lost in reading would change the bytes.
  EXPECT_EQ(bytes, WrittenBytes(tmp, &back));
}

TEST(ReportEntry, VersionBelowOneIsRefused) {
  ByteWriter w;
  EntryRecord(w, FullRecord(), 0);
  TempDir tmp;
  ReportEntry e;
  // A version that is too low ends in an exception and not in a return code, while one that is too
  // high is read as 12.
  EXPECT_THROW(ReadFromBytes(tmp, w, &e), TavikException);
}
