// Operator messages: the "Messages" dialog that writes a new message into a
// data set's open cal in TEST mode and shows, browses and prints the messages
// of the cal in every mode. A message is a file of its own in the cal folder,
// numbered like the data files. The file's name and bytes, the numbering and
// the printed page layout are plain functions.
#pragma once
#include <basislib/dataset.h>
#include <tavik/jdialog.h>
#include <vector>

class EditControlEvent;
class JEditControl;
class JToggleButton;
class MouseEvent;

// "<cal folder>\%04d_000_000_000.MSG".
BASISLIB_API JString MessageFileName(JString const &calDir, int fileNum);
// Header "Data Message" 1.0, then the text in the toolkit's string form;
// replaces a file of that name as a whole. Throws TavikException.
BASISLIB_API void WriteMessageFile(JString const &path, JString const &text);
// The file number the next new message of the cal takes: the marker, when it
// is the last entry, gives its place up.
BASISLIB_API int NewMessageNumber(Cal const &cal);
// The entry of the next (forward) or previous message from `from`; -1 when none.
BASISLIB_API int FindMessage(Cal const &cal, int from, bool forward);

// Printing: each message is a box of 3T + text height + T/2 pixels; a page
// takes boxes while they fit the usable height. A box taller than the usable
// height stands alone on its page (clipped there). No usable height: no pages.
struct BASISLIB_API MessagePageGeometry {
  int left, right, top, bottom; // printer pixels
  int usable;                   // height left for boxes
};
BASISLIB_API MessagePageGeometry ComputeMessagePage(int pageWidth, int pageHeight, int ppi, double leftIn,
                                                    double topIn, double rightIn, double bottomIn, int headingHeight,
                                                    int footerHeight);
BASISLIB_API int MessageBoxHeight(int titleHeight, int textHeight);
BASISLIB_API std::vector<std::vector<int>> LayMessagePages(std::vector<int> const &boxHeights, int usable);

class BASISLIB_API MessageDlg : public JDialog {
public:
  MessageDlg(JWindow *parent, int dset);
  ~MessageDlg() override;
  void okHandler() override;
  void cancelHandler() override;

  // Works on another data set: its current file's message is shown.
  void showDataSet(int dset);
  // The message at the current index (an empty text when it is none).
  void showCurrent();
  // NEXT: the next (forward) or previous message; false with a warning when none.
  bool next(bool forward);
  void clear();
  // PRINT (only the current index) and PRINT ALL.
  void print(bool all);
  // Stores the edit text as message `fileNum` of the cal; false when not stored.
  bool store(int fileNum);

  bool isTestMode() const { return test_mode; }
  int currentIndex() const { return cur_index; }
  JString const &fileName() const { return file_name; }
  DataSet *dataSet() const { return data_set; }
  JEditControl *getEdit() const { return edit; }
  JWindow *getDsetLabel() const { return dset_label; }
  JWindow *getNextButton() const { return next_button; }
  JWindow *getClearButton() const { return clear_button; }
  JWindow *getPrintButton() const { return print_button; }
  JWindow *getPrintAllButton() const { return print_all_button; }

  void dsetLabelHandler(JWindow *w, MouseEvent *e);
  void nextHandler(JWindow *w, MouseEvent *e);
  void clearHandler(JWindow *w, MouseEvent *e);
  void printHandler(JWindow *w, MouseEvent *e);
  void editHandler(JWindow *w, EditControlEvent *e);

private:
  void setTitle();
  bool changed();
  void printMessages(std::vector<JString> const &titles, std::vector<JString> const &texts);

  JWindow *dset_label, *next_button, *clear_button, *print_button, *print_all_button;
  JString file_name;
  DataSet *data_set;
  int cur_index;
  int shown_index; // the file number of the message shown; -1 for a new one
  JEditControl *edit;
  bool test_mode;
};

// From the main window's MESSAGE toggle: a new message at the data set's current file.
BASISLIB_API void ShowMessages(JWindow *parent, JToggleButton *toggle, int dset);
// The message a data set met while reading files, over the main window.
BASISLIB_API void ShowFileMessage(int dset);
