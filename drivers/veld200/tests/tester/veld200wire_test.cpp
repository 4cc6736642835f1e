// What travels and what the dialogs show, without an instrument: the header
// byte for byte in its mixed byte order, acknowledgements told by command and
// guard words alone, the instrument's records and their texts cut at their
// fields, the gain table's rows and cells, the link test's counts, setup,
// chunks and row texts, and its option file.
#include <testsupport/answerpeer.h>
#include <veld200/testercaldlg.h>
#include <veld200/testlinkdlg.h>
#include <veld200/veld200header.h>
#include <veld200/veld200records.h>
#include <socket/jsocket.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/currentdir.h>
#include <testsupport/veld200wirebytes.h>
#include <cstring>

namespace {

using veld200wirebytes::Header;

// toWire writes into memory its caller provides; a header takes 80 bytes on the wire.
std::vector<uint8_t> WireOf(Veld200Header const &h) {
  std::vector<uint8_t> b(80);
  h.toWire(b.data());
  return b;
}

TEST(Veld200Header, TravelsWithMagicAndLastScopeWordLittleEndianAndTheRestInNetworkOrder) {
  for (int command : {0, 3, 4, 15}) {
    SCOPED_TRACE(command);
    // The expected bytes come from the test's own writer, so toWire is not compared with itself.
    EXPECT_EQ(Header(command).bytes().get(), WireOf(Veld200Header(command)));
  }
  // Negative values show that the sign survives the conversion, and 0x01020304 has four different
  // bytes, so a wrong byte order in the last scope word cannot go unseen.
  Veld200Header h(3);
  h.arg[0] = 6144;
  h.arg[3] = -2;
  h.air_chan = 5;
  h.air_x = -1234;
  h.air_y = 567;
  h.air_thresh = 89;
  h.rpc_dac = 4095;
  h.rpc_ir = 0x1234;
  h.scope = VirtexScopeParam{1, 2, 3, 4, 500, 6, 0x01020304};
  Header expected(3);
  expected.arg[0] = 6144;
  expected.arg[3] = -2;
  expected.air_chan = 5;
  expected.air_x = -1234;
  expected.air_y = 567;
  expected.air_thresh = 89;
  expected.rpc_dac = 4095;
  expected.rpc_ir = 0x1234;
  int32_t const scope[7] = {1, 2, 3, 4, 500, 6, 0x01020304};
  std::memcpy(expected.scope, scope, sizeof scope);
  std::vector<uint8_t> bytes = expected.bytes().get();
  EXPECT_EQ(bytes, WireOf(h));
  // Both orders side by side: the magic 0x12345678 starts with its low byte 0x78, while command 3
  // ends with its low byte.
  EXPECT_EQ((std::vector<uint8_t>{0x78, 0x56, 0x34, 0x12, 0, 0, 0, 3}), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8));

  // Reading and writing again must give the same bytes. That alone would also hold if both
  // directions shared an error, so two fields are checked by value as well.
  Veld200Header back;
  back.fromWire(bytes.data());
  EXPECT_EQ(WireOf(h), WireOf(back));
  EXPECT_EQ(5, back.air_chan);
  EXPECT_EQ(0x01020304, back.scope.dummy);
}

TEST(Veld200Header, AnAcknowledgementIsItsCommandAndGuardWordsWhateverItsMagic) {
  // The constructor fills in the guard words for this command, so a new header passes without
  // further setup.
  Veld200Header fresh(veld200wire::CMD_ACK);
  EXPECT_TRUE(fresh.isAck());
  struct Case {
    char const *what;
    int command;
    int guard;    // which guard word is wrong, -1 none
    uint32_t magic;
    bool ack;
  } const cases[] = {{"good", 13, -1, 0x12345678, true},      {"other magic", 13, -1, 0xDEADBEEF, true},
                     {"command 12", 12, -1, 0x12345678, false}, {"guard 0", 13, 0, 0x12345678, false},
                     {"guard 3", 13, 3, 0x12345678, false}};
  for (Case const &c : cases) {
    SCOPED_TRACE(c.what);
    Header w = veld200wirebytes::Ack(veld200wire::ACK_GUARD);
    w.command = c.command;
    w.magic = c.magic;
    // Flipping the lowest bit is the smallest possible difference; the first and the last guard
    // word are tried, so a comparison that stops early is noticed.
    if (c.guard >= 0) w.arg[c.guard] ^= 1;
    Veld200Header h;
    h.fromWire(w.bytes().get().data());
    EXPECT_EQ(c.ack, h.isAck());
  }
}

