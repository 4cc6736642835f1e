// Starting and stopping the acquisition of a tube, its data files, and the
// disk and cal-size check.
#include <basislib/acqpanel.h>
#include <basislib/acqshell.h>
#include <basislib/dataaccessor.h>
#include <basislib/project.h>
#include <basislib/testoptions.h>
#include <component/steamgen.h>
#include <tavik/jexception.h>
#include <string>

namespace {
// 1024 times 1000 bytes, so 1,024,000,000 bytes count as 1000 MB, which SizeText shows as 1 GB.
long long const BYTES_PER_MB = 1024000; // the "MB" of these messages
int const LOW_DISK_MARGIN_MB = 2000;
COLORREF const WHITE = RGB(255, 255, 255), BLACK = RGB(0, 0, 0), RED = RGB(255, 0, 0), YELLOW = RGB(255, 255, 0);
} // namespace

namespace acq {

// Whole units only, cut and not rounded: 999 gives "999 MB" and 1999 gives "1 GB".
JString SizeText(long long mb) {
  JString text;
  if (mb >= 1000)
    text.set("%HD GB", mb / 1000);
  else
    text.set("%HD MB", mb);
  return text;
}

JString DiskFolder(JString const &folder) {
  std::wstring path(static_cast<wchar_t const *>(folder), folder.length());
  while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
  while (!path.empty()) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return JString(path.c_str());
    size_t cut = path.find_last_of(L"\\/");
    if (cut == std::wstring::npos) break;
    path.erase(cut);
  }
  return JString(L".");
}

// The first case that fits wins, so a disk under its minimum hides a cal that is too large, and
// refusals come before warnings. With minFree 500, 499 MB free refuses and 500 to 2499 warns. With
// maxCal 1000, a cal of 900 to 999 MB warns and 1000 refuses; a maxCal of 0 or less switches both
// cal cases off. Only a refusal has a code and ok false.
DiskState CheckDisk(int probe, unsigned long long freeBytes, unsigned long long calBytes, int minFree, int maxCal) {
  long long freeMb = static_cast<long long>(freeBytes / BYTES_PER_MB);
  long long calMb = static_cast<long long>(calBytes / BYTES_PER_MB);
  DiskState s{true, 0, JString(), ACQ_DEFAULT_COLOUR, ACQ_DEFAULT_COLOUR, JString()};
  if (freeMb < minFree) {
    s = {false, 1111, JString(), WHITE, RED, JString()};
    s.warning.set("Probe[%d]: Disk space is under min free!", probe + 1);
  } else if (maxCal > 0 && calMb >= maxCal) {
    s = {false, 1126, JString(), WHITE, RED, JString()};
    s.warning.set("Probe[%d]: Maximum cal size exceeded!", probe + 1);
  } else if (maxCal > 0 && calMb >= static_cast<long long>(0.9 * maxCal)) {
    s = {true, 0, JString(), BLACK, YELLOW, JString()};
    s.warning.set("Probe[%d]: Cal size near limit!", probe + 1);
  } else if (freeMb < static_cast<long long>(minFree) + LOW_DISK_MARGIN_MB) {
    s = {true, 0, JString(), BLACK, YELLOW, JString()};
    s.warning.set("Probe[%d]: Disk space is low!", probe + 1);
  }
  JString cal = SizeText(calMb), free = SizeText(freeMb);
  s.sizes.set("Cal=%S Free=%S", &cal, &free);
  return s;
}

} // namespace acq

// Sends the warning and the sizes out as well as testing them, so each call also refreshes what
// the operator sees. A null hook counts as 0 bytes: without freeDiskSpace, any minFree above 0
// refuses.
bool AcqPanel::checkDiskSpace(int probe) {
  Cal const &cal = Dset[probe]->cal;
  unsigned long long freeBytes = AcqShell.freeDiskSpace ? AcqShell.freeDiskSpace(cal.dir_name) : 0;
  unsigned long long calBytes = AcqShell.calSize ? AcqShell.calSize(cal) : 0;
  acq::DiskState s = acq::CheckDisk(probe, freeBytes, calBytes, TestOpt.minFreeDisk, TestOpt.maxCalSize);
  if (s.code)
    message(0, ERRCODE(2, s.code), s.warning, s.textColour, s.backColour);
  else if (!s.warning.isNull())
    message(0, ERRCODE(), s.warning, s.textColour, s.backColour);
  message(1, ERRCODE(), s.sizes, s.textColour, s.backColour);
  return s.ok;
}

bool AcqPanel::doesTubeExist(int probe) {
  // A standard is filed under row 999, column 999, section 0, not under a tube of the component,
  // so there is nothing to look up.
  if (standard_run || !TestOpt.tubeMustExist) return true;
  return SG.findTube(tube[probe].row, tube[probe].col, tube[probe].sec) >= 0;
}

// Start.

