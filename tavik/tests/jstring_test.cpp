/*
 * Checks JString and the helpers around it: the binary form in files, editing, searching,
 * formatting, the narrow-text functions, the fixed-width parser splitf() and the buffer
 * JStringBuff. Tables of cases run through one loop each, and W() and Pieces() turn results into
 * standard types that GoogleTest can compare and print. File tests build bytes with StoredText()
 * and work in a temporary directory. Allocation tests measure between StartAllocationWatch() and
 * StopAllocationWatch(), so files and starting texts are set up before the watch begins.
 */
#include <gtest/gtest.h>
#include <tavik/jdebug.h>
#include <tavik/jexception.h>
#include <tavik/jfile.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include <cwctype>

namespace {

// Passing the length matters: built from the pointer alone, the copy would end at the first 0, and
// "AB\0C" could not be told from "AB".
std::wstring W(JString const &s) { return std::wstring(static_cast<wchar_t *>(s), s.length()); }

std::vector<std::wstring> Pieces(JArray<JString> const &a) {
  std::vector<std::wstring> out;
  for (int i = 0; i < a.count; ++i) out.push_back(W(a[i]));
  return out;
}

// The binary string form as laid out for files: int32 length, the units, the terminator.
ByteWriter StoredText(int length, std::vector<unsigned> const &units, unsigned terminator) {
  ByteWriter w;
  // The length is stored as given and not taken from units, so a case can describe a damaged file,
  // such as length 5 with one unit behind it.
  w.i32(length);
  for (unsigned u : units) w.u16(u);
  w.u16(terminator);
  return w;
}

std::wstring ExceptionText(TavikException const &e) { return W(e.text); }

} // namespace

// ---- the binary string form ----------------------------------------------------

TEST(JStringFile, WritesLengthUnitsAndTerminator) {
  // An empty text still takes 6 bytes, four for the length and two for the terminator. "\xE9"
  // shows that the widened unit 0xFFE9 is stored, not the byte 0xE9.
  struct Case {
    JString text;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {JString(), std::vector<uint8_t>(6, 0)},
      {JString("AB"), StoredText(2, {'A', 'B'}, 0).get()},
      {JString("\xE9"), StoredText(1, {0xFFE9}, 0).get()},
  };
  TempDir tmp;
  for (auto &c : cases) {
    JFile f;
    f.open(tmp.file(L"t.bin").c_str(), L"wb");
    c.text.write(f);
    f.close();
    EXPECT_EQ(ReadFileBytes(tmp.file(L"t.bin")), c.bytes) << HexDump(ReadFileBytes(tmp.file(L"t.bin")));
  }
}

TEST(JStringFile, RefusesToWriteWhatNoReaderAccepts) {
  TempDir tmp;
  JFile f;
  f.open(tmp.file(L"long.bin").c_str(), L"wb");
  JString("x").write(f);
  JString(1000000, L'a').write(f); // the longest readable text is written
  try {
    JString(1000001, L'a').write(f);
    ADD_FAILURE() << "no exception";
  } catch (TavikException &e) {
    EXPECT_EQ(e.kind, 1);
    // The offset is where the refused text would have begun: "x" takes 4 + 2 + 2 = 8 bytes and the
    // million units 4 + 2000000 + 2. The length must therefore be checked before the first byte is
    // written.
    std::string expected = "Invalid length=1000001 in JString::write()\nFile " + Narrow(W(f.getPath())) +
                           " offset=" + std::to_string(8 + 2000006) + ".";
    EXPECT_EQ(Narrow(ExceptionText(e)), expected);
  }
  f.close();
  EXPECT_EQ(ReadFileBytes(tmp.file(L"long.bin")).size(), 8u + 2000006u); // nothing of the long text
}

TEST(JStringFile, ReadsStoredTexts) {
  std::vector<unsigned> million(1000000, 'x');
  struct Case {
    char const *name;
    ByteWriter stored;
    std::wstring expected;
  } cases[] = {
      {"empty", StoredText(0, {}, 0), L""},
      {"plain", StoredText(3, {'a', 'b', 'c'}, 0), L"abc"},
      {"terminator 0 keeps an inner 0", StoredText(4, {'A', 'B', 0, 'C'}, 0), std::wstring(L"AB\0C", 4)},
      {"terminator 1 ends at the first 0", StoredText(4, {'A', 'B', 0, 'C'}, 1), L"AB"},
      {"longest accepted", StoredText(1000000, million, 0), std::wstring(1000000, L'x')},
  };
  TempDir tmp;
  for (auto &c : cases) {
    ASSERT_TRUE(c.stored.saveTo(tmp.file(L"t.bin")));
    JFile f;
    f.open(tmp.file(L"t.bin").c_str(), L"rb");
    JString s("old");
    s.IO(f);
    EXPECT_EQ(W(s), c.expected) << c.name;
    EXPECT_EQ(static_cast<wchar_t *>(s)[s.length()], 0) << c.name;
    // The position is behind the terminator whatever the text became: the case with terminator 1
    // keeps two units, yet all 4 + 8 + 2 = 14 bytes are consumed, so whatever follows in a file is
    // read from its own start.
    EXPECT_EQ(f.getPos(), static_cast<int>(c.stored.size())) << c.name;
  }
}

