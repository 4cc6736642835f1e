// Ground of the file-reading tests: data set 1 on a cal folder of generated
// data files, the options that would act on their own switched off, and the
// notices (and the views' configuration checks and new-file calls) in the
// order they came.
#pragma once
#include "basistest.h"
#include "datafilebytes.h"
#include <basislib/dataaccessor.h>
#include <basislib/datalinker.h>
#include <basislib/datasetservices.h>
#include <basislib/logon.h>
#include <basislib/systemoptions.h>
#include <gtest/gtest.h>
#include <tavik/jfolder.h>
#include <string>
#include <vector>

namespace readfixture {

inline std::vector<std::string> &Heard() {
  static std::vector<std::string> heard;
  return heard;
}

inline char const *NewFileName(NewFileMsgType t) {
  static char const *names[] = {"ok", "invalid", "read error", "message", "config change", "zero length",
                                "end of data", "data read"};
  return t >= 0 && t <= 7 ? names[t] : "?";
}

class Notices : public DataSetHandler {
public:
  void fileDoneHandler(DataSet *) override { Heard().push_back("file done"); }
  void newFileHandler(DataSet *, NewFileMsgType t, bool isStd) override {
    Heard().push_back(std::string(NewFileName(t)) + (isStd ? " std" : ""));
  }
  void dataSetMessageHandler(DataSetMsg *m) override {
    static char const *names[] = {"new cal", "config msg", "extent", "?", "options", "find entry", "file list",
                                  "new file msg", "rpc", "air", "tube"};
    Heard().push_back(m->type >= 0 && m->type <= 10 ? names[m->type] : "?");
  }
};

// A view of data set 1: configuration checks ("view set") and new files ("view new file").
class ViewProbe : public DataAccessor {
public:
  void set(int dset, int chan) override {
    DataAccessor::set(dset, chan);
    if (recording) Heard().push_back("view set");
  }
  void setCoord() override {
    if (recording) Heard().push_back("view new file");
  }
  bool recording = false;
};

class ReadFileTest : public ::testing::Test {
protected:
  TempDir tmp;
  std::wstring calDir;
  BoxRecorder boxes;
  MessageAreaLines area;
  DataSet *ds = nullptr;
  ScopedValue<bool> noBalance{Optn.autoBalance, false};
  ScopedValue<bool> noScale{Optn.autoScaleOn, false};
  ScopedValue<bool> noLocate{Optn.autoLocate, false};
  ScopedValue<bool> noSetup{Optn.autoLoadSetupOn, false};
  ScopedValue<bool> noEject{Optn.autoEject, false};
  ScopedValue<bool> noHistory{Optn.checkHistoryOn, false};
  ScopedValue<bool> noFirstSig{Optn.gotoFirstSignal, false};
  ScopedValue<DataSetServices> services{DsetServices, DataSetServices()};

  void SetUp() override {
    LoadTreeTypes();
    DataSet::init();
    ds = Dset[0];
    calDir = tmp.file(L"000007.CAL");
    datafile::MakeFolders(calDir);
    Heard().clear();
  }
  void TearDown() override { DataSet::freeAll(); }

  std::wstring path(int file, int row, int col, int sec, wchar_t const *ext = L".DAT") const {
    return calDir + L"\\" + datafile::TubeFileName(file, row, col, sec, ext);
  }
  void write(int file, int row, int col, int sec, ByteWriter const &bytes) { bytes.saveTo(path(file, row, col, sec)); }
  // The cal as the file list opens it: its folder scanned by the native linker.
  void openCal() {
    ds->cal.clear();
    ds->cal.dir_name = calDir.c_str();
    ds->cal.open = true;
    ds->linker->scanCal(ds->cal);
  }
};

} // namespace readfixture
