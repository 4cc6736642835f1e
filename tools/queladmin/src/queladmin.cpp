// The main window: construction, the panel of the open project, storing it,
// switching projects and closing.
#include <queladmin/queladmin.h>
#include <queladmin/copyprogress.h>
#include <basislib/lookuplists.h>
#include <basislib/lookuptables.h>
#include <basislib/project.h>
#include <basislib/systemoption.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jdesktop.h>
#include <tavik/jdevcontext.h>
#include <tavik/jeditcontrol.h>
#include <tavik/jframe.h>
#include <tavik/jgrid.h>
#include <tavik/jprompt.h>
#include <tavik/jrowpack.h>
#include <tavik/jsystem.h>

namespace {

int const PROMPT_WIDTH = 13;
int const REV_WIDTH = 17;
int const SITE_PROMPT_WIDTH = 10;
int const SHORT_PROMPT_WIDTH = 5;
int const NOTES_CHARS = 70;

// A negative marginWidth leaves the frame's own default in force. The title goes through "%s", so
// a percent sign in it is plain text.
JFrame *PanelFrame(JWindow *parent, char const *title, bool drawFrame, int marginWidth) {
  JArgList args;
  if (!drawFrame) args.add(WA_DRAW_FRAME, false);
  if (marginWidth >= 0) args.add(WA_MARGIN_WIDTH, marginWidth);
  return MakeFrame(parent, &args, "%s", title);
}

// Prompts right aligned, without margins.
JRowPack *PromptPack(JWindow *parent) {
  JArgList args;
  args.add(WA_ALIGN_RIGHT, true);
  args.add(WA_MARGIN_WIDTH, 0);
  args.add(WA_MARGIN_HEIGHT, 0);
  return MakeRowPack(parent, &args);
}

} // namespace

// In edit mode the result reads "QuelAdmin EDIT Project: C:\proj"; otherwise the word is left out
// and two spaces remain.
JString QuelAdminCaption(bool editMode, JString const &projectDir) {
  JString caption;
  caption.set("QuelAdmin %s Project: %S", editMode ? "EDIT" : "", &projectDir);
  return caption;
}

// Construction and init are separate steps: the constructor leaves the control pointers null, and
// init builds the window and its panel. The caller receives a window that is ready for use.
QuelAdmin *MakeQuelAdmin() {
  auto *w = new QuelAdmin;
  JArgList list;
  list.add(WA_X, 50);
  list.add(WA_Y, 50);
  list.add(WA_BUTTON_BAR, true);
  list.add(WA_MESSAGE_BOX, true);
  w->init(nullptr, &list);
  return w;
}

// The options are loaded before the choosers are set up, because oldDirDlg starts in
// options.rootDir.
QuelAdmin::QuelAdmin()
    : JMainWin(L"QuelAdmin"), logViewer([](JString const &path) { StartNotePad(path, true); }),
      ownerLabel(nullptr), unitLabel(nullptr), tzLabel(nullptr), revLabel(nullptr), siteBox(nullptr),
      compBox(nullptr), outagePrompt(nullptr), datePrompt(nullptr), logonBox(nullptr), notes(nullptr),
      log(nullptr), progress(nullptr) {
  options.load();
  dataDirDlg.setInitialDir(L"[TOLVARAN_DIR]");
  oldDirDlg.setInitialDir(options.rootDir);
  fileDlg.setInitialDir(L"[TOLVARAN_DIR]", false);
}

QuelAdmin::~QuelAdmin() {
  closeLog();
  delete progress;
  // The old-installation chooser's last folder, once it was used.
  JString last = oldDirDlg.getFileName();
  // Without a chosen folder the loaded rootDir is kept, so a session that never used the chooser
  // does not blank it.
  if (last.notNull()) options.rootDir = last;
  options.store();
}

void QuelAdmin::init(JWindow *parent, JArgList *list) {
  // The window keeps the size its panel gives it.
  setResizeBorder(false);
  // The order matters from here on: the base class must set up the window before makePanel asks
  // for its main form, and showProject writes to controls that makePanel creates.
  JMainWin::init(parent, list);
  makePanel();
  LoadLookupTables();
  showProject();
  configureAll(false);
}

