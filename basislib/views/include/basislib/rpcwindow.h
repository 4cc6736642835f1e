// RpcWindow: the C-scan window of a rotating probe. One channel of one data
// set drawn as a wire frame: each revolution (scan) a curve around the tube,
// scans side by side along it, the signal as height. It rotates, zooms, pans
// and stretches, picks a point to move the data set's cursor there, subtracts
// an axial or circumferential background, and in measure mode shows one scan
// and one angle as traces with cursors for circumferential and axial extents.
#pragma once
#include <basislib/dataaccessor.h>
#include <basislib/dataset.h>
#include <basislib/rpcgeometry.h>
#include <basislib/trigger.h>
#include <basislib/tubeloc.h>
#include <tavik/jwindow.h>
#include <vector>

// The header uses these classes only through pointers and references, so their names are enough
// here; code that calls their members must include their own headers.
class JDevContext;
class JForm;
class JLabel;
class JPromptBase;
class JPushButton;
class JRowPack;
class JToggleButton;
class ToggleButtonEvent;

// The two meanings of index must not be mixed: a point around the tube cannot be compared with a
// scan. The d that RpcAxialCursor returns counts shown scans, not the scans of the file.
struct BASISLIB_API RpcCursor {
  bool visible;
  int pixel;
  int index; // a point around the tube, or an absolute scan of the file
  COLORREF color;
  // A colour alone converts to a cursor, so assigning a bare COLORREF to an existing one would
  // also hide it and put pixel and index back to 0. To recolour a cursor, set its color member.
  RpcCursor(COLORREF c = 0, bool v = false) : visible(v), pixel(0), index(0), color(c) {}
};

class BASISLIB_API RpcWindow : public JWindow, public DataAccessor, public DataSetHandler {
public:
  explicit RpcWindow(int number);
  ~RpcWindow() override;

  void showHandler(bool shown) override;
  void configure(bool force) override;
  void setValues(JArgList *list) override;
  // The constructor receives no parent, so the window gets one only here. Being virtual, init also
  // reaches a derived class's version, which a call from the constructor would not.
  virtual void init(JWindow *parent, JArgList *args);

  // Notifications.
  void set(int dset, int chan) override;
  void setCoord() override;
  void drawData(int mask) override;
  void labelChan() override;
  void labelDset() override;
  void scrollTo(int flags) override;
  void updateColors(bool redraw) override;
  void changeNotifyHandler(DataAccessor *changed, int dset, int chan) override;
  void setNumScans(int n, bool redraw) override;
  void setTriggerOffset(int offset) override;
  // Both forms are declared in this class because declaring only this one would hide the inherited
  // form with an argument from callers that hold an RpcWindow.
  void setTriggerOffset();
  void setRpcFilters(bool redraw) override;
  void setRpcParams(bool redraw) override;
  void setRotSync(bool on, bool redraw) override;
  // Angles arrive in whole degrees: a fractional azimuth passed here loses its fraction in the
  // conversion to int, while setRotation takes doubles.
  void rotateCScan(int azimuth, int elevation, bool redraw) override;
  void setRpcBallDiam(int diameter, bool redraw) override;
  void newRpcFile() override;
  void dataSetMessageHandler(DataSetMsg *msg) override;

  // Drawing.
  void drawCScan(bool follow);
  void parseRpcData();
  void setAxFilterArray();
  void setCircFilterArray();
  // The floating horizon hides what nearer scans cover, so rows have to be drawn nearest first, in
  // the order RpcDrawOrder gives for the azimuth; otherwise far rows would hide near ones.
  void DrawScans(int first, int end);
  // Into a buffer of 32-bit pixels W x H.
  void DrawScan(std::vector<DWORD> &pixels, int W, int H, COLORREF color, int row, bool update);
  void setRotation(double azimuth, double elevation);
  void setLocLabels();
  int cscanToDP(JPOINT const &point);
  void rotate(float dAz, float dEl);
  void drawCirc();
  void drawAxial();
  void mapMeasWin();
  void resetAxCursors();
  void resetCircCursors();

  // Labels.
  void labelAll();
  void labelRot();
  void labelPPI();
  void labelCircExt();
  void labelAxialExt();
  void labelFilters();
  void labelNumScans();

