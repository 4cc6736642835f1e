// The KTA test panel: its windows, cells and buttons.
#include <ktaacq/ktaacqlayout.h>
#include <ktaacq/ktatestpanel.h>
#include <basislib/project.h>
#include <basislib/quelmain.h>
#include <basislib/rpcmotor.h>
#include <basislib/testoptions.h>
#include <sampleio/datatree.h>
#include <tavik/japp.h>
#include <tavik/jarglist.h>
#include <tavik/jbutton.h>
#include <tavik/jdebug.h>
#include <tavik/jdevcontext.h>
#include <tavik/jexception.h>
#include <tavik/jgrid.h>
#include <tavik/jlabel.h>
#include <tavik/jprompt.h>
#include <tavik/jrowpack.h>
#include <tavik/jtablewin.h>
#include <climits>
#include <cstdio>
#include <cstring>

// Connects the operator's clicks, the data sets and the plant station's serial link on one panel.
// Clicks arrive in toggleHandler() and the table handlers; what the link's reader thread receives
// waits in a queue until a posted message brings defMsgHandler() to takeItems() on the window's
// own thread, and packets end in controlPacketHandler() and its apply methods. Both paths meet in
// the probe enables, the tube positions, the data set headers and the project, which labelHeader()
// and redrawRows() show again after a change. MakeTestPanel() must create the window before the
// link, which posts to its handle.
int WA_KTA_RPC_SPEED = GetUniqueAttrib();

namespace {
COLORREF const GREEN = RGB(0, 255, 0), WHITE = RGB(255, 255, 255), BLACK = RGB(0, 0, 0), RED = RGB(255, 0, 0),
               YELLOW = RGB(255, 255, 0), LIGHT_GREY = RGB(233, 233, 233);

struct ColumnLayout {
  wchar_t const *title;
  int width;
};
// Indexed by the Column enumeration, so the entries must stay in its order; a new column needs a
// place in both.
ColumnLayout const COLUMNS[TestPanel::NUM_COL] = {{L"PROBE", 5}, {L"EN", 2},      {L"CAL", 3},
                                                {L"ROW", 3},   {L"COL", 3},     {L"TIME", 5},
                                                {L"SAMPLES", 9}, {L"PROBE SN", 10}, {L"STD SN", 12}};

int BigToggleHeight() { return IsHighRes() ? 40 : 30; }
} // namespace