// Builds a two-column block with Site on the left and Outage and Info on the right, and the notes
// beneath it. The controls are kept in members because showProject and storeInfoPanel move data
// through them.
void QuelAdmin::makePanel() {
  JForm *form = mainForm();
  form->setDefaultOffset(10);
  JArgList twoColumns;
  twoColumns.add(WA_NUM_GRID_COL, 2);
  JWindow *top = MakeRowCol(form, &twoColumns);
  JArgList oneColumn;
  oneColumn.add(WA_NUM_GRID_COL, 1);
  JWindow *left = MakeRowCol(top, &oneColumn);
  JWindow *right = MakeRowCol(top, &oneColumn);

  JRowPack *site = PromptPack(PanelFrame(left, "Site", true, -1));
  ownerLabel = MakePromptLab(site, &empty_arg_list, JString(L"Owner"), SITE_PROMPT_WIDTH, 32);
  site->newLine();
  siteBox = MakeComboBox(site, &empty_arg_list, JString(L"Site Code"), SITE_PROMPT_WIDTH, 12);
  unitLabel = MakePromptLab(site, &empty_arg_list, JString(L"Unit"), SHORT_PROMPT_WIDTH, 12);
  site->newLine();
  compBox = MakeComboBox(site, &empty_arg_list, JString(L"Comp"), SITE_PROMPT_WIDTH, 12);
  tzLabel = MakePromptLab(site, &empty_arg_list, JString(L"TZ"), SHORT_PROMPT_WIDTH, 12);
  // Both boxes share one handler, which tells them apart by the window it is given.
  for (JComboBox *box : {siteBox, compBox})
    box->addEventHandler(new ComboBoxHandler<QuelAdmin>(this, &QuelAdmin::siteComboHandler));

  JRowPack *outage = PromptPack(PanelFrame(right, "Outage", true, -1));
  outagePrompt = MakeEditPrompt(outage, &empty_arg_list, JString(L"Outage"), PROMPT_WIDTH, 12);
  outage->newLine();
  datePrompt = MakeEditPrompt(outage, &empty_arg_list, JString(L"Date"), PROMPT_WIDTH, 12);

  JWindow *info = MakeGrid(PanelFrame(right, "Info", true, -1), &oneColumn);
  JArgList check;
  check.add(WA_CHECK_BOX, 2);
  check.add(WA_PROMPT_FW, PROMPT_WIDTH);
  logonBox = MakeToggleButton(info, &check, L"Require Logon");
  revLabel = MakePromptLab(info, &empty_arg_list, JString(L"Quellaform Rev"), PROMPT_WIDTH, REV_WIDTH);

  JFrame *notesFrame = PanelFrame(form, "Project Notes:", false, 5);
  JArgList text;
  text.add(WA_BORDERWIDTH, 1);
  text.add(WA_VERT_SCROLL, true);
  text.add(WA_NUM_CHAR, NOTES_CHARS);
  text.add(WA_NUM_LINE, IsHighRes() ? 20 : 15);
  notes = MakeEditControl(notesFrame, &text);

  form->attachForm(top, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT);
  // The notes hang from the lower edge of the upper block and are tied to the form's other three
  // sides, so they take up the remaining height.
  form->attach(notesFrame, SIDE_TOP, top);
  form->attachForm(notesFrame, SIDE_LEFT, SIDE_RIGHT, SIDE_BOTTOM);
}

// ---------------------------------------------------------------- the panel

void QuelAdmin::showSite() {
  SiteInfo const &s = Proj.site;
  ownerLabel->setText(s.owner_name);
  siteBox->setText(s.site_code);
  compBox->setText(s.comp_name);
  unitLabel->wprintf("%d", static_cast<int>(s.unit_number));
  tzLabel->setText(GetTimeZoneString(static_cast<int>(s.time_zone)));
}

