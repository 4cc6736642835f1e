// Byte writers for the shell's files (test options, logon, motor options, the system state,
// inspection plans), laid out field by field from the record tables and
// sharing no code with the library; the lookup records inside them are
// sampleio's fixture writers.
#pragma once
#include "../../../sampleio/tests/sampleio_bytes.h"
#include <testsupport/bytes.h>
#include <testsupport/currentdir.h>
#include <string>
#include <vector>

namespace fixture {

// Every field of "config\test\test.opt", in file order, with values that
// differ from the defaults.
struct TestOpt {
  std::wstring configName = L"tester_configs\\veld.cfg";
  int calTimeout = 90, displayBufferSize = 20000, calWarning = 7, minFreeDisk = 300, maxCalSize = 1200;
  int stripchartScale = 12, acquireDuring = 1;
  bool disablePusher = true, autoBalance = false, autoScale = false, autoLocate = false, tubeMustExist = false,
       warnIfDone = false;
  double refreshInterval = 2.5;
  int rpcSpeed = 900;
  float jogSpeed = 3.5f, pushSpeed = 12.0f, acquireSpeed = 18.5f;
  std::wstring planFile = L"plans\\hot.pln";
  bool autoAnalyze = true;               // version 2 on
  int persist = 250;                     // version 3 on
  bool useGrid = true;                   // version 3 on
  int triggerChannel = 6, rpmTolerance = 25, insertSpeed = 9, maxInsertDist = 14; // version 6 on
  std::wstring extraText = L"kept";      // version 6 on
};

// A test.opt of the version; versions 3 to 5 with or without fields 22-23.
inline ByteWriter TestOptFile(TestOpt const &t, int version, bool persistAndGrid = true) {
  ByteWriter w;
  w.fileHeader(L"Test Options", version, 0);
  w.jstring(t.configName).i32(t.calTimeout).i32(t.displayBufferSize).i32(t.calWarning).i32(t.minFreeDisk);
  w.i32(t.maxCalSize).i32(t.stripchartScale).i32(t.acquireDuring);
  w.u8(t.disablePusher).u8(t.autoBalance).u8(t.autoScale).u8(t.autoLocate).u8(t.tubeMustExist).u8(t.warnIfDone);
  w.f64(t.refreshInterval).i32(t.rpcSpeed).f32(t.jogSpeed).f32(t.pushSpeed).f32(t.acquireSpeed);
  w.jstring(t.planFile);
  if (version >= 2) w.u8(t.autoAnalyze);
  if (version >= 6 || (version >= 3 && persistAndGrid)) w.i32(t.persist).u8(t.useGrid);
  if (version >= 6) {
    w.i32(t.triggerChannel).i32(t.rpmTolerance).i32(t.insertSpeed).i32(t.maxInsertDist);
    if (version == 6 || version == 7) w.i32(0x0BADF00D); // read and ignored
    w.jstring(t.extraText);
    if (version == 7) w.i32(0x0DEFACED); // read and ignored
  }
  return w;
}

inline ByteWriter LogonHeader() {
  ByteWriter w;
  w.fileHeader(L"Logon Options", 1, 0);
  return w;
}

// One probe's motor in "rpcmotor.opt".
struct RpcMotor {
  std::wstring type;
  double maxRpm = 300.0, maxVolts = 7.0, calFactor = 1.0;
  unsigned irComp = 0;
};

inline void MotorParam(ByteWriter &w, RpcMotor const &m, int version = 1) {
  w.i32(version).jstring(m.type).f64(m.maxRpm).f64(m.maxVolts).f64(m.calFactor).u32(m.irComp);
}

inline ByteWriter RpcMotorFile(std::vector<RpcMotor> const &four) {
  ByteWriter w;
  w.fileHeader(L"RPC Motor Options", 1, 0);
  for (RpcMotor const &m : four) MotorParam(w, m);
  return w;
}

struct PlanTube {
  int number;
  int row, col, sec, done;
};

struct Plan {
  int order = 1, current = 2;
  bool serpentine = false;
  std::wstring model = L"RPC-A", serial = L"SN-9";
  std::wstring beginTest = L"TEH", endTest = L"TEC";
  int32_t created = 1500000000;
  std::wstring description = L"outlet plan";
  std::vector<PlanTube> tubes;
  int count = -1; // as written; -1 writes the number of tubes
};

// Offsets within a plan file written by PlanFile, for in-place checks.
struct PlanLayout {
  size_t countPos;
  std::vector<size_t> donePos;
  size_t endPos;
};

inline ByteWriter PlanFile(Plan const &p, int version = 3, PlanLayout *layout = nullptr) {
  ByteWriter w;
  w.fileHeader(L"Inspection Plan", 2, 0);
  w.i32(version);
  if (version >= 3)
    w.i32(p.order).i32(p.current).u8(p.serpentine);
  else {
    w.i32(77);
    SiteRecord(w, Site{L"Owner", L"SITE", 2, L"SG-A", -5});
    w.jstring(L"dropped");
  }
  // A probe record of version 6, every text the same but the model and serial.
  Probe probe;
  probe.vendor = L"Vendor";
  probe.type = L"Type";
  probe.serial = p.serial;
  probe.desc = L"Desc";
  probe.ext_length = 40;
  probe.size = 720;
  probe.model = p.model;
  probe.shaft_length = 90;
  probe.ext_type = L"ExtType";
  ProbeRecord(w, probe);
  w.jstring(p.beginTest).jstring(p.endTest).i32(p.created).jstring(p.description);
  if (layout) layout->countPos = w.size();
  w.count(p.count >= 0 ? p.count : static_cast<int64_t>(p.tubes.size()));
  for (PlanTube const &t : p.tubes) {
    w.i32(1).i32(t.number).i16(t.row).i16(t.col).i16(t.sec);
    if (layout) layout->donePos.push_back(w.size());
    w.i16(t.done);
  }
  if (layout) layout->endPos = w.size();
  return w;
}

// Lookup tables: the header of the record name and " Table", the row count, the rows.
struct TableUser {
  std::wstring name, id, level;
};
inline ByteWriter UserTable(std::vector<TableUser> const &users) {
  ByteWriter w;
  w.fileHeader(L"UserInfo Table", 1, 0);
  w.count(static_cast<int64_t>(users.size()));
  for (TableUser const &u : users) User(w, u.name, u.id, u.level);
  return w;
}

inline ByteWriter MotorTable(std::vector<Motor> const &motors) {
  ByteWriter w;
  w.fileHeader(L"MotorInfo Table", 1, 0);
  w.count(static_cast<int64_t>(motors.size()));
  for (Motor const &m : motors) MotorRecord(w, m);
  return w;
}

typedef InTempFolder InProject;

// "temp\system_state.cfg": the option header, the screen, four data sets of 29 bytes.
struct SavedSet {
  int cal = -1, file = -1, position = -1, lissFirst = 10, lissLast = 10;
  double expScale = 1.0;
  bool userLoc = false;
};

inline ByteWriter SystemStateFile(int screen, std::vector<SavedSet> const &sets) {
  ByteWriter w;
  w.fileHeader(L"Tolvaran System State", 1, 0);
  w.i32(screen);
  for (SavedSet const &s : sets)
    w.i32(s.cal).i32(s.file).i32(s.position).i32(s.lissFirst).i32(s.lissLast).f64(s.expScale).u8(s.userLoc);
  return w;
}

} // namespace fixture
