/*
 * Reads and writes the RPC motor parameter sets as one options file, each set carrying its own
 * record version.
 */
#include <basislib/rpcmotor.h>
#include <sampleio/lookuprecords.h>

RpcMotorOptions RpcOpt BASIS_GLOBAL(BASIS_RPC_OPTIONS);

RpcMotorParam::RpcMotorParam() : maxRpm(300.0), maxVolts(7.0), calFactor(1.0), irComp(0) {}

void RpcMotorParam::IO(JFile &f) {
  IORecordVersion(f, version, "RpcMotorParam");
  f.IO(&motorType);
  f.IO(&maxRpm);
  f.IO(&maxVolts);
  f.IO(&calFactor);
  f.IO(&irComp);
}

RpcMotorOptions::RpcMotorOptions() {
  typeName = L"RPC Motor Options";
  version = 1;
  fileName = L"config\\test\\rpcmotor.opt";
}

void RpcMotorOptions::IO(JFile &f, int) {
  if (f.IOMode() != 1) {
    for (RpcMotorParam &p : params) p.IO(f);
    return;
  }
  // Reading fills a copy first, so a read that throws halfway leaves the current parameters whole.
  RpcMotorOptions read(*this);
  for (RpcMotorParam &p : read.params) p.IO(f);
  *this = read;
}
