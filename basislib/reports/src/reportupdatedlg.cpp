// The report update and global change dialogs.
#include <basislib/cal.h>
#include <basislib/lookuplists.h>
#include <basislib/project.h>
#include <basislib/reporteditor.h>
#include <basislib/reportupdatedlg.h>
#include <component/steamgen.h>
#include <tavik/japp.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jgrid.h>
#include <tavik/jmenu.h>
#include <tavik/jprompt.h>

namespace {

// Edits one report entry as a pattern for many rows, and in a second dialog collects a from and a
// to text for one field. The update dialog keeps two entries: reference, taken from the current
// row, and values, which the inputs change. A handler writes to values and then refreshes the
// field's check box, which shows whether the two entries differ. OK turns the differences into
// bits and hands them to the editor with the values and the chosen range. Site and component are
// one record and move together throughout.
int const CAL_TOP = 999;
int const SEC_TOP = 127;
int const LABEL_WIDTH = 9;
int const INPUT_WIDTH = 20;

// Follows the order of the RU_ constants, which also index checks and inputs.
wchar_t const *const FIELD_LABELS[NUM_RU_FIELD] = {L"Site",        L"Component", L"Outage",   L"Leg",
                                                    L"Analyst",     L"Operator",  L"Probe Model", L"Probe SN",
                                                    L"Cal",         L"Oper Type", L"Sec"};

enum { CMD_USE_DEFAULTS = 0, CMD_USE_DEFAULTS_FOR_INVALID = 1 };

} // namespace

// Plain rules

ReptUpdateOptions::ReptUpdateOptions() {
  version = 1;
  typeName = L"ReportUpdate Options";
  fileName = L"config\\report\\rept_update.opt";
}

void ReptUpdateOptions::IO(JFile &f, int) { ::IO(f, &defaults); }

// Decides both the check boxes and the update bits. People are compared by id alone, and a probe
// model without its vendor.
bool UpdateFieldDiffers(int field, ReportEntry const &v, ReportEntry const &r) {
  switch (field) {
  case RU_SITE:
  // Site and component share one test, so both boxes are checked when either half differs.
  case RU_COMPONENT: return v.site.site_code != r.site.site_code || v.site.comp_name != r.site.comp_name;
  case RU_OUTAGE: return v.outage != r.outage;
  case RU_LEG: return v.leg != r.leg;
  case RU_ANALYST: return v.analyst.id != r.analyst.id;
  case RU_OPERATOR: return v.oper.id != r.oper.id;
  case RU_PROBE_MODEL: return v.probe.model != r.probe.model;
  case RU_PROBE_SN: return v.probe.serial != r.probe.serial;
  case RU_CAL: return v.calNum != r.calNum;
  case RU_OPER_TYPE: return v.operType != r.operType;
  case RU_SEC: return v.sec != r.sec;
  default: return false;
  }
}

// Folds eleven fields into nine bits: RU_SITE also answers for the component, and model and serial
// share UPDATE_PROBE, so a changed serial alone flags the probe.
int UpdateBitsOf(ReportEntry const &v, ReportEntry const &r) {
  int bits = 0;
  if (UpdateFieldDiffers(RU_SITE, v, r)) bits |= UPDATE_SITE;
  if (UpdateFieldDiffers(RU_LEG, v, r)) bits |= UPDATE_LEG;
  if (UpdateFieldDiffers(RU_OUTAGE, v, r)) bits |= UPDATE_OUTAGE;
  if (UpdateFieldDiffers(RU_ANALYST, v, r)) bits |= UPDATE_ANALYST;
  if (UpdateFieldDiffers(RU_OPERATOR, v, r)) bits |= UPDATE_OPERATOR;
  if (UpdateFieldDiffers(RU_PROBE_MODEL, v, r) || UpdateFieldDiffers(RU_PROBE_SN, v, r)) bits |= UPDATE_PROBE;
  if (UpdateFieldDiffers(RU_CAL, v, r)) bits |= UPDATE_CAL;
  if (UpdateFieldDiffers(RU_OPER_TYPE, v, r)) bits |= UPDATE_OPERTYPE;
  if (UpdateFieldDiffers(RU_SEC, v, r)) bits |= UPDATE_SEC;
  return bits;
}

