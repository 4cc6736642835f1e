// The VELD-100 dialog's commands: files, printing, the instrument link, OK and Cancel.
#include <veld100/testerconfigdlg.h>
#include <veld100/veld100options.h>
#include <basislib/systemoptions.h>
#include <tavik/jdesktop.h>
#include <tavik/jdevcontext.h>
#include <tavik/jdib.h>
#include <tavik/jfolder.h>
#include <tavik/jmacro.h>
#include <tavik/jprompt.h>
#include <tavik/jwaitcursor.h>
#include <string>

namespace {
wchar_t const CONFIG_DIR[] = L"tester_configs\\VELD-100";
wchar_t const IP_SETUP[] = L"[TOLVARAN_DIR]\\netburner\\IPSetup.exe";
COLORREF const GREEN = RGB(0, 255, 0);

// Starts a program without waiting; a program that cannot start is not reported.
void StartQuietly(JString const &path) {
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  // CreateProcessW may write into the command line, so it needs a buffer of its own. The quotes
  // keep a path with spaces together as one argument.
  std::wstring commandLine = L"\"" + std::wstring(static_cast<wchar_t const *>(path)) + L"\"";
  if (CreateProcessW(path, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    // Closing the handles does not stop the program; without it, each start would leak two
    // handles.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
}
} // namespace

void TesterConfigDlg::menuHandler(unsigned id, unsigned code) {
  // Windows gives menu picks code 0 and accelerator keys code 1; higher codes are notifications
  // from controls.
  if (code > 1) return;
  switch (id) {
  case CMD_OPEN: openFile(projectChooser.getOpenFileName(this, nullptr)); break;
  case CMD_SAVE: save(); break;
  case CMD_SAVE_AS: saveAs(); break;
  case CMD_IMPORT: importFile(); break;
  case CMD_EXPORT: exportFile(); break;
  case CMD_PRINT: print(); break;
  case CMD_CLEAR_CONFIG: clearConfig(); break;
  case CMD_ADVANCED:
    // The layout follows the next time the dialog opens.
    Veld100Opt.setAdvanced(!Veld100Opt.advanced());
    setIsModified(true);
    break;
  case CMD_IP_SETUP: StartQuietly(ReplaceMacros(IP_SETUP)); break;
  default: JDialog::menuHandler(id, code); break;
  }
}

// Files

void TesterConfigDlg::openFile(JString const &path) {
  if (path.isNull()) return;
  // The name has to be set first, because load reads whatever file the name holds.
  work.config.name = GetRelPath(path);
  work.config.load();
  refreshAll();
}

void TesterConfigDlg::save() {
  if (work.config.name.isNull()) {
    saveAs();
    return;
  }
  // The prompts are copied into the working configuration first, since store writes only what is
  // held there.
  apply();
  work.config.store(work.config.name);
}

void TesterConfigDlg::saveAs() {
  JString path = projectChooser.getSaveAsFileName(this, nullptr);
  if (path.isNull()) return;
  // Done only after a file was chosen, so cancelling the chooser changes nothing.
  apply();
  work.config.name = GetRelPath(path);
  work.config.store(work.config.name);
  refreshAll();
}

void TesterConfigDlg::importFile() {
  JString path = userChooser.getOpenFileName(this, nullptr);
  JString copied;
  if (!CopyFileToDir(path, JString(CONFIG_DIR), &copied, 1)) return;
  mprintf("Imported \"%S\".", &copied);
  // Opens the copy, not the chosen file, so later saves go to the project's own directory.
  openFile(copied);
}

void TesterConfigDlg::exportFile() {
  userChooser.setInitialFileName(work.config.name);
  JString path = userChooser.getSaveAsFileName(this, nullptr);
  if (path.isNull()) return;
  apply();
  // Writes to the chosen path without changing the configuration's name, so the next Save still
  // goes to the project file.
  if (work.config.store(path)) mprintf("Exported \"%S\".", &path);
}

void TesterConfigDlg::clearConfig() {
  if (QuestionBox(this, MB_YESNO, "Are you sure?") != IDYES) return;
  work.config.reset();
  refreshAll();
}

// The dialog's picture on one page, scaled into the margins of the options.
void TesterConfigDlg::print() {
  JPrintDC &p = JDialog::printer;
  if (!p.choose(this, false)) return;
  JWaitCursor wait(true);
  FlushEvents();
  int w = width(), h = height();
  // The bitmap is at least one pixel each way even if the window has no size.
  JMemDC picture(w > 0 ? w : 1, h > 0 ? h : 1);
  picture.fillRect(DCRect(0, 0, w, h), GetSysColor(COLOR_BTNFACE));
  dump(picture, 0, 0, 0, true);
  JDIB dib(picture);
  if (!p.startDoc(JString(L"VELD Config"))) {
    ErrorBox(this, ERRCODE(15, 1002), "Could not open printer.\n%U", GetCommDlgError());
    return;
  }
  p.startPage();
  int ppi = p.pixelsPerInch();
  int left = static_cast<int>(Optn.getLeftMargin() * ppi), top = static_cast<int>(Optn.getTopMargin() * ppi);
  int right = p.Width() - static_cast<int>(Optn.getRightMargin() * ppi);
  int bottom = p.Height() - static_cast<int>(Optn.getBottomMargin() * ppi);
  double sx = w > 0 ? static_cast<double>(right - left) / w : 1, sy = h > 0 ? static_cast<double>(bottom - top) / h : 1;
  // The smaller factor keeps the proportions and fits both ways: 800 by 600 pixels into 1600 by
  // 900 gives factors 2 and 1.5, and prints 1200 by 900.
  double scale = sx < sy ? sx : sy;
  dib.stretchDIBits(p, left, top, static_cast<int>(w * scale), static_cast<int>(h * scale));
  p.endPage();
  p.endDoc();
}

// The instrument

void TesterConfigDlg::testTheLink() {
  mprintf("Test link ...");
  // The read-back is tried only if sending succeeded, and the message needs both.
  if (work.sendConfig() && work.readConfig()) mprintf(0, 0, GREEN, "Link Good!");
}

// OK and Cancel

void TesterConfigDlg::okHandler() {
  // Everything up to the validation works on the dialog's copy. A missing name or a failed check
  // returns with the dialog open and the real tester unchanged, although the file may already have
  // been saved. Holding Shift skips that save.
  apply();
  if (!wasShifted()) save();
  if (work.config.name.isNull()) {
    err_printf(ERRCODE(15, 1000), "Must save to a valid file!");
    return;
  }
  if (!work.config.validate(this)) return;
  // Taken before the assignment below and put back after it, so the tester keeps its own callbacks
  // whatever the assignment copies. The probe number is read early for the same reason.
  TesterCallbacks *callbacks = real->getCallbacks();
  int probe = real->probeNum();
  *real = work;
  real->setCallbacks(callbacks);
  real->fillHeader();
  real->storeAddress();
  // Records which file this probe uses and stores the options at once.
  Veld100Opt.setConfigName(probe, work.config.name);
  Veld100Opt.store();
  JDialog::okHandler();
}

void TesterConfigDlg::cancelHandler() {
  if (!isAnyModified()) {
    JDialog::cancelHandler();
    return;
  }
  // Yes takes the full OK path, so a failed check there also keeps the dialog open. The Cancel
  // answer matches neither branch, and editing goes on.
  int answer = QuestionBox(this, MB_YESNOCANCEL, "Do you wish to save changes?");
  if (answer == IDYES)
    okHandler();
  else if (answer == IDNO)
    JDialog::cancelHandler();
}
