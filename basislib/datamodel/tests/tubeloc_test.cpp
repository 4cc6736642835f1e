#include <basislib/tubeloc.h>
#include "tubelocbytes.h"
#include <gtest/gtest.h>
#include <tavik/jexception.h>
#include <testsupport/logtail.h>
#include <testsupport/recordio.h>

namespace {

std::wstring Text(JString const &s) { return std::wstring(static_cast<wchar_t const *>(s), s.length()); }

TubeLoc Loc(char const *name, float offset, int point = -1, float pos = 0.0f) {
  TubeLoc l(name, offset);
  l.point = point;
  l.pos = pos;
  return l;
}

} // namespace

TEST(TubeLoc, NewAndClearedLocationsAreEmptyAndInvalid) {
  TubeLoc fresh;
  TubeLoc used = Loc("AVB", 1.5f, 120, 33.0f);
  used.clear();
  for (TubeLoc const *l : {&fresh, &used}) {
    EXPECT_TRUE(l->landmark.isNull());
    EXPECT_EQ(0.0f, l->offset);
    EXPECT_EQ(-1, l->point);
    EXPECT_EQ(0.0f, l->pos);
    EXPECT_FALSE(l->isValid());
    EXPECT_EQ(L"", Text(l->to_string()));
  }
}

TEST(TubeLoc, NamedConstructorWidensTheNameAndLeavesNoPoint) {
  TubeLoc l("TSP", -0.25f);
  EXPECT_EQ(L"TSP", Text(l.landmark));
  EXPECT_EQ(-0.25f, l.offset);
  EXPECT_EQ(-1, l.point);
  EXPECT_TRUE(l.isValid());
}

TEST(TubeLoc, PrintsNameInThreePlacesAndSignedOffsetInSix) {
  struct Case {
    char const *name;
    float offset;
    wchar_t const *text;
  } cases[] = {
      {"AVB", 1.5f, L"AVB  +1.50"},
      {"H", 0.0f, L"  H  +0.00"},
      {"TEC", -12.345f, L"TEC -12.35"},
      {"07H", 123.456f, L"07H +123.46"},
  };
  for (auto const &c : cases)
    EXPECT_EQ(c.text, Text(Loc(c.name, c.offset).to_string())) << c.name;
}

TEST(TubeLoc, EqualOnlyWhenAllFourFieldsAre) {
  TubeLoc a = Loc("AVB", 1.5f, 10, 2.0f);
  EXPECT_TRUE(a == Loc("AVB", 1.5f, 10, 2.0f));
  EXPECT_FALSE(a == Loc("AVB", 1.5f, 11, 2.0f));
  EXPECT_FALSE(a == Loc("AVB", 1.5f, 10, 2.5f));
  EXPECT_FALSE(a == Loc("AVB", 1.25f, 10, 2.0f));
  EXPECT_FALSE(a == Loc("AV", 1.5f, 10, 2.0f));
  TubeLoc copy(a);
  EXPECT_TRUE(copy == a);
}

TEST(TubeLoc, ReadsWordAndNumberFromText) {
  struct Case {
    char const *text;
    wchar_t const *landmark;
    float offset;
  } cases[] = {
      {"AVB -2.75", L"AVB", -2.75f},
      {"  TSP   +3", L"TSP", 3.0f},
      {"AVB", L"AVB", 0.0f},
      {"3.5 AVB", L"3.5", 0.0f},
      {"", L"OLD", 9.0f},
      {"   ", L"OLD", 9.0f},
  };
  for (auto const &c : cases) {
    TubeLoc l = Loc("OLD", 9.0f, 44, 5.0f);
    string_to_value(l, JString(c.text));
    EXPECT_EQ(c.landmark, Text(l.landmark)) << c.text;
    EXPECT_EQ(c.offset, l.offset) << c.text;
    EXPECT_EQ(44, l.point) << c.text;
    EXPECT_EQ(5.0f, l.pos) << c.text;
  }
}

TEST(TubeLoc, TextKeepsAtMostNinetySevenCharactersOfTheWord) {
  TubeLoc l;
  string_to_value(l, JString(std::string(120, 'X').c_str()));
  EXPECT_EQ(97, l.landmark.length());
}

TEST(TubeLoc, PrintWritesOneLogLine) {
  uint64_t mark = LogMark();
  Loc("AVB", 1.5f, 7, 2.25f).print();
  EXPECT_EQ("AVB+1.50 7 2.250000\r\n", LogSince(mark));
}

TEST(TubeLoc, RecordWritesItsLayoutByteForByte) {
  TempDir tmp;
  TubeLoc l = Loc("AVB", -1.25f, 321, 45.5f);
  ByteWriter expected;
  tubelocbytes::TubeLocRecord(expected, {L"AVB", -1.25f, 321, 45.5f});
  EXPECT_EQ(expected.get(), WrittenBytes(tmp, &l));
}

TEST(TubeLoc, RecordReadsBackEveryField) {
  TempDir tmp;
  ByteWriter w;
  tubelocbytes::TubeLocRecord(w, {L"TEH", 0.5f, 17, 3.0f});
  TubeLoc l;
  EXPECT_EQ(0, ReadFromBytes(tmp, w, &l));
  EXPECT_TRUE(l == Loc("TEH", 0.5f, 17, 3.0f));
}

TEST(TubeLoc, RecordVersionBelowOneIsRefused) {
  TempDir tmp;
  ByteWriter w;
  tubelocbytes::TubeLocRecord(w, {L"TEH", 0.5f, 17, 3.0f}, 0);
  TubeLoc l;
  EXPECT_THROW(ReadFromBytes(tmp, w, &l), TavikException);
}
