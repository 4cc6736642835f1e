/*
 * Holds one data channel: its points, its settings, its curves and the parameter block of its
 * channel type. The type is looked up by name and does the mixing and labelling, while the channel
 * keeps the block at the size that type asks for. Functions that change the points report it
 * first, so that the cached summary is built anew on the next request. Records are read into a
 * copy and taken over only when complete, with older versions filled in from defaults.
 */
#include <basislib/channel.h>
#include <basislib/dataaccessor.h>
#include <basislib/dataset.h>
#include <basislib/recordio.h>
#include <tavik/jrangebtn.h>
#include <cmath>

namespace {
double const PI = 3.14159265358979323846;

double Radians(int degrees) { return degrees * PI / 180.0; }
} // namespace

Channel::Channel() : Channel(JString(L"RAW")) {}

Channel::Channel(JString const &typeName)
    : type(nullptr), number(0), type_number(0), rotation(0), span(1000), freq(0), test_coil(1), probe_coil(1),
      coil_mode(0), context(0), aux_code(0), volts_per_unit(0.01), data_offset(0), fixed_bal(false), pcnt(0),
      y_factor(1.0), curve_num(-1), num_mixed(0) {
  setType(typeName);
}

// The block is cleared first so that fitParam sets it up afresh; otherwise a new type of the same
// size would inherit the old type's values.
void Channel::setType(JString const &typeName) {
  type_name = typeName;
  type = ChanType::lookup(typeName);
  param.clear();
  fitParam();
}

// Looks the types up again by name, for the channel and its curves. A parameter block that still
// has the right size keeps its contents.
void Channel::rebindType() {
  type = ChanType::lookup(type_name);
  fitParam();
  for (int i = 0; i < curves.getCount(); ++i) curves[i].rebindType();
}

// A block of the right size is left alone. Any other is resized, zeroed and initialised by the
// type; with no type it stays as it is.
void Channel::fitParam() {
  if (!type) return;
  int size = type->chanParamSize();
  if (size < 0) size = 0;
  if (param.getCount() == size) return;
  param.resize(size, true); // zero bytes
  if (size > 0) type->initParam(param.items);
}

void Channel::setNumPoint(int n) {
  pointsChanged();
  points.resize(n, true);
}

// The test sees just the address and length of the points, so code that changes values in place
// has to call pointsChanged.
PointSummary const &Channel::summary() const {
  if (!point_summary || !point_summary->covers(points.items, points.getCount()))
    point_summary = std::make_shared<PointSummary const>(points.items, points.getCount());
  return *point_summary;
}

void Channel::zeroOut() {
  pointsChanged();
  for (int i = 0; i < points.getCount(); ++i) points[i] = JPoint<int>(0, 0);
}

void Channel::boundSpan() {
  if (span < MIN_SPAN) span = MIN_SPAN;
  if (span > MAX_SPAN) span = MAX_SPAN;
}

// Labels

// A block someone resized is not handed to the type: the label is unknown then.
bool Channel::paramFits() const {
  if (!type) return false;
  int size = type->chanParamSize();
  return param.getCount() == (size > 0 ? size : 0);
}

JString Channel::getChanLabel(ChanNameType form) const {
  return paramFits() ? type->chanLabel(this, form) : JString(L"???");
}

JString Channel::getFreqLabel(ChanNameType form) const {
  return paramFits() ? type->freqLabel(this, form) : JString(L"???");
}

JString Channel::getChanName() const {
  JString label = getChanLabel(CHAN_NAME_SHORT), freqLabel = getFreqLabel(CHAN_NAME_SHORT), s;
  s.set("%S    %S", &label, &freqLabel);
  return s;
}

// 250000 gives 250 KHz; each limit itself belongs to the larger unit, so 1000 gives 1 KHz.
JString FormatFreq(double hz) {
  JString s;
  if (hz < 1000)
    s.set("%g Hz", hz);
  else if (hz < 1000000)
    s.set("%g KHz", hz / 1000);
  else if (hz < 1000000000)
    s.set("%g MHz", hz / 1000000);
  else
    s.set("%g GHz", hz / 1000000000);
  return s;
}

// " Ab12" gives the letters Ab and the number 12; without digits the number is 0. The caller's
// buffer must have room for all leading letters and the final null.
void SplitChanName(wchar_t const *text, wchar_t *letters, int &number) {
  while (*text && iswspace(*text)) ++text;
  int n = 0;
  while ((*text >= L'A' && *text <= L'Z') || (*text >= L'a' && *text <= L'z')) letters[n++] = *text++;
  letters[n] = 0;
  number = static_cast<int>(wcstol(text, nullptr, 10));
}

