// Measurements of a data set: through the registered measurement types.
#include <basislib/dataaccessor.h>
#include <basislib/dataset.h>
#include <basislib/meastype.h>

void DataSet::clearMeas(bool clear) {
  if (!clear) return;
  defect.clear();
  for (int i = 0; i < numChan(); ++i) {
    chans[i].pcnt = 0;
    chans[i].meas.clear();
  }
  meas_liss_before = meas_liss_after = meas_center = -1;
}

void DataSet::makeMeas(wchar_t const *typeName, int chan, int margin, int from, int to, int flags, bool redraw) {
  MeasType *type = nullptr;
  for (int i = 0; i < meas_type.getCount() && !type; ++i)
    if (meas_type[i]->name == typeName) type = meas_type[i];
  // A name that no type has measures nothing; the window is taken all the same.
  if (type) type->doMeas(this, chan, margin, from, to, flags);
  meas_liss_before = liss_before;
  meas_liss_after = liss_after;
  meas_center = center_point;
  for (int i = 0; i < numChan(); ++i)
    if (!(flags & MEAS_ONE_CHAN) || i == chan) chans[i].getPcnt();
  if (redraw) DataAccessor::drawAllMeas(dset, -1);
}

void DataSet::makeMeas(wchar_t const *typeName, int chan, int flags, bool redraw) {
  int swapped = (flags & ~6) | ((flags & 2) << 1) | ((flags & 4) >> 1);
  makeMeas(typeName, chan, 2, center_point - liss_before, center_point + liss_after, swapped, redraw);
}
