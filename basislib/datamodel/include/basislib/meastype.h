// MeasType: a kind of measurement. Each of the eleven kinds has one global
// instance that registers itself in DataSet::meas_type while the library loads.
#pragma once
#include <basislib/meas.h>

class DataSet;

// Flags of doMeas.
enum MeasFlags {
  MEAS_REVERSE = 1,    // exchange the measured pair before the angle is taken ("Vpp", "Vmr")
  MEAS_ONE_CHAN = 2,   // only the measured channel receives the measurement
  MEAS_FIXED_BAL = 4   // "Vhm", "Vvm", "Vyx", "Vvs": bal_point is the maximum, center_point the minimum
};

class BASISLIB_API MeasType {
public:
  JString name;

  explicit MeasType(wchar_t const *typeName);
  virtual ~MeasType();
  MeasType(MeasType const &) = delete;
  MeasType &operator=(MeasType const &) = delete;
  bool operator==(MeasType const &o) const { return name == o.name; }

  virtual void setString(Meas const &m, JString &text) = 0;
  virtual void doMeas(DataSet *ds, int chan, int margin, int start, int end, int flags) = 0;
};

#define BASIS_MEAS_TYPE(Class)                                                                                 \
  class BASISLIB_API Class : public MeasType {                                                                 \
  public:                                                                                                      \
    Class();                                                                                                   \
    void setString(Meas const &m, JString &text) override;                                                     \
    void doMeas(DataSet *ds, int chan, int margin, int start, int end, int flags) override;                    \
  }

BASIS_MEAS_TYPE(VppMeasType);
BASIS_MEAS_TYPE(VmrMeasType);
BASIS_MEAS_TYPE(VhmMeasType);
BASIS_MEAS_TYPE(VvmMeasType);
BASIS_MEAS_TYPE(VyxMeasType);
BASIS_MEAS_TYPE(VmaMeasType);
BASIS_MEAS_TYPE(VslMeasType);
BASIS_MEAS_TYPE(VstMeasType);
BASIS_MEAS_TYPE(VupMeasType);
BASIS_MEAS_TYPE(VutMeasType);
BASIS_MEAS_TYPE(VvsMeasType);

#undef BASIS_MEAS_TYPE
