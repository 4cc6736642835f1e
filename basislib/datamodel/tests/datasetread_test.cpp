// Reading data files into a data set: every kind of sample value into its
// array, over-range flags, block boundaries, byte-swapped converted files,
// short and long files, the notices and their order, the configuration
// question, refused headers, entries without samples, stepping through a cal,
// the cal's set-up offer, and live sample records.
#include "readfixture.h"
#include <basislib/history.h>
#include <basislib/historydlg.h>
#include <basislib/samplereading.h>
#include <basislib/vectorunit.h>
#include <tavik/jmemory.h>
#include <climits>
#include <cstring>
#include <gtest/gtest.h>

using namespace readfixture;
using datafile::Info;
using datafile::Samples;

namespace {

// One record of every kind the reader stores, and kinds it skips: 44 bytes.
//   0 DATA16 chan 0 | 4 DATA32 chan 1 | 12 GAIN | 14 ENC | 18 STAT | 22 TIME
//  30 FLAGS | 34 IDX | 38 RMS | 40 INPUT (both skipped)
int const ALL_KINDS_BYTES = 44;

// Info takes the kind, the index within that kind, the byte offset, the frequency, the test coil
// and the context, in that order: the read test finds test coil 2 and context 1 in the gain
// channel made from (GAIN, 0, 12, 0, 2, 1). The sample count is only what the header claims; the
// samples are built separately and must use these same offsets.
fixture::Header AllKindsHeader(unsigned numSample) {
  fixture::Header h;
  h.num_sample = numSample;
  h.bytes_per_sample = ALL_KINDS_BYTES;
  h.sample_rate = 400;
  h.config_name = L"ALL KINDS";
  h.row = 12;
  h.col = 34;
  h.sec = 1;
  h.comment = L"all kinds";
  fixture::Chan a = Info(datafile::DATA16, 0, 0, 400000, 1, 0);
  a.span = 2480;
  a.rot = 30;
  a.coil_mode = 2;
  a.y_factor = 1.25;
  a.coil_gain = -3;
  fixture::Chan b = Info(datafile::DATA32, 1, 4, 100000, 2, 1);
  b.probe_coil = 5;
  h.chans = {a, b, Info(datafile::GAIN, 0, 12, 0, 2, 1), Info(datafile::ENC, 0, 14, 0, 3, 0),
             Info(datafile::STAT, 0, 18, 0, 1, 1), Info(datafile::TIME, 0, 22), Info(datafile::FLAGS, 0, 30),
             Info(datafile::IDX, 0, 34), Info(datafile::RMS, 0, 38), Info(datafile::INPUT, 0, 40)};
  return h;
}

// Stays within -10000 to 9999, inside the over-range limits, so files built from it raise no
// flags. Sample 540 gives 19980 - 10000 = 9980, and sample 541 wraps to 17 - 10000 = -9983.
int X16(int i) { return (i * 37) % 20000 - 10000; }
// Runs from 5000 down to -3999 with another period than X16, so x and y read in the wrong order do
// not match.
int Y16(int i) { return 5000 - (i * 13) % 9000; }
// Goes from -150 to 149 and starts again every 300 samples; the negative half shows whether the
// 16-bit gain keeps its sign.
int Gain(int i) { return i % 300 - 150; }
// The two halves hold different numbers, so a stamp cut to 32 bits or put together the wrong way
// round is noticed: sample 2 gives 0x0000000200000006.
int64_t Time(int i) { return (static_cast<int64_t>(i) << 32) | (i * 3); }

// The setters take byte offsets within the record that record() has just begun, so these numbers
// must agree with those in AllKindsHeader.
Samples AllKindsSamples(int n) {
  Samples s(ALL_KINDS_BYTES);
  for (int i = 0; i < n; ++i) {
    s.record().data16(0, X16(i), Y16(i)).data32(4, i, -2 * i).i16(12, Gain(i)).i32(14, i * 11);
    // The status word has its top bit set in every sample, so a reader that drops or misplaces the
    // high half fails at sample 0 already.
    s.i32(18, static_cast<int32_t>(0x80000000u | i)).i64(22, Time(i)).i32(30, i * 5).i32(34, i);
    // The two skipped kinds get a value that is not zero and fits none of the patterns, so that it
    // would show if it leaked into a neighbouring array.
    s.i16(38, 0x7777).i16(40, 0x7777);
  }
  return s;
}

// A plain file: n samples of `chans` 16-bit channels at 4 bytes a channel; the
// value of sample i, channel c is (1000 c + i % 997, -(i % 991)).
fixture::Header PlainHeader(unsigned n, int chans, unsigned freq = 400000, int bytesPerSample = 0) {
  // A bytesPerSample of 0 means packed records, 4 bytes for each channel; a larger value leaves
  // unused bytes after the channels. The frequency is divided by the channel's number plus one, so
  // three channels at 400000 get 400000, 200000 and 133333, and test coils 1, 2 and 3.
  fixture::Header h;
  h.num_sample = n;
  h.bytes_per_sample = bytesPerSample ? bytesPerSample : 4 * chans;
  h.sample_rate = 400;
  for (int c = 0; c < chans; ++c) h.chans.push_back(Info(datafile::DATA16, c, 4 * c, freq / (c + 1), c + 1));
  return h;
}

// Must be given the same channel count and record size as PlainHeader, since each works out the
// layout for itself.
Samples PlainSamples(int n, int chans, int bytesPerSample = 0) {
  Samples s(bytesPerSample ? bytesPerSample : 4 * chans);
  for (int i = 0; i < n; ++i) {
    s.record();
    for (int c = 0; c < chans; ++c) s.data16(4 * c, 1000 * c + i % 997, -(i % 991));
  }
  return s;
}

// The points that differ from the plain pattern; "" when all agree.
std::string PlainMismatch(DataSet const &ds, int n, int chans) {
  // The count is checked before the points, so the loop cannot run past a shorter array. The
  // moduli 997 and 991 share no factor, so a pair (x, y) comes back only after 988027 samples, and
  // a block stored at the wrong place shows up. Channel 2 at sample 1000 must hold (2003, -9).
  for (int c = 0; c < chans; ++c) {
    if (ds.chans[c].numPoint() != n) return "channel " + std::to_string(c) + " has " +
                                             std::to_string(ds.chans[c].numPoint()) + " points";
    for (int i = 0; i < n; ++i)
      if (ds.chans[c][i] != JPoint<int>(1000 * c + i % 997, -(i % 991)))
        return "channel " + std::to_string(c) + " point " + std::to_string(i);
  }
  return "";
}

// Returns the live list, not a copy: what Heard().clear() removes is gone here too, so a test
// clears the list before the read whose notices it wants to compare.
std::vector<std::string> const &H() { return Heard(); }

// Four neighbouring 16-bit channels in a record of 22 bytes, a gain at byte 16
// and an encoder count at byte 18.
fixture::Header GainEncoderHeader(unsigned n) {
  // The channels take bytes 0 to 15, the 2-byte gain 16 and 17 and the 4-byte count 18 to 21,
  // which fills the 22 bytes with no gap.
  fixture::Header h = PlainHeader(n, 4, 400000, 22);
  h.chans.push_back(Info(datafile::GAIN, 0, 16));
  h.chans.push_back(Info(datafile::ENC, 0, 18));
  return h;
}

// Everything a file's samples fill in a data set.
struct Arrays {
  // One inner list per channel, in channel order, so a comparison also fails when the number of
  // channels or of points differs.
  std::vector<std::vector<JPoint<int>>> points;
  std::vector<char> over;
  std::vector<COLORREF> colours;
  std::vector<std::vector<short>> gains;
  std::vector<std::vector<long>> counts;
  std::vector<std::vector<unsigned long>> status;
  std::vector<int> flags;
  std::vector<long long> times;
};

// Copies the elements out of the array; an empty array gives an empty vector.
template <class T> std::vector<T> Values(JArray<T> const &a) { return std::vector<T>(a.items, a.items + a.getCount()); }

// Takes a copy of everything, so the result of one read can be kept while the next read writes
// over the same data set.
Arrays ArraysOf(DataSet const &ds) {
  Arrays a;
  for (int c = 0; c < ds.numChan(); ++c) a.points.push_back(Values(ds.chans[c].points));
  a.over = Values(ds.over_range);
  a.colours = Values(ds.point_colors);
  for (int k = 0; k < ds.gain_chans.getCount(); ++k) a.gains.push_back(Values(ds.gain_chans[k].gains));
  for (int k = 0; k < ds.encoder_chans.getCount(); ++k) a.counts.push_back(Values(ds.encoder_chans[k].counts));
  // The status elements are structures, so their words are taken out one by one to get plain
  // numbers that the test macros can compare and print.
  for (int k = 0; k < ds.status_chans.getCount(); ++k) {
    std::vector<unsigned long> words;
    for (int i = 0; i < ds.status_chans[k].status.getCount(); ++i) words.push_back(ds.status_chans[k].status[i].word);
    a.status.push_back(words);
  }
  a.flags = Values(ds.flag_words);
  a.times = Values(ds.time_stamps);
  return a;
}

// The sample reading of the test, with or without the vector instructions,
// and the defaults again after it.
class ReadingMode {
public:
  // Both settings are global, so the object has to be alive while readFile runs.
  explicit ReadingMode(SampleReading const &how, bool vector = true) {
    SetSampleReading(how);
    AllowVectorUnit(vector);
  }
  // Puts the defaults back, not the settings found on entry. One ReadingMode inside another would
  // therefore end the outer one's mode early.
  ~ReadingMode() {
    SetSampleReading(SampleReading());
    AllowVectorUnit(true);
  }
};

// Values at the edges: of the over-range test, of 16 and of 32 bits.
int const EDGES16[] = {24575, 24576, -24576, -24577, 32767, -32768, 0, -1};
// 24575 and -24576 are the last values in range, and each stands beside its first neighbour out of
// range. INT_MIN has no positive counterpart in 32 bits, so a range test that negates its value
// goes wrong on it.
int32_t const EDGES32[] = {INT_MAX, INT_MIN, 24575, 24576, -24576, -24577, 0, -1};

} // namespace

