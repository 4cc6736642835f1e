// CurveType: a calibration-curve type supplied by a plug-in library in
// "[TOLVARAN_DIR]\lib\curve", bound by its sixteen numbered entry points;
// DegCurve: one calibration curve of a channel (a type, a description and the
// type's opaque parameter block); DegCoeff: the exponential fit offered to the
// curve types.
#pragma once
#include <basislib/basislib.h>
#include <tavik/jarray.h>
#include <tavik/jpoint.h>
#include <tavik/jstring.h>

class Channel;
class DataSet;
class DegCurve;
class JFile;
class JTabWin;
class Meas;

// The entry points of a curve-type library, by ordinal.
extern "C" {
typedef void (*CurveClearEntry)();                                                            // 1
typedef void (*CurveMainEntry)(JTabWin *tabs);                                                // 2
typedef void (*CurveFreeEntry)(DegCurve *curve, char *block);                                 // 3
typedef JString (*CurveNameEntry)();                                                          // 4
typedef JArray<JString> (*CurveMeasTypesEntry)();                                             // 5
typedef int (*CurvePcntEntry)(DegCurve *curve, char *block, Meas *m);                         // 6
typedef JArray<JPoint<double>> (*CurvePointsEntry)(DegCurve *curve, char *block);             // 7, 8
typedef JString (*CurveTextEntry)(DegCurve *curve);                                           // 9, 10, 12
typedef void (*CurveRangeEntry)(DegCurve *curve, char *block, double *lo, double *hi, double *step); // 11, 13
typedef void (*CurveInitEntry)(char *block);                                                  // 14
typedef int (*CurveParamSizeEntry)();                                                         // 15
typedef void (*CurveSetEntry)(DataSet *ds, Channel *c, DegCurve *curve, char *block);         // 16
}

class BASISLIB_API CurveType {
public:
  static int const NUM_ENTRY = 16;

  JString name; // upper case: the lookup key
  int index;    // place in the sorted registry and of its page in the curve dialog
  JArray<JString> meas_types;
  CurveClearEntry clear_entry;
  CurveMainEntry main_entry;
  CurveFreeEntry free_entry;
  CurveNameEntry name_entry;
  CurveMeasTypesEntry meas_types_entry;
  CurvePcntEntry pcnt_entry;
  CurvePointsEntry points_entry;
  CurvePointsEntry table_entry;
  CurveTextEntry title_entry;
  CurveTextEntry x_label_entry;
  CurveRangeEntry x_range_entry;
  CurveTextEntry y_label_entry;
  CurveRangeEntry y_range_entry;
  CurveInitEntry init_entry;
  CurveParamSizeEntry param_size_entry;
  CurveSetEntry set_entry;

  static JArray<CurveType> curve_type;

  CurveType();
  bool operator==(CurveType const &o) const { return name == o.name; }

  bool load(JString const &path);

  void clearCurve() const;
  void curveMain(JTabWin *tabs) const;
  void freeCurve(DegCurve *curve, char *block) const;
  int getPcnt(DegCurve *curve, char *block, Meas *m) const;
  JArray<JPoint<double>> getPoints(DegCurve *curve, char *block) const;
  JArray<JPoint<double>> getTable(DegCurve *curve, char *block) const;
  JString getTitle(DegCurve *curve) const;
  JString getXLabel(DegCurve *curve) const;
  void getXRange(DegCurve *curve, char *block, double *lo, double *hi, double *step) const;
  JString getYLabel(DegCurve *curve) const;
  void getYRange(DegCurve *curve, char *block, double *lo, double *hi, double *step) const;
  void initCurve(char *block) const;
  int paramSize() const;
  void setCurve(DataSet *ds, Channel *c, DegCurve *curve) const;

  // Replaces the registry by the types of "[TOLVARAN_DIR]\lib\curve", sorted by name.
  static void LoadDLL();
  static CurveType *lookup(JString const &name);
  static void curveMainAll(JTabWin *tabs);
  static int numCurveType() { return curve_type.getCount(); }
  static int cmp_curve(CurveType const &a, CurveType const &b);
};

class BASISLIB_API DegCurve {
public:
  static int const VERSION = 2;
  static int const MIN_RECORD_BYTES = 4 + 6 + 6 + 4; // a version-1 record with empty texts and block

  int curve_flag;
  JString desc;
  CurveType *type; // null when no loaded type has the stored name; not owned
  JArray<char> param;

  DegCurve();
  explicit DegCurve(JString const &typeName);
  DegCurve(DegCurve const &src);
  DegCurve &operator=(DegCurve const &src);
  ~DegCurve();
  bool operator==(DegCurve const &c) const { return this == &c; }

  JString getType() const;
  JString getTitle();
  JString getXLabel();
  JString getYLabel();
  void getXRange(double *lo, double *hi, double *step);
  void getYRange(double *lo, double *hi, double *step);
  JArray<JPoint<double>> getPoints();
  JArray<JPoint<double>> getTable();
  int getPcnt(Meas const &m);

  // A stored block of another size than the type's is replaced by a block of
  // the type's size that the type fills; a curve of a type that is not loaded
  // keeps its name and block as stored.
  void IO(JFile &f);
  // Finds the type again after the registry was reloaded.
  void rebindType();

private:
  friend class CurveType;
  // The name of a curve whose type is not loaded, kept so that it is stored back unchanged.
  JString stored_type_name;
  void setType(JString const &typeName);
  // False without a type; else gives the block the type's size first.
  bool fitParam();
};

// Fits y = a + b e^(c x) through three points: 0, or -1 (a, b, c 0) when it cannot.
BASISLIB_API int DegCoeff(JPoint<double> const *points, double &a, double &b, double &c);

extern BASISLIB_API wchar_t const CURVE_TYPE_DIR[];