TEST(JStringFile, RejectsBadStoredTextsAndKeepsTheOldText) {
  // Offset 4 in the messages means that a bad length is refused right after its four bytes, before
  // a unit is read. A bad terminator shows up after the units, so read() may replace the old text
  // only once the terminator has been accepted. A null message leaves the wording unchecked.
  struct Case {
    char const *name;
    ByteWriter stored;
    char const *message; // %s stands for the path
  } cases[] = {
      {"length past the limit", StoredText(1000001, {}, 0),
       "Invalid length=1000001 in JString::read()\nFile %s offset=4."},
      {"negative length", StoredText(-1, {}, 0), "Invalid length=-1 in JString::read()\nFile %s offset=4."},
      {"terminator 2", StoredText(2, {'A', 'B'}, 2), "Invalid terminator=2 in JString::read()\nFile \"%s\"."},
      {"file ends early", StoredText(5, {'A'}, 0), nullptr},
  };
  TempDir tmp;
  for (auto &c : cases) {
    ASSERT_TRUE(c.stored.saveTo(tmp.file(L"bad.bin")));
    JFile f;
    f.open(tmp.file(L"bad.bin").c_str(), L"rb");
    JString s("old text");
    try {
      s.read(f);
      ADD_FAILURE() << c.name << ": no exception";
    } catch (TavikException &e) {
      EXPECT_EQ(e.kind, 1) << c.name;
      if (c.message) {
        std::string expected = c.message;
        expected.replace(expected.find("%s"), 2, Narrow(W(f.getPath())));
        EXPECT_EQ(Narrow(ExceptionText(e)), expected) << c.name;
      }
    }
    EXPECT_EQ(W(s), L"old text") << c.name;
  }
}

// A length that the rest of the file cannot hold fails as the read would,
// before a block for it is made.
TEST(JStringFile, ALengthBeyondTheFileFailsBeforeAllocating) {
  // The remaining bytes must cover the terminator too. With length 257 and 256 units stored, 256 *
  // 2 + 2 = 514 bytes remain, exactly what 257 units need, and the terminator's two bytes are what
  // is lacking. 300 against 299 is the same case at another size.
  struct Case {
    int length;
    size_t units; // stored behind the length, the terminator not counted
  } cases[] = {{1000000, 10}, {500000, 0}, {257, 256}, {300, 299}};
  TempDir tmp;
  for (auto &c : cases) {
    ASSERT_TRUE(StoredText(c.length, std::vector<unsigned>(c.units, 'q'), 0).saveTo(tmp.file(L"short.bin")));
    JFile f;
    f.open(tmp.file(L"short.bin").c_str(), L"rb");
    JString s("old");
    StartAllocationWatch();
    std::string error;
    try {
      s.read(f);
    } catch (TavikException &e) {
      error = Narrow(ExceptionText(e));
    }
    AllocationTally tally = StopAllocationWatch();
    EXPECT_EQ(error, "Error reading \"" + Narrow(W(f.getPath())) + "\".\nEOF while reading.") << c.length;
    // The largest block is the error text, which names the file: room for a
    // path as long as the system allows, wherever the test runs.
    EXPECT_LT(tally.largest, 1024u + 4 * MAX_PATH * sizeof(wchar_t)) << c.length;
    EXPECT_EQ(W(s), L"old") << c.length;
  }
}

TEST(JStringFile, IOFollowsTheFileMode) {
  TempDir tmp;
  JFile f;
  f.open(tmp.file(L"io.bin").c_str(), L"wb");
  JString("hi").IO(f);
  // Mode 0 makes IO() do nothing, so the file ends up with "hi" alone.
  f.setIOMode(0);
  JString("not written").IO(f);
  f.close();
  EXPECT_EQ(ReadFileBytes(tmp.file(L"io.bin")), StoredText(2, {'h', 'i'}, 0).get());
}

// ---- construction, widening and narrowing ---------------------------------------------

TEST(JString, WidensBytesAsSignedAndNarrowsToLowBytes) {
  // char is signed here, so "\xE9" is -23 and widens to 0xFFE9 instead of 0x00E9. Narrowing keeps
  // the low byte and gives 0xE9 again, so the round trip works, and comparisons with narrow text
  // have to widen in the same way.
  JString s("\xE9");
  ASSERT_EQ(s.length(), 1);
  EXPECT_EQ(static_cast<unsigned>(s[0]), 0xFFE9u);
  char const *narrow = s;
  EXPECT_STREQ(narrow, "\xE9");
  JString appended;
  appended += '\xE9';
  EXPECT_EQ(static_cast<unsigned>(appended[0]), 0xFFE9u);
  EXPECT_TRUE(s == "\xE9");
  EXPECT_EQ(_strcmp(L"\xFFE9", "\xE9"), 0);
  char buf[4];
  JString(L"ab\x263A").getString(buf, sizeof buf);
  EXPECT_STREQ(buf, "ab:"); // 0x263A keeps its low byte 0x3A
}

