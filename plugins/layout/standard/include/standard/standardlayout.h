// The layout "Standard": the configurable screen of the analysis program. A
// location bar down the left, the test panel in the top right corner, along
// the bottom the report editor (with the automatic-analysis panel beside it)
// or the compare panel, and the RPC panel; between them the strip charts, the
// Lissajous views and the C-scan windows. Its settings decide what is built.
#pragma once
#include <basislib/layout.h>
#include <standard/standardsettings.h>
#include <tavik/jlibrary.h>

class AutoAnalysisPanel;
class ComparePanel;
class JGrid;
class ReportEditor;
class RpcPanel;
class RpcWindow;
class TestPanel;

// Attributes the layout hands to its test panel, drawn when the plug-in loads.
extern int WA_RPC_SPEED;   // bool: the RPC speed readout
extern int WA_NUM_ENCODER; // int: encoder readouts
extern int WA_PLAN_ROWS;   // int: rows of the plan table

// The entry point of an automatic-analysis library: the panel window, an
// AutoAnalysisPanel.
typedef JWindow *(*MakeAutoPanelFn)(JWindow *parent, ReportEditor *editor, JArgList *args);
char const MAKE_AUTO_PANEL[] = "MakeAutoPanel";

class StandardLayout : public Layout {
public:
  StandardSettings s;

  explicit StandardLayout(LayoutType *type);
  ~StandardLayout() override;

  using Layout::createWindows;
  void createWindows(JForm *form) override;
  void showHandler(bool shown) override;
  bool isValid() const override;
  void setLissDefectCode(int view, int button, JString code) override;
  void setReportTable() override;
  void screenData() override;
  void IO(JFile &f) override;
  LocBar *getLocBar(int index) override;
  Lissajous *getLiss(int index) override;
  StripChart *getStrip(int index) override;
  Lissajous *getDsetLiss(int dset, bool fallback) override;
  int expHeight() const override;
  int stripHeight() const override;
  bool showDataSet() const override { return s.comp[COMP_SHOW_DSET]; }
  bool hasRept() const override { return s.comp[COMP_REPORT]; }
  bool hasTest() const override { return s.comp[COMP_TEST]; }
  bool hasRpc() const override { return s.comp[COMP_RPC]; }
  int numLissCol() const override { return s.lissCols; }
  void dropStripCursors(int dset) override;
  void liftStripCursors(int dset) override;
  void setMenuData() override;
  void getMenuData() override;
  void setDefaults() override;
  void enableTestMenus(bool enable) override;
  bool allowScreenChange() override;
  int numStrip() const override { return strips.getCount(); }
  int numLiss() const override { return lisses.getCount(); }
  int numCscan() const override { return cscans.getCount(); }

  // The windows last built (none until then); the screen's form owns them.
  TestPanel *getTestPanel() const { return testPanel; }
  ReportEditor *getReportEditor() const { return reportEditor; }
  AutoAnalysisPanel *getAutoPanel() const { return autoPanel; }
  ComparePanel *getComparePanel() const { return comparePanel; }
  RpcPanel *getRpcPanel() const { return rpcPanel; }
  RpcWindow *getCscan(int i) const { return i >= 0 && i < cscans.getCount() ? cscans[i] : nullptr; }
  JForm *getBottomForm() const { return bottom; }
  JLibrary const &getAutoLibrary() const { return autoLibrary; }

private:
  JLibrary autoLibrary;
  JGrid *stripGrid;
  JGrid *lissGrid;
  JGrid *cscanGrid;
  JArray<StripChart *> strips;
  JArray<Lissajous *> lisses;
  JArray<RpcWindow *> cscans;
  LocBar *locBar;
  JForm *bottom;
  ReportEditor *reportEditor;
  TestPanel *testPanel;
  AutoAnalysisPanel *autoPanel;
  RpcPanel *rpcPanel;
  ComparePanel *comparePanel;

  void forgetWindows();
  void makeBottom(JForm *f);
  void makeAutoPanel();
  void makeViews(JForm *area);
  void windowGone(JWindow *w, DestroyEvent *e);
};

class StandardLayoutType : public LayoutType {
public:
  JString name() override;
  LayoutMenu *makeMenu(JWindow *parent) override;
  Layout *makeLayout() override;
};

extern StandardLayoutType standard_layout_type;
