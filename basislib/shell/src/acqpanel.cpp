// The acquisition panel: construction, devices, callbacks, timers, the
// wake-up, pusher motion and the rotating probe.
#include <basislib/acqpanel.h>
#include <basislib/acqshell.h>
#include <basislib/currentscreen.h>
#include <basislib/dataaccessor.h>
#include <basislib/layout.h>
#include <basislib/layoutlist.h>
#include <basislib/project.h>
#include <basislib/rpcconfigdlg.h>
#include <basislib/rpcmotor.h>
#include <basislib/testoptions.h>
#include <basislib/tolvaranmessage.h>
#include <tavik/jarglist.h>
#include <tavik/jbutton.h>
#include <tavik/jevent.h>
#include <tavik/jfolder.h>

namespace {
wchar_t const DEFAULT_TESTER[] = L"VELD-200";
// The calibration time left is shown in whole minutes, so a redisplay every 20 seconds follows it
// closely enough.
int const CAL_TIME_MS = 20000;
float const MOVE_DISTANCE = 2000.0f;
} // namespace

namespace acq {

// Limits the option to between rate / 100 and rate / 4 points per pixel. At a rate of 1000 the
// range is 10 to 250, so an option of 400 gives 250 and one of 5 gives 10. The divisions drop
// fractions: below a rate of 100 the lower limit is 0, and below 4 both are, so the result can be
// 0, which scrollData treats as 1.
int StripScale(int option, int rate) {
  int scale = option;
  if (scale > rate / 4) scale = rate / 4;
  if (scale < rate / 100) scale = rate / 100;
  return scale;
}

// Without a timeout the result is INT_MAX, so a comparison with a warning limit sees unlimited
// time. Otherwise the seconds left are cut to minutes toward zero: a timeout of 60, a calibration
// at 1000 and now at 2800 leave 1800 seconds, hence 30. Both 59 seconds left and 59 seconds
// overdue give 0; the result turns negative from a full minute overdue.
int CalMinutesLeft(int timeout, long lastCalTime, long now) {
  if (timeout <= 0) return INT_MAX;
  long long seconds = static_cast<long long>(lastCalTime) + timeout * 60LL - now;
  return static_cast<int>(seconds / 60);
}

// The count runs from 0 to 9 in timerHandler, one step a second, which puts a long tick every ten
// seconds and a medium one halfway between.
float TickLength(int count) { return count == 0 ? 0.75f : count == 5 ? 0.5f : 0.25f; }

int const DRAIN_MS = 10;

} // namespace acq

AcqPanel::AcqPanel()
    : num_probes(1), tick_count(0), rpc_source(0), tester_type(DEFAULT_TESTER), standard_run(false),
      keep_on(false) {
  // All slots are set, not just the first num_probes, because the destructor and the message
  // handlers index up to ACQ_MAX_PROBES and tell an unused slot by its null pointer.
  for (int p = 0; p < ACQ_MAX_PROBES; ++p) {
    tester[p] = nullptr;
    pusher[p] = nullptr;
    tube[p].row = 1;
    tube[p].col = 1;
    tube[p].sec = 0;
    config_set[p] = false;
    probe_enabled[p] = true;
    pusher_dir[p] = PUSHER_STOP;
    pusher_speed[p] = 0;
    file_samples[p] = 0;
    write_failed[p] = false;
    eod_removed[p] = false;
  }
}

// The timers stop first, since their handler uses the testers that are deleted below. Storing
// RpcOpt here also writes the factors that setRpcCal changed only in memory.
AcqPanel::~AcqPanel() {
  drain_timer.stop();
  tick_timer.stop();
  cal_timer.stop();
  refresh_timer.stop();
  RpcOpt.store();
  for (int p = 0; p < ACQ_MAX_PROBES; ++p) {
    if (tester[p]) tester[p]->turnOn(false, 0);
    delete tester[p];
    delete pusher[p];
    tester[p] = nullptr;
    pusher[p] = nullptr;
  }
}