// A block takes 372 records, 16368 bytes, so the 1000 samples arrive as 372, 372 and 256: two full
// blocks and a shorter last one.
TEST_F(ReadFileTest, EveryKindOfValueLandsInItsArray) {
  int const n = 1000; // 372 records a block: three blocks
  write(1, 12, 34, 1, datafile::DataFile(AllKindsHeader(n), AllKindsSamples(n)));
  openCal();
  ASSERT_TRUE(ds->readFile(1, 0));
  EXPECT_EQ(1, ds->cur_file);
  ASSERT_EQ(n, ds->numPoint());
  ASSERT_EQ(2, ds->numChan());
  ASSERT_EQ(1, ds->gain_chans.getCount());
  ASSERT_EQ(1, ds->encoder_chans.getCount());
  ASSERT_EQ(1, ds->status_chans.getCount());
  ASSERT_EQ(n, ds->time_stamps.getCount());
  ASSERT_EQ(n, ds->flag_words.getCount());
  ASSERT_EQ(n, ds->over_range.getCount());
  // Counts failures and ends the loop after five, so that one misplaced field does not print a
  // thousand lines.
  int wrong = 0;
  for (int i = 0; i < n && wrong < 5; ++i) {
    bool ok = ds->chans[0][i] == JPoint<int>(X16(i), Y16(i)) && ds->chans[1][i] == JPoint<int>(i, -2 * i) &&
              ds->gain_chans[0][i] == Gain(i) && ds->encoder_chans[0][i] == i * 11 &&
              ds->status_chans[0][i].word == (0x80000000u | i) && ds->time_stamps[i] == Time(i) &&
              ds->flag_words[i] == i * 5 && ds->over_range[i] == 0;
    // The comma expression adds one to the count and hands an empty string to the message, which
    // keeps the report and its counting in one statement.
    if (!ok) ADD_FAILURE() << "sample " << i << " of " << n << (++wrong, "");
  }
  // The channels take their acquisition fields, the side channels their keys.
  Channel const &a = ds->chans[0], &b = ds->chans[1];
  // From here on each header field has a value of its own where possible, so that two fields
  // exchanged on the way to the channel are noticed.
  EXPECT_EQ(400000, a.freq);
  EXPECT_EQ(2480, a.span);
  EXPECT_EQ(30, a.rotation);
  EXPECT_EQ(2, a.coil_mode);
  EXPECT_EQ(1.25, a.y_factor);
  // The header's coil_gain arrives in the channel under the name aux_code, with its sign.
  EXPECT_EQ(-3, a.aux_code);
  EXPECT_EQ(1, b.number);
  // The index of 1 in the header gives both the channel's number and its number within its type.
  EXPECT_EQ(1, b.type_number);
  EXPECT_EQ(2, b.test_coil);
  EXPECT_EQ(5, b.probe_coil);
  EXPECT_EQ(1, b.context);
  EXPECT_EQ(1, ds->gain_chans[0].context);
  EXPECT_EQ(2, ds->gain_chans[0].test_coil);
  EXPECT_EQ(3, ds->encoder_chans[0].test_coil);
  EXPECT_EQ(1, ds->status_chans[0].context);
  // The header is the file's, with its place in the cal.
  EXPECT_EQ(1u, ds->header.entry_number);
  EXPECT_EQ(12u, ds->header.row);
  // The name stored in the header is the full path of the entry, built from the same entry number,
  // row, column and last argument as in write().
  EXPECT_EQ(JString(path(1, 12, 34, 1).c_str()), ds->header.file_name);
  EXPECT_EQ(JString(L"all kinds"), ds->header.comment);
  EXPECT_EQ(0u, boxes.count()) << "the first file never asks";
  EXPECT_TRUE(area.lines.empty());
}

TEST_F(ReadFileTest, OverRangeFlagsAtTheEdgesOfTheRange) {
  // The limits are not symmetrical: -24576 is in range while 24576 is not. One coordinate beyond
  // its limit is enough, as (24576, 0) and (0, -24577) show.
  struct Case {
    int x, y;
    bool over;
  } cases[] = {{24575, -24576, false}, {24576, 0, true},   {0, -24577, true},
               {-24576, 24575, false}, {0, 0, false},      {-30000, 30000, true}};
  int n = static_cast<int>(sizeof cases / sizeof cases[0]);
  fixture::Header h = PlainHeader(n, 1);
  h.chans.push_back(Info(datafile::DATA32, 1, 4));
  // Replaces the 4 bytes PlainHeader worked out for its single channel: 4 for the 16-bit pair and
  // 8 for the 32-bit pair.
  h.bytes_per_sample = 12;
  Samples s(12);
  // Channel 0 stays at zero, so a flag can come only from the 32-bit channel, and an in-range
  // channel must not clear what another one raised.
  for (auto const &c : cases) s.record().data16(0, 0, 0).data32(4, c.x, c.y);
  Samples t(4);
  write(1, 1, 1, 0, datafile::DataFile(h, s));
  // The same values in the 16-bit channel (those that fit 16 bits).
  fixture::Header h16 = PlainHeader(n, 1);
  for (auto const &c : cases) t.record().data16(0, c.x, c.y);
  write(2, 1, 1, 0, datafile::DataFile(h16, t));
  openCal();
  ASSERT_TRUE(ds->readFile(1, 0));
  for (int i = 0; i < n; ++i) EXPECT_EQ(cases[i].over, ds->over_range[i] == 1) << "32-bit case " << i;
  // This file has one channel where the first had two, so the configuration differs.
  ASSERT_TRUE(ds->readFile(2, 0)) << "answered Yes to the configuration question";
  for (int i = 0; i < n; ++i) EXPECT_EQ(cases[i].over, ds->over_range[i] == 1) << "16-bit case " << i;
}

