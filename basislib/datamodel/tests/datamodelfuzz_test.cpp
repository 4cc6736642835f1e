// Fuzz drivers of the data model's readers: stored channels (with their
// measurement, parameter block and curves), curves, measurements and colour
// schemes as set-up and report files embed them, the data-set options file
// and the cal summary file. Every mutated copy must end without a crash or a
// hang and without a hold on memory beyond what its size accounts for.
#include "basisbytes.h"
#include "basistest.h"
#include <basislib/colorscheme.h>
#include <gtest/gtest.h>
#include <testsupport/mutate.h>

using namespace basisbytes;

namespace {
int const RUNS = 400;

// Reads one record with its IO routine; a refusal is a TavikException.
template <class T> std::function<bool(T &)> RecordReader(std::wstring const &path) {
  return [path](T &rec) {
    try {
      JFile f;
      f.open(path.c_str(), L"rb");
      rec.IO(f);
      return true;
    } catch (TavikException &) {
      return false;
    }
  };
}

// Objects that hold raw data headers (over 50 KB of channel records each) keep
// that much whatever they read: the usual slack on top of their own size.
template <class T> size_t OwnSize() { return sizeof(T) + 64 * 1024; }

void Expect(FuzzReport const &r) {
  EXPECT_EQ(RUNS, r.runs);
  EXPECT_GT(r.accepted, 0);
  EXPECT_EQ(0, r.overBound) << "first at run " << r.firstOver << ", kept " << r.worstKept;
}

ChannelRec RichChannel() {
  ChannelRec r;
  r.type = L"DIFF";
  ByteWriter block;
  block.i32(0).i32(1).i32(100);
  r.block = block.get();
  r.meas.type = L"Vpp";
  r.meas.balls = {{1, 255, 4}, {2, 255, 4}};
  CurveRec k;
  k.desc = L"curve";
  k.block = std::vector<uint8_t>(80, 0);
  r.curves = {k, k};
  r.curve_num = 1;
  return r;
}

class Fuzz : public ::testing::Test {
protected:
  TempDir tmp;
  void SetUp() override { LoadTreeTypes(); }
};
} // namespace

TEST_F(Fuzz, StoredChannels) {
  ByteWriter w;
  ChannelRecord(w, RichChannel());
  Expect(FuzzReader<Channel>(tmp.file(L"chan.bin"), w.get(), RUNS, RecordReader<Channel>(tmp.file(L"chan.bin"))));
}

TEST_F(Fuzz, StoredCurves) {
  CurveRec k;
  k.desc = L"curve";
  k.block = std::vector<uint8_t>(80, 1);
  ByteWriter w;
  CurveRecord(w, k);
  Expect(FuzzReader<DegCurve>(tmp.file(L"curve.bin"), w.get(), RUNS, RecordReader<DegCurve>(tmp.file(L"curve.bin"))));
}

TEST_F(Fuzz, StoredMeasurementsAndColourSchemes) {
  MeasRec m;
  m.type = L"Vmr";
  m.text = L"text";
  m.balls = {{1, 255, 4}, {2, 65280, 3}, {3, 65280, 3}};
  ByteWriter w;
  MeasRecord(w, m);
  Expect(FuzzReader<Meas>(tmp.file(L"meas.bin"), w.get(), RUNS, RecordReader<Meas>(tmp.file(L"meas.bin"))));
  ByteWriter colours;
  ColorSchemeRecord(colours, std::vector<uint32_t>(11, 0x808080));
  Expect(FuzzReader<ColorScheme>(tmp.file(L"colours.bin"), colours.get(), RUNS,
                                 RecordReader<ColorScheme>(tmp.file(L"colours.bin"))));
}

TEST_F(Fuzz, DataSetOptionsFiles) {
  std::vector<DataSetOptionRec> records(4);
  records[0].version = 1;
  records[1].version = 2;
  records[1].summary.header.chans.resize(3);
  std::wstring path = tmp.file(L"dataset.opt");
  BoxRecorder boxes;
  Expect(FuzzReader<DataSetOptions>(path, DataSetOptionsFile(records).get(), RUNS,
                                    [path](DataSetOptions &o) { return o.load(JString(path.c_str()), false); },
                                    8, OwnSize<DataSetOptions>()));
}

TEST_F(Fuzz, SummaryFiles) {
  SummaryRec r;
  r.text = L"comment";
  r.header.chans.resize(4);
  ByteWriter w;
  w.fileHeader(L"Tolvaran Summary", 1, 0);
  SummaryRecord(w, r);
  std::wstring path = tmp.file(L"ACQ.SUM");
  BoxRecorder boxes;
  Expect(FuzzReader<Summary>(path, w.get(), RUNS, [path](Summary &s) { return s.load(JString(path.c_str())); }, 8,
                             OwnSize<Summary>()));
}
