/*
 * Connects curves to the plug-in DLLs that know their mathematics. LoadDLL fills curve_type, and
 * each CurveType forwards its calls to function pointers taken by position from its DLL. A
 * DegCurve holds a pointer to its type and a parameter block that belongs to the plug-in; fitParam
 * brings the block to the right size before the plug-in reads it. If the type is not loaded, the
 * curve keeps the type's name and answers with empty results. DegCoeff stands apart and fits an
 * exponential through three points.
 */
#include <basislib/curvtype.h>
#include <basislib/dataset.h>
#include <basislib/ordinalplugin.h>
#include <basislib/recordio.h>
#include <tavik/jexception.h>
#include <cmath>

wchar_t const CURVE_TYPE_DIR[] = L"[TOLVARAN_DIR]\\lib\\curve";

JArray<CurveType> CurveType::curve_type BASIS_GLOBAL(BASIS_CURVE_TYPES);

CurveType::CurveType()
    : index(-1), clear_entry(nullptr), main_entry(nullptr), free_entry(nullptr), name_entry(nullptr),
      meas_types_entry(nullptr), pcnt_entry(nullptr), points_entry(nullptr), table_entry(nullptr),
      title_entry(nullptr), x_label_entry(nullptr), x_range_entry(nullptr), y_label_entry(nullptr),
      y_range_entry(nullptr), init_entry(nullptr), param_size_entry(nullptr), set_entry(nullptr) {}

// The entries are known by position alone, so the order here is the contract with the DLL. The
// object is changed after the entry points have been found; if that fails, it stays as it was.
bool CurveType::load(JString const &path) {
  FARPROC e[NUM_ENTRY];
  if (!LoadOrdinalEntries(path, NUM_ENTRY, e)) return false;
  clear_entry = reinterpret_cast<CurveClearEntry>(e[0]);
  main_entry = reinterpret_cast<CurveMainEntry>(e[1]);
  free_entry = reinterpret_cast<CurveFreeEntry>(e[2]);
  name_entry = reinterpret_cast<CurveNameEntry>(e[3]);
  meas_types_entry = reinterpret_cast<CurveMeasTypesEntry>(e[4]);
  pcnt_entry = reinterpret_cast<CurvePcntEntry>(e[5]);
  points_entry = reinterpret_cast<CurvePointsEntry>(e[6]);
  table_entry = reinterpret_cast<CurvePointsEntry>(e[7]);
  title_entry = reinterpret_cast<CurveTextEntry>(e[8]);
  x_label_entry = reinterpret_cast<CurveTextEntry>(e[9]);
  x_range_entry = reinterpret_cast<CurveRangeEntry>(e[10]);
  y_label_entry = reinterpret_cast<CurveTextEntry>(e[11]);
  y_range_entry = reinterpret_cast<CurveRangeEntry>(e[12]);
  init_entry = reinterpret_cast<CurveInitEntry>(e[13]);
  param_size_entry = reinterpret_cast<CurveParamSizeEntry>(e[14]);
  set_entry = reinterpret_cast<CurveSetEntry>(e[15]);
  // A provisional number; LoadDLL gives out the final ones once the list is complete.
  index = curve_type.getCount();
  meas_types = meas_types_entry();
  name = name_entry();
  name.toUpper();
  return true;
}

void CurveType::clearCurve() const { clear_entry(); }
void CurveType::curveMain(JTabWin *tabs) const { main_entry(tabs); }
void CurveType::freeCurve(DegCurve *curve, char *block) const { free_entry(curve, block); }
int CurveType::getPcnt(DegCurve *curve, char *block, Meas *m) const { return pcnt_entry(curve, block, m); }
JArray<JPoint<double>> CurveType::getPoints(DegCurve *curve, char *block) const { return points_entry(curve, block); }
JArray<JPoint<double>> CurveType::getTable(DegCurve *curve, char *block) const { return table_entry(curve, block); }
JString CurveType::getTitle(DegCurve *curve) const { return title_entry(curve); }
JString CurveType::getXLabel(DegCurve *curve) const { return x_label_entry(curve); }
JString CurveType::getYLabel(DegCurve *curve) const { return y_label_entry(curve); }
void CurveType::getXRange(DegCurve *curve, char *block, double *lo, double *hi, double *step) const {
  x_range_entry(curve, block, lo, hi, step);
}
void CurveType::getYRange(DegCurve *curve, char *block, double *lo, double *hi, double *step) const {
  y_range_entry(curve, block, lo, hi, step);
}
void CurveType::initCurve(char *block) const { init_entry(block); }
int CurveType::paramSize() const { return param_size_entry(); }
void CurveType::setCurve(DataSet *ds, Channel *c, DegCurve *curve) const {
  // The block passed on is sized for the curve's own type, so the curve must be of this type, and
  // it must not be null. Nothing is set for a curve without a type.
  if (curve->fitParam()) set_entry(ds, c, curve, curve->param.items);
}