// Every reason why the probe may not start, one line each; the data file is
// not among them: it is opened only once no probe has a reason.
void AcqPanel::collectStartChecks(int probe, JString &lines) {
  DataSet *ds = Dset[probe];
  int n = probe + 1;
  if (!config_set[probe]) lines.append("Select a tester config for probe %d.\n", n);
  if (!ds->isValidForAcq()) lines.append("Project is not valid for acquisition.\n%S", &ds->status_text);
  if (!checkDiskSpace(probe)) lines.append("Not enough disk space for probe %d\n", n);
  if (!ds->cal.isOpen()) lines.append("Open a CAL for probe %d\n", n);
  if (!doesTubeExist(probe)) lines.append("Tube for probe %d does not exist in the component.\n", n);
  if (!allowStartAcquire(probe)) lines.append("Inavlid tube for probe %d\n", n);
}

// Files opened for a start that does not happen go again, with the markers they removed.
void AcqPanel::refuseStart(JString const &lines) {
  for (int p = 0; p < num_probes; ++p) {
    if (!probe_enabled[p]) continue;
    JFile &file = data_file[p];
    if (file.isOpen()) {
      // The path is taken while the file is still open, because the delete below needs it even
      // when the close fails.
      JString path = file.getPath();
      try {
        file.close();
      } catch (TavikException &) {
        ErrorBox(ERRCODE(2, 1132), "Could not close data file for probe %d.", p + 1);
      }
      DeleteFileW(path);
    }
    // openDataFile takes the marker off before it opens the file, so a probe whose open failed
    // arrives here with no open file but still with a marker to put back.
    if (eod_removed[p]) {
      try {
        Dset[p]->cal.writeEOD();
        Dset[p]->cal.entries.add(removed_eod[p]);
      } catch (TavikException &e) {
        e.popupMessage(ERRCODE(2, 1132), "Could not restore the end of data file for probe %d.", p + 1);
      }
      eod_removed[p] = false;
    }
    Dset[p]->acq_count = 0;
    showAcqState(p, false);
  }
  ErrorBox(ERRCODE(2, 1123), "Cannot Acquire Data\n%S", &lines);
}

// All enabled probes start or none does. Probes still acquiring are turned off, every enabled
// probe is checked, then the files are opened, and pushers and testers are touched only if no step
// added a line. The text in lines is both the message and the sign of failure, so a new check must
// add a line to stop the start.
void AcqPanel::startAcquire(bool standardRun, JString const &comment, int direction) {
  for (int p = 0; p < num_probes; ++p)
    if (probe_enabled[p] && Dset[p]->is_acquiring) turnTesterOff(p, false);
  // Must be set before the checks, since doesTubeExist reads it.
  standard_run = standardRun;
  JString lines;
  for (int p = 0; p < num_probes; ++p)
    if (probe_enabled[p]) collectStartChecks(p, lines);
  if (lines.isNull())
    for (int p = 0; p < num_probes; ++p)
      if (probe_enabled[p] && !openDataFile(p, standardRun, comment, direction))
        lines.append("Could not open data file for probe %d\n", p + 1);
  if (!lines.isNull()) {
    refuseStart(lines);
    return;
  }
  for (int p = 0; p < num_probes; ++p) {
    if (!probe_enabled[p]) continue;
    SetArchiveBit(Dset[p]->cal.dir_name);
    movePusher(p, TestOpt.acquireSpeed, static_cast<PusherDir>(direction));
    startRpc(p, true);
    sendAcqMessage(true, p);
    turnTesterOn(p, true);
    showAcqState(p, true);
  }
}

// Stop.

// What a tester delivered up to the stop still belongs to the tube: the
// tester stops first, then its buffer is emptied into the file. A reader
// that failed as the tube stopped is reported here: the next start clears it.
void AcqPanel::stopTester(int probe) {
  Tester *t = tester[probe];
  if (!t || !Dset[probe]->is_acquiring) return;
  t->turnOn(false, 0);
  while (t->hasData()) processData(probe);
  reportTesterError(probe);
}

// The order matters: the tester's buffer is emptied while the data file is open, and the file is
// closed only after the tester is off and the pusher told to stop. With keep_on the tester is
// turned on again, but only once the tube's file is closed. The disk check at the end does not
// decide anything here; it shows the sizes as they are after this tube.
void AcqPanel::stopProbe(int probe) {
  stopTester(probe);
  turnTesterOff(probe, !keep_on);
  sendAcqMessage(false, probe);
  movePusher(probe, TestOpt.acquireSpeed, PUSHER_STOP);
  startRpc(probe, false);
  closeDataFile(probe);
  stopAcqHandler(probe);
  if (keep_on) turnTesterOn(probe, true);
  checkDiskSpace(probe);
  showAcqState(probe, false);
}

