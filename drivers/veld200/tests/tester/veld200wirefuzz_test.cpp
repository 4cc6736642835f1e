// Fuzz drivers of what a VELD-200 sends: each mutated answer goes out over a
// real connection from a peer of the test to the driver's own operation
// (acknowledgement, read-back image, scope samples, gain table, balance,
// reference null, link-test chunks, status, and the acquisition stream's
// headers and blocks), which must take it or refuse it without a crash, a
// hang or an allocation beyond the answer's size; and "testlink.opt".
#include <testsupport/answerpeer.h>
#include "veld200host.h"
#include <veld200/testercaldlg.h>
#include <veld200/testlinkdlg.h>
#include <veld200/veld200header.h>
#include <veld200/refnulltable.h>
#include <socket/jsocket.h>
#include <testsupport/fuzz.h>
#include <testsupport/veld200bytes.h>

using namespace veld200test;

namespace {

// Mutated answers for each wire driver. Each one costs a real connection, so the number is lower
// than for the option file, which needs none.
int const RUNS = 200;

// The read loop on the test's own thread, so that the allocation watch sees it.
class LoopTester : public Veld200Tester {
public:
  // Without a host there is nobody to announce to, and the tests look only at the buffer.
  LoopTester() : Veld200Tester(0, nullptr) {}
  // The kit's buffer comes with a turn on; that one finds no instrument.
  void makeBuffer() {
    // The port is exchanged for the length of the turn on, so that it cannot reach the peer and
    // use up an answer, and put back afterwards because loop must connect to the peer.
    int wanted = port;
    port = 9;
    turnOn(true, 1);
    turnOn(false, 0);
    port = wanted;
  }
  // Stands in for a turn on without starting a thread. is_on is set because the loop belongs to a
  // running tester, and cleared again so that the next input starts from off. makeBuffer must have
  // run before, as nothing here creates the buffer.
  void loop() {
    is_on = true;
    readLoop();
    is_on = false;
  }
  // Counts the blocks that joined the buffer and empties it. Each TestProcData takes one block and
  // gives it back at the end of its scope; without that, hasData would stay true. The error is
  // cleared so that the next input does not start with the last one's failure.
  int drain() {
    int blocks = 0;
    while (hasData()) {
      TestProcData block(this);
      ++blocks;
    }
    clearError();
    return blocks;
  }
};

class WireFuzz : public testing::Test {
protected:
  // The order of the members matters: the tester keeps a pointer to host, and being declared last
  // it is destroyed first.
  AnswerPeer peer;
  Host host;
  BoxRecorder boxes;
  Veld200Tester tester{0, &host};

  static void SetUpTestSuite() { DataSet::init(); }
  static void TearDownTestSuite() { DataSet::freeAll(); }
  void SetUp() override {
    // The address is set here, after construction, so whatever the registry holds for probe 0 has
    // no effect.
    tester.address = L"127.0.0.1";
    tester.port = peer.port();
    tester.config = TestConfig();
  }
  // A reader that answers the operation with the input.
  FuzzReader answered(std::function<bool()> operation) {
    return [this, operation](std::wstring const &path) {
      peer.answer(ReadFileBytes(path));
      return operation();
    };
  }
  std::vector<uint8_t> ack() { return veld200wirebytes::Ack(veld200wire::ACK_GUARD).bytes().get(); }
};

// Joins the parts of one answer, so that a mutation can also strike the border between them.
ByteWriter Bytes(std::vector<std::vector<uint8_t>> const &parts) {
  ByteWriter w;
  for (auto const &p : parts) w.bytes(p);
  return w;
}

TEST_F(WireFuzz, AcknowledgementsOfAConfiguration) {
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("ack", veld200wirebytes::Ack(veld200wire::ACK_GUARD).bytes())};
  FuzzTally tally = RunFuzzDriver(seeds, RUNS, 3501, FuzzBounds(), answered([&] { return tester.sendConfig(nullptr); }));
  // At least one refusal is demanded here and in the other drivers: if every mutated answer were
  // taken, the mutations would not be reaching the checks.
  EXPECT_GT(tally.refused, 0);
}