// Overwrites the panel with what Proj holds, so text typed since the last storeInfoPanel is lost.
// Operations that keep the open project's data must call that one first.
void QuelAdmin::showProject() {
  revLabel->setText(Proj.createdRev);
  notes->setText(Proj.notes, false);
  showSite();
  outagePrompt->setText(Proj.outage);
  datePrompt->setText(Proj.created.to_string("%m/%d/%Y"));
  logonBox->setState(Proj.requireLogon, false, false);
  JString dir = Proj.getProjDir();
  setCaption(QuelAdminCaption(Proj.editMode, dir));
  // Must come after the controls are filled, so that setting them does not count as an edit by the
  // user.
  clearAllModified();
  SysOpt.updateRecentProjectList(this, dir, QA_RECENT_FIRST);
}

// The reverse of showProject for the fields typed in the panel. The site is missing here because
// siteComboHandler writes it to Proj at the moment of selection.
void QuelAdmin::storeInfoPanel() {
  Proj.notes = notes->getText();
  Proj.outage = outagePrompt->getText();
  JString date = datePrompt->getText();
  Proj.created.set(static_cast<char const *>(date));
  Proj.requireLogon = logonBox->isSet();
}

void QuelAdmin::siteComboHandler(JWindow *w, ComboBoxEvent *e) {
  if (e->kind == ComboBoxEvent::OPENING) {
    // Opening the site list fills both lists, the second one for the site now in Proj.
    if (w == siteBox) {
      SiteLst.setPrimaryList(siteBox);
      SiteLst.setSecondaryList(compBox, Proj.site);
    }
    return;
  }
  if (e->kind != ComboBoxEvent::SELECTED) return;
  JComboBox *box = w == siteBox ? siteBox : compBox;
  int row = box->getCurItem();
  // The item number serves directly as an index into SiteLst. With nothing selected, or a row past
  // the end, the site is reset instead of read out of range.
  if (row >= 0 && row < SiteLst.numEntry())
    Proj.site = SiteLst[row];
  else
    Proj.site.reset();
  // A new site needs a new component list; picking a component leaves that list as it is.
  if (box == siteBox) SiteLst.setSecondaryList(compBox, Proj.site);
  showSite();
}

// ---------------------------------------------------------------- storing and switching

void QuelAdmin::markProjectChanged() {
  // The change is recorded in the exit code of the process. New, Copy and Replicate call this
  // before they start, so the code is 1 even when they fail.
  if (App) App->setExitCode(1);
}

void QuelAdmin::saveProject() {
  if (Proj.projFile.isNull()) return;
  storeInfoPanel();
  // On failure the modified marks stay set, so askSave will ask again.
  if (!Proj.storeProject()) return;
  markProjectChanged();
  mprintf("Stored \"%S\".", &Proj.projFile);
  clearAllModified();
}

// With no changes the answer is IDNO without a question. Callers test only for IDCANCEL, since Yes
// has been dealt with here and No means carry on.
int QuelAdmin::askSave() {
  if (!isAnyModified()) return IDNO;
  int answer = QuestionBox(this, MB_YESNOCANCEL, "Do you wish to save changes?");
  if (answer == IDYES) saveProject();
  return answer;
}

void QuelAdmin::switchProject(JString const &folder) {
  // An empty folder is ruled out first, so the user is not asked about saving when there is
  // nothing to switch to.
  if (folder.isNull() || askSave() == IDCANCEL) return;
  Proj.loadProject(folder);
  showProject();
}

void QuelAdmin::recentProject(int n) { switchProject(SysOpt.getRecentProject(n)); }

void QuelAdmin::clearRecentProjects() {
  if (QuestionBox(this, MB_YESNO, "Are you sure?") == IDYES) SysOpt.clearRecentProjectList(this, QA_RECENT_FIRST);
}

void QuelAdmin::editProjectTables() {
  if (EditLookupTables(this, false)) markProjectChanged();
}

void QuelAdmin::editMasterTables() {
  // The current directory belongs to the whole process, and project work uses relative paths, so
  // it is put back after the editor returns. If the change of directory fails, the editor is not
  // opened.
  JString previous = GetCurrentDir();
  if (!SetCurrentDir(JString(L"[TOLVARAN_DIR]\\user"))) return;
  EditLookupTables(this, true);
  SetCurrentDir(previous);
}

void QuelAdmin::closeHandler() {
  // Cancel returns before the base class handler runs, so the window stays open.
  if (askSave() == IDCANCEL) return;
  JMainWin::closeHandler();
}
