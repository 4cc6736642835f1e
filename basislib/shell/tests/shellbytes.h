// Byte writers for the shell's files (test options, logon, motor options,
// inspection plans), laid out field by field from the record tables and
// sharing no code with the library.
#pragma once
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

// The user record: version 2 holds the name, version 1 its three parts.
inline void UserRecord(ByteWriter &w, std::wstring const &name, std::wstring const &id, std::wstring const &level) {
  w.i32(2).jstring(name).jstring(id).jstring(level);
}
inline void UserRecordV1(ByteWriter &w, std::wstring const &first, std::wstring const &middle,
                         std::wstring const &last, std::wstring const &id, std::wstring const &level) {
  w.i32(1).jstring(first).jstring(middle).jstring(last).jstring(id).jstring(level);
}

inline ByteWriter LogonHeader() {
  ByteWriter w;
  w.fileHeader(L"Logon Options", 1, 0);
  return w;
}

struct Motor {
  std::wstring type;
  double maxRpm = 300.0, maxVolts = 7.0, calFactor = 1.0;
  unsigned irComp = 0;
};

inline void MotorParam(ByteWriter &w, Motor const &m, int version = 1) {
  w.i32(version).jstring(m.type).f64(m.maxRpm).f64(m.maxVolts).f64(m.calFactor).u32(m.irComp);
}

inline ByteWriter RpcMotorFile(std::vector<Motor> const &four) {
  ByteWriter w;
  w.fileHeader(L"RPC Motor Options", 1, 0);
  for (Motor const &m : four) MotorParam(w, m);
  return w;
}

// A probe record of version 6, every text the same but the model and serial.
inline void Probe(ByteWriter &w, std::wstring const &model, std::wstring const &serial) {
  w.i32(6).jstring(L"Vendor").jstring(L"Type").jstring(serial).jstring(L"Desc");
  w.i32(40).i32(720).jstring(model).i32(90).jstring(L"ExtType");
  w.jstring(L"").jstring(L"").jstring(L"").jstring(L"").jstring(L"");
}

inline void Site(ByteWriter &w) {
  w.i32(3).jstring(L"Owner").jstring(L"SITE").i32(2).jstring(L"SG-A").i32(-5);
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
    Site(w);
    w.jstring(L"dropped");
  }
  Probe(w, p.model, p.serial);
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
  for (TableUser const &u : users) UserRecord(w, u.name, u.id, u.level);
  return w;
}

struct TableMotor {
  std::wstring model;
  double diam;
  int maxRpm, irComp;
  double current, volts;
  std::wstring desc;
};
inline ByteWriter MotorTable(std::vector<TableMotor> const &motors) {
  ByteWriter w;
  w.fileHeader(L"MotorInfo Table", 1, 0);
  w.count(static_cast<int64_t>(motors.size()));
  for (TableMotor const &m : motors)
    w.i32(2).jstring(m.model).f64(m.diam).i32(m.maxRpm).i32(m.irComp).f64(m.current).f64(m.volts).jstring(m.desc);
  return w;
}

typedef InTempFolder InProject;

} // namespace fixture