namespace kta {

// The colours come from the minutes left: white on red from 0 down, black on yellow up to the
// warning limit, otherwise black on white. The text is hours and minutes, so 75 gives "01:15" and
// -75 gives "-01:15". Overdue times stop at "-99:59", that is -5999; from -6000 on the cell shows
// "?".
TimeCell CalTimeCell(bool calOpen, int timeout, int left, int warning) {
  TimeCell c{JString(), BLACK, WHITE};
  if (!calOpen) return c;
  if (left <= 0) c = {JString(), WHITE, RED};
  else if (left <= warning) c = {JString(), BLACK, YELLOW};
  if (timeout == 0) c.text = L"----";
  else if (left >= 0) c.text.set("%02d:%02d", left / 60, left % 60);
  else if (-left / 60 <= 99) c.text.set("-%02d:%02d", -left / 60, -left % 60);
  else c.text = L"?";
  // A time-out of 0 means there is no limit to run out, so the colours chosen from the minutes
  // left are taken back.
  if (timeout == 0) c.fg = BLACK, c.bg = WHITE;
  return c;
}

bool DiskNumber(char const *text, int size, int &disk) {
  char buf[16] = {};
  // At most 15 bytes are copied into the zeroed buffer, so the text ends in a NUL even when the
  // packet's field has none.
  std::memcpy(buf, text, size < 15 ? size : 15);
  char digits[4] = {};
  // Read as text and checked digit by digit, since a number format would also take a sign or fewer
  // digits. "AH042" gives 0 * 100 + 4 * 10 + 2 = 42; "AH7" is refused for its length. disk is
  // written only after every check.
  if (splitf(buf, "AH%3s", digits) != 1 || std::strlen(digits) != 3) return false;
  for (char c : std::string(digits))
    if (c < '0' || c > '9') return false;
  disk = (digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0');
  return true;
}

} // namespace kta

TestPanel::TestPanel()
    : show_rpc_speed(false), direction(-1), header(), oper(), table(nullptr), testerToggle(nullptr),
      acquireToggle(nullptr), testOptToggle(nullptr), ktaOptToggle(nullptr), configToggle(nullptr),
      comToggle(nullptr), rpcToggle(nullptr), headerPack(nullptr) {
  // Set before the windows are built, because the table takes its row count from it.
  num_probes = 4;
}

TestPanel::~TestPanel() {
  link.reset(); // the reader has ended before anything of the panel goes
  TestOpt.store();
}

TestPanel *MakeTestPanel(JWindow *parent, JArgList *args) {
  TestPanel *p = new TestPanel();
  // The options are loaded before the windows are made. init() creates the window whose handle the
  // link keeps, and the file count comes last because it needs the link.
  TestOpt.load();
  RpcOpt.load();
  p->init(parent, args);
  p->link.reset(new StationLink(p->getWindow()));
  p->build();
  p->refreshFileCount();
  return p;
}

void TestPanel::setValues(JArgList *list) {
  // The base class takes its attributes from the same list; the loop picks out only the plug-in's
  // own one, and the last occurrence wins.
  AcqPanel::setValues(list);
  if (!list) return;
  for (int i = 0; i < list->numArg(); ++i)
    if (list->attr(i) == WA_KTA_RPC_SPEED) show_rpc_speed = list->val(i);
}

// Windows.

void TestPanel::build() {
  // Each part is attached to the right of the one before, so the order is fixed; the labels follow
  // once their windows exist.
  buildHeader();
  buildTable();
  buildButtons();
  labelHeader();
  labelComPort();
}

void TestPanel::buildHeader() {
  JArgList packArgs;
  packArgs.add(WA_BORDERWIDTH, 1);
  packArgs.add(WA_MARGIN_WIDTH, 4);
  packArgs.add(WA_MARGIN_HEIGHT, 4);
  JRowPack *pack = MakeRowPack(this, &packArgs);
  JArgList labelArgs;
  struct FieldLayout {
    wchar_t const *prompt;
    int width;
    // The array follows the Header enumeration, which labelHeader() uses as index. Date opens the
    // second line of the pack.
    bool newLine;
  } const fields[NUM_HEADER] = {{L"Plant", 5, false}, {L"Outage", 3, false}, {L"SG", 1, false}, {L"Leg", 6, false},
                               {L"Date", 10, true},  {L"Disk", 5, false},   {L"Config", 2, false}};
  for (int i = 0; i < NUM_HEADER; ++i) {
    if (fields[i].newLine) pack->newLine();
    header[i] = MakePromptLab(pack, &labelArgs, JString(fields[i].prompt), 6, fields[i].width);
  }
  for (int i = 0; i < 2; ++i) {
    pack->newLine();
    oper[i] = MakeEditPrompt(pack, &labelArgs, JString(i == 0 ? L"Oper 1" : L"Oper 2"), 6, 19);
    oper[i]->addEventHandler(new PromptEventHandler<TestPanel>(this, &TestPanel::operHandler));
  }
  headerPack = pack;
  attachForm(pack, SIDE_LEFT, SIDE_TOP, SIDE_BOTTOM);
}

void TestPanel::buildTable() {
  JArgList args;
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_MARGIN_HEIGHT, 4);
  args.add(WA_VERTICAL_SCROLLBAR, 0);
  args.add(WA_NUM_DISP_ROW, num_probes);
  args.add(WA_TABLE_MODE, TM_VIEW);
  table = MakeTableWin(this, &args);
  for (int c = 0; c < NUM_COL; ++c) {
    // STD SN is the one column put in edit mode, and it is also the one whose SET_TEXT
    // cellHandler() stores.
    if (c == COL_PROBE) table->addCol(JString(COLUMNS[c].title), COL_WIDTH, COLUMNS[c].width, COL_BUTTON, 1);
    else if (c == COL_STD_SN) table->addCol(JString(COLUMNS[c].title), COL_WIDTH, COLUMNS[c].width, COL_MODE, TM_EDIT);
    else table->addCol(JString(COLUMNS[c].title), COL_WIDTH, COLUMNS[c].width);
  }
  table->setNumRow(num_probes);
  table->addEventHandler(new TableWinCellEventHandler<TestPanel>(this, &TestPanel::cellHandler));
  table->addEventHandler(new TableWinMouseEventHandler<TestPanel>(this, &TestPanel::cellMouseHandler));
  table->addEventHandler(new TableWinTitleEventHandler<TestPanel>(this, &TestPanel::titleMouseHandler));
  attach(table, SIDE_LEFT, headerPack);
  attachForm(table, SIDE_TOP, SIDE_BOTTOM);
}

