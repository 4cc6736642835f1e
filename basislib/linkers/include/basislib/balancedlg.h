// The balance dialog: for every channel of a data set the balance position at
// the centre point, and statistics of the Lissajous window around it (spread,
// correlation, peak-to-peak size in raw units and bits, the instrument gain);
// per acquisition slot the over-range flags and encoder counts. It follows the
// data set as a data accessor. Which columns show is kept in
// "config\system\balancedlg.opt". The statistics and cell texts are plain functions.
#pragma once
#include <basislib/dataaccessor.h>
#include <tavik/jdialog.h>
#include <tavik/optionfile.h>
#include <vector>

class Channel;
class DataSet;
class JPromptBase;
class JTableWin;
class TableWinCellEvent;

class BASISLIB_API BalanceOptions : public OptionFile {
public:
  static constexpr int VERSION = 2;
  bool show_stats, show_volts, show_bits, show_gains, show_slots;

  BalanceOptions();
  void IO(JFile &f, int version) override;
  void setDefaults() { show_stats = show_volts = show_bits = show_gains = show_slots = false; }
};

// The channel table's columns, in their order.
enum BalanceColumn { BAL_CHAN, BAL_X, BAL_Y, BAL_VOLTS, BAL_GAIN, BAL_BITS, BAL_DEV_X, BAL_DEV_Y, BAL_CORR,
                     BAL_NUM_COL };

// Statistics of one channel over the window c - before .. c + after (valid
// only when both ends lie within 0 .. n - 1).
struct BASISLIB_API BalanceStats {
  bool has_balance = false; // 0 <= c < n
  double bal_x = 0, bal_y = 0; // percent of full scale
  bool has_window = false;
  double dev_x = 0, dev_y = 0;
  bool has_corr = false; // both spreads above 1e-6
  double corr = 0;
  double volts = 0; // largest distance between two window points
};
BASISLIB_API BalanceStats ComputeBalanceStats(Channel const &chan, int center, int before, int after, int numPoint);
// The statistics of every channel of the data set over its Lissajous window
// around the centre point: what one scroll step of the dialog shows. Long
// windows share the channels among threads.
BASISLIB_API std::vector<BalanceStats> ComputeWindowStats(DataSet const &ds);
// Only the balance at the centre (has_window false).
BASISLIB_API BalanceStats BalanceAtCentre(Channel const &chan, int center, int numPoint);
// Whether a column of the channel table shows statistics of the window.
BASISLIB_API bool ShowsWindowStats(int column);

struct BASISLIB_API BalanceCell {
  JString text;
  COLORREF foreground, background; // TABLE_DEFAULT_COLOR: the table's own
};
// A cell of the channel table for channel `row` of the data set.
BASISLIB_API BalanceCell GetBalanceCell(DataSet &ds, int row, int column);
// The same from statistics made before (the dialog makes them once a step, not once a cell).
BASISLIB_API BalanceCell BalanceCellOf(DataSet &ds, int row, int column, BalanceStats const &stats);
// The slot table: "SLOT" (coil 0, encoder 0), an over-range cell of tester coil k
// (1 to 64), an encoder cell of encoder e (1 to 16).
BASISLIB_API BalanceCell GetSlotCell(DataSet &ds, int slot, int coil, int encoder);
// The point information: "Point Index", "Time Stamp", "Sample Flags" ("" for an absent one).
BASISLIB_API JString BalancePointText(DataSet const &ds, int which);

class BASISLIB_API BalanceDlg : public JDialog, public DataAccessor {
public:
  enum { CMD_VOLTS = 0, CMD_GAINS = 1, CMD_BITS = 2, CMD_STATS = 3, CMD_SLOTS = 4, CMD_DEFAULT = 5 };

  explicit BalanceDlg(JWindow *parent);
  ~BalanceDlg() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void initMenuHandler(unsigned message, HMENU menu) override;
  void okHandler() override;
  // DataAccessor: every notice may change what the statistics are made from.
  void set(int dset, int chan) override;
  void setCoord() override;
  void drawData(int mask) override;
  void labelDset() override;
  void scrollTo(int flags) override;

  void refresh();
  void command(int cmd);
  BalanceOptions const &options() const { return opts; }
  JTableWin *getTable() const { return table; }
  JTableWin *getSlotTable() const { return slot_table; }
  JPromptBase *pointLabel(int which) const { return point_labels[which]; }
  int columnId(int kind) const { return col_id[kind]; }

  void cellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void slotCellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);

  static BalanceDlg *current;

private:
  void makeContent();
  DataSet *shownSet() const;
  void forgetStats();
  BalanceStats const &statsOf(DataSet &ds, int row, bool window);

  BalanceOptions opts;
  JWindow *content;
  JPromptBase *point_labels[3];
  JTableWin *table;
  JTableWin *slot_table;
  int col_id[BAL_NUM_COL];
  int slot_coil[1 + 64 + 16]; // per slot-table column: tester coil (1..64), or 100 + encoder (1..16), 0 SLOT
  std::vector<BalanceStats> stats; // per channel, since the last notice
  std::vector<char> known;         // per channel: 0 nothing, 1 the balance, 2 the window's statistics too
};

// Opens the dialog unless one is open.
BASISLIB_API void ShowBalance(JWindow *parent);
