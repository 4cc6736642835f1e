// DataSet: one stream of eddy-current signal data (the open cal, the current
// file's header and channels, balance, mixes, landmarks and locations, the
// screen window its views share, its report). The process has four, in Dset.
// DataSetOptions: the per-data-set options file; DataSetHandler: the observer
// base of data-set notices.
#pragma once
#include <basislib/cal.h>
#include <basislib/channel.h>
#include <basislib/colorscheme.h>
#include <basislib/locbarmarks.h>
#include <basislib/autolocparam.h>
#include <basislib/report.h>
#include <basislib/screenparam.h>
#include <basislib/summary.h>
#include <basislib/tubeloc.h>
#include <component/landmark.h>
#include <sampleio/tolvaranheader.h>
#include <tavik/jtimer.h>
#include <tavik/optionfile.h>

class DataLinker;
class DataSet;
class JWindow;
class MeasType;
class SampleParser;
struct Tube;

int const NUM_DSET = 4;

// Outcomes of an attempt to read a file.
enum NewFileMsgType {
  NEW_FILE_OK = 0,
  NEW_FILE_INVALID = 1,
  NEW_FILE_READ_ERROR = 2,
  NEW_FILE_MESSAGE = 3,
  NEW_FILE_CONFIG_CHANGE = 4,
  NEW_FILE_ZERO_LENGTH = 5,
  NEW_FILE_END_OF_DATA = 6,
  NEW_FILE_DATA_READ = 7
};

// Other notices (3 is never sent).
enum DataSetMsgType {
  DSET_MSG_NEW_CAL = 0,
  DSET_MSG_CONFIG_CHANGE = 1,
  DSET_MSG_EXTENT_CHANGE = 2,
  DSET_MSG_OPTIONS_CHANGE = 4,
  DSET_MSG_FIND_ENTRY = 5,
  DSET_MSG_FILE_LIST_CHANGE = 6,
  DSET_MSG_NEW_FILE = 7,
  DSET_MSG_RPC_SETTINGS = 8,
  DSET_MSG_AIR = 9,
  DSET_MSG_TUBE = 10
};

struct BASISLIB_API DataSetMsg {
  DataSetMsgType type;
  DataSet *data_set;
  int dset;
};

// The handlers registered now, in order of construction.
class BASISLIB_API DataSetHandler {
public:
  DataSetHandler();
  DataSetHandler(DataSetHandler const &);
  DataSetHandler &operator=(DataSetHandler const &) { return *this; }
  ~DataSetHandler();
  bool operator==(DataSetHandler const &o) const { return this == &o; }

  virtual void setDefectList() {}
  virtual void fileDoneHandler(DataSet *ds) { (void)ds; }
  virtual void newFileHandler(DataSet *ds, NewFileMsgType type, bool isStd) { (void)ds, (void)type, (void)isStd; }
  virtual void dataSetMessageHandler(DataSetMsg *msg) { (void)msg; }

  static JArray<DataSetHandler *> handler_list;
};

struct BASISLIB_API DataSetOption {
  static int const VERSION = 3;

  JString auto_loc_file;
  Summary summary;
  JString format_name;
  JString data_dir;

  DataSetOption() : format_name(L"Tolvaran"), data_dir(L"ecdata\\") {}
  bool operator==(DataSetOption const &o) const { return this == &o; }
};

// "config\analysis\dataset.opt".
class BASISLIB_API DataSetOptions : public OptionFile {
public:
  DataSetOption option[NUM_DSET];

  DataSetOptions();
  DataSetOption &operator[](int i) { return option[i]; }
  void IO(JFile &f, int version) override;
  // Records of versions 1 and 2 hold no folder and format: these give them.
  static void OldRecordDefaults(DataSetOption &o, int dset);

private:
  void ioOption(JFile &f, DataSetOption &o, int dset);
};

extern BASISLIB_API DataSetOptions DataSetOpt;

// The monitor's timer; a copied data set gets a stopped timer of its own.
class BASISLIB_API DataSetTimer : public JTimer {
public:
  DataSetTimer() {}
  DataSetTimer(DataSetTimer const &) : JTimer() {}
  DataSetTimer &operator=(DataSetTimer const &) { return *this; }
};

// Colour slots of a data set (not the order of ColorScheme).
enum DataSetColor {
  DSET_COLOR_DATA = 0,
  DSET_COLOR_BACKGROUND = 1,
  DSET_COLOR_BORDER = 2,
  DSET_COLOR_RPC_GRID = 3,
  DSET_COLOR_RPC_SHADOW = 4,
  DSET_COLOR_RPC_BALL = 5,
  DSET_COLOR_RPC_PPI = 6,
  DSET_COLOR_AXIAL1 = 7,
  DSET_COLOR_AXIAL2 = 8,
  DSET_COLOR_CIRC1 = 9,
  DSET_COLOR_CIRC2 = 10
};