void TestPanel::buildButtons() {
  JArgList colArgs;
  colArgs.add(WA_NUM_GRID_COL, 1);
  JWindow *column = MakeGrid(this, &colArgs);
  JArgList big;
  big.add(WA_HEIGHT, BigToggleHeight());
  big.add(WA_SET_COLOR, GREEN);
  big.add(WA_SET_TEXT, L"TESTER ON");
  testerToggle = MakeToggleButton(column, &big, L"TESTER OFF");
  JArgList acq;
  acq.add(WA_HEIGHT, BigToggleHeight());
  acq.add(WA_SET_COLOR, GREEN);
  acq.add(WA_SET_TEXT, L"STORING");
  acq.add(WA_LIMIT_MOUSE, 1);
  acq.add(WA_TOGGLE_MASK, 67);
  acquireToggle = MakeToggleButton(column, &acq, L"ACQUIRE");
  // A press of the right button balances instead of starting an acquisition; the normal click goes
  // to toggleHandler() like that of the other toggles.
  acquireToggle->addEventHandler(new MouseEventHandler<TestPanel>(
      this, &TestPanel::acquireMouseHandler, Event::MOUSE_PRESS | Event::MOUSE_RIGHT));

  JArgList gridArgs;
  gridArgs.add(WA_NUM_GRID_COL, 2);
  JWindow *grid = MakeGrid(this, &gridArgs);
  testOptToggle = MakeToggleButton(grid, &empty_arg_list, L"TEST\nOPTIONS");
  ktaOptToggle = MakeToggleButton(grid, &empty_arg_list, L"KTA\nOPTIONS");
  configToggle = MakeToggleButton(grid, &empty_arg_list, L"TESTER\nCONFIG");
  if (configToggle->getWindow()) SetWindowLongPtrW(configToggle->getWindow(), GWLP_ID, KTA_TESTER_CONFIG_ID);
  JArgList com;
  com.add(WA_SET_COLOR, GREEN);
  comToggle = MakeToggleButton(grid, &com, L"OPEN\nCOM");
  for (JToggleButton *t : {testerToggle, acquireToggle, testOptToggle, ktaOptToggle, configToggle, comToggle})
    t->addEventHandler(new ToggleButtonHandler<TestPanel>(this, &TestPanel::toggleHandler));
  attach(column, SIDE_LEFT, table);
  attachForm(column, SIDE_TOP);
  attach(grid, SIDE_LEFT, column);
  attachForm(grid, SIDE_TOP);
}

void TestPanel::labelHeader() {
  DataSet *ds = Dset[0];
  // Nothing to label before buildHeader() has run. The rest comes from the project and data set 0;
  // without that data set the leg reads OUTLET, the disk 000 and the configuration is empty.
  if (!header[0]) return;
  header[H_PLANT]->setText(Proj.site.site_code);
  header[H_SG]->setText(Proj.site.comp_name);
  header[H_LEG]->setText(JString(ds && ds->header.leg == 1 ? L"INLET" : L"OUTLET"));
  header[H_OUTAGE]->setText(Proj.outage);
  header[H_CONFIG]->setText(ds ? ds->header.config_name : JString());
  header[H_DISK]->wprintf("%03d", ds ? ds->header.disk : 0);
  header[H_DATE]->setText(Proj.created.to_string("%Y/%m/%d"));
}

