// The screen layout "KTA Review": one probe's data set with a location bar, a
// strip chart across the top and a grid of Lissajous views (8 columns, 3 rows)
// below, under a control bar that picks the probe and channel group, steps
// through files, zooms the expanded chart, measures every view at once and
// calibrates every channel to the configured voltage.
#pragma once
#include <basislib/dataset.h>
#include <basislib/layout.h>
#include <basislib/layoutmenu.h>
#include <basislib/screenparam.h>
#include <ktareview/ktareview.h>
#include <tavik/jdialog.h>
#include <tavik/jrangebtn.h>
#include <tavik/optionfile.h>
#include <vector>

class ComboBoxEvent;
class JComboBox;
class JPushButton;
class JToggleButton;
class PromptEvent;
class ToggleButtonEvent;

// "config\test\ktareview.opt".
class KTAREVIEW_API KTAReviewOptions : public OptionFile {
public:
  double volts; // the peak-to-peak voltage CALIBRATE gives

  KTAReviewOptions();
  // Reads or writes the voltage, depending on the file's mode.
  void IO(JFile &f, int version) override;
};

extern KTAREVIEW_API KTAReviewOptions KTAReviewOpt;

class KTAREVIEW_API KTAReviewLayout : public Layout, public DataSetHandler {
public:
  static int const RECORD_VERSION = 1;
  // With the default 8 columns this makes 24 Lissajous views.
  static int const LISS_ROWS = 3;

  // Index into Dset. bindDataSet accepts 0 to NUM_DSET - 1 and records the choice even while there
  // are no windows.
  int dset;
  // Index of the channel group shown. It can outlast the data set it was picked for, so it is
  // checked against numGroup() before use and replaced by 0 when too large.
  int group;
  // Share of the form under the location bar that the strip chart takes, as a fraction: 0.05 is 5
  // percent. A change shows only when the windows are made again.
  double stripFrac;
  // The Lissajous share as the settings form shows it. The grid itself is attached below the strip
  // chart and fills what that leaves.
  double lissFrac;
  int lissCols;
  // One entry per Lissajous view, in view order. The entries belong to the layout and are saved
  // with it, so they outlive the windows.
  std::vector<LissParam> lissParams;

  explicit KTAReviewLayout(LayoutType *type);
  ~KTAReviewLayout() override;

  using Layout::createWindows;
  void createWindows(JForm *form) override;
  void showHandler(bool shown) override;
  // A layout counts as valid once it has a name.
  bool isValid() const override { return name.notNull(); }
  void IO(JFile &f) override;
  // This and the other view queries answer null, or a plain number for sizes and counts, while the
  // layout has no form.
  LocBar *getLocBar(int index) override;
  Lissajous *getLiss(int index) override;
  StripChart *getStrip(int index) override;
  Lissajous *getDsetLiss(int dset, bool fallback) override;
  int expHeight() const override;
  int stripHeight() const override;
  bool showDataSet() const override { return true; }
  bool hasTest() const override { return true; }
  int numLissCol() const override { return lissCols; }
  void dropStripCursors(int dset) override;
  void liftStripCursors(int dset) override;
  void setMenuData() override;
  void getMenuData() override;
  void setDefaults() override;
  int numStrip() const override;
  int numLiss() const override;
  bool loadSetup() const override { return false; }

  void newFileHandler(DataSet *ds, NewFileMsgType type, bool isStd) override;

  // The control bar's actions, as its buttons do them.
  void bindDataSet(int d);
  // Points the views at the channels of group g; an index outside the data set's groups changes
  // nothing.
  void bindGroup(int g);
  void refresh();
  void calibrate();
  void measure();
  JComboBox *getProbeBox() const { return live() ? probeBox : nullptr; }
  JComboBox *getGroupBox() const { return live() ? groupBox : nullptr; }
  JPushButton *getFileButton() const { return live() ? fileButton : nullptr; }
  JPushButton *getZoomButton() const { return live() ? zoomButton : nullptr; }

private:
  // The window pointers below are only borrowed: forgetWindows sets them to null and deletes
  // nothing.
  JWindow *stripGrid, *lissGrid, *controlBar;
  LocBar *locBar;
  JComboBox *probeBox, *groupBox;
  JPushButton *calButton, *fileButton, *zoomButton, *measButton;
  JToggleButton *paramToggle;
  std::vector<StripChart *> strips;
  std::vector<Lissajous *> lisses;

  // The window pointers may be followed only while this is true, because they can be stale once
  // the form is gone.
  bool live() const { return form != nullptr; }
  void forgetWindows();
  void buildControls(JForm *f);
  void fillGroups();
  void comboHandler(JWindow *w, ComboBoxEvent *e);
  void buttonHandler(JWindow *w, MouseEvent *e);
  void paramHandler(JWindow *w, ToggleButtonEvent *e);
};

class KTAREVIEW_API KTAReviewLayoutType : public LayoutType {
public:
  JString name() override { return JString(L"KTA Review"); }
  LayoutMenu *makeMenu(JWindow *parent) override;
  Layout *makeLayout() override;
};

class KTAREVIEW_API KTAReviewLayoutMenu : public LayoutMenu {
public:
  // The layout being edited, set by show. Null makes the form's handler do nothing.
  KTAReviewLayout *layout = nullptr;
  JRangeBtn<int> *stripFrac = nullptr;
  JRangeBtn<int> *lissFrac = nullptr;

  void init(JWindow *parent, JArgList *list) override;
  void show(KTAReviewLayout *l);

private:
  void fracHandler(JWindow *w, PromptEvent *e);
};

// The one settings form shared by the layouts of this type. It is null until makeMenu first runs.
extern KTAREVIEW_API KTAReviewLayoutMenu *KTAReviewMenu;

class KTAREVIEW_API KTAReviewOptionsDlg : public JDialog {
public:
  explicit KTAReviewOptionsDlg(JWindow *parent);
  JRangeBtn<double> *volts;
  void okHandler() override;
  void cancelHandler() override;
};

// Returns false without opening the dialog when the given button is not pressed in.
KTAREVIEW_API bool ShowKTAReviewOptions(JWindow *parent, JToggleButton *button);
