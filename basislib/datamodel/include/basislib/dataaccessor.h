// DataAccessor: what binds a view to a data set, a channel, a channel group and
// an axis. Every live accessor stands in DataAccessor::acc; the data model
// tells views of its changes only through the static fan-out functions.
#pragma once
#include <basislib/basislib.h>
#include <tavik/jarray.h>
#include <tavik/jpoint.h>

class Channel;
class DataSet;
class JWindow;
class MouseEvent;
class Trigger;

// Masks of drawData.
enum DrawDataMask { DRAW_LISS = 1, DRAW_STRIP = 2, DRAW_STRIP2 = 4, DRAW_ALL = 0xFFFF };

class BASISLIB_API DataAccessor {
public:
  bool active;
  DataSet *data_set;
  Channel *channel;
  int dset_num;
  int group_num;
  int chan_num;
  int axis; // 0 horizontal ("H"), 1 vertical ("V")
  int num_points;
  JPoint<int> *data;
  int view_number;
  Trigger *trigger;
  bool scroll;
  bool rpc_sync;

  static JArray<DataAccessor *> acc;

  DataAccessor();
  // A copy takes every field but does not join the list.
  DataAccessor(DataAccessor const &src);
  DataAccessor &operator=(DataAccessor const &src);
  virtual ~DataAccessor();
  bool operator==(DataAccessor const &o) const { return this == &o; }

  virtual void set(int dset, int chan);
  virtual void setDefectList() {}
  virtual void setCoord() {}
  virtual void drawData(int mask) { (void)mask; }
  virtual void drawMeas() {}
  virtual void labelChan() {}
  virtual void labelLoc() {}
  virtual void labelExpScale() {}
  virtual void labelDset() {}
  virtual void labelCurve() {}
  virtual void scrollTo(int flags) { (void)flags; }
  virtual void panStrips(int dx, int dy, bool flag) { (void)dx, (void)dy, (void)flag; }
  virtual void updateColors(bool redraw) { (void)redraw; }
  virtual void changeNotifyHandler(DataAccessor *changed, int dset, int chan) { (void)changed, (void)dset, (void)chan; }
  virtual int getDataOffset(int i);
  virtual void setNumScans(int n, bool flag) { (void)n, (void)flag; }
  virtual void setTriggerOffset(int offset) { (void)offset; }
  virtual void setRpcFilters(bool flag) { (void)flag; }
  virtual void setRpcParams(bool flag) { (void)flag; }
  virtual void setRotSync(bool a, bool b) { (void)a, (void)b; }
  virtual void rotateCScan(int a, int b, bool flag) { (void)a, (void)b, (void)flag; }
  virtual void setRpcBallDiam(int diam, bool flag) { (void)diam, (void)flag; }
  virtual void newRpcFile() {}

  // Binding.
  void _set(int dset, int chan);
  void setChan(int chan);
  void setDset(int dset);
  void checkConfig() { set(dset_num, chan_num); }
  void activate(bool on);
  bool isActive() const { return active; }
  bool isMatch(int dset, int chan) const;
  int boundRange(int i) const;
  int dsetNum() const { return dset_num; }
  int chanNum() const { return chan_num; }
  Channel *getChan() const { return channel; }
  DataSet *getDataSet() const { return data_set; }
  JPoint<int> *getDataArray() const { return data; }
  int getNumber() const { return view_number; }

  // Stepping by mouse presses (the toolkit's StepValue, step 1, wrapping).
  void incDset(MouseEvent *e, JWindow *w);
  void incChan(MouseEvent *e);
  void incGroup(MouseEvent *e);
  void incFreq(MouseEvent const *e);
  void incCoil(MouseEvent const *e);

  // Fan-outs, in list order.
  static void updateAllColors(int dset, bool redraw);
  static void setAllDefectList();
  static void drawAllMeas(int dset, int chan);
  static void scrollAllTo(int dset, int chan, int flags);
  static void setAllCoord(int dset, int chan);
  static void panAllStrips(int dx, int dy, bool flag, int dset, int chan, int axis);
  static void drawAllData(int dset, int chan, int mask);
  static void labelAllChan(int dset, int chan);
  static void labelAllDset(int dset);
  static void checkAllConfig(int dset, int chan);
  static void labelAllLoc(int dset, int chan);
  static void labelAllCurve(int dset, int chan);
  static void labelAllExpScale(int dset);
  static void setAllBalance(int dset, int chan, int mask);
  static void newFile(int dset, int chan);
  static void setAllScroll(int dset, bool on);
  static void setAllTriggerOffsets(int dset, int offset);
  static void setAllNumScans(int dset, int n, bool flag);
  static void setAllRpcFilters(int dset, bool flag);
  static void setAllRpcParams(int dset, bool flag);
  static void resetAllRpcSettings(int dset);
  static void setAllRotSync(int dset, bool a, bool b);
  static void rotateAllRpcData(int dset, int a, int b);
  static void setAllRpcBallDiam(int diam);

  // Whether a fan-out that is running still calls the accessor: it was not
  // destroyed since the fan-out began (its place may hold one made since).
  static bool IsLive(DataAccessor const *a);
  // Fan-outs running now, and the accessors made while one runs.
  static int fanout_depth;
  static JArray<DataAccessor *> made_in_fanout;

private:
  // Steps the bound channel among the channels for which `same` holds.
  void stepAmong(MouseEvent const *e, bool (*same)(Channel const &a, Channel const &b));
};