// "No position": what position computations give when they cannot place a point.
extern BASISLIB_API double const NO_POSITION;

class BASISLIB_API DataSet {
public:
  int monitor_iter;
  DataSetTimer monitor_timer;
  JString status_text;
  bool is_auto_mode;
  bool is_screening;
  COLORREF colors[ColorScheme::NUM_COLOR];
  bool is_acquiring;
  bool is_rpc_on;
  int dset;
  int cur_file;
  DataLinker *linker;
  CalList cal_list;
  Cal cal;
  Summary summary;
  TolvaranHeader header;
  TolvaranHeader file_header;
  JString format_name;
  JString data_dir;
  Tube *tube;
  bool is_user_loc;
  JArray<Landmark> landmarks;
  JArray<LocBarLabel> loc_bar_labels;
  JArray<LocBarTick> loc_bar_ticks;
  JArray<LocBarSig> loc_bar_sigs;
  bool setup_offered;
  JString setup_file;
  bool force_config;
  int auto_loc_set;
  AutoLocParam auto_loc_param;
  double pos_per_point;
  JString name;
  TubeLoc cur_loc;
  TubeLoc from_loc;
  TubeLoc to_loc;
  TubeLoc begin_loc;
  TubeLoc end_loc;
  JString defect;
  int last_live_point;
  bool is_live;
  bool is_static;
  int strip_top_point;
  int strip_scale;
  int liss_before;
  int liss_after;
  double exp_scale;
  int center_point;
  int null_point;
  int bal_point;
  int acq_count;
  JArray<Channel> chans;
  JArray<char> over_range;
  JArray<COLORREF> point_colors;
  JArray<ChannelGroup> groups;
  JArray<CoilGainChan> gain_chans;
  JArray<EncoderChan> encoder_chans;
  JArray<SlotStatusChan> status_chans;
  JArray<int> flag_words;
  JArray<long long> time_stamps;
  int file_report_count;
  int last_entry;
  Report report;
  int meas_liss_before;
  int meas_liss_after;
  int meas_center;

  static JArray<MeasType *> meas_type;
  static bool is_tester_cal_mode;
  static int cal_radius;
  static int num_cal_seg;
  static wchar_t const screening_file[];

  DataSet();
  explicit DataSet(int number);
  // Stores the report when it was edited or changed.
  ~DataSet();
  bool operator==(DataSet const &o) const { return this == &o; }

  static void init();
  static void freeAll();
  // The channels of the four data sets find their channel and curve types
  // again (the registries were reloaded).
  static void RebindTypes();

  // Notices.
  void sendNewFileMsg(NewFileMsgType type, bool isStd) { SendNewFileMsg(this, type, isStd); }
  void sendFileDoneMsg() { SendFileDoneMsg(this); }
  void sendDataSetMsg(DataSetMsgType type) { SendDataSetMsg(this, type); }
  static void SendNewFileMsg(DataSet *ds, NewFileMsgType type, bool isStd);
  static void SendFileDoneMsg(DataSet *ds);
  static void SendDataSetMsg(DataSet *ds, DataSetMsgType type);
  static void SetDefectList();
  static int NumHandler() { return DataSetHandler::handler_list.getCount(); }

  // Accessors.
  int calNum() const { return cal.cal_num; }
  int leg() const { return cal.leg; }
  long lastCalTime() const { return cal.lastCalTime().getSeconds(); }
  int numFile() const { return cal.numEntry(); }
  int curFileIndex() const { return cur_file; }
  int getCurFileNum() const;
  JDateTime getAcqTime() const;
  int fileNum() const { return static_cast<int>(header.entry_number); }
  int row() const { return static_cast<int>(header.row); }
  int col() const { return static_cast<int>(header.col); }
  int sec() const { return static_cast<int>(header.sec); }
  JString rowLabel() const;
  JString colLabel() const;
  JString secLabel() const;
  int isInlet() const { return header.leg == 1 ? 1 : 0; }
  int isOutlet() const { return header.leg == 0 ? 1 : 0; }
  int sampleRate() const { return static_cast<int>(header.sample_rate); }
  int numPoint() const { return static_cast<int>(header.num_sample); }
  int numChan() const { return chans.getCount(); }
  int numRawChan() const { return header.num_data_chan; }
  int numGroup() const { return groups.getCount(); }
  bool has32BitData() const { return header.has32BitData(); }
  int numUsedSlot() const { return header.numUsedSlot(); }
  bool isTesterCoilUsed(int coil) const { return header.isTesterCoilUsed(coil); }
  bool isEncoderUsed(int enc) const { return header.isEncoderUsed(enc); }
  int getCenterPoint() const { return center_point; }
  int lissFirst() const { return center_point - liss_before; }
  int lissLast() const { return center_point + liss_after; }
  int numLissPoint() const { return liss_before + liss_after + 1; }
  int expNpt() const;
  int expFirst() const { return center_point - expNpt() / 2; }
  int expLast() const { return expNpt() / 2 + center_point; }
  bool isFileCurrent(int file, int row, int col, int sec) const {
    return isFileMatch(cur_file, file, row, col, sec);
  }
  bool isFileMatch(int index, int file, int row, int col, int sec) const;
  bool isValidForAcq();

