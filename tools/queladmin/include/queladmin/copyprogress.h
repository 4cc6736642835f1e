// CopyProgressDlg: the window that shows a folder copy going on (the file
// being copied, how many of how many, a bar) with a Stop button. The copy runs
// on the user-interface thread and asks the window between files whether to
// go on; asking runs the waiting messages, so a press on Stop is seen there.
#pragma once
#include <tavik/jdialog.h>

class JLabel;
class JProgressBar;

namespace queladmin {

class CopyProgressDlg : public JDialog {
public:
  explicit CopyProgressDlg(JWindow *owner);
  ~CopyProgressDlg() override;

  // Stop (and closing the window) stop the copy; the window stays until its owner deletes it.
  void okHandler() override;
  void cancelHandler() override;
  void closeHandler() override;

  void showFile(JString const &source, int number, int count);
  // Runs the waiting messages; false once Stop was pressed.
  bool keepGoing();
  bool isStopped() const { return stopped; }
  JWindow *getStopButton() const { return cancelButton; }

private:
  JLabel *fileLabel;
  JLabel *countLabel;
  JProgressBar *bar;
  bool stopped;
};

} // namespace queladmin
