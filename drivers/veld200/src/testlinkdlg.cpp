// The "Test Link" dialog: its prompts, the table of runs and the runs over the
// tester's connection.
#include <veld200/testlinkdlg.h>
#include <veld200/veld200header.h>
#include <veld200/veld200tester.h>
#include <socket/jsocket.h>
#include <tavik/jbutton.h>
#include <tavik/jdesktop.h>
#include <tavik/jevent.h>
#include <tavik/jform.h>
#include <tavik/jmemory.h>
#include <tavik/jrangebtn.h>
#include <tavik/jrowpack.h>
#include <tavik/jtablewin.h>
#include <cstdlib>

namespace {

COLORREF const WHITE = RGB(255, 255, 255);
COLORREF const RED = RGB(255, 0, 0);
int const PROMPT_WIDTH = 12; // the three prompts' labels, one above the other

// The Windows C runtime's rand gives 0 to 32767, the range LinkByteCount scales by. Another source
// put into random must keep to it.
int CRandom() { return std::rand(); }

} // namespace

TestLinkDlg::TestLinkDlg(JWindow *parent, Veld200Tester *t)
    : JDialog(parent, L"Test Link", DIALOG_BUTTON_BAR | DIALOG_MESSAGE_WIN), tester(t), random(&CRandom),
      runButton(nullptr), iterations(nullptr), maxBytes(nullptr), packetSize(nullptr), randomCounts(nullptr),
      randomPackets(nullptr), table(nullptr) {
  init(nullptr, &empty_arg_list);
  // Loaded before the controls are made, because they take their starting values from options.
  options.load();
  makeControls();
  configureAll(false);
  // Comes last, so that filling the controls does not count as a change and Cancel asks only after
  // an edit.
  clearAllModified();
}

TestLinkDlg::~TestLinkDlg() {
  // The controls go with the window core.
  runButton = nullptr;
  table = nullptr;
}

void TestLinkDlg::makeControls() {
  runButton = addPushButton(L"  RUN  ", SIDE_LEFT);
  runButton->addEventHandler(new PushButtonHandler<TestLinkDlg>(this, &TestLinkDlg::runPressed));

  JRowPack *pack = MakeRowPack(clientForm, &empty_arg_list);
  iterations = MakeRangeBtn<int>(pack, &empty_arg_list, "Iterations", PROMPT_WIDTH, 12, options.iterations, 1, 10000, 1, "%D");
  pack->newLine();
  maxBytes = MakeRangeBtn<int>(pack, &empty_arg_list, "Max Bytes", PROMPT_WIDTH, 12, options.max_bytes, 1, 100000000, 1, "%D");
  JArgList box;
  box.add(WA_CHECK_BOX, 1);
  randomCounts = MakeToggleButton(pack, &box, L"Random");
  randomCounts->setState(options.random_counts, false, false);
  pack->newLine();
  packetSize = MakeRangeBtn<int>(pack, &empty_arg_list, "Packet Size", PROMPT_WIDTH, 12, options.packet_size, 1, 5120, 1, "%D");
  randomPackets = MakeToggleButton(pack, &box, L"Random");
  randomPackets->setState(options.random_packets, false, false);

  JArgList args;
  args.add(WA_NUM_DISP_ROW, ROWS_SHOWN);
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_TABLE_MODE, TM_VIEW);
  args.add(WA_VERTICAL_SCROLLBAR, 1);
  table = MakeTableWin(clientForm, &args);
  // Added in the order of the COL_ constants by which LinkCellOf picks its text.
  table->addCol(JString(L"RUN\nNUM"), COL_WIDTH, 6);
  table->addCol(JString(L"SEND\nCOUNT"), COL_WIDTH, 10);
  table->addCol(JString(L"RECV\nCOUNT"), COL_WIDTH, 10);
  table->addCol(JString(L"TOTAL\nCOUNT"), COL_WIDTH, 10);
  table->addCol(JString(L"RUN\nTIME"), COL_WIDTH, 12);
  table->addCol(JString(L"RATE\n(Mbps)"), COL_WIDTH, 8);
  table->addEventHandler(new TableWinCellEventHandler<TestLinkDlg>(this, &TestLinkDlg::cellHandler));
  clientForm->attachForm(pack, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT);
  clientForm->attach(table, SIDE_TOP, pack);
  clientForm->attachForm(table, SIDE_LEFT, SIDE_RIGHT, SIDE_BOTTOM);
  table->update(0);
}