void TestPanel::labelComPort() {
  if (!comToggle) return;
  int port = KTAAcqOpt.comPort;
  JString text;
  // The text depends on the toggle's state, so callers set the toggle first. With port 3 a
  // released toggle offers to open COM3 and a set one to close it.
  text.set(comToggle->isSet() ? "CLOSE\nCOM%d" : "OPEN\nCOM%d", port);
  comToggle->setText(text);
}

void TestPanel::redrawRows() {
  if (table) table->update(num_probes);
}

// Cells.

void TestPanel::cellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  // Rows without a data set are left as they are; cellText() relies on this check and uses its
  // data set without testing it again.
  if (row < 0 || row >= num_probes || !Dset[row]) return;
  if (e->kind == TableWinCellEvent::SET_TEXT) {
    if (col == COL_STD_SN) {
      TolvaranHeader &h = Dset[row]->header;
      h.std[0].serial = e->text;
      // The count is raised to cover the entry just written, and a header that already has more
      // standards keeps its count.
      if (h.num_std < 1) h.num_std = 1;
    }
    return;
  }
  if (e->kind == TableWinCellEvent::GET_TEXT) cellText(e, row, col);
}

void TestPanel::cellText(TableWinCellEvent *e, int p, int col) {
  DataSet *ds = Dset[p];
  // PROBE and EN are answered before the calibration test, so a probe can be recognised and
  // enabled with no calibration open. The remaining columns are then blank on grey.
  if (col == COL_PROBE) {
    e->Set("%3d", p + 1);
    return;
  }
  if (col == COL_EN) {
    e->text.clear();
    if (probe_enabled[p]) e->background = GREEN;
    return;
  }
  if (!ds->cal.isOpen()) {
    e->text.clear();
    e->background = LIGHT_GREY;
    return;
  }
  switch (col) {
  case COL_CAL: e->Set("%3d", ds->calNum()); break;
  case COL_ROW: e->Set("%3d", tube[p].row); break;
  case COL_COL: e->Set("%3d", tube[p].col); break;
  case COL_TIME: {
    // The first argument is fixed at true because a closed calibration has already returned above.
    kta::TimeCell c = kta::CalTimeCell(true, TestOpt.calTimeout, calTimeLeft(p), calWarning());
    e->text = c.text;
    e->foreground = c.fg;
    e->background = c.bg;
    break;
  }
  case COL_SAMPLES: e->Set("%9D", ds->acq_count); break;
  case COL_PROBE_SN: e->text = ds->header.probe.serial; break;
  case COL_STD_SN: e->text = ds->header.std[0].serial; break;
  }
}

void TestPanel::cellMouseHandler(JTableWin *, MouseEvent *e, int row, int col) {
  if (!e || e->kind != (Event::MOUSE_PRESS | Event::MOUSE_LEFT) || row < 0 || row >= num_probes) return;
  // A click on PROBE enables that probe alone: on the third row, probe 3 goes on and the other
  // three off. A click on EN flips only its own row.
  if (col == COL_PROBE)
    for (int p = 0; p < num_probes; ++p) probe_enabled[p] = p == row;
  else if (col == COL_EN)
    probe_enabled[row] = !probe_enabled[row];
  else
    return;
  redrawRows();
}

void TestPanel::titleMouseHandler(JTableWin *, MouseEvent *e, int col) {
  if (!e || col != COL_EN) return;
  if (e->kind == (Event::MOUSE_PRESS | Event::MOUSE_LEFT)) {
    // Probe 1 decides for all, so a mixed set becomes uniform: with probe 1 on and the others off,
    // a left click switches every probe off. The middle button enables all whatever the state.
    bool on = !probe_enabled[0];
    for (int p = 0; p < num_probes; ++p) probe_enabled[p] = on;
  } else if (e->kind == (Event::MOUSE_PRESS | Event::MOUSE_MIDDLE)) {
    for (int p = 0; p < num_probes; ++p) probe_enabled[p] = true;
  } else {
    return;
  }
  redrawRows();
}

