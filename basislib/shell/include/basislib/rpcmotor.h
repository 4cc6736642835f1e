// The rotating probe's motor: one set of parameters per probe, kept in
// "config\test\rpcmotor.opt" by RpcOpt and handed to the drivers that turn it.
#pragma once
#include <basislib/basislib.h>
#include <tavik/optionfile.h>

class BASISLIB_API RpcMotorParam {
public:
  static constexpr int version = 1;

  JString motorType; // a model of the motor table; empty for a motor entered by hand
  double maxRpm;
  double maxVolts;
  double calFactor;  // the speed-calibration factor
  unsigned irComp;

  RpcMotorParam();
  void IO(JFile &f);
};

class BASISLIB_API RpcMotorOptions : public OptionFile {
public:
  static constexpr int NUM_PROBES = 4;

  RpcMotorOptions();
  // Probes 0 to 3; the index is not checked.
  RpcMotorParam &operator[](int probe) { return params[probe]; }
  RpcMotorParam const &operator[](int probe) const { return params[probe]; }
  // All four are read aside and taken over only when all of them were read.
  void IO(JFile &f, int version) override;

private:
  RpcMotorParam params[NUM_PROBES];
};

extern BASISLIB_API RpcMotorOptions RpcOpt;