// Both option sets are loaded before the devices are made, because createTesters and createPushers
// hand each device its entry of RpcOpt. The four timers share one handler, which tells them apart
// by address.
void AcqPanel::init(JWindow *parent, JArgList *args) {
  TestOpt.load();
  RpcOpt.load();
  JForm::init(parent, args);
  createTesters();
  createPushers();
  for (JTimer *t : {&cal_timer, &tick_timer, &refresh_timer, &drain_timer})
    t->setHandler(new TimerEventHandler<AcqPanel>(this, &AcqPanel::timerHandler));
}

// Takes over the types and the RPC source only. Devices that already exist are not made again, so
// a type has an effect only when it is set before init creates them. If an attribute occurs twice,
// the later one wins.
void AcqPanel::setValues(JArgList *list) {
  JForm::setValues(list);
  if (!list) return;
  for (int i = 0; i < list->numArg(); ++i) {
    int id = list->attr(i);
    JArgVal const &v = list->val(i);
    if (id == WA_TESTER_TYPE) tester_type = static_cast<wchar_t const *>(v);
    else if (id == WA_PUSHER_TYPE) pusher_type = static_cast<wchar_t const *>(v);
    else if (id == WA_RPC_SOURCE) rpc_source = v;
  }
}

void AcqPanel::showHandler(bool shown) {
  JForm::showHandler(shown);
  if (shown)
    cal_timer.start(CAL_TIME_MS);
  else
    cal_timer.stop();
}

void AcqPanel::createTesters() {
  // An unknown type is replaced in the member itself, so tester_type names the type really used.
  // MakeTester may still yield null, which the users of tester[] check for.
  if (!TesterType::TypeExists(tester_type)) tester_type = DEFAULT_TESTER;
  for (int p = 0; p < num_probes; ++p) {
    tester[p] = TesterType::MakeTester(tester_type, p, this);
    if (tester[p]) tester[p]->setRpcMotorParam(RpcOpt[p]);
  }
}

void AcqPanel::createPushers() {
  for (int p = 0; p < num_probes; ++p) {
    pusher[p] = PusherType::MakePusher(pusher_type, p, this);
    if (pusher[p]) pusher[p]->setRpcMotorParam(RpcOpt[p]);
  }
}

// The panel's own slots.
void AcqPanel::dataSetMessageHandler(int, DataSetMsgType, DataSet *) {}
void AcqPanel::dataProcessedHandler(int) {}
void AcqPanel::enableDialogs(bool) {}
// With this answer startRpc returns before it touches the motor or the data set.
bool AcqPanel::allowRpc() { return false; }
void AcqPanel::showRpcState(int, bool) {}
void AcqPanel::forceScreen() {}
void AcqPanel::fileOpenHandler(int) {}
void AcqPanel::fileCloseHandler(int) {}
void AcqPanel::labelTubeID(int) {}
void AcqPanel::stopAcqHandler(int) {}
void AcqPanel::showAcqState(int, bool) {}
void AcqPanel::showOnoffState(int, bool) {}
void AcqPanel::dispCalTime(int) {}
bool AcqPanel::allowStartAcquire(int) { return true; }
bool AcqPanel::controlPacketHandler(ControlPacket &) { return false; }

void AcqPanel::message(int line, ERRCODE code, JString const &text, COLORREF fg, COLORREF bg) {
  if (AcqShell.showMessage) AcqShell.showMessage(line, code, text, fg, bg);
}

// Air and tube messages pass the data set's centre point to the tester as its air (1) or tube (0)
// reference. The range test comes before tester[probe] is indexed; the slot below is called for
// every message, even one whose probe is out of range.
void AcqPanel::dataSetMessageHandler(DataSetMsg *msg) {
  int probe = msg->dset;
  if (probe >= 0 && probe < ACQ_MAX_PROBES && tester[probe] && msg->data_set) {
    if (msg->type == DSET_MSG_AIR) tester[probe]->setAirDetect(1, msg->data_set->center_point);
    else if (msg->type == DSET_MSG_TUBE) tester[probe]->setAirDetect(0, msg->data_set->center_point);
  }
  dataSetMessageHandler(probe, msg->type, msg->data_set);
}

// Tester callbacks.