TEST(JString, ConstructorsAndEmptiness) {
  EXPECT_EQ(W(JString()), L"");
  EXPECT_NE(static_cast<wchar_t *>(JString()), nullptr);
  EXPECT_EQ(W(JString(3, L'z')), L"zzz");
  // A fill of 0 still counts: the length is 4, not 0, which makes room for units that are put in
  // afterwards.
  JString reserved(4, 0);
  EXPECT_EQ(reserved.length(), 4);
  EXPECT_EQ(static_cast<wchar_t *>(reserved)[4], 0);
  EXPECT_EQ(JString(-2, L'z').length(), 0);
  EXPECT_TRUE(JString().isNull());
  EXPECT_TRUE(JString("a").notNull());
  EXPECT_EQ(JString().firstChar(), 0);
  EXPECT_EQ(JString().lastChar(), 0);
  EXPECT_EQ(JString("xyz").lastChar(), L'z');
}

// A report entry holds dozens of texts, most of them empty: an empty text
// asks the heap for nothing, however it came to be empty, and still gives a
// terminated buffer that callers may read or put a 0 into.
TEST(JString, AnEmptyTextAllocatesNothing) {
  TempDir tmp;
  ASSERT_TRUE(StoredText(0, {}, 0).saveTo(tmp.file(L"empty.bin")));
  JString const empty, some("some");
  // Each turns a text of four units empty; the file, when named, is open before.
  struct Case {
    char const *name;
    wchar_t const *file;
    std::function<void(JString &, JFile &)> makeEmpty;
  } cases[] = {
      {"default", nullptr, [](JString &s, JFile &) { s = JString(); }},
      {"narrow \"\"", nullptr, [](JString &s, JFile &) { s = JString(""); }},
      {"wide L\"\"", nullptr, [](JString &s, JFile &) { s = L""; }},
      {"null narrow", nullptr, [](JString &s, JFile &) { s = static_cast<char const *>(nullptr); }},
      {"zero units", nullptr, [](JString &s, JFile &) { s = JString(0, L'z'); }},
      {"negative units", nullptr, [](JString &s, JFile &) { s = JString(-3, L'z'); }},
      {"fromUnits of none", nullptr, [](JString &s, JFile &) { s = JString::fromUnits(L"abc", 0); }},
      {"copy of an empty", nullptr, [&](JString &s, JFile &) { s = JString(empty); }},
      {"assigned an empty", nullptr, [&](JString &s, JFile &) { s = empty; }},
      {"cleared", nullptr, [](JString &s, JFile &) { s.clear(); }},
      {"truncated to 0", nullptr, [](JString &s, JFile &) { s.trunc(0); }},
      {"every unit removed", nullptr, [](JString &s, JFile &) {
         // No single removeChar() empties "text", hence the new value. Starting the watch again
         // keeps the making of "aaaa" out of the count.
         s = JString::fromUnits(L"aaaa", 4);
         StartAllocationWatch();
         s.removeChar(L'a');
       }},
      {"empty substring", nullptr, [&](JString &s, JFile &) { s = some(2, 2); }},
      {"blank of none", nullptr, [](JString &s, JFile &) { s.blank(0, L' '); }},
      {"read empty", L"empty.bin", [](JString &s, JFile &f) { s.read(f); }},
  };
  for (auto &c : cases) {
    JFile f;
    if (c.file) f.open(tmp.file(c.file).c_str(), L"rb");
    JString s("text");
    StartAllocationWatch();
    c.makeEmpty(s, f);
    // Read out before the checks below, because a failing check builds its message on the heap.
    size_t count = StopAllocationWatch().count;
    EXPECT_EQ(count, 0u) << c.name;
    EXPECT_EQ(s.length(), 0) << c.name;
    ASSERT_NE(static_cast<wchar_t *>(s), nullptr) << c.name;
    EXPECT_EQ(static_cast<wchar_t *>(s)[0], 0) << c.name;
    static_cast<wchar_t *>(s)[0] = 0; // as a Win32 call given a buffer of one unit does
    s += L"grown";
    EXPECT_EQ(W(s), L"grown") << c.name;
    // Growing s must not reach other empty texts: if the appended units went into a buffer that
    // empty texts share, this one would no longer be empty.
    EXPECT_EQ(W(empty), L"") << c.name;
  }
}

TEST(JString, AssignmentFromInsideItself) {
  JString s("abcdef");
  // The source lies inside the text's own buffer, so releasing or overwriting that buffer before
  // the units are copied would lose them. In s += s the source may also move when the buffer
  // grows, and its length must be taken before the append changes it.
  s = static_cast<wchar_t *>(s) + 2;
  EXPECT_EQ(W(s), L"cdef");
  s = s;
  EXPECT_EQ(W(s), L"cdef");
  s += s;
  EXPECT_EQ(W(s), L"cdefcdef");
}

TEST(JString, GetStringAndSafeCopyAlwaysTerminate) {
  struct Case {
    char const *text;
    int size;
    char const *expected;
    int copied;
  } cases[] = {
      {"abcdef", 4, "abc", 3},
      {"ab", 10, "ab", 2},
      {"abc", 1, "", 0},
  };
  for (auto &c : cases) {
    char buf[16];
    std::memset(buf, 'x', sizeof buf);
    JString(c.text).getString(buf, c.size);
    EXPECT_STREQ(buf, c.expected) << c.text;
    // For "ab" in 10 bytes this is byte 9, well behind the terminator at 2: getString() sets the
    // last byte of the given size whatever the text's length.
    EXPECT_EQ(buf[c.size - 1], 0);
    std::memset(buf, 'x', sizeof buf);
    // The size includes the terminator and the result does not: "abcdef" with size 4 copies 3. The
    // JString overload and the narrow one must agree.
    EXPECT_EQ(_SafeCopy(buf, JString(c.text), c.size), c.copied);
    EXPECT_STREQ(buf, c.expected);
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(_SafeCopy(buf, c.text, c.size), c.copied);
    EXPECT_STREQ(buf, c.expected);
  }
}