TEST(Veld200Records, StartClearedAndCutTheInstrumentsTextsAtTheirFields) {
  // Revision, board and serial start at -1, which tells "not read yet" from a real 0, while an
  // error counter starts at 0.
  TesterStatus cleared;
  EXPECT_EQ(-1, cleared.firmware_rev);
  EXPECT_EQ(-1, cleared.board_id);
  EXPECT_EQ(-1, cleared.board_serial);
  EXPECT_EQ(0, cleared.cpu_fifo_errors);
  EXPECT_EQ("", Narrow(cleared.firmwareDescText()));

  veld200wirebytes::Status s;
  // A text that fills its field has no terminator. The text functions must stop at the field's
  // length, 16 or 32 characters, or they would run on into the next field.
  s.desc = std::string(16, 'D'); // no NUL inside the field
  s.date = "01/02/2025";
  s.sensors[3].description = std::string(32, 'S');
  std::vector<uint8_t> bytes = s.bytes().get();
  // memcpy below takes sizeof read bytes from this vector, so its length is asserted before the
  // copy.
  ASSERT_EQ(436u, bytes.size());
  TesterStatus read;
  std::memcpy(&read, bytes.data(), sizeof read);
  EXPECT_EQ(std::string(16, 'D'), Narrow(read.firmwareDescText()));
  EXPECT_EQ("01/02/2025", Narrow(read.firmwareDateText()));
  EXPECT_EQ(std::string(32, 'S'), Narrow(read.sensors[3].descriptionText()));

  GainCalTable table;
  EXPECT_EQ(0, table.zero);
  EXPECT_EQ(26412, table.size);
  EXPECT_EQ(0, table.numRecords());
  // The count comes from the instrument and is limited before it is used as an index: -5 gives 0
  // records, 101 and 1 << 30 give the 100 the table has room for.
  for (int32_t count : {-5, 101, 1 << 30}) {
    table.count = count;
    EXPECT_EQ(count < 0 ? 0 : 100, table.numRecords()) << count;
  }
  // The count is still 1 << 30 from the loop, so the 0 is the work of prepareRead.
  table.prepareRead();
  EXPECT_EQ(0, table.count);
}

// n records take 8 * n rows and n - 1 separators: 2 give 16 + 1 = 17, and 100 give 800 + 99 = 899.
// No record gives 0 and not the -1 of the plain formula.
TEST(GainCalRows, EightStagesARecordWithASeparatorBetweenRecords) {
  EXPECT_EQ(0, GainCalRows(0));
  EXPECT_EQ(8, GainCalRows(1));
  EXPECT_EQ(17, GainCalRows(2));
  EXPECT_EQ(899, GainCalRows(100));
}

// A record and its separator take nine rows, so row / 9 is the record and row % 9 the stage, with
// 8 for the separator. Row 16 is record 1, stage 7, shown in binary as 111. The line number is the
// row plus 1 and counts separators too, and the frequency stands only in a record's first row. The
// nominal ratio follows from the decibels: -4 dB is 10^(-4/20) = 0.631.
TEST(GainCalRows, CellsOfTheFourthStageTheSeparatorAndTheSecondRecord) {
  veld200wirebytes::GainTable w(2);
  w.record(0, 12500.7f).record(1, 400000.0f).gain(0, 7, 3, 0.6421f).gain(1, 0, 0, 0.081f);
  GainCalTable table;
  std::memcpy(&table, w.bytes().get().data(), sizeof table);
  struct Case {
    int row, col;
    char const *text;
    GainCalCell::Look look;
  } const cases[] = {
      {0, TesterCalDlg::COL_LINE, "  1", GainCalCell::PLAIN},
      {0, TesterCalDlg::COL_FREQ, "12,500 Hz", GainCalCell::PLAIN},
      {3, TesterCalDlg::COL_FREQ, "", GainCalCell::PLAIN},
      {3, TesterCalDlg::COL_NOM_IDX, "011", GainCalCell::NOMINAL},
      {3, TesterCalDlg::COL_NOM_DB, " -4", GainCalCell::NOMINAL},
      {3, TesterCalDlg::COL_NOM_VV, "  0.631", GainCalCell::NOMINAL},
      {3, TesterCalDlg::COL_COIL1 + 7, "  0.642", GainCalCell::PLAIN},
      {7, TesterCalDlg::COL_NOM_VV, " 10.000", GainCalCell::NOMINAL},
      {8, TesterCalDlg::COL_LINE, "", GainCalCell::SEPARATOR},
      {8, TesterCalDlg::COL_COIL1, "", GainCalCell::SEPARATOR},
      {9, TesterCalDlg::COL_LINE, " 10", GainCalCell::PLAIN},
      {9, TesterCalDlg::COL_FREQ, "400,000 Hz", GainCalCell::PLAIN},
      {9, TesterCalDlg::COL_COIL1, "  0.081", GainCalCell::PLAIN},
      {16, TesterCalDlg::COL_NOM_IDX, "111", GainCalCell::NOMINAL},
      {17, TesterCalDlg::COL_LINE, "", GainCalCell::PLAIN}, // beyond the records
  };
  for (Case const &c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
    GainCalCell cell = GainCalCellOf(table, c.row, c.col);
    EXPECT_EQ(c.text, Narrow(cell.text));
    EXPECT_EQ(c.look, cell.look);
  }
}