void AcqPanel::setConfig(int probe, TolvaranHeader const &header) {
  if (probe < 0 || probe >= ACQ_MAX_PROBES) return;
  // The header travels through the data set: setConfig(probe) compares it there with the
  // configuration kept in config[probe] and copies it only when it differs.
  Dset[probe]->header = header;
  setConfig(probe);
}

void AcqPanel::setConfig(int probe) {
  DataSet *ds = Dset[probe];
  JString text;
  // The first configuration of a probe is applied without a comparison, since config[probe] holds
  // nothing to compare with until config_set is true.
  if (config_set[probe] && !IsConfigChange(config[probe], ds->header)) {
    text.set("No config change for probe %d!", probe + 1);
    message(0, ERRCODE(), text);
    return;
  }
  config[probe] = ds->header;
  applyConfig(probe);
  checkDiskSpace(probe);
  config_set[probe] = true;
  if (tester[probe]) {
    JString name = tester[probe]->getConfigName();
    TestOpt.configName = GetRelPath(Proj.getProjDir(), name);
    TestOpt.store();
  }
  DataAccessor::labelAllChan(-1, -1);
  text.set("New config set for probe %d.", probe + 1);
  message(0, ERRCODE(), text);
}

void AcqPanel::applyConfig(int probe) {
  // This must come before setConfig, which replaces the channels and the window that the note is
  // to keep.
  noteReview(probe);
  Dset[probe]->setConfig(config[probe], TestOpt.displayBufferSize);
  forceScreen();
}

// The file a data set shows, and where, before the configuration replaces it.
void AcqPanel::noteReview(int probe) {
  DataSet const *ds = Dset[probe];
  Review &r = review[probe];
  // A note already taken stays as it is: by a second configuration the data set no longer shows
  // the reviewed file, and a new note would lose it. Live or acquiring data is no file under
  // review.
  if (r.taken || ds->is_live || ds->is_acquiring) return;
  r.taken = ds->cur_file >= 0 && ds->cur_file < ds->cal.numEntry();
  if (!r.taken) return;
  r.file = ds->cur_file;
  r.keepWindow = true;
  r.top = ds->strip_top_point;
  r.scale = ds->strip_scale;
  r.center = ds->center_point;
  r.before = ds->liss_before;
  r.after = ds->liss_after;
  r.expScale = ds->exp_scale;
  r.channels = ds->chans;
}

namespace {
// The channels kept for the file fit the file read again.
bool ChannelsFit(JArray<Channel> const &kept, DataSet const &ds) {
  // The counts are checked first so that the loop stays inside both arrays. Only the raw channels
  // are compared; further channels in either array do not matter.
  if (kept.getCount() < ds.numRawChan() || ds.numChan() < ds.numRawChan()) return false;
  for (int j = 0; j < ds.numRawChan(); ++j)
    if (!kept[j].sameAcquisition(ds.chans[j])) return false;
  return true;
}
} // namespace

// A file read into the data set takes the place of the noted one. Dropping the note keeps
// returnDataSets from reading the old file over it.
void AcqPanel::newFileHandler(DataSet *ds, NewFileMsgType type, bool) {
  if (type != NEW_FILE_DATA_READ) return;
  for (int p = 0; p < ACQ_MAX_PROBES; ++p)
    if (Dset[p] == ds && review[p].taken) {
      review[p].taken = false;
      review[p].channels.clear();
    }
}

// A probe with a note is left out because applyConfig has already given its data set the
// configuration.
void AcqPanel::lendDataSets() {
  for (int p = 0; p < num_probes; ++p)
    if (config_set[p] && !review[p].taken) applyConfig(p);
}