// The ring hands out 20 buffers in turn, so the 21st view reuses the first's.
TEST(JString, NarrowViewRingOfTwenty) {
  JString first("first");
  char const *p1 = first;
  std::vector<char const *> views;
  for (int i = 0; i < 19; ++i) views.push_back(static_cast<char const *>(JString("other")));
  EXPECT_STREQ(p1, "first"); // still valid after 19 more
  for (char const *v : views) EXPECT_NE(v, p1);
  // The temporary JString is gone after this statement, yet its text is read below: the ring owns
  // the buffer, not the string. A view kept past 19 further conversions shows another text.
  char const *p21 = static_cast<char const *>(JString("again"));
  EXPECT_EQ(p21, p1);
  EXPECT_STREQ(p1, "again");
  // A long text gets a bigger buffer, then the slot returns to the small one.
  std::string longText(200, 'L');
  EXPECT_EQ(std::string(static_cast<char const *>(JString(longText.c_str()))), longText);
}

// ---- editing -----------------------------------------------------------------

namespace {
struct EditCase {
  char const *name;
  char const *start;
  std::function<int(JString &)> op; // returns the operation's result, 0 when none
  std::wstring expected;
  int result;
};

void RunEdits(std::vector<EditCase> const &cases) {
  for (auto &c : cases) {
    JString s(c.start);
    int r = c.op(s);
    EXPECT_EQ(W(s), c.expected) << c.name;
    EXPECT_EQ(r, c.result) << c.name;
    // An edit must leave a 0 at the new length, or code that takes the text as a C string would
    // read on past its end.
    EXPECT_EQ(static_cast<wchar_t *>(s)[s.length()], 0) << c.name;
  }
}

// DO is for operations without a result and yields 0; RET turns an int or bool result into int, so
// a successful trim() is 1. The lambdas capture nothing, so an operation works on s and constants.
#define DO(...) [](JString &s) { __VA_ARGS__; return 0; }
#define RET(...) [](JString &s) { return static_cast<int>(__VA_ARGS__); }
} // namespace

TEST(JStringEdit, InsertRemoveAndTruncate) {
  // remove(a, b) includes both ends and takes them in either order: (3, 1) removes units 1 to 3 of
  // "abcdef" and leaves "aef". Ends outside the text are cut to it, and a range wholly outside
  // changes nothing. extract(text, 1, 3), in contrast, leaves out its end and gives "bc". insert()
  // accepts positions from 0 to the length and ignores others.
  RunEdits({
      {"remove swapped range", "abcdef", DO(s.remove(3, 1)), L"aef", 0},
      {"remove from below 0", "abcdef", DO(s.remove(-2, 1)), L"cdef", 0},
      {"remove past the end", "abcdef", DO(s.remove(4, 99)), L"abcd", 0},
      {"remove range beyond", "abcdef", DO(s.remove(10, 12)), L"abcdef", 0},
      {"remove range below", "abcdef", DO(s.remove(-5, -2)), L"abcdef", 0},
      {"remove range of empty", "", DO(s.remove(0, 3)), L"", 0},
      {"remove one", "abcdef", DO(s.remove(2)), L"abdef", 0},
      {"remove at length", "abcdef", DO(s.remove(6)), L"abcdef", 0},
      {"remove negative", "abcdef", DO(s.remove(-1)), L"abcdef", 0},
      {"insert at 0", "abc", DO(s.insert(L'X', 0)), L"Xabc", 0},
      {"insert at length", "abc", DO(s.insert(L'X', 3)), L"abcX", 0},
      {"insert past length", "abc", DO(s.insert(L'X', 4)), L"abc", 0},
      {"insert negative", "abc", DO(s.insert(L'X', -1)), L"abc", 0},
      {"insert narrow text", "abc", DO(s.insert("xy", 1)), L"axybc", 0},
      {"insert narrow text past length", "abc", DO(s.insert("xy", 9)), L"abc", 0},
      {"append", "ab", DO(s.append(L'c')), L"abc", 0},
      {"join", "ab", DO(s += JString("cd"); s += L"e"; s += "f"; s += L'g'), L"abcdefg", 0},
      {"trunc", "abcdef", DO(s.trunc(2)), L"ab", 0},
      {"trunc to 0", "abcdef", DO(s.trunc(0)), L"", 0},
      {"trunc beyond", "abcdef", DO(s.trunc(10)), L"abcdef", 0},
      {"trunc negative", "abcdef", DO(s.trunc(-1)), L"abcdef", 0},
      {"extract", "zzz", DO(s.extract(JString("abcdef"), 1, 3)), L"bc", 0},
      {"clear", "abc", DO(s.clear()), L"", 0},
      {"blank", "abc", DO(s.blank(2, L'-')), L"--", 0},
  });
}