  // Point buffers.
  void setBalFlagSize(int n);

  // Reading data files and sample records. Flags of readFile: 1 the current
  // screen's report table follows, 2 an existing set-up of the cal loads
  // without asking, 4 a message entry opens no dialog, 8 no history check.
  enum { READ_REPORT_TABLE = 1, READ_LOAD_SETUP = 2, READ_NO_MESSAGE = 4, READ_NO_HISTORY = 8 };
  bool readFile(int index, int flags);
  bool readCurFile(int flags);
  bool readPrevFile(int flags);
  bool readNextFile(int flags);
  void setConfig(TolvaranHeader const &h, int numPoints);
  void setBufferSizes(int numPoints);
  void clearData();
  void parseBuff(unsigned char const *records, int count, int firstSample);
  void checkBalance(JPoint<int> const &point, int &index);

  // Set-up files.
  // Both directions; reading is false when the set-up's channels were refused
  // (its screen window and screen entries are taken all the same).
  bool IO(JFile &f, JArray<ScreenParam> &screens);
  // Channels with their settings (a set-up's, or those kept while another
  // configuration had the data set) take over the current samples: the raw
  // channels keep the samples, shifted to the new channels' data offsets, and
  // the mixed channels are mixed again. `fresh` holds at least the raw channels.
  void takeChannels(JArray<Channel> fresh);
  bool writeSetup(JString const &file, JArray<ScreenParam> &screens, bool remember);
  bool readSetup(JString const &file, JArray<ScreenParam> &screens, bool remember);
  bool storeSetup(JString const &file, bool remember);
  // Stores the cal set-up, asking before an existing one is overwritten; the answer (IDYES when stored).
  int storeSetup(JWindow *window);
  bool loadSetup(JString const &file, bool balance, bool remember);
  bool loadSetup();
  void setScreening(bool on);
  bool loadScreening(bool balance);
  // "<cal folder>\<user id>_<name>.SET" and "<cal folder>\<name>.SET"; the
  // user id and name cannot lead out of the cal folder.
  JString makeCalSetupFileName() const;
  JString makeOldCalSetupFileName() const;

  // Cals of the data set and the data-folder monitor.
  void getCalList();
  void setCal();
  void closeCal();
  void setDataLinker(int index);
  void showDialog(JWindow *window, CalEntry const &entry);
  void startMonitorChanges();
  void monitorHandler(JTimer *timer);

private:
  bool readOtherEntry(CalEntry const &entry, int flags);
  void rebuildChannels(bool configChanged);
  bool readSamples(JFile &source, long long start);
  void shapeSampleArrays(int n, SampleParser const *filled);
  void offerCalSetup(int flags);
  void placeScreen();
  void applyScreenEntries(JArray<ScreenParam> const &screens);

public:

  // Balance, span, offsets, colours and mixing.
  void balance(bool useSaved) { balance(center_point, useSaved); }
  void balance(int point, bool useSaved);
  void balanceChan(int chan);
  void autoBalance();
  void saveBalance();
  void zeroData();
  void zeroOffsets();
  void offsetCoil(int probeCoil, int offset);
  void autoSpan(int chan);
  void autoSpanAll();
  void setColorScheme(ColorScheme const &scheme);
  void setDefaultColors() { setColorScheme(ColorScheme()); }
  COLORREF getGainColor(int i) const;
  void setPointColors(int from, int to, COLORREF color);
  void clearPointColors();
  void mixAll();
  void mixMore();
  int getNumMixed() const;
  Channel &newChan(JString const &typeName);
  void deleteChan(Channel const &chan);
  void updateChannelGroups();
  int lookupChan(JString const &label) const;
  int countChanType(JString const &typeName) const;
  JString getChanLabel(int chan, ChanNameType form) const;
  CoilGainChan *lookupGainChan(Channel const *chan);
  EncoderChan *lookupEncoderChan(int context, int coil);
  SlotStatusChan *lookupStatusChan(int context);
  bool getEncoder(int context, int coil, int &value);
  void doReseg(int chan, int w, int from, int to, int &start, int &end);


