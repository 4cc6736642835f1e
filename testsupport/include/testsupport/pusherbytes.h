// The pushers' byte formats, written field by field from their layouts and
// independently of the drivers: the 200-series pusher's option file
// "spoolrun200-%d.opt" of each version, the first-generation pusher's
// "spoolrun.opt" and its 16-byte register packets (big-endian).
#pragma once
#include <testsupport/bytes.h>
#include <string>

namespace pusherbytes {

// ------------------------------------------------------------ "SpoolRun-200 Options2"

struct SpoolRun200Options {
  double closePsi = 5.0;
  int polySpi = 2374;
  int driveSpi = 5134;
  int driveAccel = 500;
  int driveDecel = 500;
  double jogSpeed = 10.0;
};

// Version 3 holds every field; version 2 lacks the close pressure; version 1 the poly counts too.
inline ByteWriter SpoolRun200File(SpoolRun200Options const &o, int version = 3) {
  ByteWriter w;
  w.fileHeader(L"SpoolRun-200 Options2", version, 0);
  if (version >= 3) w.f64(o.closePsi);
  if (version >= 2) w.i32(o.polySpi);
  w.i32(o.driveSpi).i32(o.driveAccel).i32(o.driveDecel).f64(o.jogSpeed);
  return w;
}

// ------------------------------------------------------------ "SpoolRun Options"

struct SpoolRunProbe {
  int mode = 1; // 0 user defined, 1 "SpoolRun", 2 "R6"
  double minSpeed = 0.01;
  double maxSpeed = 48.0;
};

struct SpoolRunOptions {
  bool advanced = false;
  SpoolRunProbe probes[4];
};

// The probe records of version 1 carry a text and three reals that readers drop.
inline ByteWriter SpoolRunFile(SpoolRunOptions const &o, int version = 2, int recordVersion = 2) {
  ByteWriter w;
  w.fileHeader(L"SpoolRun Options", version, 0);
  w.u8(o.advanced ? 1 : 0);
  for (SpoolRunProbe const &p : o.probes) {
    w.i32(recordVersion).i32(p.mode);
    if (recordVersion == 1) w.jstring(L"old motor").f64(1.5).f64(2.5).f64(3.5);
    w.f64(p.minSpeed).f64(p.maxSpeed);
  }
  return w;
}

// ------------------------------------------------------------ register packets

enum PacketCommand { WRITE = 1, READ = 2, ACK = 3, KEEP_ALIVE = 4 };

struct Registers {
  int values[4] = {0x8000, 0, 0, 0};
};

inline ByteWriter Packet(int command, unsigned mask, Registers const &r = Registers()) {
  ByteWriter w;
  w.be32(command).be32(mask);
  for (int v : r.values) w.be16(v);
  return w;
}

// A write of one register: its mask bit, its value, the others as every host packet holds them.
inline ByteWriter WritePacket(int reg, int value) {
  Registers r;
  r.values[reg] = value;
  return Packet(WRITE, 1u << reg, r);
}

} // namespace pusherbytes