void AcqPanel::returnDataSets() {
  for (int p = 0; p < num_probes; ++p) {
    DataSet *ds = Dset[p];
    Review &r = review[p];
    // The note of a busy probe is kept, so a later call can still bring the file back.
    if (!r.taken || ds->is_live || ds->is_acquiring) continue;
    // Cleared before the file is read: if the read reports NEW_FILE_DATA_READ, newFileHandler
    // would otherwise empty r.channels before they are copied to kept. It also means that a failed
    // read is not tried again.
    r.taken = false;
    // The channels are the configuration's, not an analyst's: nothing to ask about.
    ds->force_config = true;
    bool read = ds->readFile(r.file, DataSet::READ_REPORT_TABLE | DataSet::READ_NO_HISTORY);
    JArray<Channel> kept = r.channels;
    r.channels.clear();
    if (!read || !r.keepWindow) continue;
    // The same file as before: its channels and screen window as they were.
    if (ChannelsFit(kept, *ds)) ds->takeChannels(kept);
    ds->setScreen(r.top, r.scale, r.center, r.expScale, r.before, r.after, 0);
    DataAccessor::newFile(p, -1);
    DataAccessor::labelAllExpScale(p);
    ds->scrollTo(r.center, 1);
  }
}

HWND AcqPanel::getMsgWin() { return getWindow(); }

// The probe number is ignored, as these are static members that all data sets share. The radius is
// scaled and its fraction dropped: 0.5 becomes 16383.
void AcqPanel::setTesterCalMode(int, bool on, double radius, int segments) {
  DataSet::is_tester_cal_mode = on;
  DataSet::cal_radius = static_cast<int>(radius * 32767);
  DataSet::num_cal_seg = segments;
}

void AcqPanel::testerErrorHandler(int probe, TesterErrorCode code, JString const &a, JString const &b) {
  MessageAreaError(ERRCODE(2, 1058), "Tester[%d] Error[%d] %S %S", probe + 1, static_cast<int>(code), &a, &b);
}

// Pusher callbacks.

void AcqPanel::enablePusher(int) {}
void AcqPanel::profileDoneHandler(int) {}
void AcqPanel::profileProgressHandler(int, ProfileProgressMsg const &) {}

void AcqPanel::limitSwitchHandler(int probe, LimitSwitchType kind) {
  MessageAreaError(ERRCODE(2, 1033), "Limit Switch Probe %d %s", probe + 1, kind ? "Forward" : "Reverse");
}

void AcqPanel::pusherErrorHandler(int probe, PusherErrorCode code, JString const &a, JString const &b) {
  MessageAreaError(ERRCODE(2, 1081), "Pusher[%d] Error[%d] %S %S", probe + 1, static_cast<int>(code), &a, &b);
}

// The wake-up.

LRESULT AcqPanel::defMsgHandler(UINT message, WPARAM wParam, LPARAM lParam) {
  // WPARAM is unsigned, so a negative index posted by mistake arrives as a huge value and fails
  // the range test below as well.
  if (message != TESTER_WAKEUP_MSG) return JForm::defMsgHandler(message, wParam, lParam);
  // A probe index from outside the panel's range is nobody's wake-up.
  if (wParam < ACQ_MAX_PROBES) wakeUp(static_cast<int>(wParam));
  return 0;
}

void AcqPanel::wakeUp(int probe) {
  Tester *t = tester[probe];
  // A wake-up can still be in the message queue when its probe has stopped; it is dropped here so
  // that nothing is added to a data set that is no longer acquiring.
  if (!t || !Dset[probe]->is_acquiring) return;
  // After a failed write drainProbe has already called stopProbe, so there is no reason to start
  // polling for that probe.
  if (drainProbe(probe) > 0 && !write_failed[probe]) {
    // Blocks are coming: the panel looks for them every few milliseconds
    // instead of being woken for each (see drainAll).
    t->holdWakeUps(true);
    if (drain_timer.isStopped()) drain_timer.start(acq::DRAIN_MS);
  }
}

// The blocks that came for a probe: into its data set and file, then the
// views scroll once. Returns the blocks taken.
int AcqPanel::drainProbe(int probe) {
  Tester *t = tester[probe];
  if (reportTesterError(probe)) return 0;
  // A wake-up drains at most one buffer's worth, so that a tester faster
  // than the panel cannot hold the user-interface thread; the rest comes
  // with the next wake-up, posted here since the tester posts none while one is due.
  int blocks = 0;
  while (t->hasData()) {
    // The count rises before the test, so TESTER_BUFFER_BLOCKS blocks are processed and only a
    // further one posts the message. Posting instead of looping lets other messages in the queue
    // have their turn.
    if (++blocks > TESTER_BUFFER_BLOCKS) {
      PostMessageW(getWindow(), TESTER_WAKEUP_MSG, static_cast<WPARAM>(probe), 0);
      break;
    }
    processData(probe);
  }
  scrollData(probe);
  // A file that no longer takes the blocks ends that probe's acquisition.
  if (write_failed[probe]) stopProbe(probe);
  return blocks;
}