int CurveType::cmp_curve(CurveType const &a, CurveType const &b) { return a.name - b.name; }

namespace {
int CompareCurveTypes(CurveType const *a, CurveType const *b) { return CurveType::cmp_curve(*a, *b); }
} // namespace

void CurveType::LoadDLL() {
  LoadPluginTypes(curve_type, CURVE_TYPE_DIR, CompareCurveTypes, ERRCODE(2, 1030), "Could not load curve DLLs.");
  // index must equal the position in the array, since the curve dialog uses it as a tab number.
  // load ran before the list had its final order, so the numbers are given again here, ahead of
  // RebindTypes.
  for (int i = 0; i < curve_type.getCount(); ++i) curve_type[i].index = i;
  DataSet::RebindTypes();
}

// Returns a pointer into curve_type, or null for a name that is not loaded. load stores the names
// in upper case.
CurveType *CurveType::lookup(JString const &typeName) {
  for (int i = 0; i < curve_type.getCount(); ++i)
    if (curve_type[i].name == typeName) return &curve_type[i];
  return nullptr;
}

void CurveType::curveMainAll(JTabWin *tabs) {
  for (int i = 0; i < curve_type.getCount(); ++i) curve_type[i].curveMain(tabs);
}

// DegCurve

DegCurve::DegCurve() : DegCurve(JString(L"ZQA")) {}

DegCurve::DegCurve(JString const &typeName) : curve_flag(0), type(nullptr) { setType(typeName); }

DegCurve::DegCurve(DegCurve const &src)
    : curve_flag(src.curve_flag), desc(src.desc), type(src.type), param(src.param),
      stored_type_name(src.stored_type_name) {}

DegCurve &DegCurve::operator=(DegCurve const &src) {
  if (this == &src) return *this;
  curve_flag = src.curve_flag;
  desc = src.desc;
  type = src.type;
  param = src.param;
  stored_type_name = src.stored_type_name;
  return *this;
}

DegCurve::~DegCurve() {
  if (type) type->freeCurve(this, param.items);
}

// Exactly one of type and stored_type_name carries the name: a found type clears the stored one.
// The block is cleared first, so a new type with a nonempty block starts from the plug-in's
// initial values even if its size equals the old one.
void DegCurve::setType(JString const &typeName) {
  type = CurveType::lookup(typeName);
  stored_type_name = type ? JString() : typeName;
  param.clear();
  fitParam();
}

// Looks the type up again by name, which lets a curve that had just a stored name find its
// plug-in. Unlike setType it keeps the block, and fitParam replaces the contents only if the size
// differs.
void DegCurve::rebindType() {
  JString typeName = getType();
  type = CurveType::lookup(typeName);
  stored_type_name = type ? JString() : typeName;
  fitParam();
}

// Keeps the rule that the block is exactly as long as the type asks, with a negative size taken as
// 0. A block of 40 bytes for a type that wants 48 is resized and initialised anew; one of 48 is
// left alone. False means there is no type and the block was not touched.
bool DegCurve::fitParam() {
  if (!type) return false;
  int size = type->paramSize();
  if (size < 0) size = 0;
  if (param.getCount() != size) {
    param.resize(size, true);
    if (size > 0) type->initCurve(param.items);
  }
  return true;
}

JString DegCurve::getType() const { return type ? type->name : stored_type_name; }

JString DegCurve::getTitle() { return fitParam() ? type->getTitle(this) : JString(); }
JString DegCurve::getXLabel() { return fitParam() ? type->getXLabel(this) : JString(); }
JString DegCurve::getYLabel() { return fitParam() ? type->getYLabel(this) : JString(); }