// Undoes a single field. The component brings back the whole site record and the model its vendor,
// matching what comboHandler sets together.
void RestoreUpdateField(int field, ReportEntry &v, ReportEntry const &r) {
  switch (field) {
  case RU_SITE:
  case RU_COMPONENT: v.site = r.site; break;
  case RU_OUTAGE: v.outage = r.outage; break;
  case RU_LEG: v.leg = r.leg; break;
  case RU_ANALYST: v.analyst = r.analyst; break;
  case RU_OPERATOR: v.oper = r.oper; break;
  case RU_PROBE_MODEL:
    v.probe.model = r.probe.model;
    v.probe.vendor = r.probe.vendor;
    break;
  case RU_PROBE_SN: v.probe.serial = r.probe.serial; break;
  case RU_CAL: v.calNum = r.calNum; break;
  case RU_OPER_TYPE: v.operType = r.operType; break;
  case RU_SEC: v.sec = r.sec; break;
  default: break;
  }
}

// Touches only invalid fields and draws on three sources: the project for site and outage, the
// defaults for people, probe and operation type, and the reference row for leg, cal and section. A
// calNum of -1 with 12 in the reference becomes 12.
void FillInvalidFields(ReportEntry &v, ReportEntry const &defaults, ReportEntry const &reference) {
  if (!v.site.isValid()) v.site = Proj.site;
  if (v.outage.isNull()) v.outage = Proj.getOutage();
  if (!v.analyst.isValid()) v.analyst = defaults.analyst;
  if (!v.oper.isValid()) v.oper = defaults.oper;
  if (!v.probe.isValid()) v.probe = defaults.probe;
  if (v.leg == -1) v.leg = reference.leg;
  if (v.operType.isNull()) v.operType = defaults.operType;
  if (v.calNum < 0) v.calNum = reference.calNum;
  if (v.sec < 0) v.sec = reference.sec;
}

// Button 0 steps up, 1 steps down and 2 sets zero; Shift steps by 10, Control by 100 and both by
// 1000. Passing an end jumps to the other end with no remainder carried over: with top 999, 995
// plus 10 gives 0 and 5 minus 10 gives 999.
int StepWrapped(int value, int top, int button, bool shift, bool control) {
  if (button == 2) return 0;
  int step = shift && control ? 1000 : control ? 100 : shift ? 10 : 1;
  int next = button == 1 ? value - step : value + step;
  if (next > top) return 0;
  if (next < 0) return top;
  return next;
}

JComboBox *MakeRangeBox(JDialog *dialog, int kind) {
  JComboBox *box = MakeComboBox(dialog->titleBar(), &empty_arg_list, JString(L"Range"), 15);
  // The index in the box is the range kind passed to the editor, so the names have to be in the
  // order of the LINES_ constants.
  for (wchar_t const *name : {L"All", L"Selected", L"From Here Down", L"From Here Up"}) box->addString(name);
  box->setCurSel(kind);
  dialog->addButton(box, SIDE_LEFT);
  return box;
}

// The update dialog

ReportUpdateDlg::ReportUpdateDlg(ReportEditor *owner)
    : JDialog(owner->getTopLevel(), L"Report Update", DIALOG_BUTTON_BAR | DIALOG_MESSAGE_WIN), editor(owner), rangeBox(nullptr) {
  // fieldOf compares windows with these slots, so they hold null until makeControls fills them.
  for (int i = 0; i < NUM_RU_FIELD; ++i) {
    checks[i] = nullptr;
    inputs[i] = nullptr;
  }
  init(nullptr, &empty_arg_list);
  rangeBox = MakeRangeBox(this, LINES_ALL);
  makeControls();
  options.load();
  int row = editor->getCurRow();
  // Without a valid current row the reference stays a default entry. values starts as its copy, so
  // the check boxes start clear.
  if (row >= 0 && row < editor->numLine()) reference = (*editor->getReport())[row];
  values = reference;
  showAll();
  configureAll(false);
}

ReportUpdateDlg::~ReportUpdateDlg() {}

