/*
 * Binds a view to one channel of one data set and spreads changes to the other views. Default
 * construction lists an accessor in the shared array acc; the static fan-out methods walk that
 * array and call a hook on the accessors that pass a test, usually isMatch. Binding goes through
 * _set, which caches the channel, its point count and its point storage, so it has to run again
 * whenever those change. The setters bind first and call the coordinate, label and draw hooks
 * afterwards.
 */
#include <basislib/dataaccessor.h>
#include <basislib/datasetservices.h>
#include <basislib/dataset.h>
#include <tavik/jexception.h>
#include <tavik/jrangebtn.h>

JArray<DataAccessor *> DataAccessor::acc BASIS_GLOBAL(BASIS_ACCESSORS);
JArray<DataAccessor *> DataAccessor::made_in_fanout BASIS_GLOBAL(BASIS_ACCESSORS);
int DataAccessor::fanout_depth = 0;

DataAccessor::DataAccessor()
    : active(false), data_set(nullptr), channel(nullptr), dset_num(0), group_num(0), chan_num(0), axis(1),
      num_points(0), data(nullptr), view_number(0), trigger(nullptr), scroll(true), rpc_sync(false) {
  // active is still false here, so this binds without notifying other views.
  _set(0, 0);
  acc.add(this);
  if (fanout_depth > 0) made_in_fanout.add(this);
}

DataAccessor::DataAccessor(DataAccessor const &src)
    : active(src.active), data_set(src.data_set), channel(src.channel), dset_num(src.dset_num),
      group_num(src.group_num), chan_num(src.chan_num), axis(src.axis), num_points(src.num_points), data(src.data),
      view_number(src.view_number), trigger(src.trigger), scroll(src.scroll), rpc_sync(src.rpc_sync) {}

DataAccessor &DataAccessor::operator=(DataAccessor const &src) {
  active = src.active;
  data_set = src.data_set;
  channel = src.channel;
  dset_num = src.dset_num;
  group_num = src.group_num;
  chan_num = src.chan_num;
  axis = src.axis;
  num_points = src.num_points;
  data = src.data;
  view_number = src.view_number;
  trigger = src.trigger;
  scroll = src.scroll;
  rpc_sync = src.rpc_sync;
  return *this;
}

DataAccessor::~DataAccessor() {
  // Leaving both lists matters: a stale entry in made_in_fanout would make IsLive reject a later
  // accessor at the same address.
  acc.removeItem(this);
  made_in_fanout.removeItem(this);
}

void DataAccessor::set(int dset, int chan) { _set(dset, chan); }

int DataAccessor::getDataOffset(int) { return 0; }

namespace {
// Calls `call` on every accessor listed when the walk begins that is still
// alive when its turn comes: one destroyed by an earlier call is passed over,
// and one made during the walk is not called.
template <class Test, class Call> void ForEach(Test test, Call call) {
  // A copy is walked because the calls may create or destroy accessors and so change acc.
  JArray<DataAccessor *> listed(DataAccessor::acc);
  ++DataAccessor::fanout_depth;
  try {
    for (int i = 0; i < listed.getCount(); ++i) {
      DataAccessor *a = listed[i];
      // IsLive has to come first, since test reads through the pointer.
      if (DataAccessor::IsLive(a) && test(a)) call(a);
    }
  } catch (...) {
    // The depth must drop on an exception too, or later accessors would be recorded as made in a
    // fan-out forever. Nested walks share the list, so only the outermost one clears it.
    if (--DataAccessor::fanout_depth == 0) DataAccessor::made_in_fanout.clear();
    throw;
  }
  if (--DataAccessor::fanout_depth == 0) DataAccessor::made_in_fanout.clear();
}

template <class Call> void ForMatching(int dset, int chan, Call call) {
  ForEach([dset, chan](DataAccessor *a) { return a->isMatch(dset, chan); }, call);
}

bool Any(DataAccessor *) { return true; }
} // namespace

// Binding

void DataAccessor::_set(int dset, int chan) {
  Channel *before = channel;
  // Out-of-range numbers are clamped: -1 becomes 0, and NUM_DSET becomes NUM_DSET - 1. A negative
  // chan keeps the current channel number.
  dset_num = dset < 0 ? 0 : dset >= NUM_DSET ? NUM_DSET - 1 : dset;
  if (chan >= 0) chan_num = chan;
  data_set = Dset[dset_num];
  int count = data_set ? data_set->numChan() : 0;
  // With 3 channels, a request for 9 becomes 2. With none, the number becomes -1 here and the next
  // line lifts it to 0, so the order of the two tests matters.
  if (chan_num >= count) chan_num = count - 1;
  if (chan_num < 0) chan_num = 0;
  // A data set without channels (or not built yet) binds no channel.
  channel = count ? &data_set->chans[chan_num] : nullptr;
  num_points = channel ? channel->numPoint() : 0;
  data = channel ? channel->points.items : nullptr;
  // Only an active view whose channel pointer really changed tells the others. Rebinding to the
  // same channel refreshes the cached points silently.
  if (!active || channel == before) return;
  ForEach([this](DataAccessor *a) { return a != this && a->active; },
          [this](DataAccessor *a) { a->changeNotifyHandler(this, dset_num, chan_num); });
}