TEST(JStringEdit, FieldsAndCharacters) {
  // stompField(a, b, text) overwrites units a to b, both included, and keeps the length: "XY" in 1
  // to 3 is filled up with a blank, "WXYZ" loses its last unit. Unlike remove(), it changes
  // nothing when an end lies outside the text or the ends are swapped. keepChars() and
  // removeChars() return the number of units removed, so keeping the digits of "a1b2c" gives 3.
  // replaceChar() does nothing when either unit is 0.
  RunEdits({
      {"stomp shorter text pads with blanks", "abcdef", DO(s.stompField(1, 3, JString("XY"))), L"aXY ef", 0},
      {"stomp longer text is cut", "abcdef", DO(s.stompField(1, 3, JString("WXYZ"))), L"aWXYef", 0},
      {"stomp end before start", "abcdef", DO(s.stompField(3, 1, JString("XY"))), L"abcdef", 0},
      {"stomp end past text", "abcdef", DO(s.stompField(2, 6, JString("XY"))), L"abcdef", 0},
      {"stomp start negative", "abcdef", DO(s.stompField(-1, 2, JString("XY"))), L"abcdef", 0},
      {"stomp formatted", "abcdef", DO(s.stompField(1, 4, "%d", 42)), L"a42  f", 0},
      {"replaceChar", "abcabc", RET(s.replaceChar(L'b', L'B')), L"aBcaBc", 2},
      {"replaceChar to 0", "abcabc", RET(s.replaceChar(L'b', 0)), L"abcabc", 0},
      {"replaceChar from 0", "abc", RET(s.replaceChar(0, L'x')), L"abc", 0},
      {"removeChar", "abcabc", RET(s.removeChar(L'b')), L"acac", 2},
      {"removeChar none", "abc", RET(s.removeChar(L'x')), L"abc", 0},
      {"keepChars", "a1b2c", RET(s.keepChars(iswdigit)), L"12", 3},
      {"keepChars inverted", "a1b2c", RET(s.keepChars(iswdigit, true)), L"abc", 2},
      {"removeChars", "a1b2c", RET(s.removeChars(iswdigit)), L"abc", 2},
      {"countChar", "a b a", RET(s.countChar(L'a')), L"a b a", 2},
      {"countChar empty", "", RET(s.countChar(L'a')), L"", 0},
      {"nonSpace counts only 0x20", "a b\tc ", RET(s.nonSpace()), L"a b\tc ", 4},
  });
}

TEST(JStringEdit, TrimmingAndCase) {
  // trim() cuts a matching end and skip() a matching start; 1 means that something was cut.
  // stripSpaces() also takes tabs and line ends, where nonSpace() treats 0x20 alone as a space.
  // The index given to toUpper() or toLower() is the first unit to change; one at the length or
  // below 0 changes nothing. capitalizeFirstChars() lowers the other letters too, and a tab starts
  // a new word.
  RunEdits({
      {"stripSpaces", " \t ab c \r\n", DO(s.stripSpaces()), L"ab c", 0},
      {"stripSpaces all blank", "   ", DO(s.stripSpaces()), L"", 0},
      {"stripTrailing", " ab \t\n", DO(s.stripTrailing()), L" ab", 0},
      {"stripChar", "xxaxbxx", DO(s.stripChar(L'x')), L"axb", 0},
      {"stripChars", "+-a-b+", DO(s.stripChars(L"-+")), L"a-b", 0},
      {"trim ignoring case", "abcdef", RET(s.trim(JString("DEF"), false)), L"abc", 1},
      {"trim exact fails", "abcdef", RET(s.trim(JString("DEF"), true)), L"abcdef", 0},
      {"trim longer than text", "ef", RET(s.trim(JString("def"))), L"ef", 0},
      {"skip ignoring case", "abcdef", RET(s.skip(JString("AB"), false)), L"cdef", 1},
      {"skip exact fails", "abcdef", RET(s.skip(JString("AB"), true)), L"abcdef", 0},
      {"toUpper", "abc1", DO(s.toUpper()), L"ABC1", 0},
      {"toLower", "ABC1", DO(s.toLower()), L"abc1", 0},
      {"toUpper from", "abcdef", DO(s.toUpper(3)), L"abcDEF", 0},
      {"toUpper from length", "abcdef", DO(s.toUpper(6)), L"abcdef", 0},
      {"toLower from negative", "ABC", DO(s.toLower(-1)), L"ABC", 0},
      {"capitalizeFirstChars", "hELLO wORLD\tx", DO(s.capitalizeFirstChars()), L"Hello World\tX", 0},
  });
  EXPECT_EQ(W(ToUpper(JString("ab"))), L"AB");
  EXPECT_EQ(W(ToLower(JString("AB"))), L"ab");
  EXPECT_EQ(W(StripSpaces(JString(" a "))), L"a");
  EXPECT_EQ(W(CapitalizeFirstChars(JString("a b"))), L"A B");
}

TEST(JStringEdit, BeginsAndEndsWith) {
  JString s("abcdef");
  EXPECT_TRUE(s.beginsWith(JString("abc")));
  EXPECT_FALSE(s.beginsWith(JString("ABC")));
  EXPECT_TRUE(s.beginsWith(JString("ABC"), false));
  EXPECT_FALSE(JString("ab").beginsWith(JString("abc"), false));
  EXPECT_TRUE(s.startsWith(JString("")));
  EXPECT_TRUE(s.endsWith(JString("DEF"), false));
  EXPECT_FALSE(s.endsWith(JString("DEF")));
  // A suffix longer than the text must be turned down before units are compared, as the comparison
  // would start at 2 - 3 = -1.
  EXPECT_FALSE(JString("ef").endsWith(JString("def"), false));
}