void ReportUpdateDlg::makeControls() {
  JArgList gridArgs;
  // Each field adds a check box and an input, so four columns put two fields on a row.
  gridArgs.add(WA_NUM_GRID_COL, 4);
  JWindow *grid = MakeGrid(clientForm, &gridArgs);
  clientForm->attachForm(grid, SIDE_LEFT, SIDE_TOP);
  int const RELEASE = Event::MOUSE_RELEASE | Event::MOUSE_LEFT | Event::MOUSE_RIGHT | Event::MOUSE_MIDDLE;
  int const PRESS = Event::MOUSE_PRESS | Event::MOUSE_LEFT | Event::MOUSE_RIGHT | Event::MOUSE_MIDDLE;
  for (int i = 0; i < NUM_RU_FIELD; ++i) {
    JArgList checkArgs;
    checkArgs.add(WA_CHECK_BOX, 1);
    checkArgs.add(WA_ADD_TO_TAB_GROUP, false);
    checks[i] = MakeToggleButton(grid, &checkArgs, L"");
    // Runs on release, and checkHandler relies on the box having changed its state by then.
    checks[i]->addEventHandler(new MouseEventHandler<ReportUpdateDlg>(this, &ReportUpdateDlg::checkHandler, RELEASE));
    JString label(FIELD_LABELS[i]);
    // The input made here must agree with the casts in showField and the handlers: free text for
    // outage and probe serial, mouse stepping for cal and section, lists for the rest.
    if (i == RU_OUTAGE || i == RU_PROBE_SN) {
      JArgList editArgs;
      editArgs.add(WA_TEXT_CASE, 1);
      JEditPrompt *edit = MakeEditPrompt(grid, &editArgs, label, LABEL_WIDTH, INPUT_WIDTH);
      edit->addEventHandler(new PromptEventHandler<ReportUpdateDlg>(this, &ReportUpdateDlg::promptHandler));
      inputs[i] = edit;
    } else if (i == RU_CAL || i == RU_SEC) {
      JPromptLab *step = MakePromptLab(grid, &empty_arg_list, label, LABEL_WIDTH, INPUT_WIDTH);
      step->addEventHandler(new MouseEventHandler<ReportUpdateDlg>(this, &ReportUpdateDlg::stepHandler, PRESS));
      inputs[i] = step;
    } else {
      JComboBox *box = MakeComboBox(grid, &empty_arg_list, label, LABEL_WIDTH, INPUT_WIDTH);
      box->addEventHandler(new ComboBoxHandler<ReportUpdateDlg>(this, &ReportUpdateDlg::comboHandler));
      inputs[i] = box;
    }
  }
  JComboBox *leg = static_cast<JComboBox *>(inputs[RU_LEG]);
  // The item numbers are the leg values that comboHandler stores, and the texts have to match
  // GetLegText for showField to select them.
  leg->addString(0, L"OUTLET");
  leg->addString(1, L"INLET");
  UserLst.setPrimaryList(static_cast<JComboBox *>(inputs[RU_ANALYST]));
  UserLst.setPrimaryList(static_cast<JComboBox *>(inputs[RU_OPERATOR]));
  ProbeLst.setPrimaryList(static_cast<JComboBox *>(inputs[RU_PROBE_MODEL]));
  OperTypeLst.setPrimaryList(static_cast<JComboBox *>(inputs[RU_OPER_TYPE]));
  fillSiteBoxes();
}

// Offers only the components of the site now in values. Each gets its SiteLst row as item number,
// with which comboHandler fetches the record.
void ReportUpdateDlg::fillSiteBoxes() {
  SiteLst.setPrimaryList(static_cast<JComboBox *>(inputs[RU_SITE]));
  JComboBox *comp = static_cast<JComboBox *>(inputs[RU_COMPONENT]);
  comp->clear();
  for (int row = 0; row < SiteLst.numEntry(); ++row)
    if (SiteLst[row].site_code == values.site.site_code) comp->addString(row, SiteLst[row].comp_name);
}

void ReportUpdateDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel, MENU_POPUP, L"&Edit", MENU_ITEM, L"Use Defaults", CMD_USE_DEFAULTS, MENU_ITEM,
                  L"Use Defaults For Invalid", CMD_USE_DEFAULTS_FOR_INVALID, MENU_END_POPUP, MENU_END);
}

void ReportUpdateDlg::menuHandler(unsigned id, unsigned code) {
  // In a command message 0 means a menu and 1 an accelerator; higher codes are notifications from
  // controls.
  if (code > 1) return;
  if (id == CMD_USE_DEFAULTS)
    useDefaults();
  else if (id == CMD_USE_DEFAULTS_FOR_INVALID)
    useDefaultsForInvalid();
  else
    JDialog::menuHandler(id, code);
}