TEST_F(WireFuzz, ImagesReadBack) {
  // The seed is the image of the tester's own configuration, so the unchanged answer agrees with
  // what verifyConfig compares it to.
  tester.image.compute(tester.config, false, true);
  ByteWriter image;
  image.bytes(std::vector<uint8_t>(static_cast<uint8_t const *>(tester.image.bytes()),
                                   static_cast<uint8_t const *>(tester.image.bytes()) + 6144));
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("image", image)};
  FuzzTally tally = RunFuzzDriver(seeds, RUNS, 3502, FuzzBounds(), answered([&] { return tester.verifyConfig(nullptr); }));
  EXPECT_GT(tally.refused, 0);
}

TEST_F(WireFuzz, ScopeSamples) {
  tester.config.scope.num_sample = 64;
  std::vector<int16_t> values(64);
  // The values run from -3000 to 63 * 100 - 3000 = 3300, so both signs occur and all fit 16 bits.
  for (int i = 0; i < 64; ++i) values[static_cast<size_t>(i)] = static_cast<int16_t>(i * 100 - 3000);
  std::vector<int16_t> buffer(64);
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("samples", veld200wirebytes::Samples(values))};
  FuzzTally tally =
      RunFuzzDriver(seeds, RUNS, 3503, FuzzBounds(), answered([&] { return tester.readScope(buffer.data(), 64) == 64; }));
  EXPECT_GT(tally.refused, 0);
}

// The table as the dialog shows it: every cell of every row it has.
TEST_F(WireFuzz, GainTablesAndTheirRows) {
  veld200wirebytes::GainTable w(2);
  w.record(0, 10000).record(1, 20000).gain(0, 0, 0, 0.08f).gain(1, 7, 7, 10.7f);
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("gains", w.bytes())};
  GainCalTable table;
  FuzzBounds bounds;
  bounds.totalPerByte = 512; // the texts of up to 899 rows of 13 cells
  FuzzTally tally = RunFuzzDriver(seeds, RUNS, 3504, bounds, answered([&] {
                                    // The table is used again for each input, so it is cleared to
                                    // keep the records of an earlier answer from being shown.
                                    table.clear();
                                    if (!tester.readGains(nullptr, table)) return false;
                                    // The record count may be mutated to anything; numRecords
                                    // limits it to 100, which keeps the loops below within the
                                    // table.
                                    int rows = GainCalRows(table.numRecords());
                                    for (int r = 0; r < rows; ++r)
                                      for (int c = 0; c < TesterCalDlg::NUM_COL; ++c) GainCalCellOf(table, r, c);
                                    return true;
                                  }));
  EXPECT_GT(tally.refused, 0);
}

TEST_F(WireFuzz, BalanceAnswers) {
  std::vector<FuzzSeed> seeds = {
      MakeFuzzSeed("balance", Bytes({ack(), veld200wirebytes::Balance({0, 50, 99, 100}, {1, 2, 3, 4, 5, 6, 7, 0x1FF}).get()}))};
  FuzzTally tally = RunFuzzDriver(seeds, RUNS, 3505, FuzzBounds(), answered([&] { return tester.balance(nullptr); }));
  EXPECT_GT(tally.refused, 0);
}

TEST_F(WireFuzz, ReferenceNullProgressAndResults) {
  veld200bytes::RefNull result;
  result.mask(0, 2).slice(0, 0, 400000.0f, 0, 0.4f, 0.0f).slice(0, 1, 100000.0f, 0, 0.4f, 0.0f);
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed(
      "ref null", Bytes({veld200wirebytes::Progress({{0, 0, 1}, {0, 1, 1}, {-1, 0, 0}}).get(), result.get()}))};
  FuzzTally tally = RunFuzzDriver(seeds, RUNS, 3506, FuzzBounds(), answered([&] { return tester.refNull(nullptr); }));
  EXPECT_GT(tally.refused, 0);
}

int Seven() { return 7; }