TEST_F(ReadFileTest, BlocksOfWholeRecordsAcrossTheirBoundaries) {
  // 20 bytes a sample: 819 records (16380 bytes) a block.
  struct Case {
    // A block holds at most 16384 bytes. The cases are 819 records with 4 bytes left over, 4096
    // records that fill it exactly, one record that fills it, one that is a byte short of it, and
    // two of 6000 bytes with 4384 left over. Each file needs more than one block: 2500 samples of
    // 20 bytes make three full blocks and 43 records.
    int bytesPerSample, n;
  } cases[] = {{20, 2500}, {4, 9000}, {16384, 5}, {16383, 4}, {6000, 9}};
  int file = 0;
  for (auto const &c : cases) {
    // Five channels need 20 bytes, so the 4-byte records get one. The check after the read repeats
    // this choice and has to change with it.
    int chans = c.bytesPerSample >= 20 ? 5 : 1;
    write(file, 3, 4, 0, datafile::DataFile(PlainHeader(c.n, chans, 400000, c.bytesPerSample),
                                            PlainSamples(c.n, chans, c.bytesPerSample)));
    ++file;
  }
  openCal();
  for (int i = 0; i < file; ++i) {
    // The layout changes from file to file, so a Yes is made ready before each read.
    boxes.answer(IDYES);
    ASSERT_TRUE(ds->readFile(i, 0)) << cases[i].bytesPerSample;
    int chans = cases[i].bytesPerSample >= 20 ? 5 : 1;
    EXPECT_EQ("", PlainMismatch(*ds, cases[i].n, chans)) << cases[i].bytesPerSample << " bytes a sample";
  }
}

// Large files are mapped and parsed by threads (four neighbouring 16-bit
// channels at once with vector instructions): the arrays are those that
// reading block by block fills, for every layout of records, at the edges of
// the windows mapped and of the threads' stretches, and for files cut short.
TEST_F(ReadFileTest, MappedReadingByThreadsFillsWhatBlocksFill) {
  struct Case {
    char const *what;
    fixture::Header header;
    Samples samples;
  };
  // The place of a case in this list is also its file number, which lets the loops below use one
  // index for both.
  std::vector<Case> cases;
  // With 22-byte records this is 198000 bytes, a little over three windows of 65536.
  int const n = 9000; // a few windows of 64 KB
  {
    fixture::Header h = GainEncoderHeader(n);
    Samples s(22);
    for (int i = 0; i < n; ++i) {
      s.record();
      // Edge values are rare and move from channel to channel: at sample 50 only channel 0 gets
      // one as x, EDGES16[2] = -24576, and at sample 51 only channel 1. The other values lie well
      // in range, so a flag depends on a single value among the four channels handled together.
      for (int c = 0; c < 4; ++c)
        s.data16(4 * c, i % 50 == c ? EDGES16[i % 8] : (i * (c + 3)) % 40000 - 20000,
                 i % 70 == c ? EDGES16[(i + 3) % 8] : 7000 - (i * (c + 7)) % 14000);
      s.i16(16, i % 64).i32(18, i * 3);
    }
    cases.push_back(Case{"four neighbouring 16-bit channels, a gain and an encoder", h, s});
  }
  cases.push_back(Case{"every kind of value", AllKindsHeader(n), AllKindsSamples(n)});
  {
    // Channel 1 is filled twice, the later value counting: no four channels of its own.
    fixture::Header h = PlainHeader(n, 4, 400000, 24);
    // Channel 1 now lies at bytes 4 and 16, channel 3 at 12 and 20. The order in this list decides
    // which value is stored last.
    h.chans.push_back(Info(datafile::DATA16, 1, 16));
    h.chans.push_back(Info(datafile::DATA16, 3, 20));
    Samples s(24);
    for (int i = 0; i < n; ++i) {
      s.record();
      // Six values are written for four channels. The multiplier c + 1 makes the two values of one
      // channel differ, so storing them in the wrong order changes the points.
      for (int c = 0; c < 6; ++c) s.data16(4 * c, (i * (c + 1)) % 50000 - 25000, EDGES16[(i + c) % 8]);
    }
    cases.push_back(Case{"channels filled twice", h, s});
  }
  {
    // Four neighbouring channels at an odd place of an odd record, after an index and before a 32-bit channel.
    fixture::Header h;
    h.num_sample = n;
    // Bytes 0 to 3 hold the index, 4 to 6 nothing, 7 to 22 the four 16-bit channels and 23 to 30
    // the 32-bit one. With 31 bytes a record, the values start at even and odd addresses in turn.
    h.bytes_per_sample = 31;
    h.sample_rate = 400;
    h.chans = {Info(datafile::IDX, 0, 0), Info(datafile::DATA16, 2, 7), Info(datafile::DATA16, 0, 11),
               Info(datafile::DATA16, 3, 15), Info(datafile::DATA16, 1, 19), Info(datafile::DATA32, 4, 23)};
    Samples s(31);
    for (int i = 0; i < n; ++i) {
      s.record().i32(0, i);
      // The channels lie in the order 2, 0, 3, 1, so c counts places in the record here, not
      // channel numbers. Storing them in their order in memory would exchange channels.
      for (int c = 0; c < 4; ++c) s.data16(7 + 4 * c, EDGES16[(i + c) % 8], (i * 11 + c) % 60000 - 30000);
      // x steps through the edges with each sample and y with every eighth, so 64 samples in a row
      // cover every pair of edge values.
      s.data32(23, EDGES32[i % 8], EDGES32[(i / 8) % 8]);
    }
    cases.push_back(Case{"odd places in an odd record", h, s});
  }
  {
    // The header promises more samples than the file holds, which ends in part of a record.
    fixture::Header h = PlainHeader(n, 4);
    // 7766 whole records of 16 bytes are followed by 7 bytes of another; both ways of reading have
    // to stop at 7766 samples.
    cases.push_back(Case{"a file cut short", h, PlainSamples(n - 1234, 4).tail(7)});
  }
  SampleReading blocks;
  blocks.path = SAMPLE_READING_BLOCKS;
  SampleReading mapped;
  mapped.path = SAMPLE_READING_MAPPED;
  // The window is no multiple of most of the record sizes used here: 2978 records of 22 bytes take
  // 65516 bytes, so the next record lies across the window's edge.
  mapped.window_bytes = 1 << 16;
  // An odd number of threads does not divide the samples of most windows evenly, which makes
  // stretches of unequal length.
  mapped.threads = 3;
  int file = 0;
  for (Case const &c : cases) write(file++, 1, 1, 0, datafile::DataFile(c.header, c.samples));
  openCal();
  for (int f = 0; f < file; ++f) {
    Arrays plain;
    {
      // The inner braces end this mode before the mapped one begins, while the copy of the arrays
      // outlives them.
      ReadingMode mode(blocks);
      boxes.answer(IDYES);
      ASSERT_TRUE(ds->readFile(f, 0)) << cases[f].what;
      plain = ArraysOf(*ds);
    }
    // The file is read again over itself, so its configuration is the same and no answer has to be
    // ready. That also keeps the arrays in place, which is why the points are overwritten first.
    for (bool vector : {true, false}) {
      ReadingMode mode(mapped, vector);
      // Other values first, so that nothing read before can pass for the file's.
      for (int c = 0; c < ds->numChan(); ++c)
        for (int i = 0; i < ds->chans[c].numPoint(); ++i) ds->chans[c][i] = JPoint<int>(12345, -12345);
      ASSERT_TRUE(ds->readFile(f, 0)) << cases[f].what;
      Arrays got = ArraysOf(*ds);
      char const *path = vector ? "vector" : "one value at a time";
      // Each array is compared on its own, so a failure names the one that differs as well as the
      // layout and the path.
      EXPECT_EQ(plain.points, got.points) << cases[f].what << ", " << path;
      EXPECT_EQ(plain.over, got.over) << cases[f].what << ", " << path;
      EXPECT_EQ(plain.colours, got.colours) << cases[f].what << ", " << path;
      EXPECT_EQ(plain.gains, got.gains) << cases[f].what << ", " << path;
      EXPECT_EQ(plain.counts, got.counts) << cases[f].what << ", " << path;
      EXPECT_EQ(plain.status, got.status) << cases[f].what << ", " << path;
      EXPECT_EQ(plain.flags, got.flags) << cases[f].what << ", " << path;
      EXPECT_EQ(plain.times, got.times) << cases[f].what << ", " << path;
    }
  }
  EXPECT_TRUE(area.lines.empty());
}