// Replaces the whole entry, cal and section included; the check boxes then show what differs from
// the reference row.
void ReportUpdateDlg::useDefaults() {
  values = options.defaults;
  showAll();
}

void ReportUpdateDlg::useDefaultsForInvalid() {
  FillInvalidFields(values, options.defaults, reference);
  showAll();
}

void ReportUpdateDlg::setRange(int kind) { rangeBox->setCurSel(kind); }

// Input and check box share an index, so one lookup serves the handlers of both. An unknown window
// gives -1.
int ReportUpdateDlg::fieldOf(JWindow *w) const {
  for (int i = 0; i < NUM_RU_FIELD; ++i)
    if (inputs[i] == w || checks[i] == w) return i;
  return -1;
}

void ReportUpdateDlg::showField(int field) {
  // Null for the text and step inputs, whose cases below cast to JPromptBase and never use it.
  JComboBox *box = dynamic_cast<JComboBox *>(inputs[field]);
  JString text;
  switch (field) {
  case RU_SITE: box->selectString(values.site.site_code); break;
  case RU_COMPONENT: box->selectString(values.site.comp_name); break;
  case RU_OUTAGE: static_cast<JPromptBase *>(inputs[field])->setText(values.outage); break;
  case RU_LEG: box->selectString(GetLegText(values.leg)); break;
  case RU_ANALYST: box->selectString(values.analyst.id); break;
  case RU_OPERATOR: box->selectString(values.oper.id); break;
  case RU_PROBE_MODEL: box->selectString(values.probe.model); break;
  case RU_PROBE_SN: static_cast<JPromptBase *>(inputs[field])->setText(values.probe.serial); break;
  case RU_CAL: static_cast<JPromptBase *>(inputs[field])->wprintf("%3d", static_cast<int>(values.calNum)); break;
  case RU_OPER_TYPE: box->selectString(values.operType); break;
  case RU_SEC: static_cast<JPromptBase *>(inputs[field])->setText(SG.tubeLabel(2, values.sec)); break;
  default: break;
  }
  // Compared again at each display, which keeps the box in step with values.
  checks[field]->setState(UpdateFieldDiffers(field, values, reference));
}

void ReportUpdateDlg::showAll() {
  for (int i = 0; i < NUM_RU_FIELD; ++i) showField(i);
}

void ReportUpdateDlg::comboHandler(JWindow *w, ComboBoxEvent *e) {
  int field = fieldOf(w);
  JComboBox *box = static_cast<JComboBox *>(w);
  // Opening the site list refills both boxes before a choice is made; nothing in values changes
  // yet.
  if (field == RU_SITE && e->kind == ComboBoxEvent::OPENING) {
    fillSiteBoxes();
    return;
  }
  if (e->kind != ComboBoxEvent::SELECTED || box->getCurSel() < 0) return;
  int row = box->getCurItem();
  switch (field) {
  case RU_SITE:
  case RU_COMPONENT:
    // The item number is used as an index, so one outside the list ends here and leaves values as
    // it was.
    if ((row < 0 || row >= SiteLst.numEntry())) return;
    // Takes the whole record, so choosing a site also takes the component of that row.
    values.site = SiteLst[row];
    break;
  case RU_ANALYST:
    if ((row < 0 || row >= UserLst.numEntry())) return;
    values.analyst = UserLst[row];
    break;
  case RU_OPERATOR:
    if ((row < 0 || row >= UserLst.numEntry())) return;
    values.oper = UserLst[row];
    break;
  case RU_PROBE_MODEL:
    if ((row < 0 || row >= ProbeLst.numEntry())) return;
    values.probe.model = ProbeLst[row].model;
    values.probe.vendor = ProbeLst[row].vendor;
    break;
  case RU_OPER_TYPE:
    if ((row < 0 || row >= OperTypeLst.numEntry())) return;
    values.operType = OperTypeLst[row].code;
    break;
  case RU_LEG: values.leg = static_cast<short>(row); break;
  default: return;
  }
  if (field == RU_SITE || field == RU_COMPONENT) {
    // The component list depends on the new site, so it is refilled before a component is selected
    // in it.
    fillSiteBoxes();
    showField(RU_SITE);
    showField(RU_COMPONENT);
  } else {
    showField(field);
  }
}