// Number sources with a known answer, passed where the link test takes its random function, so
// that counts, offsets and the pattern can be predicted.
int Fixed7() { return 7; }
int Fixed32767() { return 32767; }
int Fixed0() { return 0; }

TEST(LinkTest, CountsAndPacketSizesFromTheSettings) {
  TestLinkOptions o;
  o.random_counts = false;
  o.max_bytes = 100;
  // With fixed counts the random source has no influence, and max_bytes is used as it is.
  EXPECT_EQ(100, LinkByteCount(o, &Fixed32767));
  o.random_counts = true;
  // A random count is scaled over the range of the source and then raised by 1: 0 gives 1 and
  // 32767 gives 100 + 1 = 101. A remainder would give 32767 % 100 + 1 = 68 instead. The added 1
  // keeps the smallest count from being 0.
  EXPECT_EQ(101, LinkByteCount(o, &Fixed32767));
  EXPECT_EQ(1, LinkByteCount(o, &Fixed0));
  o.packet_size = 5;
  o.random_packets = true;
  EXPECT_EQ(3, LinkPacketSize(o, &Fixed7)); // 7 % 5 + 1
  o.random_packets = false;
  EXPECT_EQ(5, LinkPacketSize(o, &Fixed7));
}

TEST(LinkTest, TheSetupAndTheChunksTravelAsTheInstrumentExpectsThem) {
  TestLinkOptions o;
  o.packet_size = 20000; // more than the pattern: every chunk starts at 0
  o.random_packets = false;
  LinkRun run;
  run.send_count = 10240 + 40;
  run.recv_count = 30;
  LinkTestSetup setup;
  // fill draws the pattern from the given source, so with Fixed7 it is 10240 bytes of 7, like the
  // vector below.
  setup.fill(run, o, &Fixed7);
  std::vector<uint8_t> pattern(10240, 7);
  std::vector<uint8_t> wire(veld200wire::LINK_SETUP_SIZE);
  setup.toWire(wire.data());
  EXPECT_EQ(veld200wirebytes::LinkSetup(10280, 30, 20000, false, pattern).get(), wire);

  AnswerPeer peer;
  // The answer is set before the connection is made, since the peer sends it to whoever connects.
  // Its one chunk of 30 bytes covers recv_count.
  peer.answer(veld200wirebytes::LinkChunk(30, 9, pattern).get());
  JSocket s;
  s.connectHost("127.0.0.1", peer.port(), 256, 256);
  ExchangeLinkChunks(s, setup, o, run, &Fixed7);
  // Closing comes before the peer's record is read, so that nothing more can be added to what it
  // received.
  s.disconnectHost();
  EXPECT_EQ(LinkRun::RUNNING, run.state); // the caller makes it done
  ASSERT_TRUE(peer.waitForConnections(1));
  // 10280 bytes do not fit one pattern, so they go as 10240 and 40. The first chunk uses the whole
  // pattern and can only start at 0, as 10240 - 10240 leaves no room to move.
  ByteWriter sent = veld200wirebytes::LinkChunk(10240, 0, pattern);
  sent.bytes(veld200wirebytes::LinkChunk(40, 7, pattern).get()); // 7 % (10240 - 40)
  EXPECT_EQ(sent.get(), peer.received());
}

