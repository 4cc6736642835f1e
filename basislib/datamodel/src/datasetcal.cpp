// The cals of a data set: the cals under its data folder, opening and closing
// one, the data-file format, and the monitor that adds new files of the open
// cal to its list.
#include <basislib/currentscreen.h>
#include <basislib/datalinker.h>
#include <basislib/dataset.h>
#include <basislib/project.h>
#include <basislib/systemoptions.h>
#include <tavik/japp.h>

namespace {
int const MONITOR_PERIOD_MS = 10000;
COLORREF const ADDED_TEXT = RGB(0, 0, 0);
COLORREF const ADDED_BACKGROUND = RGB(0, 255, 0);

unsigned long long AsCount(FILETIME const &t) {
  return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}
} // namespace

void DataSet::getCalList() {
  cal_list = linker->findCals(data_dir);
  for (int i = 0; i < cal_list.numCal(); ++i) cal_list[i].in_project = Proj.isCalIncluded(cal_list[i]);
  cal_list.root = data_dir;
}

// The file list has placed the cal, set its poll time and scanned it.
void DataSet::setCal() {
  cal.open = true;
  setup_offered = false;
  if (App) App->mprintf("Loading cal %d in Dset %d ...", cal.cal_num, dset + 1);
  header.site = Proj.site;
  header.outage_name = Proj.getOutage();
  header.cal_num = static_cast<uint32_t>(cal.cal_num);
  header.leg = cal.leg;
  loadCalSummary();
  loadCalReport();
  qaReport();
  sendDataSetMsg(DSET_MSG_NEW_CAL);
}

void DataSet::closeCal() {
  if (report.fileName.notNull()) report.storeReport();
  report.reset();
  cal.close();
  cur_file = -1;
  setup_file.clear();
  setup_offered = false;
}

void DataSet::setDataLinker(int index) {
  DataLinker *l = DataLinker::GetLinker(index);
  if (!l) return;
  linker = l;
  format_name = l->getName();
  if (dset < 0 || dset >= NUM_DSET) return;
  DataSetOpt[dset].format_name = format_name;
  DataSetOpt.store();
}

void DataSet::showDialog(JWindow *window, CalEntry const &entry) {
  JString const &path = entry.file_name;
  int cut = path.findLast(L'\\');
  int slash = path.findLast(L'/');
  if (slash > cut) cut = slash;
  JString folder = cut >= 0 ? path(0, cut + 1) : JString();
  linker->viewFile(window, folder, path);
}

// The monitor

void DataSet::startMonitorChanges() {
  if (!Optn.isMonitorOn()) {
    monitor_timer.stop();
    return;
  }
  monitor_iter = 0;
  monitor_timer.setHandler(new TimerEventHandler<DataSet>(this, &DataSet::monitorHandler));
  monitor_timer.start(MONITOR_PERIOD_MS);
}

// Entries are indexed by file number: what a rescan adds is the growth of the
// highest file number.
void DataSet::monitorHandler(JTimer *) {
  if (ScreenHasTest() || cal.getDirName().isNull() || !cal.isOpen()) return;
  int added = 0;
  FILETIME written;
  if (cal.getFileTime(&written) && AsCount(written) > cal.poll_time) {
    cal.poll_time = AsCount(written);
    int before = cal.numEntry();
    cal.clear();
    linker->scanCal(cal);
    added = cal.numEntry() - before;
  }
  ++monitor_iter;
  if (added > 0) {
    if (App)
      App->mprintf(0, ADDED_TEXT, ADDED_BACKGROUND, "Added %d files to TLIST on iter %d.", added, monitor_iter);
    sendDataSetMsg(DSET_MSG_FILE_LIST_CHANGE);
  } else if (App) {
    App->mprintf("No new files on iter=%d.", monitor_iter);
  }
}
