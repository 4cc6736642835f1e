// The VELD-200 dialog's menu commands: files, printing, the view and the
// listings of the register image.
#include <veld200/veld200configdlg.h>
#include <veld200/testercaldlg.h>
#include <veld200/testlinkdlg.h>
#include <veld200/veld200bits.h>
#include <veld200/virtexmemory.h>
#include <basislib/systemoptions.h>
#include <socket/ipsetup.h>
#include <tavik/jdesktop.h>
#include <tavik/jdevcontext.h>
#include <tavik/jdib.h>
#include <tavik/jfile.h>
#include <tavik/jfolder.h>
#include <tavik/jwaitcursor.h>

namespace {

wchar_t const CONFIG_DIR[] = L"tester_configs\\VELD-200";
wchar_t const PRINT_CONFIG_FILE[] = L"VELD-200_Config.txt";
wchar_t const LISTING_FILE[] = L"temp/virtex_config.txt";
wchar_t const MEMORY_FILE[] = L"temp\\virtex_memory.txt";
int const PRINTER_FAILED = 1006;

} // namespace

// Codes above 1, which in Win32 come from controls and not from menus or accelerators, are
// dropped. The controls are read before any command runs, so a command works on what the user
// sees. Identifiers not handled here go to JDialog.
void Veld200ConfigDlg::menuHandler(unsigned id, unsigned code) {
  if (code > 1) return;
  readControls();
  // The identifier itself codes the count: CMD_SLOTS + 3 shows 3 slots. The base identifier lies
  // outside the range, so 0 cannot be chosen. The undo step is recorded before the change, while
  // the earlier state still exists.
  if (id > CMD_SLOTS && id <= CMD_SLOTS + NUM_VELD_SLOT) {
    recordUndo(true, JString(L"Number of Slots"));
    SetSlotsShown(copy.config, static_cast<int>(id - CMD_SLOTS));
    rebuildPages();
    return;
  }
  if (id > CMD_SLICES && id <= CMD_SLICES + NUM_VELD_SLICE) {
    recordUndo(true, JString(L"Slices Per Slot"));
    SetSlicesShown(copy.config, static_cast<int>(id - CMD_SLICES));
    rebuildPages();
    return;
  }
  switch (id) {
  case CMD_OPEN:
    // A cancelled question never brings up the chooser, and openFile drops a null path.
    if (askToSave()) openFile(configChooser.getOpenFileName(this, nullptr));
    break;
  case CMD_SAVE: save(); break;
  case CMD_SAVE_AS: saveAs(); break;
  case CMD_IMPORT: importFile(); break;
  case CMD_EXPORT: exportFile(); break;
  case CMD_PRINT_SCREEN: printScreen(); break;
  case CMD_PRINT_CONFIG: printConfig(); break;
  case CMD_UNDO: undo(); break;
  case CMD_CLEAR_CONFIG:
    recordUndo(false, JString(L"Clear Config"));
    copy.config.clear();
    refresh();
    break;
  case CMD_SHOW_MODULATION:
  case CMD_PHASE_OFFSET:
  case CMD_COMPENSATOR:
  case CMD_RFT_GAINS:
  case CMD_ARRAY:
  case CMD_SHOW_ALL: viewCommand(id); break;
  case CMD_I_PROBE:
    recordUndo(true, JString(L"Set I-Probe"));
    ApplyIProbePreset(copy.config);
    refresh();
    break;
  case CMD_CALIBRATION: ShowTesterCal(this, &copy); break;
  case CMD_TEST_LINK: ShowTestLink(this, &copy); break;
  case CMD_IP_SETUP: ShowIPSetup(this); break;
  case CMD_EXPORT_BITS: exportBits(); break;
  case CMD_VIEW_CONFIG: viewListing(false); break;
  case CMD_VIEW_MEMORY_MAP: viewListing(true); break;
  case CMD_VIEW_MEMORY: viewMemory(); break;
  default: JDialog::menuHandler(id, code); break;
  }
}

// Each switch flips its own flag, except Show All, which hands the whole view to ShowAllView. Only
// the array probe records an undo step. The pages are rebuilt in every case, not just refreshed.
void Veld200ConfigDlg::viewCommand(unsigned id) {
  switch (id) {
  case CMD_SHOW_MODULATION: view.show_modulation = !view.show_modulation; break;
  case CMD_PHASE_OFFSET: view.show_phase = !view.show_phase; break;
  case CMD_COMPENSATOR: view.show_compensator = !view.show_compensator; break;
  case CMD_RFT_GAINS: view.show_rft_gains = !view.show_rft_gains; break;
  case CMD_ARRAY:
    recordUndo(true, JString(L"Array Probe"));
    view.array_probe = !view.array_probe;
    break;
  case CMD_SHOW_ALL: ShowAllView(view); break;
  }
  rebuildPages();
}

// Files

// Yes saves first; false when the user cancelled.
bool Veld200ConfigDlg::askToSave() {
  if (!isAnyModified()) return true;
  int answer = QuestionBox(this, MB_YESNOCANCEL, "Do you wish to save changes?");
  if (answer == IDCANCEL) return false;
  if (answer == IDYES) save();
  return true;
}