// Geometry and volts

JPoint<int> Channel::rotatePoint(JPoint<int> const &p) const {
  // At 90 degrees (100, 0) becomes (0, 100). Results are cut towards zero, not rounded.
  if (!rotation) return p;
  double a = Radians(rotation), c = cos(a), s = sin(a);
  return JPoint<int>(static_cast<int>(p.x * c - p.y * s), static_cast<int>(p.y * c + p.x * s));
}

// Turns the point back by the rotation, the inverse of rotatePoint: at 90 degrees (0, 100) is
// stored as (100, 0).
void Channel::setRotBal(int x, int y) {
  double a = Radians(rotation), c = cos(a), s = sin(a);
  bal = JPoint<int>(static_cast<int>(x * c + y * s), static_cast<int>(y * c - x * s));
}

// Returns the distance between two points in data units and, if asked, the volts and angle. A
// distance of 3 by 4 gives 5, or 0.05 volts at the default scale. An index out of range gives 0
// for everything; either pointer may be null.
int Channel::getVolts(int start, int end, double *volts, double *angle) const {
  if (volts) *volts = 0;
  if (angle) *angle = 0;
  int n = numPoint();
  if (start < 0 || start >= n || end < 0 || end >= n) return 0;
  double dx = static_cast<double>(points[end].x) - points[start].x;
  double dy = static_cast<double>(points[end].y) - points[start].y;
  // Points at the ends of the 32-bit range lie up to 6e9 apart: the amplitude stops at the largest int.
  double length = sqrt(dx * dx + dy * dy);
  int amplitude = length >= 2147483647.0 ? 2147483647 : static_cast<int>(length);
  double v = amplitude * volts_per_unit;
  if (volts) *volts = v;
  if (angle && v != 0) {
    // The x direction is mirrored: a step from (0, 0) to (100, 0) is 180 degrees, and with a
    // rotation of 30 it is 150. Negative results are brought up to 0 or more.
    double a = atan2(dy, -dx) * 180.0 / PI - rotation;
    while (a < 0) a += 360;
    *angle = a;
  }
  return amplitude;
}

// Data shifts

void Channel::offsetData(int n, bool remember) {
  // Shifts the points within the array. With 5 points and n = 2, points 0 to 2 move to 2 to 4,
  // while 0 and 1 keep their old values. A shift by the full length or more does nothing.
  int count = numPoint();
  if (n == 0 || n >= count || -n >= count) return;
  pointsChanged();
  JPoint<int> *p = points.items;
  if (n > 0)
    memmove(static_cast<void *>(p + n), static_cast<void *>(p), static_cast<size_t>(count - n) * sizeof(*p));
  else
    memmove(static_cast<void *>(p), static_cast<void *>(p - n), static_cast<size_t>(count + n) * sizeof(*p));
  if (remember) data_offset += n;
}

// Curves

DegCurve *Channel::addCurve(JString const &typeName) { return &curves.add(DegCurve(typeName)); }

// Null when no curve is chosen or the index is out of range. The pointer is into the list, so do
// not keep it across adding or removing curves.
DegCurve *Channel::currentCurve() {
  return curve_num >= 0 && curve_num < curves.getCount() ? &curves[curve_num] : nullptr;
}

JString Channel::curveTypeName() {
  DegCurve *c = currentCurve();
  return c ? c->getType() : JString();
}

JString Channel::curveDesc() {
  DegCurve *c = currentCurve();
  return c ? c->desc : JString();
}

void Channel::setCurve(DataSet *ds, int n) {
  curve_num = n;
  DataAccessor::labelAllCurve(ds->dset, number);
}

void Channel::deleteCurve(DataSet *ds) {
  if (!currentCurve()) return;
  curves.remove(curve_num);
  // Deleting the last of three curves moves the choice from 2 to 1; deleting the only one gives
  // -1, which means none.
  if (curve_num >= curves.getCount()) --curve_num;
  DataAccessor::labelAllCurve(ds->dset, number);
}

void Channel::incCurve(DataSet *ds, MouseEvent const *e) {
  if (curves.getCount() < 1) return;
  if (StepValue(curve_num, 0, curves.getCount() - 1, 1, *e, true)) DataAccessor::labelAllCurve(ds->dset, number);
}