// An address alone does not prove identity: an accessor made during a walk may occupy the memory
// of one destroyed in it. Checking made_in_fanout first keeps such a newcomer from passing for the
// old one.
bool DataAccessor::IsLive(DataAccessor const *a) {
  for (int i = 0; i < made_in_fanout.getCount(); ++i)
    if (made_in_fanout[i] == a) return false;
  for (int i = 0; i < acc.getCount(); ++i)
    if (acc[i] == a) return true;
  return false;
}

void DataAccessor::setChan(int chan) {
  set(dset_num, chan);
  setCoord();
  labelChan();
  labelCurve();
  drawData(DRAW_ALL);
}

void DataAccessor::setDset(int dset) {
  set(dset, chan_num);
  setCoord();
  labelDset();
  labelChan();
  labelCurve();
  updateColors(false);
  drawData(DRAW_ALL);
}

void DataAccessor::activate(bool on) {
  // Set before binding, because _set notifies other views only when active. Switching off just
  // clears the flag and keeps the binding.
  active = on;
  if (!on) return;
  set(dset_num, chan_num);
  setCoord();
  labelDset();
  labelChan();
  labelLoc();
  labelCurve();
}

// -1 stands for any data set or any channel. An inactive accessor never matches, even with both at
// -1.
bool DataAccessor::isMatch(int dset, int chan) const {
  return active && (dset == -1 || dset == dset_num) && (chan == -1 || chan == chan_num);
}

// With 100 points, -5 gives 0 and 250 gives 99. With no points, an i of 0 or more gives -1.
int DataAccessor::boundRange(int i) const {
  if (i < 0) return 0;
  if (i < num_points) return i;
  return num_points - 1;
}

// Stepping by mouse

namespace {
bool IsPress(MouseEvent const *e) { return e && (e->kind & Event::MOUSE_PRESS) != 0; }
bool SameFreq(Channel const &a, Channel const &b) { return a.freq == b.freq; }
bool SameCoil(Channel const &a, Channel const &b) { return a.probe_coil == b.probe_coil; }
} // namespace

void DataAccessor::incDset(MouseEvent *e, JWindow *w) {
  if (!IsPress(e)) return;
  if (!e->isShifted()) {
    InfoBox(w, "Press Shifted to change DataSet.");
    return;
  }
  // Clears the Shift that chose this action, so that StepValue does not see it. Stepping works on
  // the copy d, leaving dset_num to setDset.
  e->modifiers = 0;
  int d = dset_num;
  if (StepValue(d, 0, NUM_DSET - 1, 1, *e, true)) setDset(d);
}

// Shift steps among channels of the same frequency, Control among those of the same coil, and
// other modifiers do nothing. A plain middle press flips the axis and keeps the channel; other
// plain presses step the channel.
void DataAccessor::incChan(MouseEvent *e) {
  if (!IsPress(e)) return;
  if (e->isShifted()) {
    e->modifiers = 0;
    incFreq(e);
    return;
  }
  if (e->isControl()) {
    e->modifiers = 0;
    incCoil(e);
    return;
  }
  if (e->modifiers) return;
  if (e->kind == (Event::MOUSE_PRESS | Event::MOUSE_MIDDLE))
    axis = axis ? 0 : 1;
  else if (data_set)
    StepValue(chan_num, 0, data_set->numChan() - 1, 1, *e, true);
  setChan(chan_num);
}

void DataAccessor::incGroup(MouseEvent *e) {
  if (!IsPress(e) || !data_set) return;
  StepValue(group_num, 0, data_set->numGroup() - 1, 1, *e, true);
  setChan(chan_num);
}

void DataAccessor::incFreq(MouseEvent const *e) { stepAmong(e, SameFreq); }

void DataAccessor::incCoil(MouseEvent const *e) { stepAmong(e, SameCoil); }

// Steps within the channels that share a property with the bound one. If channels 1, 4 and 6 match
// and 4 is bound, at is 1; a step up makes it 2, which selects channel 6.
void DataAccessor::stepAmong(MouseEvent const *e, bool (*same)(Channel const &a, Channel const &b)) {
  if (!IsPress(e) || !data_set || !channel) return;
  JArray<int> among;
  int at = 0;
  for (int i = 0; i < data_set->numChan(); ++i) {
    if (!same(data_set->chans[i], *channel)) continue;
    if (i == chan_num) at = among.getCount();
    among.add(i);
  }
  StepValue(at, 0, among.getCount() - 1, 1, *e, true);
  chan_num = among[at];
  setChan(chan_num);
}

// Fan-outs

void DataAccessor::updateAllColors(int dset, bool redraw) {
  // Tests dset_num directly, so inactive views are updated as well and -1 is no wildcard here.
  ForEach([dset](DataAccessor *a) { return a->dset_num == dset; }, [redraw](DataAccessor *a) { a->updateColors(redraw); });
}

