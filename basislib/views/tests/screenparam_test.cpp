/*
 * Checks how ScreenParam and LissParam are stored by holding them against bytes that the
 * screenparambytes helpers lay out independently. Writing tests compare the object's file with
 * those bytes, and reading tests feed the bytes to an object and compare its values. Both records
 * start with a version number, while a LissParam body is just a count and its strings. Records
 * that share a file must be read in the order they were written, as the fuzz test does.
 */
#include <basislib/screenparam.h>
#include "screenparambytes.h"
#include <gtest/gtest.h>
#include <tavik/jexception.h>
#include <testsupport/fuzz.h>
#include <testsupport/recordio.h>

using namespace screenparambytes;

namespace {

std::vector<std::wstring> Texts(LissParam const &p) {
  std::vector<std::wstring> out;
  // Pointer and length together build the string, so its size comes from length() and not from a
  // search for a terminator.
  for (int i = 0; i < p.getCount(); ++i) out.emplace_back(static_cast<wchar_t const *>(p[i]), p[i].length());
  return out;
}

LissParam Codes(std::vector<std::wstring> const &codes) {
  LissParam p;
  for (auto const &c : codes) p.add(JString(c.c_str()));
  return p;
}

} // namespace

TEST(ScreenParam, DefaultsToScreenZeroWithNoKind) {
  ScreenParam p;
  EXPECT_TRUE(p == ScreenParam(0, JString(), 0, 0, 0));
}

TEST(ScreenParam, RecordWritesItsLayoutByteForByte) {
  TempDir tmp;
  ScreenParam p(7, JString("STRIP"), 2, 3, 11);
  ByteWriter expected;
  ScreenRecord(expected, {7, L"STRIP", 2, 3, 11});
  EXPECT_EQ(expected.get(), WrittenBytes(tmp, &p));
}

TEST(ScreenParam, RecordOfAnyVersionReadsAllFiveFields) {
  // Versions below, at and above the 1 that is written must give the same fields and a result of
  // 0, so the version does not select a layout.
  for (int version : {1, 0, 2, 99}) {
    TempDir tmp;
    ByteWriter w;
    ScreenRecord(w, {15, L"LISS", 1, 2, 30}, version);
    ScreenParam p;
    EXPECT_EQ(0, ReadFromBytes(tmp, w, &p)) << version;
    EXPECT_TRUE(p == ScreenParam(15, JString("LISS"), 1, 2, 30)) << version;
  }
}

TEST(LissParam, RecordWritesVersionCountAndCodes) {
  TempDir tmp;
  LissParam p = Codes({L"NDD", L"DNT", L"", L"VOL"});
  ByteWriter expected;
  LissRecord(expected, {L"NDD", L"DNT", L"", L"VOL"});
  EXPECT_EQ(expected.get(), WrittenBytes(tmp, &p));
}

TEST(LissParam, ReadingReplacesTheOldCodesWhateverTheVersion) {
  struct Case {
    int version;
    std::vector<std::wstring> codes;
  } cases[] = {{1, {L"NDD", L"SVI", L"DSI"}}, {7, {L"A"}}, {1, {}}};
  for (auto const &c : cases) {
    TempDir tmp;
    ByteWriter w;
    LissRecord(w, c.codes, c.version);
    // Five old codes outnumber those of every case, so a code left over from before the read would
    // show up in Texts.
    LissParam p = Codes({L"OLD1", L"OLD2", L"OLD3", L"OLD4", L"OLD5"});
    EXPECT_EQ(0, ReadFromBytes(tmp, w, &p));
    EXPECT_EQ(c.codes, Texts(p));
  }
}

TEST(LissParam, BodyAloneHasNoVersion) {
  TempDir tmp;
  LissParam p = Codes({L"NDD", L"PIT"});
  std::wstring path = tmp.file(L"body.bin");
  {
    // The block ends the life of the writing JFile before the path is read back.
    JFile f;
    f.open(path.c_str(), L"wb");
    p.IOBody(f);
  }
  ByteWriter expected;
  LissBody(expected, {L"NDD", L"PIT"});
  EXPECT_EQ(expected.get(), ReadFileBytes(path));

  LissParam back;
  JFile f;
  f.open(path.c_str(), L"rb");
  // IOBody serves both directions, and the mode the file was opened with decides whether it writes
  // or reads.
  back.IOBody(f);
  EXPECT_EQ(Texts(p), Texts(back));
}

TEST(LissParam, CountBeyondTheFileIsRefusedBeforeAllocating) {
  TempDir tmp;
  ByteWriter w;
  // The record claims 268,435,456 codes and holds one, so the count has to be checked against what
  // the file can contain.
  w.i32(1).i32(0x10000000).jstring(L"NDD");
  LissParam p;
  EXPECT_THROW(ReadFromBytes(tmp, w, &p), TavikException);
}

// Mutated records read without a crash, a hang or memory out of proportion
// to their size; a damaged one is refused with an error.
TEST(LissParam, FuzzedRecordsReadSafely) {
  ByteWriter valid;
  LissRecord(valid, {L"NDD", L"DNT", L"", L"SVI"});
  ScreenRecord(valid, {3, L"STRIP", 1, 2, 9});
  FuzzTally tally = RunObjectFuzzDriver<LissParam>({MakeFuzzSeed("codes and screen", valid)}, 300, 601,
                                                   FuzzBounds(), [](LissParam &codes, std::wstring const &path) {
                                                     JFile f;
                                                     f.open(path.c_str(), L"rb");
                                                     // The seed holds the codes first and the screen
                                                     // after them, so the two reads share one open file
                                                     // and keep that order.
                                                     IO(f, &codes);
                                                     ScreenParam p;
                                                     IO(f, &p);
                                                     return true;
                                                   });
  // Both tallies must be above zero: with all records refused, or all taken, one of the two paths
  // would have gone untested.
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}