void TestPanel::operHandler(JWindow *w, PromptEvent *) {
  int i = w == oper[1] ? 1 : 0;
  JString name = oper[i]->getText();
  // The name goes into every data set, so that each header carries the same operator. It serves as
  // the id too, and the level is fixed.
  for (int d = 0; d < NUM_DSET; ++d) {
    if (!Dset[d]) continue;
    UserInfo &u = Dset[d]->header.oper[i];
    u.name = name;
    u.id = name;
    u.level = L"IIA";
  }
}

// Buttons.

void TestPanel::toggleHandler(JWindow *w, ToggleButtonEvent *e) {
  if (w == testerToggle) {
    // Without a configuration for tester 0 the click is refused and the toggle put back, so it
    // does not show a tester that was never switched on.
    if (!config_set[0]) {
      WarnBox(this, ERRCODE(2, 1139), "Select a tester config first.");
      testerToggle->setState(false, false, false);
      return;
    }
    if (e->state) {
      turnTesterOn(0, true);
    } else {
      turnTesterOff(0, true);
      // Switching off by hand also sets the sample count of data set 0 back to 0, which the
      // SAMPLES column shows.
      if (Dset[0]) Dset[0]->acq_count = 0;
    }
    keep_on = e->state;
  } else if (w == acquireToggle) {
    // A start by hand has no comment and takes its direction from the test options; a start by
    // packet goes through applyStartStop() with the station's comment and the packet's direction.
    if (e->state) startAcquire(e->isShifted(), JString(), TestOpt.acquireDuring);
    else stopAcquire();
  } else if (w == testOptToggle) {
    ShowTestOptions(this, testOptToggle);
  } else if (w == ktaOptToggle) {
    // With the link switched on, the label keeps the port it was opened with. A changed port takes
    // effect at the next startReader().
    if (ShowKTAAcqOptions(this, ktaOptToggle) && !comToggle->isSet()) labelComPort();
  } else if (w == configToggle) {
    // The configuration dialog gets the toggle along; with no tester to configure, the toggle is
    // released here instead.
    if (tester[0]) tester[0]->configure(this, configToggle);
    else configToggle->setState(false, false, false);
  } else if (w == comToggle) {
    switchCom(e->state);
  }
}

void TestPanel::acquireMouseHandler(JWindow *, MouseEvent *) {
  if (Mp) Mp->balanceAll(true, false);
}

// The serial link.

void TestPanel::refreshFileCount() {
  int files = 0;
  for (int d = 0; d < NUM_DSET; ++d)
    if (Dset[d]) files += Dset[d]->numFile();
  // The link keeps its own copy, because its reader answers the station's command '5' from another
  // thread and must not walk the data sets. Every event that can change the count has to call
  // this.
  if (link) link->setFileCount(files);
}

void TestPanel::switchCom(bool on) {
  // Set here as well as by a click, so that a call from the program leaves the toggle in the same
  // state. The label comes last because it reads that state.
  if (comToggle) comToggle->setState(on, false, false);
  if (on) startReader();
  else closeLink();
  labelComPort();
}

void TestPanel::startReader() {
  if (!link) return;
  // The count is brought up to date before the reader starts, since the station may ask for it at
  // once. The direction passed on is the last one received, or -1 if there was none.
  refreshFileCount();
  link->start(KTAAcqOpt.comPort, direction);
}

// Ends the link on request; linkClosed() does the same when the link ended by itself and can also
// report an error.
void TestPanel::closeLink() {
  if (link) link->stop();
  if (comToggle) comToggle->setState(false, false, false);
  labelComPort();
}