void DataAccessor::setAllDefectList() {
  // The handlers get the new defect list before any view is asked to take it over.
  DataSet::SetDefectList();
  ForEach(Any, [](DataAccessor *a) { a->setDefectList(); });
}

void DataAccessor::drawAllMeas(int dset, int chan) {
  ForMatching(dset, chan, [](DataAccessor *a) { a->drawMeas(); });
}

void DataAccessor::scrollAllTo(int dset, int chan, int flags) {
  ForMatching(dset, chan, [flags](DataAccessor *a) { a->scrollTo(flags); });
}

void DataAccessor::setAllCoord(int dset, int chan) {
  ForMatching(dset, chan, [](DataAccessor *a) { a->setCoord(); });
}

void DataAccessor::panAllStrips(int dx, int dy, bool flag, int dset, int chan, int axis) {
  // All matching views of the data set move by dy, but only those showing this channel and axis
  // move by dx; the others get 0.
  ForMatching(dset, -1, [=](DataAccessor *a) { a->panStrips(a->chan_num == chan && a->axis == axis ? dx : 0, dy, flag); });
}

void DataAccessor::drawAllData(int dset, int chan, int mask) {
  ForMatching(dset, chan, [mask](DataAccessor *a) { a->drawData(mask); });
}

void DataAccessor::labelAllChan(int dset, int chan) {
  ForMatching(dset, chan, [](DataAccessor *a) { a->labelChan(); });
}

void DataAccessor::labelAllDset(int dset) {
  ForMatching(dset, -1, [](DataAccessor *a) { a->labelDset(); });
}

void DataAccessor::checkAllConfig(int dset, int chan) {
  // Rebinding to its own numbers looks pointless but renews the cached point count and storage,
  // and pulls the channel number back into range if channels have gone.
  ForMatching(dset, chan, [](DataAccessor *a) { a->set(a->dset_num, a->chan_num); });
}

void DataAccessor::labelAllLoc(int dset, int chan) {
  if (DsetServices.labelMainLocation) DsetServices.labelMainLocation();
  ForMatching(dset, chan, [](DataAccessor *a) { a->labelLoc(); });
}

void DataAccessor::labelAllCurve(int dset, int chan) {
  ForMatching(dset, chan, [](DataAccessor *a) { a->labelCurve(); });
}

void DataAccessor::labelAllExpScale(int dset) {
  ForMatching(dset, -1, [](DataAccessor *a) { a->labelExpScale(); });
}

void DataAccessor::setAllBalance(int dset, int chan, int mask) {
  ForMatching(dset, chan, [mask](DataAccessor *a) {
    a->setCoord();
    a->drawData(mask);
  });
}

// The main window's caption and location label agree with the views on
// whatever gave the data set new data: a file read, an entry without
// samples, an acquisition's configuration.
void DataAccessor::newFile(int dset, int chan) {
  if (DsetServices.labelMainLocation) DsetServices.labelMainLocation();
  if (DsetServices.drawMainCaption) DsetServices.drawMainCaption();
  ForMatching(dset, chan, [](DataAccessor *a) {
    // Must come first: the old binding may refer to points that the new data replaced, and the
    // hooks below run on the binding.
    a->set(a->dset_num, a->chan_num);
    a->setCoord();
    a->labelDset();
    a->labelChan();
    a->labelCurve();
    a->labelLoc();
    a->drawData(DRAW_ALL);
  });
}

void DataAccessor::setAllScroll(int dset, bool on) {
  ForMatching(dset, -1, [on](DataAccessor *a) { a->scroll = on; });
}

void DataAccessor::setAllTriggerOffsets(int dset, int offset) {
  ForMatching(dset, -1, [offset](DataAccessor *a) { a->setTriggerOffset(offset); });
}

void DataAccessor::setAllNumScans(int dset, int n, bool flag) {
  ForMatching(dset, -1, [n, flag](DataAccessor *a) { a->setNumScans(n, flag); });
}

void DataAccessor::setAllRpcFilters(int dset, bool flag) {
  ForMatching(dset, -1, [flag](DataAccessor *a) { a->setRpcFilters(flag); });
}

void DataAccessor::setAllRpcParams(int dset, bool flag) {
  ForMatching(dset, -1, [flag](DataAccessor *a) { a->setRpcParams(flag); });
}

void DataAccessor::resetAllRpcSettings(int dset) {
  ForMatching(dset, -1, [](DataAccessor *a) { a->newRpcFile(); });
}

void DataAccessor::setAllRotSync(int dset, bool a1, bool b1) {
  ForMatching(dset, -1, [a1, b1](DataAccessor *a) { a->setRotSync(a1, b1); });
}

void DataAccessor::rotateAllRpcData(int dset, int a1, int b1) {
  ForMatching(dset, -1, [a1, b1](DataAccessor *a) { a->rotateCScan(a1, b1, true); });
}

void DataAccessor::setAllRpcBallDiam(int diam) {
  // The diameter belongs to no data set, so every live accessor gets it, active or not.
  ForEach(Any, [diam](DataAccessor *a) { a->setRpcBallDiam(diam, true); });
}
