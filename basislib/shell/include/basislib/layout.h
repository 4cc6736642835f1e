// The screen-layout framework: a Layout is one of the sixteen screens, made
// by the LayoutType of a layout plug-in; it builds the screen's windows and
// answers what the rest of the program asks about the current screen.
#pragma once
#include <basislib/basislib.h>
#include <tavik/jarray.h>
#include <tavik/jfile.h>
#include <tavik/jstring.h>

class AcqPanel;
class DestroyEvent;
class JArgList;
class JForm;
class JWindow;
class LayoutMenu;
class LayoutType;
class Lissajous;
class LocBar;
class ShowEvent;
class StripChart;

class BASISLIB_API Layout {
public:
  LayoutType *type; // never null
  JForm *form;      // the screen's windows; owned by the window tree, cleared when destroyed
  JString name;     // a screen is valid exactly when its name is not empty
  // Title-bar toggles of the main window shown on this screen.
  bool showReport;
  bool showCompare;
  bool showAutoLoc;
  bool showScreening;
  bool showCurve;
  bool showHistory;

  explicit Layout(LayoutType *type);
  // A copy has the settings but no windows: the form belongs to the original.
  Layout(Layout const &src);
  Layout &operator=(Layout const &src);

  // Slot order is part of the plug-ins' interface.
  virtual ~Layout();
  virtual void createWindows(JForm *form);
  virtual void showHandler(bool shown);
  virtual bool isValid() const;
  virtual void setLissDefectCode(int dset, int view, JString code);
  virtual void setReportTable();
  virtual void screenData();
  virtual void IO(JFile &f);
  virtual LocBar *getLocBar(int index);
  virtual Lissajous *getLiss(int index);
  virtual StripChart *getStrip(int index);
  virtual Lissajous *getDsetLiss(int dset, bool flag);
  virtual int expHeight() const;
  virtual int stripHeight() const;
  virtual bool showDataSet() const;
  virtual bool hasRept() const;
  virtual bool hasTest() const;
  virtual bool hasRpc() const;
  virtual int numLissCol() const;
  virtual void dropStripCursors(int dset);
  virtual void liftStripCursors(int dset);
  virtual void setMenuData();
  virtual void getMenuData();
  virtual void setDefaults();
  virtual void enableTestMenus(bool enable);
  virtual bool allowScreenChange();
  virtual int numStrip() const;
  virtual int numLiss() const;
  virtual int numCscan() const;
  virtual bool loadSetup() const;
  virtual AcqPanel *getAcqPanel();

  // Makes the screen's form under the parent and lets the layout fill it;
  // nothing for an invalid screen.
  void createWindows(JWindow *parent, JArgList *args);
  // Builds the windows anew in place of the old ones.
  void remakeLayout(JWindow *parent);
  void show(bool shown);
  void destroyWindows();

  // The location bars of the screen (getLocBar 0, 1, ... up to the first
  // null) that show the data set: reset, a progress tick, their landmarks
  // updated, drawn.
  void resetLocBar(int dset, bool redraw);
  void drawTick(int dset, int tick, float position);
  void updateLocBar(int dset);
  void drawLocBar(int dset, bool redraw);

  LayoutType *getType() const { return type; }
  int getTypeIndex() const;
  JString getTypeName() const;

private:
  void copySettings(Layout const &src);
  void formDestroyed(JWindow *window, DestroyEvent *e);
  void formShown(JWindow *window, ShowEvent *e);
  template <class Act> void forEachLocBar(int dset, Act act);
};

// One static object of a subclass per layout plug-in: it registers itself
// when its library loads and leaves when the library unloads, taking the
// screens it made with it.
class BASISLIB_API LayoutType {
public:
  int index; // its place in the registry when it registered

  virtual JString name() = 0;
  // The type's settings form; the plug-in keeps it in its one static menu pointer.
  virtual LayoutMenu *makeMenu(JWindow *parent) = 0;
  virtual Layout *makeLayout() = 0;

  LayoutType(LayoutType const &) = delete;
  LayoutType &operator=(LayoutType const &) = delete;

  static JArray<LayoutType *> layout_type;
  static int NumType();
  static JString GetName(int index);
  // The first registered type of that exact name makes the layout; null when none has it.
  static Layout *MakeLayout(JString const &name);
  static Layout *MakeLayout(int index);
  // Loads every "*.dll" of "[TOLVARAN_DIR]\lib\layout"; each library is loaded
  // once per process, so loading again registers no type twice.
  static void LoadDLL();

protected:
  LayoutType();
  ~LayoutType();
};