// Zeros are stored first, so without a type the range has equal ends, which
// CurveAxisRange::isEmpty reports as empty and the plot skips.
void DegCurve::getXRange(double *lo, double *hi, double *step) {
  *lo = *hi = *step = 0;
  if (fitParam()) type->getXRange(this, param.items, lo, hi, step);
}

void DegCurve::getYRange(double *lo, double *hi, double *step) {
  *lo = *hi = *step = 0;
  if (fitParam()) type->getYRange(this, param.items, lo, hi, step);
}

JArray<JPoint<double>> DegCurve::getPoints() {
  return fitParam() ? type->getPoints(this, param.items) : JArray<JPoint<double>>();
}

JArray<JPoint<double>> DegCurve::getTable() {
  return fitParam() ? type->getTable(this, param.items) : JArray<JPoint<double>>();
}

int DegCurve::getPcnt(Meas const &m) {
  if (!fitParam()) return 0;
  // The plug-in takes a pointer it could write through, so it gets a copy and the caller's
  // measurement stays unchanged.
  Meas copy(m);
  return type->getPcnt(this, param.items, &copy);
}

void DegCurve::IO(JFile &f) {
  // Reads and writes in one sequence: version, flag, type name, description, block. The order is
  // the file format. Records before version 2 have no flag and get 1 when read.
  int version = IOVersion(f, VERSION, "curve");
  int flag = curve_flag;
  if (version >= 2)
    f.IO(&flag);
  else
    flag = 1;
  JString typeName = getType(), description = desc;
  f.IO(&typeName);
  f.IO(&description);
  // Reading goes into locals, and the members are assigned once the whole record has been read, so
  // a read that breaks off with an exception leaves the curve as it was.
  JArray<char> block(param);
  IOBlock(f, block, "curve parameter block");
  if (!Reading(f)) return;
  curve_flag = flag;
  desc = description;
  type = CurveType::lookup(typeName);
  // An unknown type keeps its name, and fitParam then leaves the block as read, so writing the
  // curve again preserves both.
  stored_type_name = type ? JString() : typeName;
  param = block;
  fitParam();
}

// DegCoeff

namespace {
// Strict in both directions: two equal neighbours fail, so the differences DegCoeff divides have
// the same sign and are not zero.
bool StrictlyMonotone(double y0, double y1, double y2) { return (y0 < y1 && y1 < y2) || (y0 > y1 && y1 > y2); }

double RatioAt(double c, double x0, double x1, double x2) {
  double e0 = exp(c * x0), e1 = exp(c * x1), e2 = exp(c * x2);
  double d = e1 - e0;
  // Stands in for a division by nearly zero. The target is positive, so -1e20 makes the search
  // raise lo and 1e20 makes it lower hi.
  if (fabs(d) < 1e-20) return e2 - e1 > 0 ? 1e20 : -1e20;
  return (e2 - e1) / d;
}
} // namespace

// Finds a, b and c so that y = a + b * exp(c * x) passes through three points. Dividing the two y
// differences removes a and b, leaving a ratio that grows with c and can be searched by halving.
// For (0, 1), (1, 2), (2, 4) the ratio is 2, so c is about 0.693, b = 1 and a = 0. It returns -1
// with zeros in a, b and c if x does not increase, y is not monotone or the exponentials are out
// of range.
int DegCoeff(JPoint<double> const *p, double &a, double &b, double &c) {
  a = b = c = 0;
  if (!(p[0].x < p[1].x && p[1].x < p[2].x) || !StrictlyMonotone(p[0].y, p[1].y, p[2].y)) return -1;
  double target = (p[2].y - p[1].y) / (p[1].y - p[0].y);
  // The uneven limits make the first midpoint 0.5 rather than 0, where both exponential
  // differences vanish. A curve that needs c outside -10 to 11 ends at the nearer limit.
  double lo = -10, hi = 11, mid = 0;
  for (int i = 0; i < 100; ++i) {
    mid = (lo + hi) / 2;
    if (RatioAt(mid, p[0].x, p[1].x, p[2].x) < target)
      lo = mid;
    else
      hi = mid;
    if (fabs(hi - lo) <= 1e-10) break;
  }
  double d = exp(mid * p[1].x) - exp(mid * p[0].x);
  if (fabs(d) < 1e-20 || fabs(d) > 1e20) return -1;
  c = mid;
  b = (p[1].y - p[0].y) / d;
  a = p[0].y - exp(c * p[0].x) * b;
  return 0;
}
