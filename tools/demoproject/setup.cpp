// The analyst's set-up of the demo cal, "ecdata\000001.CAL\AA1_PRI.SET",
// which the analysis program loads with the cal's first file ("Auto Load
// Setup"): made as an analyst makes one, on the calibration standard that
// opens the cal. Each channel's span is set automatically ("Auto Span") on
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
#include <basislib/datalinker.h>
#include <basislib/dataset.h>
#include <basislib/logon.h>
#include <basislib/project.h>
#include <basislib/screenparam.h>
#include <basislib/systemoptions.h>

namespace {

int const CAL_NUM = 1;
int const STANDARD_FILE = 0;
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
  if (!ds.readFile(STANDARD_FILE, 0)) DemoFail("cannot read the calibration standard");
  ds.setScreen(ds.strip_top_point, ds.strip_scale, HOLE_POINT, ds.exp_scale, LISS_HALF, LISS_HALF, 0);
  ds.autoSpanAll();
  JArray<ScreenParam> views;
  for (int screen : SCREENS)
    for (wchar_t const *kind : {L"LISS", L"STRIP"})
      for (int i = 0; i < 2; ++i) views.add(ScreenParam(screen, JString(kind), i, 0, VIEW_CHANNELS[i]));
  if (!ds.writeSetup(ds.makeCalSetupFileName(), views, false)) DemoFail("cannot write the cal's set-up");
  DataSet::freeAll();
}