// Used by both OK and RUN. A run therefore takes the values on screen, but only OK stores them in
// the option file.
void TestLinkDlg::readControls() {
  options.iterations = iterations->getValue();
  options.max_bytes = maxBytes->getValue();
  options.random_counts = randomCounts->isSet();
  options.packet_size = packetSize->getValue();
  options.random_packets = randomPackets->isSet();
}

void TestLinkDlg::okHandler() {
  readControls();
  options.store();
  JDialog::okHandler();
}

// Yes goes through okHandler, which stores and closes. Cancel in the question leaves the dialog
// open, and No falls through to close without storing.
void TestLinkDlg::cancelHandler() {
  if (isAnyModified()) {
    switch (QuestionBox(this, MB_YESNOCANCEL, "Do you wish to save changes?")) {
    case IDYES: okHandler(); return;
    case IDCANCEL: return;
    }
  }
  JDialog::cancelHandler();
}

void TestLinkDlg::runPressed(JWindow *, PushButtonEvent *e) {
  if (!e->state) runTest();
}

// Starts with an empty list and table, then makes the runs one after another. The first run that
// does not end done stops the series, its row staying as the last one.
void TestLinkDlg::runTest() {
  readControls();
  run_list.clear();
  table->update(0);
  mprintf("Test TCP/IP Stack ...");
  for (int i = 0; i < options.iterations; ++i)
    if (!runOnce(i)) break;
  mprintf("Done");
}

// One run, its row shown from its start; true when it ended done.
bool TestLinkDlg::runOnce(int index) {
  LinkRun run;
  // Both counts are drawn before the row is added, so the row can show them while the run is still
  // going.
  run.send_count = LinkByteCount(options, random);
  run.recv_count = LinkByteCount(options, random);
  run_list.push_back(run);
  int row = static_cast<int>(run_list.size()) - 1;
  table->update(row + 1);
  table->assureLastRowVisible();
  // The exchange below blocks, so pending events are handled first to let the new row appear as
  // running.
  FlushEvents();
  LinkTestSetup setup;
  setup.fill(run, options, random);
  // The clock starts before the connection is made, so connecting and sending the setup count in
  // the time and lower the rate shown.
  double start = get_time();
  // Taken only after the push_back, which may move the elements. From here on results go into the
  // listed run, not into the local one it was copied from.
  LinkRun &r = run_list[row];
  JSocket s;
  try {
    tester->connect(s);
    // The order is fixed: the command header, then the setup with counts and pattern, then the
    // chunks that are checked against that pattern.
    Veld200Header(veld200wire::CMD_LINK_TEST).send(s);
    std::vector<uint8_t> wire(veld200wire::LINK_SETUP_SIZE);
    setup.toWire(wire.data());
    s.swrite(wire.data(), static_cast<int>(wire.size()));
    ExchangeLinkChunks(s, setup, options, r, random);
    r.seconds = get_time() - start;
    // Corrupt data comes back as a FAILED state without an exception, so only a run still marked
    // running becomes done.
    if (r.state == LinkRun::RUNNING) r.state = LinkRun::DONE;
    mshow_progress(0, (index + 1) * 100.0 / options.iterations);
    s.disconnectHost();
  } catch (JSocketException &e) {
    // A socket exception overrides whatever state the run had reached; LinkCellOf then shows it as
    // a socket error.
    r.state = LinkRun::FAILED;
    r.error = LinkRun::LINK_FAILED;
    e.showError(this, "link failed");
  }
  // Reached on success and failure alike, so the row never keeps its running text after the run.
  table->drawRow(row);
  FlushEvents();
  return r.state == LinkRun::DONE;
}

void TestLinkDlg::cellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  // A row is looked up in run_list only within its bounds, since the list is emptied and refilled
  // while the table exists.
  if (e->kind != TableWinCellEvent::GET_TEXT || row < 0 || row >= static_cast<int>(run_list.size())) return;
  LinkCell c = LinkCellOf(run_list[row], row, col);
  e->text = c.text;
  if (c.alarm) {
    e->foreground = WHITE;
    e->background = RED;
  }
}

bool ShowTestLink(JWindow *parent, Veld200Tester *tester) { return ShowModal(new TestLinkDlg(parent, tester), nullptr); }