// A chunk must lie inside the pattern: offset 10200 plus 100 bytes ends at 10300, beyond 10240.
// Length 0 has to be refused too, because it brings the 100 expected bytes no nearer and the
// exchange could go on without end.
TEST(LinkTest, AChunkOfLengthZeroOrBeyondThePatternIsCorruptData) {
  std::vector<uint8_t> pattern(10240, 7);
  struct Case {
    char const *what;
    std::vector<uint8_t> answer;
  } const cases[] = {{"length 0", veld200wirebytes::LinkChunk(0, 0, pattern).get()},
                     {"offset leaves too little", veld200wirebytes::LinkChunk(100, 10200, pattern).get()},
                     {"negative offset", veld200wirebytes::LinkChunk(10, -1, pattern).get()},
                     {"other bytes", veld200wirebytes::LinkChunk(100, 0, std::vector<uint8_t>(10240, 8)).get()}};
  for (Case const &c : cases) {
    SCOPED_TRACE(c.what);
    TestLinkOptions o;
    o.random_packets = false;
    LinkRun run;
    // Nothing is sent, so the failure can only come from the received chunk.
    run.send_count = 0;
    run.recv_count = 100;
    LinkTestSetup setup;
    setup.fill(run, o, &Fixed7);
    AnswerPeer peer;
    peer.answer(c.answer);
    JSocket s;
    s.connectHost("127.0.0.1", peer.port(), 256, 256);
    ExchangeLinkChunks(s, setup, o, run, &Fixed7);
    // Corrupt data is reported in the run itself and not by an exception, so a caller has to look
    // at the state after the exchange.
    EXPECT_EQ(LinkRun::FAILED, run.state);
    EXPECT_EQ(LinkRun::CORRUPT_DATA, run.error);
  }
}

// The time column doubles as the state: it shows seconds only for a finished run, and an alarm for
// a failed one. The rate is in megabits: 1,234,667 bytes * 8 / 0.5 s = 19.755 million bits per
// second. With 0 seconds the rate stays blank instead of being divided by zero. Row index 2 is
// shown as run 3.
TEST(LinkTest, TheRowsTextsByTheRunsState) {
  LinkRun run;
  run.send_count = 1234567;
  run.recv_count = 100;
  struct Case {
    int state, error;
    double seconds;
    char const *time, *rate;
    bool alarm;
  } const cases[] = {{LinkRun::RUNNING, 0, 0, "Running ...", "", false},
                     {LinkRun::FAILED, LinkRun::CORRUPT_DATA, 1, "Corrupt Data", "", true},
                     {LinkRun::FAILED, LinkRun::LINK_FAILED, 1, "Socket Error", "", true},
                     {LinkRun::DONE, 0, 0.5, "    0.500000", "19.755", false},
                     {LinkRun::DONE, 0, 0, "    0.000000", "", false}};
  for (Case const &c : cases) {
    SCOPED_TRACE(c.time);
    run.state = c.state;
    run.error = c.error;
    run.seconds = c.seconds;
    EXPECT_EQ("     3", Narrow(LinkCellOf(run, 2, TestLinkDlg::COL_RUN).text));
    EXPECT_EQ(" 1,234,567", Narrow(LinkCellOf(run, 2, TestLinkDlg::COL_SEND).text));
    EXPECT_EQ("       100", Narrow(LinkCellOf(run, 2, TestLinkDlg::COL_RECV).text));
    EXPECT_EQ(" 1,234,667", Narrow(LinkCellOf(run, 2, TestLinkDlg::COL_TOTAL).text));
    LinkCell time = LinkCellOf(run, 2, TestLinkDlg::COL_TIME);
    EXPECT_EQ(c.time, Narrow(time.text));
    EXPECT_EQ(c.alarm, time.alarm);
    EXPECT_EQ(c.rate, Narrow(LinkCellOf(run, 2, TestLinkDlg::COL_RATE).text));
  }
}

TEST(LinkTest, TheOptionFileHoldsExactlyItsFiveFields) {
  InTempFolder folder;
  folder.place(L"config\\system\\x");
  TestLinkOptions o;
  o.iterations = 7;
  o.max_bytes = 5000;
  o.random_counts = false;
  o.packet_size = 512;
  ASSERT_TRUE(o.store());
  // The whole file is compared, so a field added, dropped or moved shows up even if store and load
  // agree with each other.
  EXPECT_EQ(veld200wirebytes::TestLinkOptions(7, 5000, false, 512, true).get(),
            ReadFileBytes(L"config\\system\\testlink.opt"));
  TestLinkOptions read;
  ASSERT_TRUE(read.load());
  EXPECT_EQ(7, read.iterations);
  EXPECT_EQ(512, read.packet_size);
  EXPECT_FALSE(read.random_counts);
  EXPECT_TRUE(read.random_packets);

  // Cut short: refused with its box, and nothing changes.
  BoxRecorder boxes;
  std::vector<uint8_t> shorter = veld200wirebytes::TestLinkOptions(9, 9, true, 9, true).get();
  shorter.resize(shorter.size() - 3);
  ASSERT_TRUE(WriteFileBytes(L"config\\system\\testlink.opt", shorter));
  EXPECT_FALSE(read.load());
  // The cut file was written from nines; the 7 still in place shows that a refused file does not
  // leave the object half changed.
  EXPECT_EQ(7, read.iterations);
  EXPECT_EQ(1u, boxes.count());
}

} // namespace