TEST_F(WireFuzz, LinkTestChunks) {
  std::vector<uint8_t> pattern(veld200wire::LINK_PATTERN_SIZE, 7);
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("chunk", veld200wirebytes::LinkChunk(100, 7, pattern))};
  TestLinkOptions o;
  o.random_packets = false;
  FuzzTally tally = RunFuzzDriver(seeds, RUNS, 3507, FuzzBounds(), answered([&] {
                                    // Run and setup are new for each input, because a FAILED state
                                    // left from the last one would make a good answer look
                                    // refused.
                                    LinkRun run;
                                    run.send_count = run.recv_count = 100;
                                    LinkTestSetup setup;
                                    setup.fill(run, o, &Seven);
                                    // A connection that breaks off early throws instead of setting
                                    // the state. Both count as refused, while an exception of
                                    // another kind is not caught here.
                                    try {
                                      JSocket s;
                                      tester.connect(s);
                                      ExchangeLinkChunks(s, setup, o, run, &Seven);
                                    } catch (JSocketException &) {
                                      return false;
                                    }
                                    // The exchange leaves a good run at RUNNING and its caller
                                    // makes it done, so asking for DONE would refuse every answer.
                                    return run.state != LinkRun::FAILED;
                                  }));
  EXPECT_GT(tally.refused, 0);
}

TEST_F(WireFuzz, StatusRecords) {
  veld200wirebytes::Status s;
  s.desc = "VELD-200";
  s.date = "05/17/2024";
  s.sensors[0].description = "5V";
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("status", s.bytes())};
  TesterStatus status;
  FuzzTally tally = RunFuzzDriver(seeds, RUNS, 3508, FuzzBounds(), answered([&] {
                                    if (!tester.readStatus(status)) return false;
                                    // The texts are fetched for their reading alone: a mutated
                                    // record can have lost its terminators, and each function must
                                    // still stop at its field.
                                    status.firmwareDescText();
                                    status.firmwareDateText();
                                    for (SensorReading const &r : status.sensors) r.descriptionText();
                                    return true;
                                  }));
  EXPECT_GT(tally.refused, 0);
}

// The acknowledgement, then three blocks behind their headers; taken when all three joined the buffer.
TEST_F(WireFuzz, StreamHeadersAndBlocks) {
  LoopTester loop;
  loop.address = L"127.0.0.1";
  loop.port = peer.port();
  loop.config = TestConfig();
  TolvaranHeader announced;
  loop.fillHeader(announced);
  loop.makeBuffer();
  // The failed turn on may leave an error behind; draining once removes it before the first input.
  loop.drain();
  // The length of a block follows from the configuration, so the stream has to be built with the
  // scan size of this same tester.
  int bytes = TESTER_BLOCK_SCANS * loop.scanSize();
  ByteWriter stream;
  stream.bytes(ack());
  for (int b = 0; b < 3; ++b) {
    veld200wirebytes::Header h(1);
    // The blocks are numbered 0, 1 and 2 in their headers and filled with the same number, so no
    // two of them are alike.
    h.arg[0] = b;
    stream.bytes(h.bytes().get()).bytes(std::vector<uint8_t>(static_cast<size_t>(bytes), static_cast<uint8_t>(b)));
  }
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("stream", stream)};
  FuzzSteps steps;
  steps.read = answered([&] {
    loop.loop();
    return loop.drain() == 3;
  });
  // Empties the buffer once more, so that no block of one input is counted with the next.
  steps.release = [&] { loop.drain(); };
  FuzzBounds bounds;
  bounds.totalPerByte = 128; // the error texts of each read loop that ends
  FuzzTally tally = RunFuzzDriver(seeds, RUNS, 3509, bounds, steps);
  EXPECT_GT(tally.refused, 0);
}

TEST(TestLinkOptionsFuzz, MutatedOptionFilesAreReadOrRefused) {
  std::vector<FuzzSeed> seeds = {
      MakeFuzzSeed("testlink.opt", veld200wirebytes::TestLinkOptions(3, 100, false, 10240, true))};
  // This driver needs no peer: load reads the mutated file by its path, and its result tells taken
  // from refused.
  FuzzTally tally = RunObjectFuzzDriver<TestLinkOptions>(
      seeds, 400, 3510, FuzzBounds(),
      [](TestLinkOptions &o, std::wstring const &path) { return o.load(JString(path.c_str()), false); });
  EXPECT_GT(tally.refused, 0);
}

} // namespace
