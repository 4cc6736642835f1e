/*
 * Tests for JFile, its file header routines and the free functions on file names, attributes and
 * error mode, run against real files. A typical test makes a TempDir, writes known bytes or lets a
 * JFile write them, then compares the raw file or the values read back. Expected failures go
 * through ErrorText, which turns a TavikException into its narrowed text so that whole messages or
 * their beginnings can be compared. Record and RecordBytes hold the same data twice, as fields and
 * as bytes, so a change to one needs the same change in the other. Written files are closed before
 * their bytes are read, because data may still sit in a buffer until then.
 */
#include <gtest/gtest.h>
#include <tavik/jdatetime.h>
#include <tavik/jexception.h>
#include <tavik/jfile.h>
#include <tavik/jgeometry.h>
#include <tavik/jpoint.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>
#include <complex>
#include <string>

namespace {

// Returns the narrowed text of the TavikException thrown by the action, or a marker text if it
// returns normally. A test that expects an error then fails with a readable comparison. Exceptions
// of other types pass through to the test framework.
std::string ErrorOf(void (*action)(void *), void *context) {
  try {
    action(context);
  } catch (TavikException &e) {
    return Narrow(static_cast<wchar_t *>(e.text));
  }
  return "<no exception>";
}

// The lambda captures nothing, so it converts to the plain function pointer ErrorOf takes, and the
// callable travels as the context pointer. That pointer refers to the local parameter, which is
// enough because the call ends before this function returns.
template <class F> std::string ErrorText(F action) {
  return ErrorOf([](void *c) { (*static_cast<F *>(c))(); }, &action);
}

// Copies by length and not up to a terminator, so an embedded zero would show up in a comparison.
std::wstring W(JString const &s) { return std::wstring(static_cast<wchar_t *>(s), s.length()); }

std::vector<uint8_t> Bytes(std::string const &s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Keeps the current folder of the test process for a scope.
class CurrentFolder {
public:
  explicit CurrentFolder(std::wstring const &dir) {
    // The old folder has to be read before the new one is set, or there would be nothing to go
    // back to.
    GetCurrentDirectoryW(MAX_PATH, saved);
    SetCurrentDirectoryW(dir.c_str());
  }
  // Tests declare this object after their TempDir, so it is destroyed first: the process has left
  // the folder before the TempDir's destructor runs. Windows does not remove a folder that is some
  // process's current one.
  ~CurrentFolder() { SetCurrentDirectoryW(saved); }

private:
  wchar_t saved[MAX_PATH];
};

// True for folders as well as files, since both have attributes; the tests use it for both.
bool Exists(std::wstring const &path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

} // namespace

// Names

TEST(JFileNames, SplitsThePathIntoItsParts) {
  TempDir tmp;
  // The last dot divides the name and belongs to neither part: "data.tar.gz" gives the prefix
  // "data.tar" and the extension "gz". Without a dot the extension is empty and the prefix is the
  // whole name.
  struct Case {
    std::wstring name, ext, prefix, filename;
  } cases[] = {
      {L"data.tar.gz", L"gz", L"data.tar", L"data.tar.gz"},
      {L"README", L"", L"README", L"README"},
      {L"a.b", L"b", L"a", L"a.b"},
  };
  for (auto &c : cases) {
    JFile f(tmp.file(c.name).c_str());
    EXPECT_EQ(W(f.getPath()), tmp.file(c.name));
    // The folder part keeps its closing backslash.
    EXPECT_EQ(W(f.getDir()), tmp.path() + L"\\") << Narrow(c.name);
    EXPECT_EQ(W(f.getExt()), c.ext) << Narrow(c.name);
    EXPECT_EQ(W(f.getPrefix()), c.prefix) << Narrow(c.name);
    EXPECT_EQ(W(f.getFilename()), c.filename) << Narrow(c.name);
  }
}

TEST(JFileNames, EmptyPathEmptiesEveryPart) {
  TempDir tmp;
  // Starts from a full path so that the parts have values which the empty name must clear.
  JFile f(tmp.file(L"x.dat").c_str());
  f.setFileName(L"");
  EXPECT_TRUE(f.getPath().isNull());
  EXPECT_TRUE(f.getDir().isNull());
  EXPECT_TRUE(f.getExt().isNull());
  EXPECT_TRUE(f.getPrefix().isNull());
  EXPECT_TRUE(f.getFilename().isNull());
}

TEST(JFileNames, FolderAndNameAreJoinedAndRelativePathsMadeAbsolute) {
  TempDir tmp;
  JFile joined(JString(tmp.path().c_str()), JString(L"sub\\f.opt"));
  EXPECT_EQ(W(joined.getPath()), tmp.file(L"sub\\f.opt"));
  // The relative path is resolved against the process's current folder, so that folder must be set
  // before the next JFile is constructed.
  CurrentFolder here(tmp.path());
  JFile relative(L"a\\b.c");
  EXPECT_EQ(W(relative.getPath()), tmp.file(L"a\\b.c"));
}

TEST(JFileNames, MacrosAreReplaced) {
  TempDir tmp;
  SetEnvironmentVariableW(L"TV_FILE_TEST", tmp.path().c_str());
  JFile f(L"[TV_FILE_TEST]\\cfg\\x.opt");
  EXPECT_EQ(W(f.getPath()), tmp.file(L"cfg\\x.opt"));
  // The variable is removed only after f has resolved its path. A bracketed name without a
  // variable then makes the constructor throw and is not left in the path as text.
  SetEnvironmentVariableW(L"TV_FILE_TEST", nullptr);
  EXPECT_EQ(ErrorText([] { JFile g(L"[TV_FILE_TEST]\\x.opt"); }), "GetEnvironmentVariable(TV_FILE_TEST) failed.");
}

TEST(JFileNames, PathsLongerThan259CharactersAreRefused) {
  // 3 characters for the drive, 252 letters and 4 for the extension make 259, which with the
  // terminator fills MAX_PATH (260) exactly.
  std::wstring fits = L"C:\\" + std::wstring(252, L'a') + L".txt"; // 259 characters
  JFile f(fits.c_str());
  EXPECT_EQ(f.getPath().length(), 259);
  // One letter more makes 260 characters, the shortest length that is refused.
  std::wstring tooLong = L"C:\\" + std::wstring(253, L'a') + L".txt";
  std::string error = ErrorText([&] { JFile g(tooLong.c_str()); });
  EXPECT_NE(error.find("is too long (at most 259 characters)."), std::string::npos) << error;
  // The limit applies to the joined result: neither argument is a complete path of its own, but
  // together they have 303 characters.
  std::string joined = ErrorText([&] { JFile g(JString(L"C:\\"), JString(std::wstring(300, L'b').c_str())); });
  EXPECT_NE(joined.find("too long"), std::string::npos) << joined;
}

TEST(JFileNames, CopiesTakeNamesAndModeButNeverTheStream) {
  TempDir tmp;
  JFile f;
  f.open(tmp.file(L"a.bin").c_str(), L"wb");
  JFile copy(f);
  EXPECT_FALSE(copy.isOpen());
  // Mode 2 is writing and comes from opening with "wb"; the copy has it although it has no stream.
  EXPECT_EQ(copy.IOMode(), 2);
  EXPECT_EQ(W(copy.getPath()), W(f.getPath()));
  JFile other;
  other.open(tmp.file(L"b.bin").c_str(), L"wb");
  // The target has a stream of its own on b.bin here. Assignment leaves it closed and named after
  // the source, while the source stays open.
  other = f;
  EXPECT_FALSE(other.isOpen());
  EXPECT_EQ(W(other.getFilename()), L"a.bin");
  EXPECT_TRUE(f.isOpen());
  // Equal path and mode do not make two objects equal; f equals itself.
  EXPECT_FALSE(copy == f);
  EXPECT_TRUE(f == f);
}

// Opening, reading and writing

TEST(JFileOpen, WritingCreatesMissingFoldersReadingCreatesNothing) {
  TempDir tmp;
  CurrentFolder here(tmp.path());
  JFile reader;
  std::string error = ErrorText([&] { reader.open(L"r1\\r2\\f.dat", L"rb"); });
  // rfind with position 0 can match only at the beginning, so this is a "starts with" test; it
  // leaves the rest of the message open. The message quotes the path as it was passed, not the
  // absolute one.
  EXPECT_EQ(error.rfind("Error[2] opening \"r1\\r2\\f.dat\".\n", 0), 0u) << error;
  EXPECT_FALSE(Exists(tmp.file(L"r1")));
  EXPECT_FALSE(reader.isOpen());
  // The names are set even though the open failed.
  EXPECT_EQ(W(reader.getFilename()), L"f.dat");

  JFile writer;
  writer.open(L"one\\two\\f.dat", L"wb");
  EXPECT_TRUE(writer.isOpen());
  EXPECT_EQ(writer.IOMode(), 2);
  EXPECT_TRUE(Exists(tmp.file(L"one\\two")));
  writer.close();
  EXPECT_EQ(writer.IOMode(), 2); // kept after close
  JFile appender;
  // Append mode creates missing folders too, not just "wb".
  appender.open(L"three\\f.dat", L"a");
  EXPECT_TRUE(Exists(tmp.file(L"three\\f.dat")));
}

TEST(JFileOpen, AFolderThatCannotBeCreatedIsReported) {
  JFile f;
  // This needs a machine on which no folder can be created on drive R:. Only the text up to the
  // colon is compared, as what follows is not fixed here.
  std::string error = ErrorText([&] { f.open(L"R:\\nowhere\\f.dat", L"wb"); });
  EXPECT_EQ(error.rfind("Could not create directory \"R:\\nowhere\\\": ", 0), 0u) << error;
}

TEST(JFileIO, ShortReadsFailUnlessAllowed) {
  TempDir tmp;
  WriteFileBytes(tmp.file(L"s.bin"), {1, 2, 3});
  JFile f;
  f.open(tmp.file(L"s.bin").c_str(), L"rb");
  char buf[8];
  EXPECT_EQ(f.read(buf, 2), 2u);
  // The third argument permits a short read: two of the three bytes are gone, so 1 is returned
  // instead of an error.
  EXPECT_EQ(f.read(buf, 8, true), 1u);
  f.rewind();
  // Four bytes are asked for and three are there. Without the third argument that is an error,
  // even though some bytes did arrive.
  std::string error = ErrorText([&] { f.read(buf, 4); });
  EXPECT_EQ(error, "Error reading \"" + Narrow(tmp.file(L"s.bin")) + "\".\nEOF while reading.");
  EXPECT_EQ(f.getPos(), 3); // the bytes read stay read
}

TEST(JFileIO, WritingToAClosedFileFails) {
  JFile f;
  int v = 1;
  EXPECT_EQ(ErrorText([&] { f.write(&v, 4); }).rfind("Could not write to file.\n", 0), 0u);
}

// One field for each type passed to JFile::IO, mostly with values whose bytes differ or whose sign
// bit is set, so that a swapped byte order or a wrong width changes the result. The defaults are
// the data that RecordBytes spells out.
struct Record {
  bool b = true;
  char c = 'x';
  unsigned char uc = 0xFE;
  short s = -2;
  unsigned short us = 0xBEEF;
  wchar_t wc = L'\x263A';
  int i = -123456;
  unsigned int ui = 0xDEADBEEF;
  long l = 0x01020304;
  unsigned long ul = 0xF0E0D0C0;
  float f = 1.5f;
  JDateTime t = JDateTime(1134000000L);
  JPoint<short> ps = JPoint<short>(-1, 2);
  double d = -2.25;
  long long ll = 0x0102030405060708LL;
  JPOINT pt = JPOINT(7, -8);
  JPoint<int> pi = JPoint<int>(9, 10);
  JPoint<float> pf = JPoint<float>(0.5f, -0.5f);
  JPoint<double> pd = JPoint<double>(3.0, 4.0);
  std::complex<double> z = std::complex<double>(5.0, -6.0);
  JString text = JString(L"Ab");

  // The same calls read or write, depending on the file's mode: 1 reads, 2 writes. Their order is
  // the layout of the file and must match RecordBytes.
  void IO(JFile &file) {
    file.IO(&b), file.IO(&c), file.IO(&uc), file.IO(&s), file.IO(&us), file.IO(&wc), file.IO(&i), file.IO(&ui);
    file.IO(&l), file.IO(&ul), file.IO(&f), file.IO(&t), file.IO(&ps), file.IO(&d), file.IO(&ll), file.IO(&pt);
    file.IO(&pi), file.IO(&pf), file.IO(&pd), file.IO(&z), file.IO(&text);
  }
  // Clears each field before a read, so that one which IO fails to fill differs from the original
  // and is noticed.
  void zero() {
    b = false, c = 0, uc = 0, s = 0, us = 0, wc = 0, i = 0, ui = 0, l = 0, ul = 0, f = 0;
    t = 0L, ps = JPoint<short>(), d = 0, ll = 0, pt = JPOINT(), pi = JPoint<int>(), pf = JPoint<float>();
    pd = JPoint<double>(), z = 0, text.clear();
  }
};

// Builds the expected file without using JFile, so an error made alike in reading and writing
// cannot hide. It fixes the widths: bool takes 1 byte, wchar_t 2, long 4 and JDateTime 4; points
// and complex numbers are two values in a row, and nothing pads the gaps.
std::vector<uint8_t> RecordBytes() {
  ByteWriter w;
  w.u8(1).u8('x').u8(0xFE).i16(-2).u16(0xBEEF).u16(0x263A).i32(-123456).u32(0xDEADBEEF);
  w.i32(0x01020304).u32(0xF0E0D0C0).f32(1.5f).i32(1134000000).i16(-1).i16(2).f64(-2.25);
  w.i64(0x0102030405060708LL).i32(7).i32(-8).i32(9).i32(10).f32(0.5f).f32(-0.5f).f64(3.0).f64(4.0);
  w.f64(5.0).f64(-6.0).jstring(L"Ab");
  return w.get();
}

TEST(JFileIO, EveryFieldWidthInBothDirections) {
  TempDir tmp;
  Record out;
  JFile w;
  w.open(tmp.file(L"r.bin").c_str(), L"wb");
  out.IO(w);
  w.close();
  std::vector<uint8_t> expected = RecordBytes();
  EXPECT_EQ(HexDump(ReadFileBytes(tmp.file(L"r.bin"))), HexDump(expected));

  Record in;
  in.zero();
  JFile r;
  r.open(tmp.file(L"r.bin").c_str(), L"rb");
  in.IO(r);
  // Being at the end shows that reading consumed exactly as many bytes as writing produced.
  EXPECT_TRUE(r.atEOF());
  EXPECT_EQ(in.b, out.b);
  EXPECT_EQ(in.c, out.c);
  EXPECT_EQ(in.uc, out.uc);
  EXPECT_EQ(in.s, out.s);
  EXPECT_EQ(in.us, out.us);
  EXPECT_EQ(in.wc, out.wc);
  EXPECT_EQ(in.i, out.i);
  EXPECT_EQ(in.ui, out.ui);
  EXPECT_EQ(in.l, out.l);
  EXPECT_EQ(in.ul, out.ul);
  EXPECT_EQ(in.f, out.f);
  EXPECT_TRUE(in.t == out.t);
  EXPECT_TRUE(in.ps == out.ps);
  EXPECT_EQ(in.d, out.d);
  EXPECT_EQ(in.ll, out.ll);
  EXPECT_TRUE(in.pt == out.pt);
  EXPECT_TRUE(in.pi == out.pi);
  EXPECT_TRUE(in.pf == out.pf);
  EXPECT_TRUE(in.pd == out.pd);
  EXPECT_EQ(in.z, out.z);
  EXPECT_TRUE(in.text == out.text);
}

TEST(JFileIO, ModeZeroMovesNothing) {
  TempDir tmp;
  Record rec;
  JFile never; // never opened: the record routine does nothing
  rec.IO(never);
  EXPECT_EQ(rec.i, -123456);

  WriteFileBytes(tmp.file(L"z.bin"), RecordBytes());
  JFile f;
  f.open(tmp.file(L"z.bin").c_str(), L"rb");
  // Opening for reading has set mode 1; setting 0 afterwards turns the IO calls into no-ops
  // although the stream is open. The unchanged position and the still zeroed field show this.
  f.setIOMode(0);
  rec.zero();
  rec.IO(f);
  EXPECT_EQ(f.getPos(), 0);
  EXPECT_EQ(rec.i, 0);
  // Mode 3 is neither reading nor writing, and moves nothing either.
  f.setIOMode(3);
  rec.IO(f);
  EXPECT_EQ(f.getPos(), 0);
}

TEST(JFileIO, PositionsAndSize) {
  TempDir tmp;
  // Each byte equals its offset, so a character read tells where it was read. seekTo(4) reads 4
  // and stands at 5, seek(2) goes on to 7, and seekEnd(-1) lands on 9.
  WriteFileBytes(tmp.file(L"p.bin"), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  JFile f;
  f.open(tmp.file(L"p.bin").c_str(), L"rb");
  EXPECT_EQ(f.getSize(), 10);
  EXPECT_EQ(f.seekTo(4), 0);
  EXPECT_EQ(f.getChar(), 4);
  EXPECT_EQ(f.seek(2), 0);
  EXPECT_EQ(f.getChar(), 7);
  EXPECT_EQ(f.seekEnd(-1), 0);
  EXPECT_FALSE(f.atEOF());
  EXPECT_EQ(f.getChar(), 9);
  // atEOF is already true once the last byte has been read; no read has to fail first. isEOF is
  // checked below only after getChar has returned -1.
  EXPECT_TRUE(f.atEOF());
  EXPECT_EQ(f.getChar(), -1);
  EXPECT_TRUE(f.isEOF());
  EXPECT_GE(f.getFileNo(), 0);
  f.setMaxBuf();
  f.rewind();
  EXPECT_EQ(f.getChar(), 0);
  f.close();
  EXPECT_EQ(f.getFileNo(), -1);
  EXPECT_NE(f.seekTo(0), 0); // no stream, no crash
}

// On a full disk the bytes stay in the stream's buffer until it is flushed,
// moved or closed: each of these reports that they could not be written.
TEST(JFileIO, AFullDiskIsAWriteErrorWhereverTheBytesGoOut) {
  std::string const diskFull = "Could not write to file.\nNo space left on device.";
  // The lambdas capture nothing and so fit a plain function pointer; the step name tells in the
  // output which case failed.
  struct Case {
    char const *step;
    void (*action)(JFile &);
  } cases[] = {
      {"flush", [](JFile &f) { f.flush(); }},
      {"close", [](JFile &f) { f.close(); }},
      {"seekTo", [](JFile &f) { f.seekTo(0); }},
      {"seek", [](JFile &f) { f.seek(-2); }},
      {"seekEnd", [](JFile &f) { f.seekEnd(0); }},
      {"rewind", [](JFile &f) { f.rewind(); }},
      {"setTimes", [](JFile &f) { f.setTimes(1000000000, 1000000000); }},
  };
  for (auto &c : cases) {
    // Each step gets a new file, so that a failure in one cannot affect the next.
    JFile f;
    f.open(FullDiskFile().c_str(), L"wb");
    int value = 7;
    f.IO(&value); // buffered: nothing has failed yet
    EXPECT_EQ(ErrorText([&] { c.action(f); }), diskFull) << c.step;
  }
  // A file whose owner does not close it is closed quietly on destruction.
  {
    JFile f;
    f.open(FullDiskFile().c_str(), L"wb");
    int value = 7;
    f.IO(&value);
  }
  JFile f;
  f.open(FullDiskFile().c_str(), L"wb");
  int value = 7;
  f.IO(&value);
  EXPECT_THROW(f.close(), TavikException);
  // The failed close has still given up the stream, which is why the second close has nothing to
  // report.
  EXPECT_FALSE(f.isOpen());
  EXPECT_NO_THROW(f.close()); // nothing left to close
}

// Gathered writes: blocks of the sizes given, each byte numbered from 0, so
// that the file's bytes are 0, 1, 2, ... whatever the gathering did; `header`
// then rewrites the first four bytes after the rest, as a header updated at the
// end is. The position counts the gathered bytes at every step.
std::vector<uint8_t> Numbered(size_t n) {
  std::vector<uint8_t> bytes(n);
  // The count wraps at 251 and not at 256, so data shifted by a power of two does not look the
  // same: byte 256 is 5, not 0.
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i % 251);
  return bytes;
}

std::vector<uint8_t> WriteBlocks(std::wstring const &path, unsigned gather, std::vector<unsigned> const &blocks,
                                 bool header) {
  JFile f;
  // Gathering is set before the file is opened and stays in force through the open.
  f.gatherWrites(gather);
  f.open(path.c_str(), L"wb");
  size_t total = 0;
  for (unsigned n : blocks) total += n;
  std::vector<uint8_t> bytes = Numbered(total);
  size_t at = 0;
  for (unsigned n : blocks) {
    f.write(bytes.data() + at, n);
    at += n;
    // Checked after each block, when some bytes may be only in memory: the position must include
    // them.
    EXPECT_EQ(f.getPos(), static_cast<int>(at));
  }
  if (header) {
    std::vector<uint8_t> marks(4, 0xEE);
    // The held bytes must go out before the move. If they stayed behind, they would land after the
    // new header or on top of it.
    f.rewind();
    f.write(marks.data(), 4);
    EXPECT_EQ(f.getPos(), 4);
  }
  // Bytes may be held until the close, so the file can be read back only after it.
  f.close();
  return ReadFileBytes(path);
}

TEST(JFileIO, GatheredWritesGiveTheSameBytes) {
  // The sizes sit around the buffer's limit. With a buffer of 8, {7, 1} fills it exactly and {7,
  // 2} runs one byte over; in {3, 20, 3} the 3 held bytes must reach the file before the block
  // that is too large to hold.
  struct Case {
    char const *name;
    unsigned gather;
    std::vector<unsigned> blocks;
    bool header;
  } cases[] = {
      {"nothing written", 8, {}, false},
      {"less than the buffer", 8, {3, 2}, false},
      {"exactly the buffer", 8, {8}, false},
      {"filling it to the byte", 8, {7, 1}, false},
      {"one byte past it", 8, {7, 2}, false},
      {"many buffers of small fields", 8, {4, 4, 4, 4, 2, 2, 2, 2, 1, 3, 5, 7, 1}, false},
      {"a block larger than the buffer", 8, {20}, false},
      {"a large block between small ones", 8, {3, 20, 3}, false},
      {"a header rewritten at the end", 8, {4, 4, 9, 2}, true},
      {"a header rewritten, all held", 64, {4, 6}, true},
      {"no gathering", 0, {3, 20, 3}, true},
  };
  for (auto const &c : cases) {
    TempDir tmp;
    size_t total = 0;
    for (unsigned n : c.blocks) total += n;
    std::vector<uint8_t> expected = Numbered(total);
    // The header overwrites bytes and must not lengthen the file, so a case with a header needs
    // blocks of at least 4 bytes in total, as the ones here have.
    if (c.header)
      for (size_t i = 0; i < 4 && i < total; ++i) expected[i] = 0xEE;
    EXPECT_EQ(HexDump(WriteBlocks(tmp.file(L"g.bin"), c.gather, c.blocks, c.header)), HexDump(expected)) << c.name;
  }
}

// The fields of a record through IO, gathered and not, and read back.
TEST(JFileIO, GatheredFieldsReadBack) {
  TempDir tmp;
  Record out;
  JFile w;
  // The fields before the text take 109 bytes, so a buffer of 16 fills several times in the middle
  // of the record.
  w.gatherWrites(16);
  w.open(tmp.file(L"r.bin").c_str(), L"wb");
  out.IO(w);
  w.close();
  EXPECT_EQ(HexDump(ReadFileBytes(tmp.file(L"r.bin"))), HexDump(RecordBytes()));
  Record in;
  in.zero();
  JFile r;
  r.gatherWrites(16); // reading takes no notice
  r.open(tmp.file(L"r.bin").c_str(), L"rb");
  in.IO(r);
  EXPECT_TRUE(r.atEOF());
  EXPECT_EQ(in.ll, out.ll);
  EXPECT_TRUE(in.text == out.text);
}

// On a full disk gathered bytes fail where they go out: at a flush, a move,
// the close, the end of gathering, or the write that found the buffer full
// (the block then passed on is larger than any buffer of the C library).
TEST(JFileIO, AFullDiskFailsGatheredWritesWhereverTheBytesGoOut) {
  std::string const diskFull = "Could not write to file.\nNo space left on device.";
  // Large enough that the gathered bytes, once passed on, do not fit in the C library's own
  // buffer, where the error would stay unseen until later.
  unsigned const gather = 256 * 1024;
  struct Case {
    char const *step;
    // Number of bytes gathered before the step. Steps that push everything to the disk need only
    // 4. Ending the gathering hands the bytes just to the stream, so it needs a nearly full buffer
    // for the error to show at once. With 262143 bytes held, two more exceed the 262144 allowed.
    unsigned held;
    void (*action)(JFile &);
  } cases[] = {
      {"flush", 4, [](JFile &f) { f.flush(); }},
      {"close", 4, [](JFile &f) { f.close(); }},
      {"seekTo", 4, [](JFile &f) { f.seekTo(0); }},
      {"rewind", 4, [](JFile &f) { f.rewind(); }},
      {"setTimes", 4, [](JFile &f) { f.setTimes(1000000000, 1000000000); }},
      {"end of gathering", gather - 1, [](JFile &f) { f.gatherWrites(0); }},
      {"the write past a full buffer", gather - 1, [](JFile &f) { f.write("ab", 2); }},
      {"a block as large as the buffer", 0, [](JFile &f) {
         std::vector<char> block(256 * 1024, 'x');
         f.write(block.data(), static_cast<unsigned>(block.size()));
       }},
  };
  for (auto &c : cases) {
    JFile f;
    f.gatherWrites(gather);
    f.open(FullDiskFile().c_str(), L"wb");
    std::vector<char> held(c.held, 'h');
    if (c.held) f.write(held.data(), c.held); // gathered: nothing has failed yet
    EXPECT_EQ(ErrorText([&] { c.action(f); }), diskFull) << c.step;
    // Ending the gathering would send out any bytes still held and fail again; that it does not
    // shows that the failed bytes were dropped.
    EXPECT_NO_THROW(f.gatherWrites(0)) << c.step << ": nothing is held after the failure";
  }
  // Not closed by its owner: closed quietly on destruction.
  {
    JFile f;
    f.gatherWrites(gather);
    f.open(FullDiskFile().c_str(), L"wb");
    f.write("held", 4);
  }
  JFile f;
  f.gatherWrites(gather);
  f.open(FullDiskFile().c_str(), L"wb");
  f.write("held", 4);
  EXPECT_EQ(ErrorText([&] { f.close(); }), diskFull);
  EXPECT_FALSE(f.isOpen());
  EXPECT_NO_THROW(f.close());
}

TEST(JFileIO, ReadingMovesReportTheirResult) {
  TempDir tmp;
  WriteFileBytes(tmp.file(L"r.bin"), {1, 2, 3});
  JFile f;
  f.open(tmp.file(L"r.bin").c_str(), L"rb");
  EXPECT_NE(f.seekTo(-5), 0); // as the C library says, no exception
  // The refused move has left the stream usable.
  EXPECT_EQ(f.seekTo(1), 0);
  EXPECT_EQ(f.getChar(), 2);
  EXPECT_NO_THROW(f.close());
}

// File header

std::vector<uint8_t> GenFileHeader() {
  ByteWriter w;
  w.u32(0x12345678).i32(2).i32(100).fixedText(L"GenFile", 101).i16(1).i16(0).i16(6).i16(2).i32(0);
  return w.get();
}

TEST(FileHeader, WrittenByteForByte) {
  TempDir tmp;
  JFile f(tmp.file(L"model.cmp").c_str());
  // The file has only a name so far; WriteHeader opens it and leaves it open, so the close below
  // is needed before the bytes are read.
  WriteHeader(f, JString(L"GenFile"), 1, 0);
  f.close();
  std::vector<uint8_t> bytes = ReadFileBytes(tmp.file(L"model.cmp"));
  ASSERT_EQ(bytes.size(), 226u);
  EXPECT_EQ(HexDump(bytes), HexDump(GenFileHeader()));
}

TEST(FileHeader, ReadsVersionTwoAndVersionOne) {
  TempDir tmp;
  ByteWriter v2;
  // The last value lies behind the header. The position of 226 checked below shows that ReadHeader
  // stops in front of it.
  v2.u32(0x12345678).i32(2).i32(100).fixedText(L"GenFile", 101).i16(3).i16(4).i16(6).i16(2).i32(55).i32(0xABCD);
  v2.saveTo(tmp.file(L"v2.cmp"));
  // Version 1: no release numbers, the reserved word at offset 218; the magic is not checked.
  ByteWriter v1;
  v1.u32(0xDEADBEEF).i32(1).i32(100).fixedText(L"GenFile", 101).i16(7).i16(-1).i32(77).i32(0xABCD);
  ASSERT_EQ(v1.size(), 226u);
  v1.saveTo(tmp.file(L"v1.cmp"));

  JFile f2(tmp.file(L"v2.cmp").c_str());
  JFileHeader h;
  ReadHeader(f2, h, JString(L"GenFile"));
  EXPECT_EQ(h.version, 3);
  EXPECT_EQ(h.subVersion, 4);
  EXPECT_EQ(h.release[0], 6);
  EXPECT_EQ(h.release[1], 2);
  EXPECT_EQ(h.reserved, 55);
  EXPECT_EQ(f2.getPos(), 226);
  EXPECT_EQ(f2.IOMode(), 1);

  JFile f1(tmp.file(L"v1.cmp").c_str());
  // Reuses the structure that still holds release 6 and 2 from the first file; a version 1 header
  // has no such numbers, so ReadHeader must set them to 0.
  ReadHeader(f1, h, JString(L"GenFile"));
  EXPECT_EQ(static_cast<uint32_t>(h.magic), 0xDEADBEEFu);
  EXPECT_EQ(h.version, 7);
  EXPECT_EQ(h.subVersion, -1);
  EXPECT_EQ(h.release[0], 0);
  EXPECT_EQ(h.release[1], 0);
  EXPECT_EQ(h.reserved, 77);
  // Without the two release numbers the header is 4 bytes shorter, 222 instead of 226, and the
  // next value is read from there.
  EXPECT_EQ(f1.getPos(), 222);
  int next = 0;
  f1.IO(&next);
  EXPECT_EQ(next, 0xABCD);
}

TEST(FileHeader, TypeNameIsComparedExactly) {
  TempDir tmp;
  ByteWriter w;
  // Differs from the wanted name only in case, which is enough to be refused.
  w.u32(0x12345678).i32(2).i32(100).fixedText(L"genfile", 101).i16(1).i16(0).i16(6).i16(2).i32(0);
  w.saveTo(tmp.file(L"lower.cmp"));
  JFile f(tmp.file(L"lower.cmp").c_str());
  JFileHeader h;
  EXPECT_EQ(ErrorText([&] { ReadHeader(f, h, JString(L"GenFile")); }), "Not a \"GenFile\" file.");
}

TEST(FileHeader, TypeNameOfExactlyHundredCharacters) {
  TempDir tmp;
  std::wstring hundred;
  // A hundred characters fill the 101 places up to the terminator, so a name cut one short or a
  // lost terminator is noticed.
  for (int i = 0; i < 100; ++i) hundred += static_cast<wchar_t>(L'A' + i % 26);
  JFile f(tmp.file(L"long.bin").c_str());
  WriteHeader(f, JString(hundred.c_str()), 2, 1);
  f.close();
  ByteWriter expected;
  expected.u32(0x12345678).i32(2).i32(100).fixedText(hundred, 101).i16(2).i16(1).i16(6).i16(2).i32(0);
  EXPECT_EQ(HexDump(ReadFileBytes(tmp.file(L"long.bin"))), HexDump(expected.get()));
  JFileHeader h;
  // The file was closed after writing; ReadHeader opens it again by its stored name.
  ReadHeader(f, h, JString(hundred.c_str()));
  EXPECT_EQ(std::wstring(h.type), hundred);
  EXPECT_EQ(h.type[100], 0);
  // A longer name is cut to its first 100 characters.
  JFile g(tmp.file(L"longer.bin").c_str());
  WriteHeader(g, JString((hundred + L"XYZ").c_str()), 1, 0);
  g.close();
  // Compares only the name field, 202 bytes from offset 12, because the version numbers of the two
  // headers differ.
  EXPECT_EQ(HexDump(ReadFileBytes(tmp.file(L"longer.bin")), 12, 202), HexDump(expected.get(), 12, 202));
}

TEST(FileHeader, RewritingInPlaceKeepsWhatFollows) {
  TempDir tmp;
  JFile f(tmp.file(L"in.bin").c_str());
  WriteHeader(f, JString(L"GenFile"), 1, 0);
  int tail = 0x11223344;
  f.IO(&tail);
  f.close();
  // "r+b" keeps the contents, where "wb" would empty the file and lose the tail. Because that mode
  // allows both directions, the next line states that IO is to write.
  f.open(L"r+b");
  f.setIOMode(2);
  // The file is already open, so the header goes to the current position, the start, without a new
  // open that could truncate it.
  WriteHeader(f, JString(L"GenFile"), 9, 8);
  f.close();
  std::vector<uint8_t> bytes = ReadFileBytes(tmp.file(L"in.bin"));
  ASSERT_EQ(bytes.size(), 230u);
  // Version 9 and subversion 8 as little-endian 16-bit values; the four bytes after the header,
  // from 226, are untouched.
  EXPECT_EQ(HexDump(bytes, 214, 4), "09 00 08 00 ");
  EXPECT_EQ(HexDump(bytes, 226), "44 33 22 11 ");
}

TEST(FileHeader, TruncatedFileFailsWithTheEndOfFileError) {
  TempDir tmp;
  std::vector<uint8_t> cut = GenFileHeader();
  // Cuts the file inside the name field, which covers offsets 12 to 213.
  cut.resize(100);
  WriteFileBytes(tmp.file(L"cut.cmp"), cut);
  JFile f(tmp.file(L"cut.cmp").c_str());
  JFileHeader h;
  EXPECT_EQ(ErrorText([&] { ReadHeader(f, h, JString(L"GenFile")); }),
            "Error reading \"" + Narrow(tmp.file(L"cut.cmp")) + "\".\nEOF while reading.");
}

// Lines and printed text

TEST(JFileText, GetLine) {
  TempDir tmp;
  struct Case {
    std::string content;
    // A return of 1 means a line was read, even an empty one; 0 means the end, with an empty text.
    // A last line without a line feed still counts as a line.
    std::vector<std::pair<int, std::string>> lines; // return value and text, call by call
  } cases[] = {
      {"", {{0, ""}, {0, ""}}},
      {"abc\r\n", {{1, "abc"}, {0, ""}}},
      {"abc\ndef", {{1, "abc"}, {1, "def"}, {0, ""}}},
      {"\n\nx\n", {{1, ""}, {1, ""}, {1, "x"}, {0, ""}}},
      {"ab\rcd\n", {{1, "ab"}, {0, ""}}}, // a carriage return hides the rest of the line
  };
  for (auto &c : cases) {
    WriteFileBytes(tmp.file(L"l.txt"), Bytes(c.content));
    JFile f;
    // Binary mode keeps the C library from turning CR LF into LF, so getLine itself has to deal
    // with the carriage return.
    f.open(tmp.file(L"l.txt").c_str(), L"rb");
    for (auto &expected : c.lines) {
      // The old text must be gone after each call, also when the end of the file is reported.
      JString line(L"junk");
      EXPECT_EQ(f.getLine(line), expected.first) << c.content;
      EXPECT_EQ(Narrow(W(line)), expected.second) << c.content;
    }
  }
}

TEST(JFileText, GetLineRefusesLinesThatDoNotFit) {
  TempDir tmp;
  // The longest line that fits has 1024 characters; the second line has one more.
  WriteFileBytes(tmp.file(L"fit.txt"), Bytes(std::string(1024, 'a') + "\n" + std::string(1025, 'b') + "\n"));
  JFile f;
  f.open(tmp.file(L"fit.txt").c_str(), L"rb");
  JString line;
  EXPECT_EQ(f.getLine(line), 1);
  EXPECT_EQ(line.length(), 1024);
  EXPECT_EQ(ErrorText([&] { f.getLine(line); }), "Line to long.");

  // The narrow form with a small buffer: len - 1 bytes fit, a carriage return counts.
  WriteFileBytes(tmp.file(L"small.txt"), Bytes("abcd\nabc\r\nab\r\n"));
  // Opens another file while the first is still open and stopped in the middle of a line; reading
  // starts afresh in the new one.
  f.open(tmp.file(L"small.txt").c_str(), L"rb");
  char buf[5];
  EXPECT_EQ(f.getLine(buf, 5), 1);
  EXPECT_STREQ(buf, "abcd");
  EXPECT_EQ(f.getLine(buf, 5), 1);
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(f.getLine(buf, 5), 1);
  EXPECT_STREQ(buf, "ab");
  WriteFileBytes(tmp.file(L"over.txt"), Bytes("abcd\r\n"));
  f.open(tmp.file(L"over.txt").c_str(), L"rb");
  // "abcd" and the carriage return are 5 bytes, one more than the 4 that fit, although the text
  // alone would.
  EXPECT_EQ(ErrorText([&] { f.getLine(buf, 5); }), "Line to long.");
}

TEST(JFileText, GetLineWidensEachByteAsSigned) {
  TempDir tmp;
  WriteFileBytes(tmp.file(L"hi.txt"), {'a', 0xE9, '\n'});
  JFile f;
  f.open(tmp.file(L"hi.txt").c_str(), L"rb");
  JString line;
  f.getLine(line);
  ASSERT_EQ(line.length(), 2);
  // As a signed char 0xE9 is -23, and widening it to 16 bits copies the sign: 0xFFE9, not 0x00E9.
  EXPECT_EQ(line[1], 0xFFE9);
}

TEST(JFileText, PrintedBytes) {
  TempDir tmp;
  JFile f;
  f.open(tmp.file(L"p.txt").c_str(), L"wb");
  JString name(L"ok");
  // %U writes the low byte of each wide character: 0x263A becomes 0x3A, a colon, and 0xE9 stays as
  // it is.
  wchar_t high[] = {L'\x263A', L'\xE9', 0};
  f.print("%d-%S|%U", 42, &name, high);
  f.wprint("%S", &name);
  // Of the 9 columns "abc" takes 3 and the rest is split, 3 stars on each side. In the next call
  // the text is wider than the 2 columns and is printed whole, without stars.
  f.printHeading(9, '*', "%s", "abc");
  f.printHeading(2, '*', "%s", "abcd");
  f.printBoxBar(4, '#');
  f.printBoxLines(2, 5, '|');
  f.printBox(8, 1, '+', "%s", "Hi");
  f.close();
  // The text from wprint has two bytes per character and no terminator. It contains zeros, so its
  // length of 4 is given explicitly; otherwise the string would end after the "o".
  std::string expected = std::string("42-ok|:\xE9") + std::string("o\0k\0", 4) + "***abc***\nabcd\n" + "####\n" +
                         "|   |\n|   |\n" + "++++++++\n+      +\n+ Hi   +\n+      +\n++++++++\n";
  std::vector<uint8_t> bytes = ReadFileBytes(tmp.file(L"p.txt"));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
}

// File system information

TEST(JFileStat, StatusTimesAndSize) {
  TempDir tmp;
  WriteFileBytes(tmp.file(L"s.bin"), {1, 2, 3, 4, 5});
  JFile f(tmp.file(L"s.bin").c_str());
  EXPECT_EQ(f.getSize(), 5);
  EXPECT_TRUE(f.isReg());
  EXPECT_FALSE(f.isDir());
  // The access time comes first, the modification time second; different values show a mix-up.
  f.setTimes(1000000000L, 1100000000L);
  EXPECT_EQ(f.getModTime(), 1100000000L);
  EXPECT_EQ(f.getAccessTime(), 1000000000L);
  EXPECT_EQ(GetModTime(tmp.file(L"s.bin").c_str()), 1100000000L);
  // For a missing file the free function returns 0, while the getSize method below throws.
  EXPECT_EQ(GetModTime(tmp.file(L"none.bin").c_str()), 0);

  JFile folder((tmp.path() + L"\\").c_str());
  EXPECT_TRUE(folder.isDir());
  JFile missing(tmp.file(L"none.bin").c_str());
  EXPECT_EQ(ErrorText([&] { missing.getSize(); }).rfind("stat failed.\n", 0), 0u);
}

TEST(JFileStat, SetTimesThroughTheStreamSurvivesTheLastWrite) {
  TempDir tmp;
  JFile f;
  f.open(tmp.file(L"t.bin").c_str(), L"wb");
  int v = 5;
  f.IO(&v);
  // The 4 bytes may still be buffered here and must go out before the times are set. Written at
  // the close instead, they would replace the modification time with the current one.
  f.setTimes(1000000000L, 1200000000L);
  f.close();
  EXPECT_EQ(GetModTime(tmp.file(L"t.bin").c_str()), 1200000000L);
  EXPECT_EQ(ReadFileBytes(tmp.file(L"t.bin")).size(), 4u);
}

// Other attributes are kept; "normal" never joins another bit. Some file
// systems keep no archive bit of their own: there only setting is seen.
TEST(JFileStat, ArchiveBit) {
  TempDir tmp;
  WriteFileBytes(tmp.file(L"a.bin"), {1});
  JString path(tmp.file(L"a.bin").c_str());
  // Gives the file one other attribute to be kept and at the same time takes away the archive bit
  // a new file may have; the next line finds out whether the file system really dropped it.
  SetFileAttributesW(path, FILE_ATTRIBUTE_HIDDEN);
  bool holdsClear = (GetFileAttributesW(path) & FILE_ATTRIBUTE_ARCHIVE) == 0;

  EXPECT_TRUE(SetArchiveBit(path));
  EXPECT_TRUE(GetArchiveBit(path));
  EXPECT_TRUE(GetFileAttributesW(path) & FILE_ATTRIBUTE_HIDDEN);
  EXPECT_TRUE(ClearArchiveBit(path));
  EXPECT_TRUE(GetFileAttributesW(path) & FILE_ATTRIBUTE_HIDDEN);
  if (holdsClear) {
    EXPECT_FALSE(GetArchiveBit(path));
    EXPECT_TRUE(ToggleArchiveBit(path));
    EXPECT_TRUE(GetArchiveBit(path));
    EXPECT_TRUE(ToggleArchiveBit(path));
    EXPECT_FALSE(GetArchiveBit(path));
  }
  SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
  EXPECT_TRUE(ClearArchiveBit(path)); // nothing left: "normal" alone
  // FILE_ATTRIBUTE_NORMAL is valid only alone, so it has to give way when the archive bit is set.
  EXPECT_TRUE(SetArchiveBit(path));
  EXPECT_TRUE(GetArchiveBit(path));

  JString missing(tmp.file(L"none").c_str());
  // For a missing file Windows returns INVALID_FILE_ATTRIBUTES, which has every bit set, so
  // testing the archive bit alone would give true.
  EXPECT_FALSE(GetArchiveBit(missing));
  EXPECT_FALSE(SetArchiveBit(missing));
  EXPECT_FALSE(ClearArchiveBit(missing));
  EXPECT_FALSE(ToggleArchiveBit(missing));
}

// File-name functions

TEST(JFileNameFunctions, Validity) {
  // Folder names allow the colon and backslash in addition to what file names allow. Both refuse
  // empty text, slashes, wildcards, control characters and characters above 0x7F.
  struct Case {
    std::wstring text;
    bool file, dir;
  } cases[] = {
      {L"", false, false},
      {L"my file.dat", true, true},
      {L" $%'-_@~`!()^#&+,.;=[]", true, true},
      {L"a/b", false, false},
      {L"a:b", false, true},
      {L"C:\\data\\x.dat", false, true},
      {L"a*b", false, false},
      {L"a?b", false, false},
      {L"caf\xE9", false, false},
      {L"tab\tx", false, false},
  };
  for (auto &c : cases) {
    EXPECT_EQ(IsValidFileName(JString(c.text.c_str())), c.file) << Narrow(c.text);
    EXPECT_EQ(IsValidDirName(JString(c.text.c_str())), c.dir) << Narrow(c.text);
  }
  EXPECT_FALSE(IsValidFileNameChar(-23)); // a narrow byte above 0x7F
  EXPECT_FALSE(IsValidFileNameChar(0));
  // Refused characters are dropped and not replaced, so the remaining letters close up.
  EXPECT_EQ(W(MakeValidFileName(JString(L"a<b>:c|d\"e?f*g/h\\i\xE9.dat"))), L"abcdefghi.dat");
}

TEST(JFileNameFunctions, FileExists) {
  TempDir tmp;
  WriteFileBytes(tmp.file(L"e.bin"), {1});
  EXPECT_TRUE(FileExists(JString(tmp.file(L"e.bin").c_str())));
  // A folder counts as existing too.
  EXPECT_TRUE(FileExists(JString(tmp.path().c_str())));
  EXPECT_FALSE(FileExists(JString(tmp.file(L"none.bin").c_str())));
  EXPECT_FALSE(FileExists(JString()));
  SetEnvironmentVariableW(L"TV_EXISTS", tmp.path().c_str());
  EXPECT_TRUE(FileExists(JString(L"[TV_EXISTS]\\e.bin")));
  SetEnvironmentVariableW(L"TV_EXISTS", nullptr);
  EXPECT_FALSE(FileExists(JString(L"[TV_EXISTS]\\e.bin"))); // no variable, no file; nothing thrown
}

TEST(JFileNameFunctions, RelativePathToTheCurrentFolder) {
  TempDir tmp;
  CreateDirectoryW(tmp.file(L"sub").c_str(), nullptr);
  CurrentFolder here(tmp.file(L"sub"));
  // Only paths below the current folder are shortened, and the match must end at a backslash:
  // "sub2" begins with "sub" but stays whole. The folder itself and paths that are already
  // relative come back unchanged.
  struct Case {
    std::wstring path, expected;
  } cases[] = {
      {tmp.file(L"sub\\x\\f.dat"), L"x\\f.dat"},
      {tmp.file(L"SUB\\f.dat"), L"f.dat"}, // case does not matter
      {tmp.file(L"sub2\\f.dat"), tmp.file(L"sub2\\f.dat")},
      {tmp.file(L"sub"), tmp.file(L"sub")},
      {L"rel\\f.dat", L"rel\\f.dat"},
  };
  for (auto &c : cases) EXPECT_EQ(W(GetRelPath(c.path.c_str())), c.expected) << Narrow(c.path);
}

TEST(SysErrorMode, RestoresTheModeItFound) {
  // SetErrorMode returns the mode it replaces. Starting from 0 gives a known state, and the checks
  // below pass in the mode they expect, so that looking does not change it.
  UINT before = SetErrorMode(0);
  {
    JSysErrorMode quiet;
    EXPECT_EQ(SetErrorMode(SEM_FAILCRITICALERRORS), static_cast<UINT>(SEM_FAILCRITICALERRORS));
    {
      // The given mode replaces the outer one and is not combined with it; when this object goes,
      // the outer mode is back.
      JSysErrorMode other(SEM_NOOPENFILEERRORBOX);
      EXPECT_EQ(SetErrorMode(SEM_NOOPENFILEERRORBOX), static_cast<UINT>(SEM_NOOPENFILEERRORBOX));
    }
    EXPECT_EQ(SetErrorMode(SEM_FAILCRITICALERRORS), static_cast<UINT>(SEM_FAILCRITICALERRORS));
  }
  // Checks that the outer object has restored 0, and gives the process back the mode it had before
  // the test.
  EXPECT_EQ(SetErrorMode(before), 0u);
}