// The tester's error, once, in the message area: true when there was one.
bool AcqPanel::reportTesterError(int probe) {
  Tester *t = tester[probe];
  if (!t->hasError()) return false;
  JString text = t->errorMsg();
  MessageAreaError(ERRCODE(2, 1124), "Probe[%d]: %S", probe + 1, &text);
  t->clearError();
  return true;
}

// Every few milliseconds while blocks keep coming: every acquiring probe is
// drained; when none had any, the testers wake the panel again.
void AcqPanel::drainAll() {
  // The flag is not tested in the loop, so a probe with data does not keep the later probes from
  // being drained in the same round.
  bool any = false;
  for (int p = 0; p < num_probes; ++p)
    if (tester[p] && Dset[p]->is_acquiring && drainProbe(p) > 0) any = true;
  if (any) return;
  drain_timer.stop();
  // The hold is lifted for every tester, including those whose probe has stopped, so none starts
  // its next acquisition with its wake-ups still held.
  for (int p = 0; p < num_probes; ++p)
    if (tester[p]) tester[p]->holdWakeUps(false);
}

// Timers.

void AcqPanel::timerHandler(JTimer *timer) {
  if (timer == &drain_timer) {
    drainAll();
  } else if (timer == &cal_timer) {
    for (int p = 0; p < num_probes; ++p) dispCalTime(p);
  } else if (timer == &refresh_timer) {
    if (AcqShell.balanceAll) AcqShell.balanceAll(false, false);
  } else if (timer == &tick_timer) {
    Layout *layout = Lay;
    // The length is taken before the count moves on, so the first tick after turnTesterOn has
    // reset the count to 0 is a long one. The count advances even without a layout to draw on.
    float length = acq::TickLength(tick_count);
    for (int p = 0; p < NUM_DSET; ++p)
      if (Dset[p]->is_acquiring && layout) layout->drawTick(p, 0, length);
    tick_count = tick_count >= 9 ? 0 : tick_count + 1;
  }
}

// Pusher motion.

void AcqPanel::movePusher(int probe, float speed, PusherDir dir) {
  if (TestOpt.disablePusher || !pusher[probe]) return;
  pusher[probe]->move(speed, dir, MOVE_DISTANCE);
  // The direction is remembered because allowScreenChange refuses a change until it is PUSHER_STOP
  // again.
  pusher_dir[probe] = dir;
  pusher_speed[probe] = speed;
}

// Switching the button on with the left mouse button pushes and with the right one pulls.
// Switching it off, or on by other means, leaves PUSHER_STOP and halts the motion.
void AcqPanel::push(int probe, ToggleButtonEvent *e) {
  PusherDir dir = PUSHER_STOP;
  if (e->state) {
    if (e->kind & Event::MOUSE_LEFT) dir = PUSHER_PUSH;
    else if (e->kind & Event::MOUSE_RIGHT) dir = PUSHER_PULL;
  }
  movePusher(probe, TestOpt.pushSpeed, dir);
}

void AcqPanel::jog(int probe, MouseEvent *e) {
  PusherDir dir = PUSHER_STOP;
  // Only a press sets a direction; any other mouse event passed here, such as the release, stops
  // the pusher, so it moves while the button is held.
  if (e->kind & Event::MOUSE_PRESS) {
    if (e->kind & Event::MOUSE_LEFT) dir = PUSHER_PUSH;
    else if (e->kind & Event::MOUSE_RIGHT) dir = PUSHER_PULL;
  }
  movePusher(probe, TestOpt.jogSpeed, dir);
}

// Rotating probe.

