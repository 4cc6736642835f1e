// The analyst's set-up of the demo cal, as an analyst makes it before
// reviewing the cal's tubes.
//
// Auto-locate, "auto_locate\autoloc1.loc" (data set 1's auto-locate file),
// taught on the first tube (R1 C1): the tube ends by the jump of the 400 kHz
// absolute channel 2, the supports by one of them, 01H, on the 100 kHz
// differential channel 3. Each file read then has its landmarks located.
//
// The cal's set-up, "ecdata\000001.CAL\AA1_PRI.SET", which the analysis
// program loads with the cal's first file ("Auto Load Setup"), made on the
// calibration standard that opens the cal. Each channel's span is set automatically ("Auto Span") on
// the 100 percent through-wall hole, 4 inches into the standard, over a
// Lissajous range of 50 samples either side, so that the hole spans about
// three quarters of each view; the other holes, the supports and the
// indications of the tubes then show whole. The screens "Review" and
// "Acquire" show the two differential channels side by side: Lissajous view
// and strip chart 1 the 400 kHz channel 1, view and chart 2 the 100 kHz
// channel 3.
#include "demoproject.h"
#include <basislib/chantype.h>
#include <basislib/curvtype.h>
#include <basislib/autolocparam.h>
#include <basislib/datalinker.h>
#include <basislib/dataset.h>
#include <basislib/logon.h>
#include <basislib/project.h>
#include <basislib/screenparam.h>
#include <basislib/systemoptions.h>

namespace {

int const CAL_NUM = 1;
int const STANDARD_FILE = 0;
int const TRAINING_FILE = 1;       // R1 C1
int const TRAINING_SUPPORT = 1200; // 01H, 40 inches from the hot tube end
int const TRAINING_HALF = 45;
int const TUBE_END_CHANNEL = 1, TUBE_END_JUMP = 4000, TUBE_END_DELTA = 20;
// The supports on the channel where they show most and no indication lies
// beside them.
int const SUPPORT_CHANNEL = 2;
int const HOLE_POINT = 120; // 4.0 inches at 30 samples an inch
int const LISS_HALF = 50;
int const SCREENS[] = {0, 1}; // "Review" and "Acquire"
int const VIEW_CHANNELS[] = {0, 2};

void OpenCal(DataSet &ds) {
  ds.getCalList();
  for (int i = 0; i < ds.cal_list.numCal(); ++i) {
    if (ds.cal_list[i].cal_num != CAL_NUM) continue;
    ds.cal = ds.cal_list[i];
    ds.cal.setPollTime();
    ds.linker->scanCal(ds.cal);
    ds.setCal();
    return;
  }
  DemoFail("the demo cal is not in the data folder");
}

void TeachAutoLocate(DataSet &ds) {
  if (!ds.readFile(TRAINING_FILE, DataSet::READ_NO_HISTORY)) DemoFail("cannot read the tube auto-locate learns on");
  ds.auto_loc_param = AutoLocParam();
  AutoLocSet &set = ds.auto_loc_param.getSet(ds.auto_loc_set);
  set.loc_chan = TUBE_END_CHANNEL;
  set.threshold = TUBE_END_JUMP;
  set.delta = TUBE_END_DELTA;
  AutoLocLand support(JString(L"SP"));
  support.channel = SUPPORT_CHANNEL;
  set.addElement(support);
  if (set.addTrainSig(&ds, JString(L"SP"), TRAINING_SUPPORT - TRAINING_HALF, TRAINING_SUPPORT + TRAINING_HALF) != 1)
    DemoFail("cannot teach auto-locate the supports");
  ds.storeAutoLocParam();
}

} // namespace

DEMO_PART(66, "the analyst's set-up of the demo cal") {
  if (!Proj.loadSteamGen()) DemoFail("cannot read the component model back");
  CurveType::LoadDLL();
  ChanType::LoadDLL();
  DataSet::init();
  Optn.loadOptions(); // the data sets' analysis types name the set-up
  LogonOpt.load();    // and so does the analyst
  DataSet &ds = *Dset[0];
  OpenCal(ds);
  TeachAutoLocate(ds);
  if (!ds.readFile(STANDARD_FILE, DataSet::READ_NO_HISTORY)) DemoFail("cannot read the calibration standard");
  ds.setScreen(ds.strip_top_point, ds.strip_scale, HOLE_POINT, ds.exp_scale, LISS_HALF, LISS_HALF, 0);
  ds.autoSpanAll();
  JArray<ScreenParam> views;
  for (int screen : SCREENS)
    for (wchar_t const *kind : {L"LISS", L"STRIP"})
      for (int i = 0; i < 2; ++i) views.add(ScreenParam(screen, JString(kind), i, 0, VIEW_CHANNELS[i]));
  if (!ds.writeSetup(ds.makeCalSetupFileName(), views, false)) DemoFail("cannot write the cal's set-up");
  DataSet::freeAll();
}
