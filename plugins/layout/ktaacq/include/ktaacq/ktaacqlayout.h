// The screen layout "KTA Acquisition": four probes acquired at once under the
// direction of the plant control station: per probe a strip chart, a strip
// C-scan and a Lissajous view, the location bar down the left and the KTA
// test panel across the bottom. Its options file holds the serial port of the
// station link and the C-scans' full-scale voltage.
#pragma once
#include <basislib/layout.h>
#include <basislib/layoutmenu.h>
#include <basislib/screenparam.h>
#include <ktaacq/ktaacq.h>
#include <tavik/jdialog.h>
#include <tavik/jrangebtn.h>
#include <tavik/optionfile.h>
#include <vector>

class JLabel;
class PromptEvent;
class StripScan;
class TestPanel;

// "config\test\ktaacq.opt".
class KTAACQ_API KTAAcqOptions : public OptionFile {
public:
  int comPort;      // n of "COM%d:" (1 to 12)
  double maxVolts;  // full scale of the strip C-scans' colours

  KTAAcqOptions();
  void IO(JFile &f, int version) override;
};

extern KTAACQ_API KTAAcqOptions KTAAcqOpt;

class KTAACQ_API KTAAcqLayout : public Layout {
public:
  static int const RECORD_VERSION = 1;
  static int const NUM_PROBE = 4;

  double stripFrac;
  double cscanFrac;
  double lissFrac; // shown in the menu only: 1 - (strip + C-scan)
  std::vector<LissParam> lissParams;

  explicit KTAAcqLayout(LayoutType *type);
  ~KTAAcqLayout() override;

  using Layout::createWindows;
  void createWindows(JForm *form) override;
  void showHandler(bool shown) override;
  bool isValid() const override { return name.notNull(); }
  void setLissDefectCode(int view, int button, JString code) override;
  void IO(JFile &f) override;
  LocBar *getLocBar(int index) override;
  Lissajous *getLiss(int index) override;
  StripChart *getStrip(int index) override;
  Lissajous *getDsetLiss(int dset, bool fallback) override;
  int expHeight() const override;
  int stripHeight() const override;
  bool showDataSet() const override { return true; }
  bool hasTest() const override { return true; }
  int numLissCol() const override { return 2; }
  void dropStripCursors(int dset) override;
  void liftStripCursors(int dset) override;
  void setMenuData() override;
  void getMenuData() override;
  void setDefaults() override;
  void enableTestMenus(bool) override {}
  bool allowScreenChange() override { return true; }
  int numStrip() const override;
  int numLiss() const override;
  bool loadSetup() const override { return false; }
  AcqPanel *getAcqPanel() override;

  StripScan *getScan(int index) const;
  TestPanel *getTestPanel() const;
  JWindow *getStripGrid() const { return live() ? stripGrid : nullptr; }
  JWindow *getScanGrid() const { return live() ? scanGrid : nullptr; }
  JWindow *getLissGrid() const { return live() ? lissGrid : nullptr; }
  JWindow *getViewArea() const { return live() ? viewArea : nullptr; }

private:
  JWindow *stripGrid, *scanGrid, *lissGrid, *viewArea;
  std::vector<StripChart *> strips;
  std::vector<StripScan *> scans;
  std::vector<Lissajous *> lisses;
  LocBar *locBar;
  TestPanel *testPanel;

  // The windows exist only while the screen's form does.
  bool live() const { return form != nullptr; }
  void forgetWindows();
};

class KTAACQ_API KTAAcqLayoutType : public LayoutType {
public:
  JString name() override { return JString(L"KTA Acquisition"); }
  LayoutMenu *makeMenu(JWindow *parent) override;
  Layout *makeLayout() override;
};

class KTAACQ_API KTAAcqLayoutMenu : public LayoutMenu {
public:
  enum { STRIP, CSCAN, LISS, NUM_FRAC };
  KTAAcqLayout *layout = nullptr;
  JRangeBtn<int> *frac[NUM_FRAC] = {};

  void init(JWindow *parent, JArgList *list) override;
  void show(KTAAcqLayout *l);
  void store();
  // A value entered in one of the "Frac" buttons.
  void entered(int which);

private:
  void fracHandler(JWindow *w, PromptEvent *e);
};

// The settings form of the type, one for all its screens.
extern KTAACQ_API KTAAcqLayoutMenu *KTAAcqMenu;
KTAACQ_API KTAAcqLayoutMenu *MakeKTAAcqLayoutMenu(JWindow *parent, JArgList *list);

class KTAACQ_API KTAAcqOptionDlg : public JDialog {
public:
  explicit KTAAcqOptionDlg(JWindow *parent);
  JRangeBtn<int> *comm;
  JRangeBtn<double> *maxVolts;
  JLabel *dataDir;

  void okHandler() override;
  void cancelHandler() override;
  // The folder chosen for "Data Dir" (the folder chooser gives it; tests set it).
  void setDataDir(JString const &folder);

private:
  bool dirChanged;
  void dataDirHandler(JWindow *w, MouseEvent *e);
};

// Runs the options dialog modally bound to the toggle when it is set; whether it was accepted.
KTAACQ_API bool ShowKTAAcqOptions(JWindow *parent, JToggleButton *button);