// ---- searching, substrings, splitting ------------------------------------------------

TEST(JStringSearch, FindAndSubstrings) {
  JString s("abcabc");
  EXPECT_EQ(s.find(JString("ca")), 2);
  EXPECT_EQ(s.hasSub(JString("x")), -1);
  EXPECT_EQ(s.find(JString("")), 0);
  EXPECT_EQ(s.findChar(L'c'), 2);
  EXPECT_EQ(s.findLast(L'c'), 5);
  EXPECT_EQ(s.findChar(L'x'), -1);
  // Searches end at the first 0 unit.
  JString inner(4, 0);
  inner[0] = L'a', inner[1] = 0, inner[2] = L'c', inner[3] = L'd';
  EXPECT_EQ(inner.find(JString("cd")), -1);
  EXPECT_EQ(inner.findChar(L'c'), -1);
  EXPECT_TRUE(inner == "a");

  // operator()(a, b) takes units a up to but not including b. An end of -1 means the end of the
  // text, an end beyond it is cut, and a swapped pair gives an empty text where remove() would
  // swap it.
  struct Case {
    int a, b;
    std::wstring expected;
  } cases[] = {{1, -1, L"bc"}, {2, 1, L""}, {-5, 99, L"abc"}, {0, 2, L"ab"}, {5, 7, L""}, {1, 1, L""}};
  for (auto &c : cases) EXPECT_EQ(W(JString("abc")(c.a, c.b)), c.expected) << c.a << "," << c.b;
}

TEST(JStringSearch, ReplaceChangesOnlyTheCopy) {
  // replace() changes the first match and returns a new text: "a-b-c" gives "a+=b-c", with the
  // second dash kept. The free ReplaceToken(), tested further down, changes all matches in place
  // and returns their number.
  JString s("a-b-c");
  EXPECT_EQ(W(s.replace(JString("-"), JString("+="))), L"a+=b-c");
  EXPECT_EQ(W(s.replaceToken(JString("b-"), JString(""))), L"a-c");
  EXPECT_EQ(W(s.replace(JString("x"), JString("y"))), L"a-b-c");
  EXPECT_EQ(W(s), L"a-b-c");
}

TEST(JStringSearch, SplitAndTokens) {
  // n separators give n + 1 pieces, so "" gives one empty piece and "," two. splitTokens() treats
  // a run of blanks, tabs and line ends as one gap and yields no empty tokens, so "" gives none at
  // all.
  struct Case {
    char const *text;
    bool strip;
    std::vector<std::wstring> pieces;
  } cases[] = {
      {"a,b,", false, {L"a", L"b", L""}},
      {"", false, {L""}},
      {",", false, {L"", L""}},
      {" a , b ", false, {L" a ", L" b "}},
      {" a , b ", true, {L"a", L"b"}},
      {"abc", false, {L"abc"}},
  };
  for (auto &c : cases) EXPECT_EQ(Pieces(JString(c.text).split(L',', c.strip)), c.pieces) << c.text;

  struct TokenCase {
    char const *text;
    std::vector<std::wstring> tokens;
  } tokenCases[] = {
      {"  a  b ", {L"a", L"b"}},
      {" \t\n ", {}},
      {"", {}},
      {"one\ttwo\r\nthree", {L"one", L"two", L"three"}},
  };
  for (auto &c : tokenCases) EXPECT_EQ(Pieces(JString(c.text).splitTokens()), c.tokens) << c.text;
}

TEST(JStringSearch, OrdinalComparison) {
  JString high(L"\xFFE9"), low("z");
  EXPECT_TRUE(low < high); // units compare unsigned
  EXPECT_TRUE(high > low);
  EXPECT_TRUE(JString("abc") <= JString("abc"));
  EXPECT_TRUE(JString("abc") >= JString("abc"));
  EXPECT_EQ(JString("abc") - JString("abd"), -1);
  EXPECT_EQ(JString("abd") - JString("abc"), 1);
  EXPECT_EQ(JString("ab") - JString("ab"), 0);
  EXPECT_TRUE(JString("Ab") != JString("ab"));
  EXPECT_TRUE(JString("ab") == L"ab");
  EXPECT_TRUE(JString("ab") != "abc");
  EXPECT_LT(_strcmp(L"a", "b"), 0);
  EXPECT_GT(_strcmp(L"ab", "a"), 0);
}

// ---- formatting ----------------------------------------------------------------------

TEST(JStringFormat, SetAndAppend) {
  JString s;
  EXPECT_EQ(s.set("%d-%s", 7, "x"), 3);
  EXPECT_EQ(W(s), L"7-x");
  EXPECT_EQ(s.set(L"%d+%d", 1, 2), 3);
  EXPECT_EQ(W(s), L"1+2");
  s.append("[%d]", 5);
  EXPECT_EQ(W(s), L"1+2[5]");
  // A wide format is cut at 1000 units.
  std::wstring longFormat(1200, L'w');
  EXPECT_EQ(s.set(longFormat.c_str()), 1000);
}

// ---- free functions ----------------------------------------------------------------------

