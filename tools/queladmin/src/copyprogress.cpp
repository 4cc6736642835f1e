/*
 * Lays out a window with only a Stop button and shows it at once; the copying code then drives it
 * through showFile and keepGoing. Stop and closing merely set a flag. keepGoing reads that flag
 * after handling the waiting messages, so a press takes effect at the next question, not in the
 * middle of a file.
 */
#include <queladmin/copyprogress.h>
#include <tavik/jarglist.h>
#include <tavik/jdesktop.h>
#include <tavik/jfolder.h>
#include <tavik/jlabel.h>
#include <tavik/jprogressbar.h>

namespace queladmin {

namespace {
int const PATH_CHARS = 64;
} // namespace

CopyProgressDlg::CopyProgressDlg(JWindow *owner)
    : JDialog(owner, L"Copy Cal", 0), fileLabel(nullptr), countLabel(nullptr), bar(nullptr), stopped(false) {
  cancelText = L"Stop";
  init(nullptr, &empty_arg_list);
  // Only Stop: a copy is not something to accept.
  okButton->setManaged(false);
  okButton->show(false);
  JForm *form = getClientForm();
  form->setDefaultOffset(8);
  JArgList left;
  left.add(WA_ALIGN_X, 0);
  fileLabel = MakeLabel(form, &left, L"", PATH_CHARS);
  form->attachForm(fileLabel, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT);
  countLabel = MakeLabel(form, &left, L"", PATH_CHARS);
  form->attachForm(countLabel, SIDE_LEFT, SIDE_RIGHT);
  form->attach(countLabel, SIDE_TOP, fileLabel);
  JArgList barArgs;
  barArgs.add(WA_FIELD_WIDTH, PATH_CHARS);
  bar = MakeProgressBar(form, &barArgs);
  form->attachForm(bar, SIDE_LEFT, SIDE_RIGHT, SIDE_BOTTOM);
  form->attach(bar, SIDE_TOP, countLabel);
  configureAll(false);
  show(true);
}

CopyProgressDlg::~CopyProgressDlg() = default;

// Overridden to do nothing, so accepting the dialog neither ends the copy nor closes the window.
void CopyProgressDlg::okHandler() {}

void CopyProgressDlg::cancelHandler() { stopped = true; }

void CopyProgressDlg::closeHandler() { stopped = true; }

void CopyProgressDlg::showFile(JString const &source, int number, int count) {
  JString name = GetFileNameTail(source, 3);
  fileLabel->wprintf("Copying \"%S\" ...", &name);
  countLabel->wprintf("File %d of %d", number, count);
  // File 3 of 12 gives 25; a count of 0 gives a full bar instead of a division by zero.
  bar->setValue(count > 0 ? 100.0 * number / count : 100.0);
}

bool CopyProgressDlg::keepGoing() {
  FlushEvents();
  return !stopped;
}

} // namespace queladmin