// A file that cannot be read leaves the configuration, its name included, as it was.
void Veld200ConfigDlg::openFile(JString const &path) {
  if (path.isNull()) return;
  // Loading can change the view options too, so they are kept for comparison: equal options need
  // only a refresh, different ones a rebuild of the pages.
  Veld200ViewOptions before = view;
  JString previous = copy.config.name;
  // load() takes no path, so the name has to be in place before the call.
  copy.config.name = GetRelPath(path);
  if (!copy.config.load()) {
    copy.config.name = previous;
    return;
  }
  if (view == before)
    refresh();
  else
    rebuildPages();
}

void Veld200ConfigDlg::save() {
  if (copy.config.name.isNull()) {
    saveAs();
    return;
  }
  readControls();
  // Only a successful store clears the modified marks, so after a failed one askToSave still asks.
  if (copy.config.store(copy.config.name, false)) clearAllModified();
}

void Veld200ConfigDlg::saveAs() {
  JString path = configChooser.getSaveAsFileName(this, nullptr);
  if (path.isNull()) return;
  readControls();
  bool stored = copy.config.store(GetRelPath(path), true);
  refresh();
  // Clearing comes after the refresh, so marks that the refresh might set do not survive a
  // successful save.
  if (stored) clearAllModified();
}

void Veld200ConfigDlg::importFile() {
  JString path = importChooser.getOpenFileName(this, nullptr);
  JString copied;
  // The file is copied into the configuration folder and the copy is opened, so the configuration
  // takes the copy's name and a later save leaves the source file alone.
  if (path.isNull() || !CopyFileToDir(path, JString(CONFIG_DIR), &copied, 1)) return;
  mprintf("Imported \"%S\".", &copied);
  openFile(copied);
}

void Veld200ConfigDlg::exportFile() {
  importChooser.setInitialFileName(copy.config.name);
  JString path = importChooser.getSaveAsFileName(this, nullptr);
  if (path.isNull()) return;
  readControls();
  // Unlike a save, an export leaves the modified marks as they are, so unsaved changes are still
  // asked about.
  if (copy.config.store(path, false)) mprintf("Exported \"%S\".", &path);
}

// Printing

void Veld200ConfigDlg::printConfig() { copy.config.printText(JString(PRINT_CONFIG_FILE)); }

// The dialog's picture on one page, scaled into the margins of the options.
void Veld200ConfigDlg::printScreen() {
  JPrintDC &p = JDialog::printer;
  if (!p.choose(this, false)) return;
  JWaitCursor wait(true);
  FlushEvents();
  // At least one pixel each way, since both sizes are divisors in the scale below.
  int w = width() > 0 ? width() : 1, h = height() > 0 ? height() : 1;
  JMemDC picture(w, h);
  picture.fillRect(DCRect(0, 0, w, h), GetSysColor(COLOR_BTNFACE));
  dump(picture, 0, 0, 0, true);
  JDIB dib(picture);
  if (!p.startDoc(JString(L"VELD Config"))) {
    ErrorBox(this, ERRCODE(16, PRINTER_FAILED), "Could not open printer.\n%U", GetCommDlgError());
    return;
  }
  p.startPage();
  int ppi = p.pixelsPerInch();
  // Margins are in inches: 0.5 inch at 600 pixels per inch puts the edge at pixel 300.
  int left = static_cast<int>(Optn.getLeftMargin() * ppi), top = static_cast<int>(Optn.getTopMargin() * ppi);
  int right = p.Width() - static_cast<int>(Optn.getRightMargin() * ppi);
  int bottom = p.Height() - static_cast<int>(Optn.getBottomMargin() * ppi);
  double sx = static_cast<double>(right - left) / w, sy = static_cast<double>(bottom - top) / h;
  // The smaller ratio fits both ways and keeps the proportions: a 1000 by 800 dialog on a
  // printable area of 4500 by 6000 gives 4.5 and 7.5, so it prints at 4500 by 3600.
  double scale = sx < sy ? sx : sy;
  dib.stretchDIBits(p, left, top, static_cast<int>(w * scale), static_cast<int>(h * scale));
  p.endPage();
  p.endDoc();
}

// The register image for people

void Veld200ConfigDlg::viewListing(bool memoryMap) {
  // A local image is computed for the listing, so the one the tester compares a read-back with
  // stays as it was. The editor opens only when the file was written.
  VirtexMemory image;
  image.compute(copy.config, false, true);
  JString path(LISTING_FILE);
  bool written = memoryMap ? image.printMemoryMap("Memory Map", path) : image.printConfiguration("Virtex Config", path);
  if (written) Veld200Config::openInEditor(path);
}

void Veld200ConfigDlg::viewMemory() {
  VirtexMemory image;
  image.compute(copy.config, false, true);
  JString written;
  // The dump reports the path it wrote, and the editor opens that path, not MEMORY_FILE.
  if (PrintVirtexMemoryDump(image, JString(MEMORY_FILE), &written)) Veld200Config::openInEditor(written);
}

void Veld200ConfigDlg::exportBits() {
  JString path = bitsChooser.getSaveAsFileName(this, nullptr);
  if (path.isNull()) return;
  Veld200BitsResult result = ExportVeld200Bits(copy.config, path);
  if (result.stored) mprintf("%S", &result.message);
}