TEST(JStringFree, ReplaceTokenInsertLFAndLookup) {
  // Matches are taken from the left and the scan goes on behind each one: "aaa" has "aa" once, and
  // the last a stays. An empty search text counts as not found and leaves the text as it was.
  struct Case {
    char const *text, *s, *with, *expected;
    int replaced;
  } cases[] = {
      {"x.y.z", ".", "::", "x::y::z", 2},
      {"aaa", "aa", "b", "ba", 1},
      {"ab", "a", "aa", "aab", 1}, // one pass: the replacement is not searched again
      {"abc", "x", "y", "abc", 0},
      {"abc", "", "y", "abc", 0},
  };
  for (auto &c : cases) {
    JString text(c.text);
    EXPECT_EQ(ReplaceToken(text, JString(c.s), JString(c.with)), c.replaced) << c.text;
    EXPECT_TRUE(text == c.expected) << c.text;
  }
  EXPECT_EQ(W(InsertLF(JString("a\nb\n"))), L"a\r\nb\r\n");
  EXPECT_EQ(W(JString("a") + JString("b")), L"ab");

  JArray<JString> list;
  list.add(JString("one"));
  list.add(JString("two"));
  EXPECT_EQ(LookupIndex(list, JString("two")), 1);
  EXPECT_EQ(LookupIndex(list, JString("TWO")), -1);
}

TEST(JStringFree, NarrowPredicates) {
  EXPECT_TRUE(HasLower("ABc"));
  EXPECT_FALSE(HasLower("AB1"));
  EXPECT_TRUE(HasUpper("abC"));
  EXPECT_FALSE(HasUpper("ab1"));
  // first is an index or -1, and last tells whether the final character belongs to the set. The
  // empty text has no final character, so strlast() has to give false without looking for one.
  struct Case {
    char const *s, *set;
    int first, count;
    bool last;
  } cases[] = {
      {"a,b;c", ",;", 1, 2, false},
      {"abc;", ",;", 3, 1, true},
      {"abc", ",;", -1, 0, false},
      {"", ",;", -1, 0, false},
      {"abc", "", -1, 0, false},
  };
  for (auto &c : cases) {
    EXPECT_EQ(FirstChar(c.s, c.set), c.first) << c.s;
    EXPECT_EQ(strcount(c.s, c.set), c.count) << c.s;
    EXPECT_EQ(strlast(c.s, c.set), c.last) << c.s;
  }
  struct StripCase {
    char const *text, *expected;
  } strips[] = {{"  a b \t\n", "a b"}, {"   ", ""}, {"", ""}, {"ab", "ab"}};
  for (auto &c : strips) {
    // strip_spaces() edits in place and returns the new length, so it gets a writable copy of the
    // literal.
    char buf[32];
    std::strcpy(buf, c.text);
    EXPECT_EQ(strip_spaces(buf), static_cast<int>(std::strlen(c.expected)));
    EXPECT_STREQ(buf, c.expected);
  }
}

TEST(JStringFree, ThousandsSeparators) {
  // size is the whole buffer with the terminator. "1234567" needs 7 + 2 + 1 = 10 for both commas;
  // with 9 one fits and with 8 none. Commas go in from the right, so the one left out is the
  // leftmost. InsertFloatCommas() works on the digits before the point and leaves "a1234" alone,
  // where InsertCommas() still turns "x234567" into "x234,567".
  struct Case {
    bool real;
    char const *text;
    int size;
    char const *expected;
  } cases[] = {
      {false, "1234567", 32, "1,234,567"},
      {false, "-1234", 32, "-1,234"},
      {false, "-123", 32, "-123"},
      {false, "1234", 32, "1,234"},
      {false, "x234567", 32, "x234,567"}, // no comma at a non-digit, counting goes on
      {false, "1234567", 9, "1234,567"},  // the second comma no longer fits
      {false, "1234567", 8, "1234567"},
      {true, "1234567.891", 32, "1,234,567.891"},
      {true, "1.5e+10", 32, "1.5e+10"},
      {true, "-1234.5", 32, "-1,234.5"},
      {true, "+1234567", 32, "+1,234,567"},
      {true, "-123456", 32, "-123,456"},
      {true, "12345", 32, "12,345"},
      {true, "a1234", 32, "a1234"},
      {true, "1234567.8", 11, "1234,567.8"},
  };
  for (auto &c : cases) {
    char buf[32] = {};
    std::strcpy(buf, c.text);
    if (c.real)
      InsertFloatCommas(buf, c.size);
    else
      InsertCommas(buf, c.size);
    EXPECT_STREQ(buf, c.expected) << c.text << " size " << c.size;
  }
}

// ---- the fixed-width field parser ----------------------------------------------------------------

TEST(Splitf, FieldsOfFixedWidth) {
  int i = 0;
  char s[1024] = {};
  EXPECT_EQ(splitf("12ab", "%2d%2s", &i, s), 2);
  EXPECT_EQ(i, 12);
  EXPECT_STREQ(s, "ab");

  i = 0;
  // Without a width %d takes one character. A literal must match the data but is not counted: "1"
  // is matched, "2" is converted, and the result is 1.
  EXPECT_EQ(splitf("12", "1%d", &i), 1);
  EXPECT_EQ(i, 2);

  EXPECT_EQ(splitf("X", "Y"), 0);
  EXPECT_EQ(splitf("12X", "%2dY", &i), 0); // a literal mismatch gives 0 even after conversions
  EXPECT_EQ(splitf("%7", "%%%d", &i), 1);
  EXPECT_EQ(i, 7);
}