void TestPanel::linkClosed(bool openFailed, DWORD error) {
  if (link) link->stop();
  if (comToggle) comToggle->setState(false, false, false);
  labelComPort();
  // The box comes last, so the toggle and the label already show the closed link while it is up. A
  // line that was open and then ended gives no message.
  if (openFailed) {
    JString why = GetWin32Error(error);
    ErrorBox(this, ERRCODE(2, 1142), "Could not open COM%d.\n%S", KTAAcqOpt.comPort, &why);
  }
}

// Everything the reader handed over, in the order it came: the comment and
// the direction before the packets that follow them.
void TestPanel::takeItems() {
  if (!link) return;
  // take() returns the queue by value and the loop keeps that copy alive, so items that arrive
  // meanwhile are left for a later call.
  for (StationLink::Item &item : link->take()) {
    switch (item.kind) {
    case StationLink::Item::COMMENT: comment = item.comment; break;
    case StationLink::Item::DIRECTION: direction = item.direction; break;
    case StationLink::Item::PACKET:
      // With a main program the packet goes through it, otherwise straight to this panel.
      if (Mp) Mp->controlPacketHandler(item.packet);
      else controlPacketHandler(item.packet);
      break;
    }
  }
}

LRESULT TestPanel::defMsgHandler(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == STATION_CLOSED_MSG) {
    // The queue is emptied before the link is closed, so what the reader accepted before its end
    // is still applied. wParam holds two values: the reader's number times 2, plus 1 if the port
    // could not be opened. So 7 is reader 3 with a failed open and 6 is reader 3 ending otherwise.
    takeItems();
    // A notice of a reader that a newer one has replaced changes nothing.
    if (link && wParam / 2 == link->readerNumber()) linkClosed((wParam & 1) != 0, static_cast<DWORD>(lParam));
    return 0;
  }
  if (message == STATION_ITEMS_MSG) {
    takeItems();
    return 0;
  }
  return AcqPanel::defMsgHandler(message, wParam, lParam);
}

// Panel slots.

void TestPanel::dataSetMessageHandler(int probe, DataSetMsgType type, DataSet *) {
  (void)probe;
  // Only a new calibration redraws the rows here, but the file count is refreshed on every
  // message, whatever its type.
  if (type == DSET_MSG_NEW_CAL) redrawRows();
  refreshFileCount();
}

void TestPanel::dataProcessedHandler(int) { redrawRows(); }

void TestPanel::fileCloseHandler(int probe) {
  refreshFileCount();
  if (probe >= 0 && probe < NUM_DSET && Dset[probe]) Printf("KTA panel: probe %d wrote %S\n", probe + 1, &Dset[probe]->header.file_name);
}

void TestPanel::setConfig(int probe, TolvaranHeader const &header) {
  // The base class takes the configuration first, so the log line stands for a step already done.
  // Probes count from 1 in the log, as in the table.
  AcqPanel::setConfig(probe, header);
  Printf("KTA panel: probe %d configured\n", probe + 1);
}

void TestPanel::enableDialogs(bool enable) {
  // Only these two dialogs are blocked; the plug-in's options and the COM toggle stay usable.
  if (configToggle) configToggle->enableWindow(enable);
  if (testOptToggle) testOptToggle->enableWindow(enable);
}

bool TestPanel::allowRpc() { return rpcToggle != nullptr; }

void TestPanel::showRpcState(int, bool on) {
  if (rpcToggle) rpcToggle->setState(on, false, false);
}

void TestPanel::labelTubeID(int) { redrawRows(); }

void TestPanel::showAcqState(int probe, bool acquiring) {
  // One toggle stands for all probes, so it shows the state of the probe reported last.
  if (acquireToggle) acquireToggle->setState(acquiring, false, false);
  Printf("KTA panel: probe %d %s\n", probe + 1, acquiring ? "acquiring" : "stopped");
}

void TestPanel::showOnoffState(int, bool on) {
  if (testerToggle) testerToggle->setState(on, false, false);
}

void TestPanel::dispCalTime(int) { redrawRows(); }

// Packets.

