// The network throughput test of a VELD-200 ("Test Link"): runs of random data
// sent to the instrument and back (command 10), every byte that comes back
// checked against what was sent, each run's counts, time and rate in a table.
// Its settings are "config\system\testlink.opt".
#pragma once
#include <tavik/jdialog.h>
#include <tavik/optionfile.h>
#include <veld200/veld200wire.h>
#include <cstdint>
#include <vector>

class JSocket;
class JTableWin;
class JToggleButton;
class TableWinCellEvent;
class Veld200Tester;
class PushButtonEvent;
template <class T> class JRangeBtn;

class TestLinkOptions : public OptionFile {
public:
  int32_t iterations = 1;
  int32_t max_bytes = 100;
  bool random_counts = true;
  int32_t packet_size = 10240;
  bool random_packets = true;

  TestLinkOptions();
  // The five fields alone; taken over only when all of them were read.
  void IO(JFile &f, int version) override;
};

// One run of the test.
struct LinkRun {
  enum State { RUNNING = 1, FAILED = 2, DONE = 3 };
  enum Error { NO_FAULT = 0, CORRUPT_DATA = 1, LINK_FAILED = 2 };
  int send_count = 0;
  int recv_count = 0;
  double seconds = 0;
  int state = RUNNING;
  int error = NO_FAULT;
};

// The random numbers of the test: the C library's rand() unless a test gives its own.
typedef int (*LinkRandom)();

// A run's byte count: with random counts (int)(r / 32767.0 * max bytes + 1.0), else max bytes.
int LinkByteCount(TestLinkOptions const &o, LinkRandom random);
// A chunk's length before the counts and the pattern bound it.
int LinkPacketSize(TestLinkOptions const &o, LinkRandom random);

// What is sent once per run after the command header: the four settings in
// network order and the random pattern every chunk is cut from.
struct LinkTestSetup {
  int32_t send_count, recv_count, packet_size, random_packets;
  uint8_t pattern[veld200wire::LINK_PATTERN_SIZE];

  void fill(LinkRun const &run, TestLinkOptions const &o, LinkRandom random);
  void toWire(uint8_t *bytes) const;
};

// Chunks both ways over an open connection after the setup went out: ends
// the run done, or failed with corrupt data; a socket failure throws.
void ExchangeLinkChunks(JSocket &socket, LinkTestSetup const &setup, TestLinkOptions const &o, LinkRun &run,
                        LinkRandom random);

// The texts of a run's row: "RUN\nNUM", "SEND\nCOUNT", "RECV\nCOUNT",
// "TOTAL\nCOUNT", "RUN\nTIME" (alarm: white on red) and "RATE\n(Mbps)".
struct LinkCell {
  JString text;
  bool alarm = false;
};
LinkCell LinkCellOf(LinkRun const &run, int row, int col);

class TestLinkDlg : public JDialog {
public:
  enum Column { COL_RUN, COL_SEND, COL_RECV, COL_TOTAL, COL_TIME, COL_RATE, NUM_COL };
  static int const ROWS_SHOWN = 20;

  TestLinkDlg(JWindow *parent, Veld200Tester *tester);
  ~TestLinkDlg() override;
  void okHandler() override;
  void cancelHandler() override;

  // RUN: the prompts into the options, then every run of the test.
  void runTest();
  std::vector<LinkRun> const &runs() const { return run_list; }
  JTableWin *getTable() const { return table; }
  JWindow *getRunButton() const { return runButton; }
  TestLinkOptions const &getOptions() const { return options; }
  JRangeBtn<int> *iterationsPrompt() const { return iterations; }
  JRangeBtn<int> *maxBytesPrompt() const { return maxBytes; }
  JRangeBtn<int> *packetSizePrompt() const { return packetSize; }
  JToggleButton *randomCountsBox() const { return randomCounts; }
  JToggleButton *randomPacketsBox() const { return randomPackets; }
  // The random numbers of later runs (rand() by default).
  void setRandom(LinkRandom r) { random = r; }

private:
  Veld200Tester *tester;
  TestLinkOptions options;
  std::vector<LinkRun> run_list;
  LinkRandom random;
  JWindow *runButton;
  JRangeBtn<int> *iterations, *maxBytes, *packetSize;
  JToggleButton *randomCounts, *randomPackets;
  JTableWin *table;

  void makeControls();
  void readControls();
  bool runOnce(int index);
  void runPressed(JWindow *w, PushButtonEvent *e);
  void cellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
};

// Builds the dialog on the tester and runs it modally; true when OK closed it.
bool ShowTestLink(JWindow *parent, Veld200Tester *tester);