TEST(Splitf, SizesSkipsAndKinds) {
  long long big = 0;
  long l = 0;
  unsigned u = 0;
  unsigned long ul = 0;
  double d = 0;
  char c = 0;
  JString text;
  int after = 0;
  // 'h' consumes "99" and takes no address; '*' takes the width from the arguments.
  char const *data = "12345678901"
                     "-42"
                     "99"
                     "42"
                     "4294967295"
                     "x"
                     "1.5e3"
                     "Hello"
                     "7";
  // The result counts %2hd too, although it stores nothing, so nine conversions face eight
  // addresses and the width 5. H stores a long long, as 12345678901 does not fit into 32 bits, and
  // S stores into a JString. The variable arguments carry no types, so their order and types must
  // follow the format exactly.
  int n = splitf(data, "%11Hd%3ld%2hd%2u%10lu%c%5f%*S%d", &big, &l, &u, &ul, &c, &d, 5, &text, &after);
  EXPECT_EQ(n, 9);
  EXPECT_EQ(big, 12345678901LL);
  EXPECT_EQ(l, -42L);
  EXPECT_EQ(u, 42u);
  EXPECT_EQ(ul, 4294967295UL);
  EXPECT_EQ(c, 'x');
  EXPECT_DOUBLE_EQ(d, 1500.0);
  EXPECT_EQ(W(text), L"Hello");
  EXPECT_EQ(after, 7); // width 1: "7"
}

TEST(Splitf, ShortDataAndLongFields) {
  int i = -1;
  EXPECT_EQ(splitf("12", "%5d", &i), 1);
  EXPECT_EQ(i, 12);
  // Past the end of the data the fields are empty.
  char s[1024] = "untouched";
  EXPECT_EQ(splitf("", "%3s", s), 1);
  EXPECT_STREQ(s, "");

  // A field keeps at most 1023 characters, and the parse goes on after the whole width.
  std::string data(1500, 'a');
  data += "42";
  // Shorter than the 1500 characters of the field, so copying the whole width would overrun it;
  // the z filling shows how far the writing went.
  std::vector<char> field(1100, 'z');
  i = 0;
  EXPECT_EQ(splitf(data.c_str(), "%1500s%2d", field.data(), &i), 2);
  EXPECT_EQ(std::strlen(field.data()), 1023u);
  EXPECT_EQ(field[1024], 'z'); // nothing written past the terminator
  EXPECT_EQ(i, 42);
}

TEST(Splitf, UnknownLetterShowsTheErrorAndTakesNoAddress) {
  BoxRecorder boxes;
  int i = 0;
  // The unknown letter consumes its two characters "ab" and counts as a field. Were &i spent on
  // it, %2d would have no address left to store 12 through.
  EXPECT_EQ(splitf("ab12", "%2q%2d", &i), 2);
  EXPECT_EQ(i, 12);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.lastText(), "Unknown case 'q' in JString::_vsprint().");
  EXPECT_NE(boxes.lastTitle().find("(01-1027)"), std::string::npos) << boxes.lastTitle();
  EXPECT_TRUE(boxes.last().type & MB_ICONERROR);
}

// ---- JStringBuff -----------------------------------------------------------------------------

TEST(JStringBuff, AppendsAndPadsFields) {
  JStringBuff b;
  b += "ab";
  // markPos() remembers where a field begins and padField() fills it from there to the given
  // width. false puts the filling before the field, so "cd" becomes "...cd"; true puts it behind,
  // so "x" becomes "x__". A field already wider is kept whole: "long" at width 2 adds 4 units, and
  // 7 + 3 + 4 = 14.
  b.markPos();
  b += L"cd";
  b.padField(5, L'.', false);
  EXPECT_EQ(std::wstring(b.getBuff(), b.getLength()), L"ab...cd");
  b.markPos();
  b += JString("x");
  b.padField(3, L'_', true);
  EXPECT_EQ(std::wstring(b.getBuff(), b.getLength()), L"ab...cdx__");
  b.markPos();
  b += "long";
  b.padField(2, L'_', true);
  EXPECT_EQ(b.getLength(), 14);
  b.append("\xE9", 1);
  EXPECT_EQ(static_cast<unsigned>(b.getBuff()[14]), 0xFFE9u);
  // Growth past the first 128 units keeps the contents.
  std::wstring many(1000, L'm');
  b += many.c_str();
  EXPECT_EQ(std::wstring(b.getBuff(), 14), L"ab...cdx__long");
  EXPECT_EQ(std::wstring(b.getBuff() + 15, 1000), many);
}

TEST(JStringBuff, PrintWritesQuotedLineToTheLog) {
  JStringBuff b;
  b += L"buffer-print \x263A!";
  b.print();
  std::vector<uint8_t> bytes = ReadFileBytes(W(JDebug::getLogFileName()));
  std::string log(bytes.begin(), bytes.end());
  // print() writes 0x263A as a dot, where narrowing a JString gives its low byte, ':'. The line is
  // searched for instead of comparing the whole log, which may hold other lines.
  EXPECT_NE(log.find("'buffer-print .!'\r\n"), std::string::npos) << log;
}