  // Landmarks and locations.
  Tube *lookupTube();
  void resetLandmarks();
  // Switches the user-defined landmarks on or off; with announce the status
  // line says so and the location bars are updated.
  void setUserLocMode(bool on, bool announce);
  void setLandmark(int k);
  int landNameToIndex(JString const &name) const;
  int countMissingLandmarks(JString const &a, JString const &b) const;
  static bool allowableClosest(Landmark const &l);
  double pointToPos(int point);
  int posToPoint(double pos) const;
  TubeLoc pointToLoc(int point);
  double locToPos(JString const &name, double offset) const;
  int locToPoint(JString const &name, double offset) const;
  TubeLoc computeRpcLoc(int point) const;
  // The located landmark at the point, offset 0; empty when none lies there.
  TubeLoc locationOnLandmark(int point) const;
  void computeLoc();
  void setFromLoc();
  void setToLoc();
  // The status line of setFromLoc and setToLoc.
  JString fromToStatusText() const;
  void setExtent(TubeLoc const &begin, TubeLoc const &end);
  void computeExtent();
  bool computeSpeed(int point, double &speed, double &spi) const;
  // Status line 2 after scrolling; tooSlow: samples per length unit below the option's minimum.
  JString speedStatusText(int point, bool &tooSlow) const;
  void scrollTo(int point, int flags);
  // The auto-locate parameters of the data set's file in the options (read only when it exists).
  void loadAutoLocParam();
  void storeAutoLocParam();
  // Automatic locating runs on the current entry: a valid entry (the first of
  // the cal included), not a standard tube, on a screen without rotating-probe data.
  bool isAutoLocatable() const;

  // The screen window.
  void setScreen(int stripTop, int stripScale, int center, double expScale, int lissBefore, int lissAfter,
                 int redraw);
  void setStripScale(int scale, int redraw);
  void zoomStrip(int top, int scale);
  void intStripTopPoint(int delta);
  void setExpScale(double scale, int redraw);
  void setLissRange(int n, int redraw);
  void setLissRange(int before, int after, int redraw);
  void autoScaleStrip();
  void panStrips(int chan, int axis, int dx, int dy, bool flag);
  // Outside acquisition screens a point may lie at most half the strip
  // charts' points beyond either end of the data.
  bool isScrollPointAccepted(int point) const;
  // Status line 0 after scrolling: data set, Lissajous range, centre, delta to the null point.
  JString centerStatusText() const;

  // The current screen's location bars of this data set, and their marks.
  void resetLocBar(bool redraw);
  void updateLocBar();
  void drawLocBar(bool redraw);
  int addLocBarTick(int point, float size, COLORREF color);
  int addLocBarSig(int point, int value, COLORREF color);
  int addLocBarLabel(int point, JString const &text, COLORREF color);

  // Measurements.
  void clearMeas(bool clear);
  void makeMeas(wchar_t const *type, int chan, int margin, int from, int to, int flags, bool redraw);
  void makeMeas(wchar_t const *type, int chan, int flags, bool redraw);

  // Report entries of the current file and the open cal's report.
  void setDefect(JString const &code) { defect = code; }
  // Fills an entry from the data set, the file's header and the user; false,
  // with the reason in a box and in status_text, when it may not be made.
  bool createReportEntry(ReportEntry &entry, Channel const *chan);
  bool addReport(Channel const *chan);
  // Keeps entries in file order, and within a file in location order.
  void insertReportEntry(ReportEntry const &entry);
  // Remove the current file's entries (or its "NDD" entry) after asking once.
  bool deleteFileEntries();
  bool deleteNDDEntry();
  int updateReportCount();
  void updateReportDisp();
  void setReport(Report const &r);
  // "reports\%05d_%S.rep" of the open cal and this data set's analysis type.
  JString calReportFileName() const;
  void loadCalReport();
  void qaReport();
  void countDuplicates();
  static int cmp_cal_ent(CalEntry *const *a, CalEntry *const *b);
  // The file's own sample of a point of the views.
  int convertDataPoint(int point) const;

  // The open cal's summary.
  void loadCalSummary();
  void storeCalSummary(Summary const &s);

private:
  void buildCircle();
  void lissWindow(int last, int &lo, int &hi) const;
};

extern BASISLIB_API DataSet *Dset[NUM_DSET];
