/*
 * Keeps a snapshot of the current screen and of each data set's cal, file, position and view
 * settings in a small file. storeHandler fills the snapshot from the live objects, and IO writes
 * it out or reads it back.
 */
#include <basislib/dataset.h>
#include <basislib/layoutlist.h>
#include <basislib/recordio.h>
#include <basislib/systemstate.h>

static_assert(SystemState::NUM_DSET == NUM_DSET, "one saved state per data set");

SystemState::DataSetState::DataSetState()
    : cal(-1), file(-1), position(-1), lissFirst(10), lissLast(10), expScale(1.0), userLoc(false) {}

void SystemState::DataSetState::take(DataSet const *ds) {
  *this = DataSetState();
  // A missing data set leaves the defaults just assigned, with -1 for cal, file and position, and
  // nothing from an earlier snapshot.
  if (!ds) return;
  cal = ds->cal.isOpen() ? ds->calNum() : -1;
  file = ds->getCurFileNum();
  position = ds->center_point;
  lissFirst = ds->liss_before;
  lissLast = ds->liss_after;
  expScale = ds->exp_scale;
  userLoc = ds->is_user_loc;
}

SystemState::SystemState() : screen(0) {
  fileName = L"temp\\system_state.cfg";
  typeName = L"Tolvaran System State";
  version = FILE_VERSION;
}

void SystemState::storeHandler() {
  screen = Lay.getIndex();
  for (int i = 0; i < NUM_DSET; ++i) dset[i].take(Dset[i]);
}

void SystemState::IO(JFile &f, int) {
  if (!Reading(f)) {
    ioBody(f);
    return;
  }
  // The screen and the data set states are taken over only after the whole body has been read.
  SystemState read(*this);
  read.ioBody(f);
  screen = read.screen;
  for (int i = 0; i < NUM_DSET; ++i) dset[i] = read.dset[i];
}

void SystemState::ioBody(JFile &f) {
  f.IO(&screen);
  for (DataSetState &d : dset) {
    f.IO(&d.cal);
    f.IO(&d.file);
    f.IO(&d.position);
    f.IO(&d.lissFirst);
    f.IO(&d.lissLast);
    f.IO(&d.expScale);
    f.IO(&d.userLoc);
  }
}
