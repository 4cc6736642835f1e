// The acquisition panel's data path: testers on and off, blocks drained into
// the data sets and the data files, scrolling, and the ring put in order.
#include <basislib/acqpanel.h>
#include <basislib/acqshell.h>
#include <basislib/currentscreen.h>
#include <basislib/dataaccessor.h>
#include <basislib/layout.h>
#include <basislib/layoutlist.h>
#include <basislib/testoptions.h>
#include <tavik/jfolder.h>
#include <algorithm>

namespace {

int const TICK_MS = 1000;
double const MIN_REFRESH_SECONDS = 0.1 - 1e-9; // 0.1 s, as the options dialog steps it

// Rotates a per-sample array of the ring left so that the oldest sample comes first.
template <class T> void RotateRing(JArray<T> &a, int ring, int shift) {
  if (a.getCount() != ring || ring <= 0 || shift <= 0) return;
  std::rotate(a.items, a.items + shift, a.items + ring);
}

} // namespace

bool AcqPanel::turnTesterOn(int probe, bool newFile) {
  if (!config_set[probe]) {
    warning.append("Select a tester config for probe %d.", probe + 1);
    showOnoffState(probe, false);
    return false;
  }
  DataSet *ds = Dset[probe];
  ds->is_acquiring = true;
  enableAcqDialogs();
  // After a file of another configuration the data set's channels are that
  // file's: the tester's configuration is applied again, channels and all.
  if (IsConfigChange(ds->header, config[probe])) applyConfig(probe);
  ds->setBufferSizes(TestOpt.displayBufferSize);
  ds->header.num_sample = 0;
  forceScreen();
  ds->resetLocBar(true);
  if (Layout *layout = Lay) layout->liftStripCursors(probe);
  ds->is_live = true;
  if (newFile) {
    ds->loc_bar_ticks.clear();
    ds->acq_count = 0;
    ds->last_live_point = 0;
    ds->zeroData();
    ds->setScreen(-1, getAcqStripScale(probe), -(ScreenExpHeight() / 2) - 1, 1.0, 50, 50, 0);
    DataAccessor::newFile(probe, -1);
  }
  if (tester[probe]) tester[probe]->turnOn(true, getAcqStripScale(probe));
  if (tick_timer.isStopped()) {
    tick_count = 0;
    tick_timer.start(TICK_MS);
  }
  if (TestOpt.refreshInterval >= MIN_REFRESH_SECONDS)
    refresh_timer.start(static_cast<int>(TestOpt.refreshInterval * 1000 + 0.5));
  showOnoffState(probe, true);
  return true;
}

void AcqPanel::turnTesterOff(int probe, bool settle) {
  DataSet *ds = Dset[probe];
  ds->is_acquiring = false;
  enableAcqDialogs();
  if (Layout *layout = Lay) layout->dropStripCursors(probe);
  ds->is_live = false;
  reorderData(probe);
  if (settle) {
    int n = static_cast<int>(ds->header.num_sample);
    ds->center_point = n / 2;
    if (TestOpt.autoBalance) ds->autoBalance();
    int height = ScreenStripHeight();
    int scale = TestOpt.autoScale && height > 0 ? (n + height - 1) / height : ds->strip_scale;
    ds->setScreen(n, scale, ds->center_point, ds->exp_scale, ds->liss_before, ds->liss_after, 65535);
  }
  if (tester[probe]) tester[probe]->turnOn(false, 0);
  if (getNumRunning() == 0) {
    tick_timer.stop();
    refresh_timer.stop();
    drain_timer.stop();
  }
  showOnoffState(probe, false);
}

bool AcqPanel::turnTestersOn(bool newFile) {
  warning.clear();
  for (int p = 0; p < num_probes && warning.isNull(); ++p)
    if (probe_enabled[p]) turnTesterOn(p, newFile);
  if (warning.isNull()) return true;
  turnTestersOff(newFile);
  showWarning();
  return false;
}

bool AcqPanel::turnTestersOff(bool settle) {
  for (int p = 0; p < num_probes; ++p)
    if (Dset[p]->is_acquiring) turnTesterOff(p, settle);
  return warning.isNull();
}

// One block: into the data set, then (as the tester delivered it) into the
// data file. The file's header counts only the samples the file took.
void AcqPanel::processData(int probe) {
  TestProcData block(tester[probe]);
  int bytesPerSample = static_cast<int>(config[probe].bytes_per_sample);
  // Never more samples than the block holds, whatever the configuration says.
  int scans = bytesPerSample > 0 ? std::min(block.scans(), block.size() / bytesPerSample) : 0;
  if (scans <= 0) return;
  DataSet *ds = Dset[probe];
  ds->parseBuff(block.data(), scans, ds->acq_count);
  ds->acq_count += scans;
  ds->mixMore();
  ds->header.num_sample += static_cast<uint32_t>(scans);
  JFile &file = data_file[probe];
  if (file.isOpen() && !write_failed[probe]) {
    try {
      file.write(block.data(), static_cast<unsigned>(scans * bytesPerSample));
      file.flush();
      file_samples[probe] += scans;
    } catch (TavikException &) {
      write_failed[probe] = true;
      MessageAreaError(ERRCODE(2, 1125), "Could not store probe %d data to file.", probe + 1);
    }
  }
  dataProcessedHandler(probe);
}

void AcqPanel::scrollData(int probe) {
  DataSet *ds = Dset[probe];
  int n = ds->getNumMixed();
  int s = ds->strip_scale > 0 ? ds->strip_scale : 1;
  int half = static_cast<int>(ScreenExpHeight() * ds->exp_scale) / 2;
  ds->scrollTo(n - n % s - 1 - half, 1);
  ds->last_live_point = n - 1;
}

void AcqPanel::reorderData(int probe) {
  DataSet *ds = Dset[probe];
  int ring = TestOpt.displayBufferSize;
  int p = ds->acq_count;
  if (ring <= 0 || p <= ring) return;
  int shift = p % ring;
  for (int i = 0; i < ds->numChan(); ++i) {
    RotateRing(ds->chans[i].points, ring, shift);
    ds->chans[i].pointsChanged();
  }
  RotateRing(ds->over_range, ring, shift);
  RotateRing(ds->point_colors, ring, shift);
  RotateRing(ds->flag_words, ring, shift);
  RotateRing(ds->time_stamps, ring, shift);
  for (int i = 0; i < ds->gain_chans.getCount(); ++i) RotateRing(ds->gain_chans[i].gains, ring, shift);
  for (int i = 0; i < ds->encoder_chans.getCount(); ++i) RotateRing(ds->encoder_chans[i].counts, ring, shift);
  for (int i = 0; i < ds->status_chans.getCount(); ++i) RotateRing(ds->status_chans[i].status, ring, shift);
  ds->header.num_sample = static_cast<uint32_t>(ring);
}
