// The main window's tool windows, editors and loaders, filled with the
// library's own: the analysis views' dialogs, the report window, the review
// dialogs and the device kits. The acquisition panel's needs of the main
// window are set while a main window lives.
#include <acqdevkit/tester.h>
#include <basislib/acqpanel.h>
#include <basislib/acqshell.h>
#include <basislib/autolocdlg.h>
#include <basislib/balancedlg.h>
#include <basislib/comparedlg.h>
#include <basislib/comparepanel.h>
#include <basislib/curvedlg.h>
#include <basislib/defectdlg.h>
#include <basislib/historydlg.h>
#include <basislib/landmarkdlg.h>
#include <basislib/lookuptables.h>
#include <basislib/messagedlg.h>
#include <basislib/quelmain.h>
#include <basislib/reportdlg.h>
#include <basislib/reportmacro.h>
#include <basislib/setupdlg.h>
#include <basislib/summarydlg.h>
#include <basislib/tlistdlg.h>
#include <feedkit/pusher.h>

namespace {

// The services pass the data set before the toggle button, while the Show functions take the
// toggle first. This and the six functions below only swap the two.
void OpenSummary(JWindow *parent, int dset, JToggleButton *toggle) { ShowSummary(parent, toggle, dset); }
void OpenCurve(JWindow *parent, int dset, JToggleButton *toggle) { ShowCurve(parent, toggle, dset); }
void OpenAutoLoc(JWindow *parent, int dset, JToggleButton *toggle) { ShowAutoLoc(parent, toggle, dset); }
void OpenHistory(JWindow *parent, int dset, JToggleButton *toggle) { ShowHistory(parent, toggle, dset); }
void OpenReport(JWindow *parent, int dset, JToggleButton *toggle) { ShowReport(parent, toggle, dset); }
void OpenTlist(JWindow *parent, int dset, JToggleButton *toggle) { ShowTlist(parent, toggle, dset); }
void OpenMessages(JWindow *parent, int dset, JToggleButton *toggle) { ShowMessages(parent, toggle, dset); }
// The service is a plain function pointer, which cannot carry an object, so the global object is
// named in a function of its own. The report macros below are handled alike.
void LoadLandmarkOptions() { LandOpt.load(); }
void LoadReportMacros() { RptMac.load(); }
// Fixes the second argument, since the editor hook passes only the parent window.
void EditProjectLookupTables(JWindow *parent) { EditLookupTables(parent, false); }
// The packet goes on by reference, so changes the panel makes to it reach the caller, along with
// the handler's result.
bool PanelPacket(AcqPanel *panel, ControlPacket &packet) { return panel->controlPacketHandler(packet); }
void StopPanel(AcqPanel *panel) {
  // With nothing running the panel is left alone, so the service may be called on an idle panel.
  if (panel->getNumRunning() > 0) panel->stopAcquire();
}

// Only function addresses are stored here; no window opens and no table loads until a service is
// called.
BasisInitStep fillMainServices BASIS_GLOBAL(BASIS_LAYOUT_LIST)([] {
  MainServices.loadTesterTypes = &TesterType::LoadDLL;
  MainServices.loadPusherTypes = &PusherType::LoadDLL;
  MainServices.loadLandmarkOptions = &LoadLandmarkOptions;
  MainServices.showSummary = &OpenSummary;
  MainServices.showCurve = &OpenCurve;
  MainServices.showAutoLoc = &OpenAutoLoc;
  MainServices.showHistory = &OpenHistory;
  // ShowCompare already has the signature of its service and needs no function in between.
  MainServices.showCompare = &ShowCompare;
  MainServices.editDefectList = &EditDefectList;
  MainServices.editLandmarks = &EditLandmarks;
  MainServices.showReport = &OpenReport;
  MainServices.showTlist = &OpenTlist;
  MainServices.showMessages = &OpenMessages;
  MainServices.showSetup = &ShowSetup;
  MainServices.showBalance = &ShowBalance;
  MainServices.loadReportMacros = &LoadReportMacros;
  MainServices.editReportMacros = &EditReportMacros;
  MainServices.acqPanelPacket = &PanelPacket;
  MainServices.stopAcqPanel = &StopPanel;
  // This hook takes ShowReport itself, with the toggle before the data set, unlike the showReport
  // service above.
  SetCompareReportWindow(&ShowReport);
  SetLookupTablesEditor(&EditProjectLookupTables);
});

} // namespace

namespace {
void MainEnableTitleBar(bool enable) {
  // Does nothing while there is no main window, as in the two functions below.
  if (Mp) Mp->enableTitleBar(enable);
}
void MainEnableTesterMenus(bool enable) {
  if (Mp) Mp->enableTesterMenus(enable);
}
void MainBalanceAll(bool balance, bool recall) {
  if (Mp) Mp->balanceAll(balance, recall);
}
} // namespace

// Sets or clears the three hooks together. After a call with false they are null, so code that
// uses them has to test them first.
void ConnectAcqShell(bool connect) {
  AcqShell.enableTitleBar = connect ? &MainEnableTitleBar : nullptr;
  AcqShell.enableTesterMenus = connect ? &MainEnableTesterMenus : nullptr;
  AcqShell.balanceAll = connect ? &MainBalanceAll : nullptr;
}