  // Events.
  void mouseHandler(JWindow *w, MouseEvent *e);
  void ctrlMouseHandler(JWindow *w, MouseEvent *e);
  void ctrlsToggleHandler(JWindow *w, ToggleButtonEvent *e);
  void cscanMouseHandler(JWindow *w, MouseEvent *e);
  void axMouseHandler(JWindow *w, MouseEvent *e);
  void circMouseHandler(JWindow *w, MouseEvent *e);
  void exposeHandler(JWindow *w, ExposeEvent *e);
  void resizeHandler(JWindow *w, ResizeEvent *e);

  // Follow the Lissajous view of the same number.
  static bool liss_sync;
  static wchar_t const *const rpc_filter_type[2];
  // Sets only the flag, which is static and so common to all C-scan windows; the call itself moves
  // and redraws nothing.
  static void EnableLissSync(bool on) { liss_sync = on; }

  // What the tests look at.
  JWindow *getCScanWindow() const { return cscanWin; }
  JWindow *getAxialWindow() const { return axWin; }
  JWindow *getCircWindow() const { return circWin; }
  // These three getters return JWindow for members whose classes this header only names.
  // Converting to the base needs the full class, so the bodies cannot stand inline like their
  // neighbours.
  JWindow *getMeasForm() const;
  JWindow *getTitleForm() const;
  JWindow *getControlRow() const;
  JLabel *getDsetLabel() const { return dsetLabel; }
  JLabel *getChanLabel() const { return chanLabel; }
  JLabel *getRotLabel() const { return rotLabel; }
  JLabel *getPpiLabel() const { return ppiLabel; }
  JLabel *getSpanLabel() const { return spanLabel; }
  JLabel *getAxialExtLabel() const { return axExtLabel; }
  JLabel *getCircExtLabel() const { return circExtLabel; }
  JPushButton *getNddButton() const { return nddButton; }
  JPushButton *getNextButton() const { return nextButton; }
  JPromptBase *getSizePrompt() const { return sizePrompt; }
  JPromptBase *getZoomPrompt() const { return zoomPrompt; }
  JPromptBase *getScansPrompt() const { return scansPrompt; }
  JPromptBase *getTrigOffPrompt() const { return trigOffPrompt; }
  JToggleButton *getAxialToggle() const { return axToggle; }
  JToggleButton *getCircToggle() const { return circToggle; }
  JToggleButton *getMeasureToggle() const { return measToggle; }
  double getAzimuth() const { return azimuth; }
  double getElevation() const { return elevation; }
  bool isMeasureMode() const { return measureMode; }
  int getTriggerOffset() const { return trigOffset; }
  int getBallDiam() const { return ballDiam; }
  double getZoom() const { return zoom; }
  double getZScale() const { return zScale; }
  // The pan is stored only in proj, so replacing proj as a whole replaces the pan too.
  int getPanX() const { return proj.panX; }
  int getPanY() const { return proj.panY; }
  int shownScans() const { return numScans; }
  int pointsPerScan() const { return P; }
  int currentScan() const { return curScan; }
  int currentPoint() const { return curPoint; }
  float axialExtent() const { return axialExt; }
  float circExtent() const { return circExt; }
  // The index is not checked: pass one of the cursor places below NUM_CURSOR.
  RpcCursor const &cursor(int i) const { return cursors[i]; }
  RpcScans const &displayScans() const { return display; }
  RpcProjection const &projection() const { return proj; }
  double axialDistPerScan() const { return axialDist; }
  JString const &firstLocText() const { return locText[0]; }
  JString const &lastLocText() const { return locText[1]; }
  bool isDataAllocated() const { return allocated; }

