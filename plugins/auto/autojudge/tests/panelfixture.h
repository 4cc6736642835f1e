// The ground of the automatic analysis's window tests: a main window with a
// status line holding a report editor over data set 1 of a copy of the demo
// project and the panel beside it. A test program defines its TestApplication
// `app` before it includes this.
#pragma once
#include "../../../../basislib/datamodel/tests/basistest.h"
#include "../../../../basislib/reports/tests/defectcodes.h"
#include "../../../../basislib/reports/tests/reviewgui.h"
#include <autojudge/autooptions.h>
#include <autojudge/autopanel.h>
#include <basislib/logon.h>
#include <basislib/reporteditor.h>
#include <gtest/gtest.h>
#include <tavik/jbutton.h>
#include <testsupport/paths.h>
#include <testsupport/screenshot.h>


class AutoPanelGui : public ::testing::Test {
protected:
  StatusWindow *owner = nullptr;
  ReportEditor *editor = nullptr;
  AutoPanel *panel = nullptr;
  BoxRecorder boxes;

  void SetUp() override {
    owner = StatusWindow::open(app, L"Auto Analysis", 900, 300);
    LoadTreeTypes();
    DataSet::init();
    Dset[0]->name = L"AUT";
    DefLst.clear();
    DefLst.insert(Code(L"NDD", DEFECT_REQ_CODE), 0);
    DefLst.insert(Code(L"DNT", DEFECT_REQ_CODE), 1);
    LogonOpt.user.id = L"AA1";
    LogonOpt.user.name = L"Ada Analyst";
    AutoOpt = AutoOptions();
    AutoOpt.on_locate_error = false;
    ASSERT_TRUE(OpenDemoCal(*Dset[0]));
    Dset[0]->report.clearEntries(false);
    JArgList editorArgs;
    editor = MakeReportEditor(owner->mainForm(), &editorArgs, &Dset[0]->report, 0, 0);
    panel = static_cast<AutoPanel *>(MakeAutoPanelIn(owner->mainForm(), editor, &empty_arg_list));
    owner->mainForm()->attachForm(editor, SIDE_LEFT, SIDE_TOP, SIDE_BOTTOM);
    owner->mainForm()->attachForm(panel, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
    owner->mainForm()->attach(panel, SIDE_LEFT, editor);
    owner->configureAll(false);
    owner->show(true);
    Settle();
  }
  void TearDown() override {
    DataSet::freeAll();
    StatusWindow::close(app, owner);
  }
  // A sort of one category that finds nothing in any file.
  void quietSort() {
    AutoSort sort;
    AutoCategory c;
    c.from = TubeLoc("TEH", 0);
    c.to = TubeLoc("TEC", 0);
    c.thresh = 1000000;
    sort.categories.add(c);
    panel->setSort(sort);
  }
  void read(int file) {
    ASSERT_TRUE(Dset[0]->readFile(file, DataSet::READ_REPORT_TABLE | DataSet::READ_NO_HISTORY));
    PumpPending();
  }
  // Until a stop message shows (the click that starts the run is still queued).
  bool runUntilStopped() {
    return PumpUntil([&] { return owner->status().find("(12-") != std::string::npos; }, 60000) &&
           !panel->isAutoRun();
  }
  // The landmarks where the demo's passes put them: 30 samples an inch from the hot tube end.
  void locate() {
    for (int i = 0; i < Dset[0]->landmarks.getCount(); ++i) {
      Landmark &l = Dset[0]->landmarks[i];
      if (l.comp_dist >= 0) l.loc_index = static_cast<int>(l.comp_dist * 30 + 0.5);
    }
  }
  std::vector<int> filesWithCode(wchar_t const *code) {
    std::vector<int> files;
    Report const &r = Dset[0]->report;
    for (int i = 0; i < r.numEntry(); ++i)
      if (r[i].defect == code) files.push_back(r[i].fileNum);
    return files;
  }
  void pressAutoRun() {
    HWND w = panel->getButton(AutoPanel::AUTO_RUN)->getWindow();
    PostMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    PostMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
  }
};