// Refreshes only the check box, because showField would write the text back into the prompt being
// edited.
void ReportUpdateDlg::promptHandler(JWindow *w, PromptEvent *) {
  int field = fieldOf(w);
  JString text = static_cast<JPromptBase *>(w)->getText();
  if (field == RU_OUTAGE) values.outage = text;
  if (field == RU_PROBE_SN) values.probe.serial = text;
  checks[field]->setState(UpdateFieldDiffers(field, values, reference));
}

void ReportUpdateDlg::stepHandler(JWindow *w, MouseEvent *e) {
  int field = fieldOf(w);
  // The right button steps down and the middle one resets to zero; the left one steps up.
  int button = (e->kind & Event::MOUSE_RIGHT) ? 1 : (e->kind & Event::MOUSE_MIDDLE) ? 2 : 0;
  if (field == RU_CAL)
    values.calNum = static_cast<short>(StepWrapped(values.calNum, CAL_TOP, button, e->isShifted(), e->isControl()));
  else if (field == RU_SEC)
    values.sec = static_cast<short>(StepWrapped(values.sec, SEC_TOP, button, e->isShifted(), e->isControl()));
  else
    return;
  showField(field);
}

void ReportUpdateDlg::checkHandler(JWindow *w, MouseEvent *) {
  int field = fieldOf(w);
  if (field < 0) return;
  // The boxes show what differs; they cannot be set by hand.
  if (checks[field]->isSet()) {
    checks[field]->setState(false);
    return;
  }
  // A box cleared by the click had marked a difference, so its field goes back to the reference
  // value.
  RestoreUpdateField(field, values, reference);
  if (field == RU_SITE || field == RU_COMPONENT) {
    showField(RU_SITE);
    showField(RU_COMPONENT);
  } else {
    showField(field);
  }
}

void ReportUpdateDlg::okHandler() {
  int kind = rangeBox->getCurSel();
  // Stays 0 when nothing differs from the reference, whatever range is chosen.
  int bits = UpdateBitsOf(values, reference);
  ReportEntry applied = values;
  ReportEditor *target = editor;
  JDialog::okHandler();
  target->globalUpdate(applied, kind, bits);
  options.defaults = applied;
  options.store();
}

// The global change dialog

ReportChangeDlg::ReportChangeDlg(ReportEditor *owner, ReportField const &changed)
    : JDialog(owner->getTopLevel(), L"Global Change", DIALOG_BUTTON_BAR | DIALOG_MESSAGE_WIN), field(changed), editor(owner),
      rangeBox(nullptr), fromPrompt(nullptr), toPrompt(nullptr) {
  init(nullptr, &empty_arg_list);
  setCaption("Globally change field %S", &field.name);
  // Selected rows are proposed as the range; without a selection it is the whole report.
  rangeBox = MakeRangeBox(this, editor->hasRowsSelected() ? LINES_SELECTED : LINES_ALL);
  JArgList args;
  // A fixed font and unstripped blanks keep the prompts in line with the field's columns, leading
  // blanks included.
  args.add(WA_TEXT_FONT, DEFAULT_FIXED_FONT);
  args.add(WA_STRIP_SPACES, false);
  // Both ends belong to the field: columns 4 to 6 give prompts three characters wide.
  int width = field.end - field.start + 1;
  fromPrompt = MakeEditPrompt(clientForm, &args, JString(L"From"), 4, width);
  toPrompt = MakeEditPrompt(clientForm, &args, JString(L"  To"), 4, width);
  clientForm->attachForm(fromPrompt, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT);
  clientForm->attachForm(toPrompt, SIDE_LEFT, SIDE_RIGHT, SIDE_BOTTOM);
  clientForm->attach(toPrompt, SIDE_TOP, fromPrompt);
  int row = editor->getCurRow();
  // From starts with the field's text in the current row, blanks kept, so usually only To has to
  // be typed; hence the focus below.
  if (row >= 0 && row < editor->numLine())
    fromPrompt->setText(editor->getLine(row).getField(field.start, field.end, false));
  configureAll(false);
  toPrompt->setFocus();
}

ReportChangeDlg::~ReportChangeDlg() {}

void ReportChangeDlg::okHandler() {
  // Prompts, range, editor and field are all read into locals before the base handler runs, and
  // the call after it uses only those.
  JString from = fromPrompt->getText(), to = toPrompt->getText();
  int kind = rangeBox->getCurSel();
  ReportEditor *target = editor;
  ReportField changed = field;
  JDialog::okHandler();
  target->globalChange(changed, from, to, kind);
}