  // Cursors by place.
  enum { CIRC1 = 0, CIRC2, CIRC_MARK, AXIAL1, AXIAL2, AXIAL_MARK, NUM_CURSOR };

protected:
  void AllocRpcData();
  void DiscardRpcData();
  void reallocRpcData();

private:
  void makeTitle();
  void createRpcControls();
  void makeCScanWin();
  void makeCircWin();
  void makeAxWin();
  // The trace and extent arguments are references to pointers, so one builder can fill the window
  // and label members of either trace, with the handler chosen by member pointer.
  JForm *makeTraceForm(JWindow *&trace, JLabel *&extent, wchar_t const *text,
                       void (RpcWindow::*handler)(JWindow *, MouseEvent *));
  void setDrawingSize();
  bool triggerValid() const { return trigger && trigger->valid; }
  // False means either unlocked or no trigger at all, so a false result does not show that trigger
  // may be dereferenced.
  bool triggerLocked() const { return trigger && trigger->locked; }
  // The returned copy only borrows the samples through its points pointer; use it at once rather
  // than keep it across a change of the channel's data.
  RpcScanSource scanSource() const;
  void startGridDraw(JDevContext &dc);
  void finishGridDraw(JDevContext &dc);
  void drawCurrentPoint(JDevContext &dc);
  void drawCircData(JDevContext &dc, int scan, COLORREF color);
  void drawAxialData(JDevContext &dc, int point, COLORREF color);
  COLORREF rowColor(int row) const;
  bool shadowed(int row, int k) const;
  // The value is changed in place and must be a double; an int member such as numScans needs a
  // temporary that is stored back afterwards.
  void stepPrompt(MouseEvent *e, JPromptBase *prompt, double &value);
  bool tracePreconditions(JWindow *w);

  bool showDset;
  JForm *titleForm;
  JLabel *dsetLabel, *chanLabel, *rotLabel, *ppiLabel, *spanLabel;
  JPushButton *nddButton, *nextButton;
  JRowPack *controlRow;
  JPromptBase *sizePrompt, *zoomPrompt, *scansPrompt, *trigOffPrompt;
  JToggleButton *axToggle, *circToggle, *measToggle;
  JWindow *cscanWin;
  JForm *measForm;
  JWindow *axWin, *circWin;
  JForm *axForm, *circForm;
  JLabel *axExtLabel, *circExtLabel;
  bool makeMeasFlag;
  JPOINT last;
  int drawWidth, drawHeight;
  // BuildRpcScans fills raw with scans 0..n but display only with 0..n-1, as slew correction
  // interpolates across the revolution. Points lie row after row: with 80 per scan, scan 2 point 5
  // is element 165. Each object keeps its own row length, so changing the window's P alone does
  // not lay them out anew.
  RpcScans display, raw;
  // The filter functions leave these values as they were when their condition fails, so an earlier
  // background can remain unless it is cleared first.
  std::vector<double> axFilter, circFilter;
  bool allocated;
  int numAllocated;
  // Counted in points, not degrees; RpcOffsetDegrees converts it for the prompt. With 80 points
  // per scan one point is 4.5 degrees, so whole degrees cannot express each offset exactly.
  int trigOffset;
  int curScan, curPoint;
  int refSample;
  int P;
  int numScans;
  bool measureMode;
  // Samples, not scans. CircLineFilter additionally wants the start of the reference's scan: scan
  // 3 at 80 points per scan gives 240.
  int axFilterRef, circFilterRef;
  float circExt, axialExt;
  int ballDiam;
  // Places 0 to 2 are circumferential and 3 to 5 axial. A new place belongs before NUM_CURSOR, so
  // that the array grows with the enum.
  RpcCursor cursors[NUM_CURSOR];
  double axialDist;
  TubeLoc loc[3];
  JString locText[3];
  // RpcGridFor names edges and labels by index into this array, so the order RpcBoxPoints writes
  // must be kept. The marker corners depend on the current scan and need refilling when it
  // changes.
  Point3d box[12];
  int circTraceOffset, axTraceOffset;
  // RpcRotate wraps the azimuth but clamps the elevation: adding 20 degrees to each turns 350 into
  // 10, and 80 into 90.
  double azimuth, elevation;
  // The projection has its own zoom and zScale, and its transform reads those; a change here
  // affects projected points only once it is copied into proj.
  double zoom, zScale;
  RpcProjection proj;
  // Holds one entry per drawing column, and upperAt and lowerAt do not check x, so it must be
  // resized when the drawing gets wider. Heights are kept as short.
  RpcHorizon horizon;
};

BASISLIB_API RpcWindow *MakeRpcWindow(JWindow *parent, JArgList *args, int number);