// All testers stop at once, before any probe's file is closed: the others
// would otherwise keep filling their buffers while one probe is being stopped.
// They are all asked first, so that instruments that do not answer the stop
// hold it once, not once each. A probe that stopped already (its file
// failed) is not stopped twice.
void AcqPanel::stopAcquire() {
  bool running[ACQ_MAX_PROBES];
  for (int p = 0; p < num_probes; ++p) {
    // Decided once for both loops below, so a probe that no longer counts as acquiring after the
    // first loop still gets its file closed. An open file is enough by itself, for a probe whose
    // tester has already stopped. The array needs num_probes to be at most ACQ_MAX_PROBES.
    running[p] = probe_enabled[p] && (Dset[p]->is_acquiring || data_file[p].isOpen());
    if (running[p] && tester[p]) tester[p]->askToStop();
  }
  for (int p = 0; p < num_probes; ++p)
    if (running[p]) stopTester(p);
  for (int p = 0; p < num_probes; ++p)
    if (running[p]) stopProbe(p);
}

// Data files.

bool AcqPanel::openDataFile(int probe, bool standardRun, JString const &comment, int direction) {
  DataSet *ds = Dset[probe];
  TolvaranHeader &h = ds->header;
  int entries = ds->cal.numEntry();
  // Copied before removeEOD takes it away, for refuseStart to add back. The flag is set only when
  // the number of entries really changed, so a cal without a marker does not gain one.
  if (entries > 0) removed_eod[probe] = ds->cal[entries - 1];
  eod_removed[probe] = ds->cal.removeEOD() && entries != ds->cal.numEntry();
  h.entry_number = static_cast<uint32_t>(ds->cal.nextFileNumber());
  h.is_std = standardRun ? 1 : 0;
  if (standardRun) {
    h.row = 999;
    h.col = 999;
    h.sec = 0;
    labelTubeID(probe);
  } else {
    h.row = static_cast<uint32_t>(tube[probe].row);
    h.col = static_cast<uint32_t>(tube[probe].col);
    h.sec = static_cast<uint32_t>(tube[probe].sec);
  }
  h.cal_num = static_cast<uint32_t>(ds->cal.cal_num);
  h.leg = ds->cal.leg;
  h.site = Proj.site;
  h.outage_name = Proj.outage;
  h.outage_date = Proj.created;
  h.soft_rev.set("Tolvaran QuellaFORM %U", QUELLAFORM_REV);
  h.conv_format = L"Tolvaran";
  h.conv_file_name.clear();
  h.conv_byte_order = 1;
  h.tester.type = tester_type;
  h.pusher_dir = direction;
  h.comment = comment;
  if (pusher[probe]) {
    h.rpc_rpm = static_cast<uint32_t>(TestOpt.rpcSpeed);
    h.pusher.type = pusher_type;
    h.probe_speed = TestOpt.acquireSpeed;
  } else {
    h.pusher.type.clear();
    h.pusher.serial.clear();
    h.rpc_rpm = 0;
  }
  h.acq_time.setCurrent();
  h.setFileName(ds->data_dir);
  JFile &file = data_file[probe];
  try {
    file.open(h.file_name, L"wb");
    h.write(file);
    // The data begins where the header ended, so the offset is known only after the header is
    // written.
    h.data_offset = static_cast<uint32_t>(file.getPos());
    h.num_sample = 0;
  } catch (TavikException &e) {
    if (file.isOpen()) {
      try {
        file.close();
      } catch (TavikException &) {
      }
    }
    // No partly written file stays behind. The false makes startAcquire refuse every probe, and
    // refuseStart then restores the marker.
    DeleteFileW(h.file_name);
    e.popupMessage(ERRCODE(2, 1131), "Could not write Tolvaran data file header for probe %d.", probe + 1);
    return false;
  }
  file_samples[probe] = 0;
  write_failed[probe] = false;
  DataAccessor::labelAllDset(probe);
  fileOpenHandler(probe);
  return true;
}

// Does nothing when no file is open, so a second call cannot add a second entry to the cal. If the
// header update fails, the file is still closed, the error is shown, and the tube gets its cal
// entry all the same.
void AcqPanel::closeDataFile(int probe) {
  DataSet *ds = Dset[probe];
  TolvaranHeader &h = ds->header;
  JFile &file = data_file[probe];
  if (!file.isOpen()) return;
  try {
    h.update(file, file_samples[probe]);
    file.close();
  } catch (TavikException &e) {
    try {
      if (file.isOpen()) file.close();
    } catch (TavikException &) {
    }
    e.popupMessage(ERRCODE(2, 1200), "Could not update Tolvaran data file header.");
  }
  ds->acq_count = 0;
  // The start has gone through, so a later refuseStart must not put this old marker back.
  eod_removed[probe] = false;
  CalEntry entry = tube[probe];
  entry.type = CAL_ENTRY_DATA;
  entry.file_name = h.file_name;
  entry.file_num = static_cast<int>(h.entry_number);
  // The entry starts as a copy of the selected tube; a standard must replace its place with the
  // same 999, 999, 0 that openDataFile put in the header.
  if (h.is_std) {
    entry.row = 999;
    entry.col = 999;
    entry.sec = 0;
    labelTubeID(probe);
  }
  ds->cal.addEntry(entry);
  ds->cur_file = static_cast<int>(h.entry_number);
  // Leaving the screen shows the tube just acquired.
  review[probe].taken = true;
  review[probe].file = ds->cur_file;
  review[probe].keepWindow = false;
  fileCloseHandler(probe);
}