// Arrays made anew for a file (a new layout, a new length) are not cleared
// before the samples fill them: whichever way the file is read, they hold the
// file's values and nothing the heap had in their place.
TEST_F(ReadFileTest, NewArraysHoldTheFilesValuesOverUsedMemory) {
  int const n = 9000;
  // The plain values, with a gain and an encoder count.
  Samples samples(22);
  // The setters go by byte offset, so writing the gain and the count before the channels makes no
  // difference to the record.
  for (int i = 0; i < n; ++i) {
    samples.record().i16(16, i % 64).i32(18, i * 3);
    for (int c = 0; c < 4; ++c) samples.data16(4 * c, 1000 * c + i % 997, -(i % 991));
  }
  fixture::Header four = GainEncoderHeader(n);
  // A small file of one channel: going from it to the four-channel file changes both layout and
  // length, which forces new arrays.
  write(0, 1, 1, 0, datafile::DataFile(PlainHeader(50, 1), PlainSamples(50, 1)));
  write(1, 1, 1, 0, datafile::DataFile(four, samples));
  openCal();
  SampleReading blocks, mapped;
  blocks.path = SAMPLE_READING_BLOCKS;
  mapped.path = SAMPLE_READING_MAPPED;
  mapped.window_bytes = 1 << 16;
  mapped.threads = 3;
  // In the second pass the data set still holds the four-channel file, so file 0 has to be read
  // again to bring about the change once more.
  for (SampleReading const &how : {blocks, mapped}) {
    ReadingMode mode(how);
    boxes.answer(IDYES);
    ASSERT_TRUE(ds->readFile(0, 0));
    // Blocks of the arrays' sizes written over and given back, for the new arrays to be made from.
    for (size_t bytes : {n * sizeof(JPoint<int>), n * sizeof(short), n * sizeof(long), n * sizeof(COLORREF)})
      for (int k = 0; k < 6; ++k) {
        void *used = Malloc(bytes);
        ASSERT_NE(used, nullptr);
        // A short left like this reads as -23131 and a 32-bit count is negative too, while the
        // expected gains, counts and x values are all zero or more, so leftover memory cannot pass
        // for data.
        std::memset(used, 0xA5, bytes);
        Free(used);
      }
    boxes.answer(IDYES);
    ASSERT_TRUE(ds->readFile(1, 0));
    char const *way = how.path == SAMPLE_READING_BLOCKS ? "in blocks" : "mapped";
    EXPECT_EQ("", PlainMismatch(*ds, n, 4)) << way;
    ASSERT_EQ(1, ds->gain_chans.getCount()) << way;
    ASSERT_EQ(1, ds->encoder_chans.getCount()) << way;
    ASSERT_EQ(n, ds->point_colors.getCount()) << way;
    int wrong = 0;
    // Gains, counts and colours share one counter, since any single difference fails the test. The
    // plain values stay in range, so every point is expected in the data colour.
    for (int i = 0; i < n; ++i)
      wrong += ds->gain_chans[0].gains[i] != i % 64 || ds->encoder_chans[0].counts[i] != i * 3 ||
               ds->point_colors[i] != ds->colors[DSET_COLOR_DATA];
    EXPECT_EQ(0, wrong) << way;
  }
}