void AcqPanel::startRpc(int probe, bool on) {
  if (TestOpt.rpcSpeed <= 0 || !allowRpc()) return;
  showRpcState(probe, on);
  turnRpcOn(probe, on ? TestOpt.rpcSpeed : 0);
  Dset[probe]->is_rpc_on = on;
  Dset[probe]->header.rpc_rpm = static_cast<uint32_t>(TestOpt.rpcSpeed);
}

// An rpm of 0 turns the motor off. The source chooses the device, 1 for the tester and 2 for the
// pusher; any other source, a null device or one without RPC ends in the error message and false.
bool AcqPanel::turnRpcOn(int probe, int rpm) {
  if (rpc_source == 1 && tester[probe] && tester[probe]->doesRpc()) return tester[probe]->turnRpcOn(rpm);
  if (rpc_source == 2 && pusher[probe] && pusher[probe]->doesRpc()) return pusher[probe]->turnRpcOn(rpm);
  MessageAreaError(ERRCODE(2, 1031), "RPC not supported for probe %d", probe + 1);
  return false;
}

void AcqPanel::setRpcCal(int probe, double factor) {
  RpcOpt[probe].calFactor = factor;
  if (tester[probe]) tester[probe]->setRpcCalFactor(factor);
}

void AcqPanel::editRpcMotorConfig(JWindow *parent, JToggleButton *button, int numProbes) {
  // When the dialog reports no change, the device keeps its parameters and no message appears.
  if (!EditRpcMotorConfig(parent, button, numProbes)) return;
  if (rpc_source == 1 && tester[0] && tester[0]->doesRpc()) tester[0]->setRpcMotorParam(RpcOpt[0]);
  else if (rpc_source == 2 && pusher[0] && pusher[0]->doesRpc()) pusher[0]->setRpcMotorParam(RpcOpt[0]);
  message(0, ERRCODE(), JString("New RPC values set"));
}

// State.

int AcqPanel::getNumRunning() const {
  int n = 0;
  for (int p = 0; p < NUM_DSET; ++p)
    if (Dset[p]->is_acquiring) ++n;
  return n;
}

// A probe blocks the change while it acquires, while its rotating probe is on or while its pusher
// is in motion.
bool AcqPanel::allowScreenChange() const {
  for (int p = 0; p < num_probes; ++p)
    if (Dset[p]->is_acquiring || Dset[p]->is_rpc_on || pusher_dir[p] != PUSHER_STOP) return false;
  return true;
}

int AcqPanel::getAcqStripScale(int probe) const {
  return acq::StripScale(TestOpt.stripchartScale, static_cast<int>(config[probe].sample_rate));
}

int AcqPanel::calTimeLeft(int probe) const {
  return acq::CalMinutesLeft(TestOpt.calTimeout, Dset[probe]->lastCalTime(), static_cast<long>(time(nullptr)));
}

int AcqPanel::calWarning() const { return TestOpt.calWarning; }

void AcqPanel::enableAcqDialogs() {
  // Called after a probe's flag has changed. The first start gives 1 and disables, the last stop
  // gives 0 and enables; going from two probes to one disables again without effect. Above 1
  // everything is already disabled.
  int n = getNumRunning();
  if (n > 1) return;
  bool enable = n == 0;
  if (AcqShell.enableTitleBar) AcqShell.enableTitleBar(enable);
  if (AcqShell.enableTesterMenus) AcqShell.enableTesterMenus(enable);
  enableDialogs(enable);
}

// The flags leave out this program's own windows and let the broadcast go on past a program that
// does not respond, so a hung one does not keep the others from being told.
void AcqPanel::sendAcqMessage(bool started, int probe) {
  DWORD recipients = BSM_APPLICATIONS;
  BroadcastSystemMessageW(BSF_FORCEIFHUNG | BSF_IGNORECURRENTTASK, &recipients, TOLVARAN_MESSAGE, started ? 1 : 0,
                          probe);
}

void AcqPanel::showWarning() {
  WarnBox(ERRCODE(2, 1000), "%S", &warning);
  // turnTestersOn and turnTestersOff take a non-empty warning as failure, so the text must not
  // outlive its display.
  warning.clear();
}