void Channel::getPcnt() {
  pcnt = 0;
  if (DegCurve *c = currentCurve()) pcnt = c->getPcnt(meas);
}

// Steps through the measurement types of the current curve and wraps from the last to the first. A
// type not in the list starts at the first; without a curve the choice alternates between Vpp and
// Vmr.
JString Channel::nextMeasType() {
  DegCurve *c = currentCurve();
  if (!c) return meas.type_name == L"Vpp" ? JString(L"Vmr") : JString(L"Vpp");
  if (!c->type || c->type->meas_types.getCount() == 0) return JString(L"Vpp");
  JArray<JString> const &list = c->type->meas_types;
  for (int i = 0; i < list.getCount(); ++i)
    if (list[i] == meas.type_name) return list[(i + 1) % list.getCount()];
  return list[0];
}

// The channel type's operations

void Channel::mix(DataSet *ds, int first, int count) {
  pointsChanged();
  if (!type) return;
  // The type works on the parameter block, so its size must be right before the call.
  fitParam();
  type->mix(ds, this, first, count);
}

void Channel::mixMore(DataSet *ds) {
  pointsChanged();
  if (!type) return;
  fitParam();
  type->mixMore(ds, this);
}

void Channel::computeMix(JWindow *w, DataSet *ds, int a, int b) {
  if (!type) return;
  fitParam();
  type->computeMix(w, ds, this, a, b);
}

void Channel::printCoeff(JFile *f) {
  if (!type) return;
  fitParam();
  type->printCoeff(f, this);
}

// Stored form

void Channel::ioCurves(JFile &f) {
  int n = IOCount(f, curves.getCount(), DegCurve::MIN_RECORD_BYTES, "curve");
  if (!Reading(f)) {
    for (int i = 0; i < n; ++i) curves[i].IO(f);
    return;
  }
  // The curves are replaced only after all of them have been read.
  JArray<DegCurve> read;
  for (int i = 0; i < n; ++i) read.add(DegCurve());
  for (int i = 0; i < n; ++i) read[i].IO(f);
  curves = read;
}

void Channel::IO(JFile &f) {
  if (!Reading(f)) {
    int version = VERSION;
    f.IO(&version);
    ioFields(f, version);
    return;
  }
  // Read into a copy: a record that fails part way leaves this channel as it was.
  Channel c(*this);
  int version = IOVersion(f, VERSION, "channel");
  c.ioFields(f, version);
  c.type = ChanType::lookup(c.type_name);
  c.fitParam();
  *this = c;
  // Runs after the assignment, so that the handler gets this channel and not the temporary copy.
  if (type) type->loadHandler(this);
}

// The order of the fields is the stored format, shared by reading and writing. A field added later
// needs a version test: a version 5 record has no probe coil, so the test coil is used for it.
void Channel::ioFields(JFile &f, int version) {
  f.IO(&type_name);
  f.IO(&number);
  f.IO(&type_number);
  f.IO(&rotation);
  f.IO(&span);
  f.IO(&freq);
  f.IO(&test_coil);
  if (version >= 6)
    f.IO(&probe_coil);
  else
    probe_coil = test_coil;
  f.IO(&context);
  f.IO(&volts_per_unit);
  f.IO(&data_offset);
  f.IO(&curve_num);
  meas.IO(f);
  f.IO(&pcnt);
  IOBlock(f, param, "parameter block");
  ioCurves(f);
  if (version >= 2) f.IO(&coil_mode);
  if (version >= 3) f.IO(&fixed_bal);
  // Versions 3 and 4 store the saved balance as 16-bit values, later ones as full integers. Older
  // records have none, and the value already there stays.
  if (version == 3 || version == 4) {
    short x = static_cast<short>(saved_bal.x), y = static_cast<short>(saved_bal.y);
    f.IO(&x);
    f.IO(&y);
    saved_bal = JPoint<int>(x, y);
  } else if (version >= 5) {
    f.IO(&saved_bal.x);
    f.IO(&saved_bal.y);
  }
  if (version >= 4) f.IO(&y_factor);
  if (version >= 5) f.IO(&aux_code);
}

// Groups

namespace {
// Compares instead of subtracting, so extreme coil numbers cannot overflow.
int CompareCoils(ChannelGroupChan const *a, ChannelGroupChan const *b) {
  return a->coil < b->coil ? -1 : a->coil > b->coil ? 1 : 0;
}
} // namespace

void ChannelGroup::sort() { chans.sort(CompareCoils); }