// The entry in the cal holds only the header; the samples lie in a second file that the header
// names, starting at data_offset.
TEST_F(ReadFileTest, ConvertedFilesHoldTheSamplesAtTheirOffset) {
  int const n = 900;
  Samples samples = AllKindsSamples(n);
  struct Case {
    int byteOrder;
    // The offsets are a small one, none at all, and one that is odd and just past a 16384-byte
    // block, so the start cannot be taken to be aligned or within the first block.
    unsigned offset;
  } cases[] = {{0, 10}, {1, 0}, {0, 16385}};
  int file = 0;
  for (auto const &c : cases) {
    std::wstring conv = tmp.file(L"conv" + std::to_wstring(file) + L".raw");
    ByteWriter bytes;
    // Filler that is not zero: a reader that ignores the offset gets 0xEE bytes in its values
    // instead of harmless zeros.
    for (unsigned i = 0; i < c.offset; ++i) bytes.u8(0xEE);
    // Order 0 goes with swapped bytes and order 1 with the samples as they are, so both branches
    // have to end in the same values.
    bytes.bytes(c.byteOrder == 0 ? samples.swapped() : samples.get());
    bytes.saveTo(conv);
    // Every file has the same channels, so going from one to the next raises no configuration
    // question, as the last check confirms.
    fixture::Header h = AllKindsHeader(n);
    h.conv_format = L"Other";
    h.conv_file_name = conv;
    h.conv_byte_order = c.byteOrder;
    h.data_offset = c.offset;
    write(file++, 1, 2, 0, fixture::DataFile(h));
  }
  openCal();
  for (int f = 0; f < file; ++f) {
    ASSERT_TRUE(ds->readFile(f, 0)) << f;
    int wrong = 0;
    for (int i = 0; i < n && wrong < 3; ++i)
      if (!(ds->chans[0][i] == JPoint<int>(X16(i), Y16(i)) && ds->chans[1][i] == JPoint<int>(i, -2 * i) &&
            ds->gain_chans[0][i] == Gain(i) && ds->time_stamps[i] == Time(i) && ds->flag_words[i] == i * 5))
        ADD_FAILURE() << "file " << f << " sample " << i << (++wrong, "");
    EXPECT_EQ(cases[f].byteOrder, ds->header.conv_byte_order);
  }
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(ReadFileTest, AShortFileIsCutToTheSamplesItHoldsAndALongOneToItsCount) {
  // The header promises 1000 samples; the file holds 600 and part of one more.
  fixture::Header shortHeader = PlainHeader(1000, 2);
  // 600 records of 8 bytes and 5 bytes of the next one: the partial record is dropped, not filled
  // up.
  write(1, 1, 1, 0, datafile::DataFile(shortHeader, PlainSamples(600, 2).tail(5)));
  fixture::Header longHeader = PlainHeader(500, 2);
  write(2, 1, 1, 0, datafile::DataFile(longHeader, PlainSamples(800, 2)));
  // A count no file could hold must not size the arrays.
  write(3, 1, 1, 0, datafile::DataFile(PlainHeader(0x7FFFFFF0u, 2), PlainSamples(3, 2)));
  openCal();
  ASSERT_TRUE(ds->readFile(1, 0));
  EXPECT_EQ(600, ds->numPoint());
  EXPECT_EQ(600, ds->over_range.getCount());
  EXPECT_EQ("", PlainMismatch(*ds, 600, 2));
  // Here the header's count is the smaller one, so the 300 samples after it are ignored.
  ASSERT_TRUE(ds->readFile(2, 0));
  EXPECT_EQ(500, ds->numPoint());
  EXPECT_EQ("", PlainMismatch(*ds, 500, 2));
  // At 8 bytes a sample the promised count would need about 17 GB, which does not fit 32 bits
  // either. The file's own 24 bytes have to decide, giving 3 samples.
  ASSERT_TRUE(ds->readFile(3, 0));
  EXPECT_EQ(3, ds->numPoint());
  EXPECT_EQ("", PlainMismatch(*ds, 3, 2));
  // The three files differ in length only, and length is not part of the configuration.
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(ReadFileTest, NoticesOfAFileReadCompletely) {
  // The tube of the header is the one the history knows.
  fixture::Header standard = PlainHeader(50, 2), tube = PlainHeader(50, 2);
  // Row and column 999 mark the standard, which is heard as "ok std" where an ordinary tube gives
  // "ok".
  standard.row = standard.col = 999;
  tube.row = 10;
  tube.col = 11;
  write(1, 999, 999, 0, datafile::DataFile(standard, PlainSamples(50, 2)));
  write(2, 10, 11, 0, datafile::DataFile(tube, PlainSamples(50, 2)));
  openCal();
  ViewProbe view;
  view.set(0, 0);
  view.activate(true);
  // From here the view adds its own notices to the list, so their place among the others can be
  // checked.
  view.recording = true;
  Notices notices;
  DsetServices.autoLocate = [](DataSet *) { Heard().push_back("locate"); };
  DsetServices.outputToPrinter = [] { Heard().push_back("printer"); };
  ScopedValue<bool> eject(Optn.autoEject, true);
  SetHistoryDialogHook([](DataSet *, void *) { Heard().push_back("history"); }, nullptr);
  // One variable serves for both entries. Each tube has a history, so the missing "history" after
  // the second read is due to the flag, not to a lack of entries.
  HistoryEntry earlier;
  earlier.row = earlier.col = 999;
  earlier.pcnt = 20;
  Hist.entries.add(earlier);
  earlier.row = 10;
  earlier.col = 11;
  Hist.entries.add(earlier);
  ScopedValue<bool> locate(Optn.autoLocate, true), history(Optn.checkHistoryOn, true), use(Optn.useHistory, true);
  ASSERT_TRUE(ds->readFile(1, 0));
  // The order is part of what is checked: the view is set before the data are read and again after
  // locating, and the history comes last, when the file has already been announced.
  EXPECT_EQ((std::vector<std::string>{"file done", "printer", "config msg", "view set", "data read", "locate",
                                      "view set", "view new file", "ok std", "new file msg", "history"}),
            H());
  Heard().clear();
  ASSERT_TRUE(ds->readFile(2, DataSet::READ_NO_HISTORY));
  EXPECT_EQ((std::vector<std::string>{"file done", "printer", "view set", "data read", "locate", "view set",
                                      "view new file", "ok", "new file msg"}),
            H())
      << "the same configuration: no rebuild; flag 8: no history check";
  // The hook and the history list are global and have no scoped holder here, so they are cleared
  // by hand to keep them out of later tests.
  SetHistoryDialogHook(nullptr, nullptr);
  Hist.entries.clear();
  EXPECT_EQ(&ds->chans[0], view.getChan()) << "the view follows the new channels";
  EXPECT_EQ(50, view.num_points);
}

TEST_F(ReadFileTest, TheConfigurationQuestion) {
  // The two files have equal channels apart from the frequency, 400000 against 300000, and that
  // alone makes another configuration.
  write(1, 1, 1, 0, datafile::DataFile(PlainHeader(40, 2, 400000), PlainSamples(40, 2)));
  write(2, 1, 2, 0, datafile::DataFile(PlainHeader(60, 2, 300000), PlainSamples(60, 2)));
  openCal();
  Notices notices;
  ASSERT_TRUE(ds->readFile(1, 0));
  // The mixed channel is the analyst's own work, which a new configuration would throw away; it
  // gives the question something to protect.
  ds->newChan(JString(L"DIFF"));
  ASSERT_EQ(3, ds->numChan());
  JString firstName = ds->header.file_name;
  Heard().clear();

  // After No the read ends with "config change": neither "config msg" nor "data read" follows, so
  // the question comes before anything in the data set is replaced.
  boxes.answer(IDNO);
  EXPECT_FALSE(ds->readFile(2, 0));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Config change.\nRead file?", boxes.lastText());
  // The low four bits of a message box type hold its buttons; the mask leaves out icon and default
  // button.
  EXPECT_EQ(static_cast<unsigned>(MB_YESNO), boxes.last().type & 0xF);
  EXPECT_EQ((std::vector<std::string>{"file done", "config change"}), H());
  // The data set stays on the file it had: entry, header and channels agree.
  EXPECT_EQ(1, ds->cur_file);
  EXPECT_EQ(firstName, ds->header.file_name);
  EXPECT_EQ(400000u, ds->header.chan[0].freq);
  EXPECT_EQ(40, ds->numPoint());
  EXPECT_EQ(3, ds->numChan()) << "the mixed channel stays";
  EXPECT_EQ("", PlainMismatch(*ds, 40, 2));

  Heard().clear();
  boxes.answer(IDYES);
  ASSERT_TRUE(ds->readFile(2, 0));
  EXPECT_EQ((std::vector<std::string>{"file done", "config change", "config msg", "data read", "ok", "new file msg"}),
            H());
  EXPECT_EQ(2, ds->cur_file);
  EXPECT_EQ(2, ds->numChan()) << "a new configuration drops the mixed channels";
  EXPECT_EQ(300000, ds->chans[0].freq);
  EXPECT_EQ("", PlainMismatch(*ds, 60, 2));

  // A tester's configuration holds no analyst's channels: the next file of
  // another configuration is read without the question.
  TolvaranHeader tester = ds->header;
  // Must differ from the 400000 of file 1, or the next read would find the same configuration and
  // prove nothing about the question.
  tester.chan[0].freq = 250000;
  ds->setConfig(tester, 500);
  // The count still includes the earlier questions, so the check is that it does not grow.
  size_t asked = boxes.count();
  Heard().clear();
  ASSERT_TRUE(ds->readFile(1, 0));
  EXPECT_EQ(asked, boxes.count()) << boxes.lastText();
  EXPECT_EQ((std::vector<std::string>{"file done", "config msg", "data read", "ok", "new file msg"}), H());
  EXPECT_EQ("", PlainMismatch(*ds, 40, 2));
}

TEST_F(ReadFileTest, TheSameConfigurationKeepsTheMixedChannels) {
  write(1, 1, 1, 0, datafile::DataFile(PlainHeader(40, 2), PlainSamples(40, 2)));
  write(2, 1, 2, 0, datafile::DataFile(PlainHeader(70, 2), PlainSamples(70, 2)));
  openCal();
  ASSERT_TRUE(ds->readFile(1, 0));
  // The third channel is not in any file. It has to survive the second read and grow with it from
  // 40 to 70 points.
  ds->newChan(JString(L"DIFF"));
  ASSERT_TRUE(ds->readFile(2, 0));
  ASSERT_EQ(3, ds->numChan());
  EXPECT_EQ(JString(L"DIFF"), ds->chans[2].type_name);
  EXPECT_EQ(70, ds->chans[2].numPoint());
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(ReadFileTest, RefusedHeadersLeaveTheDataSetOnItsFile) {
  write(1, 1, 1, 0, datafile::DataFile(PlainHeader(40, 2), PlainSamples(40, 2)));
  // Not a data file at all.
  datafile::MessageFile(L"text").saveTo(path(2, 1, 1, 0));
  // Records too large for a block, records of no bytes, a channel beyond its
  // record, a data channel and a gain channel beyond their counts, values that overlap.
  write(3, 1, 1, 0, datafile::DataFile(PlainHeader(40, 2, 400000, 0x7FFF), PlainSamples(1, 1)));
  fixture::Header zero = PlainHeader(40, 2);
  // A record length of zero cannot be used to divide the file's size into samples, so it has to be
  // refused before any such count is made.
  zero.bytes_per_sample = 0;
  write(4, 1, 1, 0, datafile::DataFile(zero, PlainSamples(40, 2)));
  fixture::Header outside = PlainHeader(40, 2);
  // Bytes 6 to 9 in a record of 8: the value starts inside the record but ends outside.
  outside.chans[1].offset = 6;
  write(5, 1, 1, 0, datafile::DataFile(outside, PlainSamples(40, 2)));
  fixture::Header beyond = PlainHeader(40, 2);
  // With two data channels the valid indexes are 0 and 1.
  beyond.chans[1].index = 2;
  write(6, 1, 1, 0, datafile::DataFile(beyond, PlainSamples(40, 2)));
  fixture::Header gain = PlainHeader(40, 2, 400000, 10);
  // The gain's bytes 8 and 9 fit the 10-byte record; only its index is wrong, as a single gain
  // channel must have index 0.
  gain.chans.push_back(Info(datafile::GAIN, 1, 8));
  write(7, 1, 1, 0, datafile::DataFile(gain, PlainSamples(40, 2, 10)));
  // Channels whose values share bytes.
  fixture::Header shared = PlainHeader(40, 2);
  // Bytes 2 to 5 share two bytes with channel 0 but lie within the record, so only the check for
  // overlap can refuse this file.
  shared.chans[1].offset = 2;
  write(8, 1, 1, 0, datafile::DataFile(shared, PlainSamples(40, 2)));
  openCal();
  Notices notices;
  ASSERT_TRUE(ds->readFile(1, 0));
  // File 1 is not read again between the refusals, so each one must leave the data set whole for
  // the next.
  for (int f = 2; f <= 8; ++f) {
    Heard().clear();
    area.lines.clear();
    EXPECT_FALSE(ds->readFile(f, 0)) << f;
    // No "config change" is heard: the header is refused before its configuration is compared.
    EXPECT_EQ((std::vector<std::string>{"file done", "read error"}), H()) << f;
    ASSERT_EQ(1u, area.lines.size()) << f;
    EXPECT_EQ(1051, area.lines[0].first);
    EXPECT_EQ(L"Could not read data file header.", area.lines[0].second);
    EXPECT_EQ(1, ds->cur_file) << f;
    EXPECT_EQ(40, ds->numPoint()) << f;
    EXPECT_EQ("", PlainMismatch(*ds, 40, 2)) << f;
  }
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(ReadFileTest, ConvertedFilesThatCannotBeRead) {
  write(1, 1, 1, 0, datafile::DataFile(PlainHeader(40, 2), PlainSamples(40, 2)));
  std::wstring conv = tmp.file(L"conv.raw");
  // This file is sound and holds 320 bytes, so the offset of 10000 is the only reason to refuse
  // entry 3.
  WriteFileBytes(conv, PlainSamples(40, 2).get());
  fixture::Header missing = PlainHeader(40, 2);
  missing.conv_file_name = tmp.file(L"missing.raw");
  write(2, 1, 1, 0, fixture::DataFile(missing));
  fixture::Header past = PlainHeader(40, 2);
  past.conv_file_name = conv;
  past.data_offset = 10000;
  write(3, 1, 1, 0, fixture::DataFile(past));
  openCal();
  Notices notices;
  ASSERT_TRUE(ds->readFile(1, 0));
  // Both headers are valid in themselves, so the failure comes later than a refused header and has
  // its own number and text, but leaves the data set just as untouched.
  for (int f = 2; f <= 3; ++f) {
    Heard().clear();
    area.lines.clear();
    EXPECT_FALSE(ds->readFile(f, 0));
    EXPECT_EQ((std::vector<std::string>{"file done", "read error"}), H()) << f;
    ASSERT_EQ(1u, area.lines.size()) << f;
    EXPECT_EQ(L"Could not read converted data file header.", area.lines[0].second);
    EXPECT_EQ(1052, area.lines[0].first);
    EXPECT_EQ(1, ds->cur_file);
    EXPECT_EQ("", PlainMismatch(*ds, 40, 2));
  }
}

TEST_F(ReadFileTest, AFileWithoutSamples) {
  write(1, 1, 1, 0, datafile::DataFile(PlainHeader(0, 3), Samples(12)));
  openCal();
  Notices notices;
  // False here does not mean refused: the entry becomes current and its three channels are set up,
  // and "zero length" is heard in place of "data read".
  EXPECT_FALSE(ds->readFile(1, 0));
  EXPECT_EQ((std::vector<std::string>{"file done", "config msg", "zero length"}), H());
  EXPECT_EQ(1, ds->cur_file);
  EXPECT_EQ(0, ds->numPoint());
  ASSERT_EQ(3, ds->numChan());
  for (int c = 0; c < 3; ++c) EXPECT_EQ(0, ds->chans[c].numPoint());
}

TEST_F(ReadFileTest, EntriesWithoutSamples) {
  write(1, 4, 5, 0, datafile::DataFile(PlainHeader(40, 2), PlainSamples(40, 2)));
  datafile::MessageFile(L"a note").saveTo(path(2, 0, 0, 0, L".MSG"));
  WriteFileBytes(path(4, 0, 0, 0, L".EOD"), {});
  // The cal now has entries 0 to 4: 1 is data, 2 a message, 4 the end of data, and 0 and 3 are
  // gaps. Index 5 is the first one past the end.
  openCal();
  ds->cal[0].type = 9; // no type the system knows
  Notices notices;
  int shown = -1;
  static int *shownAt;
  // A lambda without captures can reach a static variable but not a local one. The pointer is set
  // in a statement of its own because a static initializer runs only once, and would keep the
  // address from an earlier run.
  shownAt = &shown;
  DsetServices.showFileMessage = [](int dset) { *shownAt = dset; };
  struct Case {
    int index, flags;
    std::vector<std::string> heard;
    // Any value but zero calls for exactly one line in the area.
    int areaError;
  } cases[] = {
      {-1, 0, {"file done", "invalid"}, 0},
      {5, 0, {"file done", "invalid"}, 0},
      {3, 0, {"file done"}, 1048},
      {2, DataSet::READ_NO_MESSAGE, {"file done", "message"}, 0},
      {4, 0, {"file done", "end of data"}, 0},
      {0, 0, {"file done", "invalid"}, 0},
  };
  // Gives the data set 40 real points first, so the 1000 empty ones checked below must have
  // replaced them.
  ASSERT_TRUE(ds->readFile(1, 0));
  for (auto const &c : cases) {
    Heard().clear();
    area.lines.clear();
    EXPECT_FALSE(ds->readFile(c.index, c.flags)) << c.index;
    EXPECT_EQ(c.heard, H()) << c.index;
    EXPECT_EQ(c.areaError ? 1u : 0u, area.lines.size()) << c.index;
    if (c.areaError) {
      EXPECT_EQ(L"Not a file.", area.lines[0].second);
    }
    // Indexes -1 and 5 name no entry, so there is nothing that could have become current.
    if (c.index < 0 || c.index >= ds->numFile()) continue;
    // The entry is current and holds 1000 empty points.
    EXPECT_EQ(c.index, ds->cur_file);
    EXPECT_EQ(1000, ds->numPoint());
    EXPECT_EQ(1000, ds->chans[0].numPoint());
    EXPECT_EQ(JPoint<int>(0, 0), ds->chans[0][0]);
    EXPECT_EQ(static_cast<uint32_t>(ds->cal[c.index].file_num), ds->header.entry_number);
  }
  EXPECT_EQ(-1, shown) << "flag 4 opens no message dialog";
  Heard().clear();
  // The same entry without the flag: now the hook runs and gets 0, the number of the data set
  // counted from zero.
  EXPECT_FALSE(ds->readFile(2, 0));
  EXPECT_EQ(0, shown) << "the message dialog of data set 1";
  EXPECT_EQ(0u, ds->header.row);
  EXPECT_EQ(JString(path(2, 0, 0, 0, L".MSG").c_str()), ds->header.file_name);
}

TEST_F(ReadFileTest, SteppingThroughACal) {
  Notices notices;
  // No cal is open yet, so stepping either way fails. Going forward is heard as the end of the
  // data, and the two calls together leave two lines in the area.
  EXPECT_FALSE(ds->readNextFile(0));
  EXPECT_EQ((std::vector<std::string>{"end of data"}), H());
  EXPECT_FALSE(ds->readPrevFile(0));
  ASSERT_EQ(2u, area.lines.size());
  EXPECT_EQ(1046, area.lines[0].first);
  EXPECT_EQ(L"No files.", area.lines[0].second);
  EXPECT_EQ(1044, area.lines[1].first);

  write(1, 1, 1, 0, datafile::DataFile(PlainHeader(40, 1), PlainSamples(40, 1)));
  write(3, 1, 2, 0, datafile::DataFile(PlainHeader(40, 1), PlainSamples(40, 1)));
  openCal(); // 0 and 2 are gaps
  Heard().clear();
  ASSERT_TRUE(ds->readNextFile(0));
  EXPECT_EQ(1, ds->cur_file) << "the gap before the first file is passed over";
  ASSERT_TRUE(ds->readNextFile(0));
  EXPECT_EQ(3, ds->cur_file);
  Heard().clear();
  // At the end the last file stays current, so the step back that follows starts from 3 and passes
  // over the gap at 2.
  EXPECT_FALSE(ds->readNextFile(0));
  EXPECT_EQ((std::vector<std::string>{"end of data"}), H());
  EXPECT_EQ(3, ds->cur_file);
  ASSERT_TRUE(ds->readPrevFile(0));
  EXPECT_EQ(1, ds->cur_file);
  Heard().clear();
  EXPECT_FALSE(ds->readPrevFile(0));
  EXPECT_TRUE(H().empty()) << "before the first file nothing is sent";
  ASSERT_TRUE(ds->readCurFile(0));
  EXPECT_EQ(1, ds->cur_file);
  // The cal has entries 0 to 3, so 7 is past the end and must be refused, not used as an index.
  ds->cur_file = 7;
  EXPECT_FALSE(ds->readCurFile(0));
}

TEST_F(ReadFileTest, TheCalsSetupIsOfferedWithItsFirstFile) {
  ScopedValue<bool> offer(Optn.autoLoadSetupOn, true);
  // Sets the user to the value it already has. The purpose is to have the whole record put back at
  // the end, since the next line changes it.
  ScopedValue<UserInfo> user(LogonOpt.user, LogonOpt.user);
  LogonOpt.user.id = L"AA1";
  // The user's id and this name together make the new-style file name AA1_SEC.SET; the old style
  // has the name alone.
  ds->name = L"SEC";
  write(1, 1, 1, 0, datafile::DataFile(PlainHeader(40, 2), PlainSamples(40, 2)));
  write(2, 1, 2, 0, datafile::DataFile(PlainHeader(40, 2), PlainSamples(40, 2)));
  // Set-ups of the file's two raw channels, told apart by their strip scale.
  auto setup = [](int scale) {
    datafile::SetupRec s;
    s.strip_scale = scale;
    s.raw_count = 2;
    for (int c = 0; c < 2; ++c) {
      basisbytes::ChannelRec r;
      r.number = r.type_number = c;
      // Frequencies and coils follow the same formulas as PlainHeader, so the set-up fits the
      // channels of the file; a change there has to be made here too.
      r.freq = 400000 / (c + 1);
      r.test_coil = r.probe_coil = c + 1;
      s.chans.push_back(r);
    }
    return datafile::SetupFile(s);
  };
  std::wstring fresh = calDir + L"\\AA1_SEC.SET", old = calDir + L"\\SEC.SET";
  struct Case {
    char const *what;
    bool hasFresh, hasOld;
    int flags;
    // Also decides how many boxes are expected: one for an answer, none for 0.
    int answer; // 0: no question
    int scale;  // after the read
    // The new-style name is remembered even when the old-style file was loaded, and nothing is
    // remembered after No.
    std::wstring remembered;
    std::wstring asked; // the file the question names
  } cases[] = {
      {"new-style set-up, Yes", true, true, 0, IDYES, 11, fresh, fresh},
      {"new-style set-up, No", true, false, 0, IDNO, 30, L"", fresh},
      {"old-style set-up, Yes", false, true, 0, IDYES, 22, fresh, old},
      {"old-style set-up, without asking", false, true, DataSet::READ_LOAD_SETUP, 0, 22, fresh, L""},
      {"no set-up", false, false, 0, 0, 30, L"", L""},
  };
  for (auto const &c : cases) {
    // Both files are removed first, or a case would find the set-up saved by the one before it.
    DeleteFileW(fresh.c_str());
    DeleteFileW(old.c_str());
    if (c.hasFresh) setup(11).saveTo(fresh);
    if (c.hasOld) setup(22).saveTo(old);
    openCal();
    // Puts back what an earlier case has changed. The scale of 30 belongs to neither set-up, so 11
    // or 22 afterwards tells which one was loaded, and 30 that none was.
    ds->setup_offered = false;
    ds->setup_file.clear();
    ds->strip_scale = 30;
    boxes.clear();
    if (c.answer) boxes.answer(c.answer);
    ASSERT_TRUE(ds->readFile(1, c.flags)) << c.what;
    ASSERT_EQ(c.answer ? 1u : 0u, boxes.count()) << c.what;
    if (c.answer) {
      EXPECT_EQ("A setup already exists for this cal.\nDo you wish to load file:\n     " + Narrow(c.asked),
                boxes.lastText())
          << c.what;
    }
    EXPECT_EQ(c.scale, ds->strip_scale) << c.what;
    EXPECT_EQ(Narrow(c.remembered), Narrow(static_cast<wchar_t *>(ds->setup_file))) << c.what;
    EXPECT_TRUE(ds->setup_offered) << c.what;
    // Offered once per cal.
    boxes.clear();
    // The second file brings no question even after No or when there was no set-up: the first file
    // uses up the offer, whatever came of it.
    ASSERT_TRUE(ds->readFile(2, 0)) << c.what;
    EXPECT_EQ(0u, boxes.count()) << c.what;
  }
  ScopedValue<bool> off(Optn.autoLoadSetupOn, false);
  // Cleared so that the check can tell an offer skipped for lack of the option from one already
  // made.
  ds->setup_offered = false;
  ASSERT_TRUE(ds->readFile(1, 0));
  EXPECT_FALSE(ds->setup_offered) << "without the option nothing is offered";
}

namespace {
// A screen of two strip charts 100 pixels high.
class StripScreen {
public:
  // The class keeps no pointer to the layout it hands over, and its destructor only takes it off
  // the screen again. While the object lives, reads find two strips of 100 pixels.
  StripScreen() { Lay.setCurrentLayout(new Strips(&type())); }
  ~StripScreen() { Lay.setCurrentLayout(nullptr); }

private:
  class Strips : public Layout {
  public:
    using Layout::Layout;
    int numStrip() const override { return 2; }
    int stripHeight() const override { return 100; }
  };
  class Type : public LayoutType {
  public:
    JString name() override { return JString(L"Strip Screen"); }
    LayoutMenu *makeMenu(JWindow *) override { return nullptr; }
    Layout *makeLayout() override { return new Strips(this); }
  };
  // The layout is made with the address of its type, so the type is static and outlives every
  // screen made here.
  static Type &type() {
    static Type t;
    return t;
  }
};

// Locates the landmarks of the tube as automatic locating would: the second at 300, the third at 200.
void LocateTwo(DataSet *ds) {
  // The function writes to landmarks 1 and 2, so with fewer than three it leaves the data set as
  // it is.
  if (ds->landmarks.getCount() < 3) return;
  // The earlier landmark in the list lies at the later point. The first signal is thus the one
  // with the lowest point, 200, not the first in the list.
  ds->landmarks[1].loc_index = 300;
  ds->landmarks[2].loc_index = 200;
}
} // namespace

TEST_F(ReadFileTest, TheScreenAfterAFileIsRead) {
  fixture::Header h = PlainHeader(1050, 1);
  h.row = 2; // a tube of the demo model, with its landmarks
  h.col = 5;
  write(1, 2, 5, 0, datafile::DataFile(h, PlainSamples(1050, 1)));
  openCal();
  StripScreen strips;
  DsetServices.autoLocate = &LocateTwo;
  ScopedValue<bool> locate(Optn.autoLocate, true);
  struct Case {
    char const *what;
    bool autoScale, firstSig;
    int centerBefore;
    // With 1050 points on 100 pixels the scale is 10.5 rounded up to 11, and the chart, which
    // could show 1100 points, has its top at 1050. At scale 30 half a chart is 1500 points, so
    // centring on 200 puts the top at 1700. The centre of 5000 lies beyond the data and becomes
    // 262, a quarter of 1050 rounded down.
    int scale, top, center;
  } cases[] = {
      {"scaled to the strip charts", true, false, 50, 11, 1050, 50},
      {"on the first signal", false, true, 50, 30, 100 * 30 / 2 + 200, 200},
      {"scaled, on the first signal", true, true, 50, 11, 1050, 200},
      {"a centre beyond the data", false, false, 5000, 30, 1050, 262},
  };
  for (auto const &c : cases) {
    ScopedValue<bool> scale(Optn.autoScaleOn, c.autoScale), first(Optn.gotoFirstSignal, c.firstSig);
    // Set anew for each case, since the read before it may have changed both.
    ds->strip_scale = 30;
    ds->center_point = c.centerBefore;
    ASSERT_TRUE(ds->readFile(1, 0)) << c.what;
    ASSERT_GE(ds->landmarks.getCount(), 3) << c.what;
    EXPECT_EQ(c.scale, ds->strip_scale) << c.what;
    EXPECT_EQ(c.top, ds->strip_top_point) << c.what;
    EXPECT_EQ(c.center, ds->center_point) << c.what;
    // The cursor's place is named at once.
    EXPECT_EQ(c.center, ds->cur_loc.point) << c.what;
    EXPECT_TRUE(ds->cur_loc.landmark.notNull()) << c.what;
  }
}

// Live acquisition

namespace {
// n records of 8 bytes from absolute sample `first`: DATA16 at 0, IDX at 4
// (the index off by `skew` from the sample number).
std::vector<uint8_t> LiveRecords(int first, int n, int skew = 0) {
  Samples s(8);
  // Odd records get a y of 30000, which is over range, and even ones -1, so flags alternate. x
  // holds the absolute sample number, which shows at each point which sample landed there.
  for (int i = 0; i < n; ++i) s.record().data16(0, first + i, i % 2 ? 30000 : -1).i32(4, first + i + skew);
  return s.get();
}

TolvaranHeader LiveHeader() {
  TolvaranHeader h;
  h.bytes_per_sample = 8;
  // The count includes the index channel, though only the 16-bit one becomes a channel of the data
  // set.
  h.num_chan = 2;
  h.chan[0].type = CHAN_DATA16;
  h.chan[0].index = 0;
  h.chan[0].offset = 0;
  h.chan[0].freq = 250000;
  h.chan[1].type = CHAN_IDX;
  h.chan[1].offset = 4;
  return h;
}
} // namespace

TEST_F(ReadFileTest, LiveRecordsFillARing) {
  // The second argument is the ring's length: sample s goes to point s % 1000.
  ds->setConfig(LiveHeader(), 1000);
  ASSERT_EQ(1, ds->numChan());
  EXPECT_EQ(250000, ds->chans[0].freq);
  EXPECT_EQ(1000, ds->chans[0].numPoint());
  EXPECT_EQ(-1, ds->center_point) << "without a screen the expanded charts have no height";
  std::vector<uint8_t> r = LiveRecords(2500, 10);
  ds->parseBuff(r.data(), 10, 2500);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(2500 + i, ds->chans[0][500 + i].x) << "sample 2500 lands at point 500";
    EXPECT_EQ(i % 2 ? 1 : 0, ds->over_range[500 + i]) << i;
  }
  // Samples 995 to 999 fill the end of the ring and 1000 to 1004 go to points 0 to 4, all from a
  // single buffer.
  r = LiveRecords(995, 10);
  ds->parseBuff(r.data(), 10, 995);
  EXPECT_EQ(999, ds->chans[0][999].x);
  EXPECT_EQ(1000, ds->chans[0][0].x) << "the ring wraps";
  EXPECT_EQ(1004, ds->chans[0][4].x);
  // A point parsed again in range loses its flag.
  r = LiveRecords(1500, 2);
  std::vector<uint8_t> inRange = r;
  // The second record starts at byte 8 with its x, so its y lies in bytes 10 and 11. Sample 1501
  // goes to point 501, which sample 2501 had flagged.
  inRange[10] = inRange[11] = 0; // second record's y = 0
  ds->parseBuff(inRange.data(), 2, 1500);
  EXPECT_EQ(0, ds->over_range[501]);
  EXPECT_TRUE(area.lines.empty());
}

TEST_F(ReadFileTest, LiveRecordsWithWrongIndexesAreReportedOncePerBlock) {
  ds->setConfig(LiveHeader(), 1000);
  // A skew of 1 makes all 20 indexes wrong, yet one line is expected, naming the first sample.
  std::vector<uint8_t> r = LiveRecords(2500, 20, 1);
  ds->parseBuff(r.data(), 20, 2500);
  ASSERT_EQ(1u, area.lines.size());
  EXPECT_EQ(1128, area.lines[0].first);
  EXPECT_EQ(L"Sample= 2,500 Index= 2,501", area.lines[0].second);
  EXPECT_EQ(2519, ds->chans[0][519].x) << "the samples are kept";
  // A count of zero and a null buffer are both accepted and add no line.
  ds->parseBuff(r.data(), 0, 2500);
  ds->parseBuff(nullptr, 5, 0);
  EXPECT_EQ(1u, area.lines.size());
}

TEST_F(ReadFileTest, BufferSizes) {
  ds->setConfig(LiveHeader(), 1000);
  // Shrinks the ring from 1000 to 300 points; flags and colours have to follow, since they are
  // indexed by the same point.
  ds->setBufferSizes(300);
  EXPECT_EQ(300, ds->numPoint());
  EXPECT_EQ(300, ds->chans[0].numPoint());
  EXPECT_EQ(300, ds->over_range.getCount());
  EXPECT_EQ(300, ds->point_colors.getCount());
  int index = 3;
  ds->checkBalance(JPoint<int>(24576, 0), index);
  EXPECT_EQ(1, ds->over_range[3]);
  // The index is set again before the second call, so the test does not depend on whether the
  // first one changed it.
  index = 4;
  // Both coordinates sit on the last value in range, the upper limit for x and the lower for y,
  // and the flag stays 0.
  ds->checkBalance(JPoint<int>(24575, -24576), index);
  EXPECT_EQ(0, ds->over_range[4]);
}
