// The auto-locate dialog: where an analyst teaches auto-locate for one data
// set (the channel of each landmark type, training signals taken from what
// the Lissajous view shows, the tube-end search and the match tolerance),
// tries it on the current file and keeps the parameters in a "*.loc" file.
// The rules that need no window stand in plain functions.
#pragma once
#include <basislib/autolocparam.h>
#include <basislib/dataset.h>
#include <component/landmark.h>
#include <tavik/jdialog.h>
#include <tavik/jfiledlg.h>

class JLabel;
class JPromptLab;
class JTableWin;
class MouseEvent;
class PushButtonEvent;
class SteamGen;
class TableWinCellEvent;
template <class T> class JRangeBtn;

// The set of the data set's current tube (set 0 without a tube), made when
// missing, with its types made one per distinct type name of the landmark
// set (in order of first appearance); types of the set keep all their fields,
// types of other names are dropped.
BASISLIB_API AutoLocSet &SyncAutoLocTypes(AutoLocParam &param, int tubeLandmarkSet, LandmarkSet const *landmarks);
// Display rows of the types table: the most distinct type names of any
// landmark set, at most 5 on a screen less than 1280 pixels wide.
BASISLIB_API int AutoLocTypeRows(SteamGen const &model, int screenWidth);

// Which located signal the SIG prompt goes to.
enum AutoLocSigStep { SIG_NEXT, SIG_PREVIOUS, SIG_LAST, SIG_FIRST };
// The signal's index; -1 when there is none that way.
BASISLIB_API int StepAutoLocSignal(AutoLocLand const &type, int centerPoint, AutoLocSigStep step);

// Where a point of a training signal is drawn: in the Lissajous window of
// w x h, rotated by the channel's angle (degrees) about the signal's centre.
BASISLIB_API JPOINT TrainLissPoint(JPoint<int> const &p, JRECT const &rect, double scale, double degrees, int w,
                                   int h);
// In a component window: point i of n, the component c against its centre c0.
BASISLIB_API JPOINT TrainComponentPoint(int i, int n, double c, double c0, double scale, int w, int h);

// The columns of the types table.
enum AutoLocColumn { ALC_ENTRY, ALC_TYPE, ALC_CNT, ALC_CHAN, ALC_TOL, ALC_ON, ALC_NUM_COL };

class BASISLIB_API AutoLocDlg : public JDialog, public DataSetHandler {
public:
  AutoLocDlg(JWindow *parent, int dset);
  ~AutoLocDlg() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void okHandler() override;
  void cancelHandler() override;
  void dataSetMessageHandler(DataSetMsg *msg) override;

  // The set the dialog edits: that of the data set's auto_loc_set.
  AutoLocSet &editedSet();
  void refresh();
  void applyFields();
  void findEnds();
  void locate();
  // The table's actions on a row, as the mouse gives them.
  void selectRow(int row);
  void addTrainingSignal(int row);
  void stepSignal(AutoLocSigStep step);
  void deleteTrainingSignal();
  void clearTraining();
  // The menu's file actions; false when nothing was read or written.
  bool open(JString const &path);
  bool save();
  bool saveAs(JString const &path);

  JTableWin *getTable() const { return table; }
  JPromptLab *getLocChan() const { return locChan; }
  JLabel *getSigPrompt() const { return sigPrompt; }
  JLabel *getSignalPrompt() const { return signalPrompt; }
  JWindow *getFindEndsButton() const { return findEndsButton; }
  JWindow *getLocateButton() const { return locateButton; }
  JWindow *getDeleteButton() const { return deleteButton; }
  DataSetOptions const &getOptions() const { return options; }
  int getSelectedRow() const { return sel_row; }
  int getTrainIndex() const { return train_index; }
  int getShownRows() const { return shown_rows; }
  JFileDlg &getChooser() { return chooser; }

  void buttonHandler(JWindow *w, PushButtonEvent *e);
  void mouseHandler(JWindow *w, MouseEvent *e);
  void cellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void tableMouseHandler(JTableWin *t, MouseEvent *e, int row, int col);
  void titleMouseHandler(JTableWin *t, MouseEvent *e, int col);
  void exposeHandler(JWindow *w, ExposeEvent *e);

private:
  void makeControls();
  JWindow *makeTubeEnds();
  void makeTable();
  JWindow *makeTraining(JWindow *above);
  void showLocChan();
  void showSignalPrompt();
  void drawTraining();
  void drawTraining(JWindow *w);
  AutoLocTrainSig const &currentTrainSig();
  JString fileInAutoLocate(JString const &file) const;
  void rowAction(int row, int col, MouseEvent *e);

  int dset;
  DataSet *data_set;
  DataSetOptions options;
  AutoLocParam saved;
  JFileDlg chooser;
  int sel_row;
  int train_index;
  double zoom;
  int liss_size, comp_height;
  int shown_rows;
  int lset_area;
  AutoLocTrainSig no_signal;
  JWindow *findEndsButton, *locateButton;
  JLabel *sigPrompt;
  JPromptLab *locChan;
  JRangeBtn<int> *deltaBtn, *threshBtn, *ppiBtn;
  JRangeBtn<double> *beginBtn;
  JTableWin *table;
  JLabel *signalPrompt, *chanLabel;
  JWindow *deleteButton;
  JWindow *lissWin, *vertWin, *horzWin;
};

// Opens the dialog for data set dset while the toggle is set.
BASISLIB_API void ShowAutoLoc(JWindow *parent, JToggleButton *button, int dset);