bool TestPanel::controlPacketHandler(ControlPacket &packet) {
  // A packet of an unknown type changes nothing and is still reported as handled.
  switch (packet.type) {
  case CONTROL_SUMMARY: applySummary(packet.payload.summary); break;
  case CONTROL_CONFIG: applyConfig(packet.payload.config); break;
  case CONTROL_TUBE_INFO: applyTubeInfo(packet.payload.tubeInfo); break;
  case CONTROL_TESTERS_ON: applyOnOff(packet.on()); break;
  case CONTROL_START_STOP: applyStartStop(packet.start(), packet.direction()); break;
  default: break;
  }
  return true;
}

// Texts from outside are taken within their fields and made valid as the
// lookup tables' editor makes them; a date that is not a real day leaves the
// project's date as it was.
void TestPanel::applySummary(ControlSummaryPacket const &s) {
  Proj.site.site_code = MakeValidSiteCode(ControlFieldText(s.plant, sizeof s.plant));
  Proj.site.comp_name = MakeValidCompName(ControlFieldText(s.component, sizeof s.component));
  Proj.outage = MakeValidOutageName(ControlFieldText(s.outage, sizeof s.outage));
  if (station::IsValidControlDate(s.date, sizeof s.date)) {
    char date[16] = {};
    // Only the ten characters of "MM/DD/YYYY" are copied; the zeroed buffer supplies the NUL that
    // the field itself need not have.
    std::memcpy(date, s.date, 10);
    Proj.created.set(date);
  } else if (App) {
    JString text = ControlFieldText(s.date, sizeof s.date);
    App->mprintf("Station date \"%S\" is not a valid date; the project's date stays.", &text);
  }
  // Any leg other than 1 is stored as 0, the two cases labelHeader() shows as INLET and OUTLET.
  int leg = s.leg == 1 ? 1 : 0;
  for (int d = 0; d < NUM_DSET; ++d) {
    if (!Dset[d]) continue;
    TolvaranHeader &h = Dset[d]->header;
    int disk = h.disk;
    // A text that is not a disk number leaves the header's disk as it was, while the serial and
    // the leg of the same packet are still taken.
    if (kta::DiskNumber(s.disk, sizeof s.disk, disk)) h.disk = disk;
    h.probe.serial = ControlFieldText(s.probeSerial[d], sizeof s.probeSerial[d]);
    h.leg = leg;
  }
  // Stored once all the project's fields are set. The labels follow the loop because they also
  // read the header of data set 0.
  Proj.storeProject();
  labelHeader();
  redrawRows();
}

void TestPanel::applyConfig(ControlConfigPacket &c) {
  for (int d = 0; d < NUM_DSET; ++d)
    if (Dset[d]) Dset[d]->header.config_name = ControlFieldText(c[d], ControlConfigPacket::NAME_SIZE);
  // Only the names in the headers change here, not the testers' configuration; the label shows the
  // name of data set 0.
  labelHeader();
}

void TestPanel::applyTubeInfo(ControlTubeInfoPacket const &t) {
  // Bounded by the panel's probes and by the packet's entries. The packet replaces the enables the
  // operator clicked, as well as the tube positions.
  for (int p = 0; p < num_probes && p < ControlTubeInfoPacket::NUM_PROBE; ++p) {
    probe_enabled[p] = t[p].enabled;
    tube[p].row = t[p].row;
    tube[p].col = t[p].column;
    tube[p].sec = t[p].section;
  }
  redrawRows();
}

// Switches all testers, while the TESTER toggle acts on tester 0 alone.
void TestPanel::applyOnOff(bool on) {
  if (on) turnTestersOn(true);
  else turnTestersOff(true);
}

// The direction holds for this acquisition alone: the test options keep their own.
void TestPanel::applyStartStop(bool start, int dir) {
  // The false stands where a click passes its shift state. The comment is the last one the station
  // sent; takeItems() keeps arrival order, so a comment sent before the start is already in place.
  if (start) startAcquire(false, comment, dir);
  else stopAcquire();
}
