// The text controls' plain work: line ends for the control, sizes from lines
// and characters, files read in blocks; and the attributes they read.
#include <gtest/gtest.h>
#include <tavik/jeditcontrol.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>
#include <string>
#include <vector>

TEST(ControlLineEnds, CarriageReturnBeforeEveryBareLineFeed) {
  struct Case {
    wchar_t const *text;
    wchar_t before;
    wchar_t const *expected;
  } cases[] = {
      {L"", 0, L""},
      {L"one", 0, L"one"},
      {L"a\nb\n", 0, L"a\r\nb\r\n"},
      {L"\n\n", 0, L"\r\n\r\n"},
      // Lines already ended for the control are left alone.
      {L"a\r\nb", 0, L"a\r\nb"},
      {L"a\r\n\nb", 0, L"a\r\n\r\nb"},
      // A pair cut between two pieces.
      {L"\nb", 13, L"\nb"},
      {L"\nb", L'x', L"\r\nb"},
      // A lone carriage return stays as it is.
      {L"a\rb", 0, L"a\rb"},
  };
  for (auto &c : cases) EXPECT_EQ(JString(c.expected), ControlLineEnds(JString(c.text), c.before)) << c.expected;
}

TEST(ControlSize, FromLinesAndCharacters) {
  struct Case {
    ControlSizeInput in;
    int width, height;
  } cases[] = {
      // 20 characters and 8 lines with a vertical bar of 16.
      {{8, 20, 7, 13, true, false, 16, 15, 1, 1}, 20 * 7 + 16, 8 * 13},
      {{8, 20, 7, 13, false, true, 16, 15, 1, 1}, 20 * 7, 8 * 13 + 15},
      // A count of 0 keeps the current extent.
      {{0, 10, 7, 13, true, true, 16, 15, 300, 120}, 10 * 7 + 16, 120},
      {{4, 0, 7, 13, true, true, 16, 15, 300, 120}, 300, 4 * 13 + 15},
  };
  for (auto &c : cases) {
    SIZE s = ControlSize(c.in);
    EXPECT_EQ(c.width, s.cx);
    EXPECT_EQ(c.height, s.cy);
  }
}

TEST(TextControlValues, ScrollBarsFontSizesAndStyle) {
  JArgList list;
  list.add(WA_VERT_SCROLL, true);
  list.add(WA_HORZ_SCROLL, false);
  list.add(WA_NUM_LINE, 8);
  list.add(WA_NUM_CHAR, 20);
  list.add(WA_ADD_WINDOWS_STYLE, static_cast<unsigned long>(ES_READONLY));
  HFONT font = reinterpret_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
  list.add(WA_FONT, font);
  unsigned style = WS_CHILD | ES_MULTILINE;
  HFONT got = nullptr;
  int lines = 0, characters = 0;
  EXPECT_TRUE(ReadTextControlValues(&list, style, got, lines, characters));
  EXPECT_EQ(unsigned(WS_CHILD | ES_MULTILINE | WS_VSCROLL | ES_AUTOVSCROLL | ES_READONLY), style);
  EXPECT_EQ(font, got);
  EXPECT_EQ(8, lines);
  EXPECT_EQ(20, characters);

  JArgList horizontal;
  horizontal.add(WA_HORZ_SCROLL, true);
  style = 0;
  EXPECT_FALSE(ReadTextControlValues(&horizontal, style, got, lines, characters));
  EXPECT_EQ(unsigned(WS_HSCROLL | ES_AUTOHSCROLL), style);
}

namespace {
struct Blocks {
  std::vector<std::wstring> texts;
  std::vector<wchar_t> befores;
  static void Add(void *context, JString const &block, wchar_t before) {
    auto *b = static_cast<Blocks *>(context);
    b->texts.push_back(std::wstring(static_cast<wchar_t const *>(block), block.length()));
    b->befores.push_back(before);
  }
};
} // namespace

TEST(ReadTextBlocks, BlocksOf4096BytesEachTakenAsNarrowText) {
  TempDir dir;
  std::vector<uint8_t> bytes(4095, 'x');
  bytes.push_back('\r'); // the pair is cut by the block boundary
  bytes.push_back('\n');
  bytes.push_back(0xE9); // a byte above 0x7F widens as a signed value
  bytes.push_back('y');
  ASSERT_TRUE(WriteFileBytes(dir.file(L"cut.txt"), bytes));
  Blocks b;
  ReadTextBlocks(dir.file(L"cut.txt").c_str(), &Blocks::Add, &b);
  ASSERT_EQ(2u, b.texts.size());
  EXPECT_EQ(4096u, b.texts[0].size());
  EXPECT_EQ(L'\r', b.texts[0].back());
  EXPECT_EQ(std::wstring(L"\n\xFFE9y"), b.texts[1]);
  EXPECT_EQ(0, b.befores[0]);
  EXPECT_EQ(L'\r', b.befores[1]);
}

TEST(ReadTextBlocks, AnEmptyFileGivesNoBlockAndAZeroByteEndsABlock) {
  TempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir.file(L"empty.txt"), {}));
  Blocks b;
  ReadTextBlocks(dir.file(L"empty.txt").c_str(), &Blocks::Add, &b);
  EXPECT_TRUE(b.texts.empty());

  ASSERT_TRUE(WriteFileBytes(dir.file(L"zero.txt"), {'a', 'b', 0, 'c'}));
  ReadTextBlocks(dir.file(L"zero.txt").c_str(), &Blocks::Add, &b);
  ASSERT_EQ(1u, b.texts.size());
  EXPECT_EQ(std::wstring(L"ab"), b.texts[0]);
}

TEST(ReadTextBlocks, AMissingFileThrows) {
  TempDir dir;
  Blocks b;
  EXPECT_THROW(ReadTextBlocks(dir.file(L"none.txt").c_str(), &Blocks::Add, &b), TavikException);
}
