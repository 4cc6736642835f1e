/*
 * Builds and runs the modal form that shows and edits the summaries and headers of the data sets.
 * The constructor takes working copies; setData puts the current copy into the controls and
 * getData reads the controls back, so code that redraws the form or changes data set has to call
 * getData first. The form is driven by tables: makeGroup turns the rows of a group into controls
 * and files them in controls by field number, which is how the other methods find them. Edits
 * reach the data sets in okHandler, which creating a cal also runs.
 */
#include <basislib/dialogtext.h>
#include <basislib/channel.h>
#include <basislib/currentscreen.h>
#include <basislib/layout.h>
#include <basislib/layoutlist.h>
#include <basislib/lookuplists.h>
#include <basislib/project.h>
#include <basislib/summarydlg.h>
#include <component/steamgen.h>
#include <sampleio/datatree.h>
#include <tavik/japp.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jeditcontrol.h>
#include <tavik/jexception.h>
#include <tavik/jfolder.h>
#include <tavik/jframe.h>
#include <tavik/jgrid.h>
#include <tavik/jmenu.h>
#include <tavik/jprompt.h>
#include <tavik/jrowpack.h>
#include <tavik/jtablewin.h>

namespace {

int const TABLE_ROWS = 10;
COLORREF const SHADED = 0xE9E9E9;
wchar_t const DEGREE = 0x00B0;
// Unset until SetLookupTablesEditor is called, so the Tables command tests it and does nothing
// without one.
LookupTablesEditor tablesEditor;

// The kind decides which control makeGroup creates. EDIT and DIGITS give the same edit prompt, but
// DIGITS accepts only integer characters; RANGE is the cal number with its limits of 1 to 99999.
enum Kind { LABEL, EDIT, DIGITS, COMBO, RANGE };

// One control of the form: its prompt, kind, width in characters and field.
struct FieldLayout {
  char const *label;
  Kind kind;
  int width;
  // Also the index into SummaryDlg::controls, so a field may stand in one row only; a second row
  // would replace the pointer to the first control.
  int field;
  bool upper; // typed text is upper case
  bool newLine; // starts a line of its group
};

// The prompts are padded with spaces because the form uses a fixed font and the fields of a column
// should line up. Rows that leave out upper and newLine get false for both.
FieldLayout const SITE[] = {{"OWNER       ", LABEL, 40, VF_OWNER},
                     {"SITE CODE   ", LABEL, 18, VF_SITE_CODE, false, true}, {"UNIT ", LABEL, 12, VF_UNIT},
                     {"COMP        ", LABEL, 18, VF_COMP, false, true},      {"MODEL", LABEL, 12, VF_MODEL},
                     {"OUTAGE      ", LABEL, 18, VF_OUTAGE, false, true},    {" DATE ", LABEL, 12, VF_DATE}};
FieldLayout const CAL[] = {{"CAL NUM     ", RANGE, 11, VF_CAL_NUM}, {"  DISK", EDIT, 6, VF_DISK, true},
                    {"LEG", COMBO, 9, VF_LEG},
                    {"MATERIAL    ", LABEL, 18, VF_MATERIAL, false, true}, {"ID", LABEL, 5, VF_ID},
                    {"OD", LABEL, 5, VF_OD}};
FieldLayout const OPERATORS[] = {{"OPERATOR ID ", COMBO, 18, VF_OPER_ID1, true}, {"  LEVEL", LABEL, 5, VF_OPER_LEVEL1},
                          {"OPERATOR ID ", COMBO, 18, VF_OPER_ID2, true, true}, {"  LEVEL", LABEL, 5, VF_OPER_LEVEL2}};
FieldLayout const STANDARDS[] = {{"TYPE        ", COMBO, 18, VF_STD_TYPE1}, {"     SN", COMBO, 12, VF_STD_SN1, true},
                          {"TYPE        ", COMBO, 18, VF_STD_TYPE2, false, true}, {"     SN", COMBO, 12, VF_STD_SN2, true},
                          {"TYPE        ", COMBO, 18, VF_STD_TYPE3, false, true}, {"     SN", COMBO, 12, VF_STD_SN3, true}};
FieldLayout const PROBE[] = {{"MODEL       ", COMBO, 18, VF_PROBE_MODEL},         {" VENDOR", LABEL, 12, VF_PROBE_VENDOR},
                      {"EXT TYPE    ", COMBO, 18, VF_EXT_TYPE, false, true}, {" VENDOR", EDIT, 12, VF_EXT_VENDOR, true},
                      {"HEAD SIZE   ", DIGITS, 9, VF_HEAD_SIZE, false, true}, {" HEAD SN", EDIT, 12, VF_HEAD_SN, true},
                      {"SHAFT LENGTH", DIGITS, 9, VF_SHAFT_LENGTH, false, true}, {" SHAFT SN", EDIT, 12, VF_SHAFT_SN, true},
                      {"EXT LENGTH  ", DIGITS, 9, VF_EXT_LENGTH, false, true}, {" REF HEAD SN", EDIT, 12, VF_REF_HEAD_SN, true},
                      {"SLIP SN     ", EDIT, 9, VF_SLIP_SN, true, true},      {" REF SHAFT SN", EDIT, 12, VF_REF_SHAFT_SN, true}};
FieldLayout const CONFIG[] = {{"CONFIG   ", LABEL, 31, VF_CONFIG},
                       {"RATE     ", LABEL, 8, VF_RATE, false, true}, {"#CH", LABEL, 5, VF_NUM_CHAN}, {"OFF", LABEL, 7, VF_OFFSET},
                       {"SPEED    ", LABEL, 8, VF_SPEED, false, true}, {"RPM", LABEL, 5, VF_RPM}, {"DIR", LABEL, 7, VF_DIR}};
FieldLayout const FILE_GROUP[] = {{"SOURCE   ", LABEL, 12, VF_SOURCE}, {"SAMPLES", LABEL, 9, VF_SAMPLES},
                           {"PROCEDURE", EDIT, 31, VF_PROCEDURE, false, true},
                           {"SOFTWARE ", LABEL, 31, VF_SOFTWARE, false, true}};
FieldLayout const EQUIPMENT[] = {{"TESTER   ", COMBO, 20, VF_TESTER},         {" SN", COMBO, 14, VF_TESTER_SN},
                          {"PUSHER   ", COMBO, 20, VF_PUSHER, false, true}, {" SN", COMBO, 14, VF_PUSHER_SN},
                          {"FIXTURE  ", COMBO, 20, VF_FIXTURE, false, true}, {" SN", COMBO, 14, VF_FIXTURE_SN}};

struct Group {
  char const *title;
  FieldLayout const *fields;
  int count;
};
// N is deduced from the array, so the count follows by itself when a row is added to or removed
// from a group.
template <size_t N> Group G(char const *title, FieldLayout const (&fields)[N]) { return {title, fields, static_cast<int>(N)}; }
Group const GROUPS[] = {G("SITE", SITE),           G("CAL", CAL),        G("OPERATORS", OPERATORS),
                        G("STANDARDS", STANDARDS), G("PROBE", PROBE),    G("TESTER CONFIG", CONFIG),
                        G("FILE", FILE_GROUP),     G("EQUIPMENT", EQUIPMENT)};
// Both numbers depend on the order of GROUPS: index 5 is TESTER CONFIG, which gets the channel
// table, and indexes 0 to 4 go into the left column. Change them together with that list.
enum { GROUP_CONFIG = 5, NUM_LEFT_GROUP = 5 };

// The range tests and the arithmetic on fields need type and serial numbers to alternate without
// gaps in the VF_ enumeration.
bool IsStandardField(int f) { return f >= VF_STD_TYPE1 && f <= VF_STD_SN3; }
bool IsOperatorField(int f) { return f == VF_OPER_ID1 || f == VF_OPER_ID2; }
bool IsEquipmentField(int f) { return f >= VF_TESTER && f <= VF_FIXTURE_SN; }

// Only upper bounds are compared, so the caller must have checked IsEquipmentField first. Whatever
// lies past the pusher's fields gives h.robot, which stands behind the FIXTURE prompts.
EquipInfo &Equipment(TolvaranHeader &h, int field) {
  return field <= VF_TESTER_SN ? h.tester : field <= VF_PUSHER_SN ? h.pusher : h.robot;
}
// Must split the fields at the same places as Equipment, or a row chosen from one table would land
// in the header entry of another.
EquipList &EquipmentList(int field) {
  if (field <= VF_TESTER_SN) return TesterLst;
  if (field <= VF_PUSHER_SN) return PusherLst;
  return RobotLst;
}

// The tube group of the data set's current tube; group 0 when it has none or an invalid one.
int CurrentGroup(DataSet const *ds) {
  int g = ds && ds->tube ? ds->tube->group : 0;
  return g < 0 || g >= SG.numGroup() ? 0 : g;
}

JString FieldText(TolvaranHeader const &h, DataSet const *ds, int field) {
  if (IsStandardField(field)) {
    // Offset 3 from VF_STD_TYPE1 gives 3 / 2 = 1, so std[1], and 3 % 2 = 1 selects its serial
    // rather than its type.
    StandardInfo const &s = h.std[(field - VF_STD_TYPE1) / 2];
    return (field - VF_STD_TYPE1) % 2 == 0 ? s.type : s.serial;
  }
  // CurrentGroup answers 0 even when SG has no groups at all, so this has to be tested before its
  // result is used for a lookup.
  bool group = SG.numGroup() > 0;
  switch (field) {
  case VF_MATERIAL: return group ? SG.getTubeMaterial(CurrentGroup(ds)) : JString();
  case VF_ID: return group ? FormatText("%.3f", SG.getTubeID(CurrentGroup(ds))) : JString();
  case VF_OD: return group ? FormatText("%.3f", SG.getTubeOD(CurrentGroup(ds))) : JString();
  case VF_DIR:
    return JString(h.pusher_dir == -1 ? L"PULL" : h.pusher_dir == 0 ? L"STOP" : h.pusher_dir == 1 ? L"PUSH" : L"???");
  default: return GetViewerField(h, SG, field);
  }
}

int DecimalOf(JPromptBase *p) { return static_cast<int>(PromptTextToLong(p->getText(), 10)); }

} // namespace

// ---------------------------------------------------------------- plain parts

void SetLookupTablesEditor(LookupTablesEditor editor) { tablesEditor = editor; }

// The outputs are written only on success, so a caller can pass in its present values and keep
// them when the text is bad. "12B" gives disk 12 and letter 1; "12" has no letter, "0A" fails on
// the number and "12C" on the letter.
bool ParseDiskText(JString const &text, int &disk, int &letter) {
  int number = 0;
  wchar_t ch = 0;
  if (swscanf(text, L"%d%lc", &number, &ch) != 2 || (ch != L'A' && ch != L'B') || number <= 0) return false;
  disk = number;
  letter = ch - L'A';
  return true;
}

JString SummaryChanCell(TolvaranHeader const &h, int row, int col) {
  if (row < 0 || row >= TolvaranHeader::MAX_CHAN) return JString();
  ChannelInfo const &c = h.chan[row];
  bool data = c.isDataChan();
  // Index, channel and slot count from zero in the header and are shown from one. Frequency, span,
  // factor and rotation stay blank for rows that are not data channels.
  switch (col) {
  case SC_IDX: return FormatText("%3d", row + 1);
  case SC_TYPE: return JString(ChanTypeName(c.type));
  case SC_CHAN: return FormatText("%4d", c.index + 1);
  case SC_FREQ: return data ? FormatFreq(c.freq) : JString();
  // Multiplying before the integer division keeps small spans from vanishing: 100 gives 1000 / 248
  // = 4, and 248 gives 10.
  case SC_SPAN: return data ? FormatText("%3d", c.span * 10 / 248) : JString();
  // A factor of 1 is left blank, so only channels with a differing factor show a number.
  case SC_YFAC: return data && c.y_factor != 1 ? FormatText("%.2f", c.y_factor) : JString();
  case SC_ROT: return data ? FormatText("%3d%C", c.rot, DEGREE) : JString();
  case SC_COIL: return FormatText("%2d %3U", c.tester_coil, c.getCoilText());
  case SC_CTX: return FormatText("%3d", c.slot + 1);
  default: return JString();
  }
}

bool SummaryChanShaded(TolvaranHeader const &h, int row, int col) {
  // The row is checked against both bounds before h.chan is indexed; the index column keeps its
  // normal background.
  return col != SC_IDX && row >= 0 && row < TolvaranHeader::MAX_CHAN && !h.chan[row].isDataChan();
}

JString SummaryListingTitle() { return JString(L"CHAN FREQ      SPAN ROT  COIL   CTX"); }

void UpdateTesterConfig(TolvaranHeader &h, DataSet const &ds) {
  // The header's channel count is capped at the array size before it limits the loop.
  int raw = 0, n = h.num_chan <= TolvaranHeader::MAX_CHAN ? static_cast<int>(h.num_chan) : TolvaranHeader::MAX_CHAN;
  for (int i = 0; i < n && raw < ds.numRawChan() && raw < ds.numChan(); ++i) {
    ChannelInfo &c = h.chan[i];
    if (!c.isDataChan()) continue;
    // raw advances only for data channels, so the two lists are matched by order and not by row.
    // With rows of data, other, data, the third row takes chans[1]. Header channels left over when
    // the data set runs out keep their old values.
    Channel const &from = ds.chans[raw++];
    c.span = static_cast<uint16_t>(from.span);
    c.y_factor = from.y_factor;
    c.rot = static_cast<uint16_t>(from.rotation);
  }
}

void ShowSummary(JWindow *parent, JToggleButton *button, int dset) {
  // A null button is accepted, but one that is given must be set. The index is range checked
  // before Dset is read with it.
  if ((button && !button->isSet()) || dset < 0 || dset >= NUM_DSET || !Dset[dset]) return;
  ShowModal(new SummaryDlg(parent, dset), button);
}

// ---------------------------------------------------------------- the dialog

SummaryDlg::SummaryDlg(JWindow *parent, int dset)
    : JDialog(parent, L"Summary", DIALOG_BUTTON_BAR | DIALOG_MESSAGE_WIN), cur(dset), controls(), calNum(nullptr),
      legBox(nullptr), comment(nullptr), table(nullptr), dsetLabel(nullptr), calButtonWin(nullptr) {
  // The dialog edits these copies, which lets Cancel drop the changes. Slots without a data set
  // keep default entries.
  for (int d = 0; d < NUM_DSET; ++d)
    if (Dset[d]) {
      summaries[d] = Dset[d]->summary;
      headers[d] = Dset[d]->header;
    }
  init(nullptr, &empty_arg_list);
  // Has to come before setData and showCalState, which use the control pointers without testing
  // them.
  makeControls();
  configureAll(false);
  setData();
  showCalState();
}

SummaryDlg::~SummaryDlg() {}

void SummaryDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel, MENU_POPUP, L"&File", MENU_ITEM, L"&Print ...\tCtrl+P", CMD_PRINT, MENU_END_POPUP, MENU_POPUP,
                  L"&Edit", MENU_ITEM, L"&Tables ...", CMD_TABLES, MENU_SEPARATOR, MENU_ITEM, L"&Clear Summary ...",
                  CMD_CLEAR, MENU_END_POPUP, MENU_POPUP, L"&Util", MENU_ITEM, L"&Update Tester Config",
                  CMD_UPDATE_CONFIG, MENU_END_POPUP, MENU_END);
}

void SummaryDlg::menuHandler(unsigned id, unsigned code) {
  if (code > 1) return; // notifications of controls, not commands
  switch (id) {
  case CMD_PRINT: print(); break;
  case CMD_TABLES:
    if (tablesEditor) tablesEditor(this);
    break;
  case CMD_CLEAR: clearSummary(); break;
  case CMD_UPDATE_CONFIG: updateTesterConfig(); break;
  default: JDialog::menuHandler(id, code); break;
  }
}

JWindow *SummaryDlg::makeGroup(JWindow *column, int g) {
  Group const &group = GROUPS[g];
  JFrame *frame = MakeFrame(column, &empty_arg_list, "%s", group.title);
  JArgList oneColumn;
  oneColumn.add(WA_NUM_GRID_COL, 1);
  JWindow *inside = MakeRowCol(frame, &oneColumn);
  if (g == GROUP_CONFIG) {
    JArgList args;
    args.add(WA_NUM_DISP_ROW, TABLE_ROWS);
    args.add(WA_BORDERWIDTH, 1);
    args.add(WA_TABLE_MODE, TM_VIEW);
    table = MakeTableWin(inside, &args);
    // The order must match the SC_ numbers, since cellHandler hands the column number straight to
    // SummaryChanCell.
    struct {
      wchar_t const *title;
      int width;
    } const columns[SC_NUM_COLUMN] = {{L"IDX", 3}, {L"TYPE", 6}, {L"CHAN", 4}, {L"FREQ", 8}, {L"SPAN", 4},
                                      {L"YFAC", 5}, {L"ROT", 4}, {L"COIL", 6}, {L"CTX", 3}};
    for (auto const &c : columns) table->addCol(JString(c.title), COL_WIDTH, c.width, COL_ALIGN, 2);
    table->addEventHandler(new TableWinCellEventHandler<SummaryDlg>(this, &SummaryDlg::cellHandler));
  }
  JRowPack *pack = MakeRowPack(inside, &empty_arg_list);
  for (int i = 0; i < group.count; ++i) {
    FieldLayout const &s = group.fields[i];
    if (s.newLine) pack->newLine();
    JArgList args;
    args.add(WA_TEXT_FONT, DEFAULT_FIXED_FONT);
    if (s.upper) args.add(WA_TEXT_CASE, 1);
    if (s.kind == DIGITS) args.add(WA_ALLOWED_CHARS, PROMPT_INTEGER_CHARS);
    JString label(s.label);
    JPromptBase *p = nullptr;
    switch (s.kind) {
    case LABEL: p = MakePromptLab(pack, &args, label, s.width); break;
    case EDIT:
    case DIGITS: p = MakeEditPrompt(pack, &args, label, s.width); break;
    // The control is kept twice: in calNum for access to its number, and in controls for lookup by
    // field like the others.
    case RANGE: p = calNum = MakeRangeBtn<int>(pack, &args, s.label, s.width, 1, 1, 99999, 1, "%d"); break;
    case COMBO: {
      JComboBox *box = MakeComboBox(pack, &args, label, s.width);
      box->addEventHandler(new ComboBoxHandler<SummaryDlg>(this, &SummaryDlg::comboHandler));
      p = box;
      break;
    }
    }
    controls[s.field] = p;
  }
  // Null until the CAL group has been made; the calls for later groups find the same box again.
  legBox = comboOf(VF_LEG);
  return frame;
}

void SummaryDlg::makeControls() {
  JArgList args;
  args.add(WA_TEXT_FONT, DEFAULT_FIXED_FONT);
  dsetLabel = addLabel(&args, L"DSET 1", SIDE_LEFT);
  dsetLabel->addEventHandler(new MouseEventHandler<SummaryDlg>(
      this, &SummaryDlg::dsetLabelHandler, Event::MOUSE_PRESS | Event::MOUSE_LEFT | Event::MOUSE_RIGHT | Event::MOUSE_MIDDLE));
  calButtonWin = addPushButton(L"CREATE CAL", SIDE_LEFT);
  calButtonWin->addEventHandler(
      new MouseEventHandler<SummaryDlg>(this, &SummaryDlg::calButtonHandler, Event::MOUSE_PRESS | Event::MOUSE_LEFT));
  Layout *layout = Lay;
  // The label and the cal button are hidden rather than left out, so setData and showCalState can
  // set their text without a check.
  if (!layout || !layout->showDataSet()) dsetLabel->show(false);
  if (!ScreenHasTest()) calButtonWin->show(false);

  JArgList twoColumns;
  twoColumns.add(WA_NUM_GRID_COL, 2);
  JWindow *columns = MakeRowCol(clientForm, &twoColumns);
  JArgList oneColumn;
  oneColumn.add(WA_NUM_GRID_COL, 1);
  JWindow *left = MakeRowCol(columns, &oneColumn);
  JWindow *right = MakeRowCol(columns, &oneColumn);
  for (int g = 0; g < static_cast<int>(sizeof GROUPS / sizeof GROUPS[0]); ++g) makeGroup(g < NUM_LEFT_GROUP ? left : right, g);
  // The positions serve as leg numbers: entry 0, OUTLET, is leg 0 and entry 1, INLET, is leg 1.
  // setData and getData depend on this order.
  legBox->addString(L"OUTLET");
  legBox->addString(L"INLET");

  JArgList textArgs;
  textArgs.add(WA_BORDERWIDTH, 1);
  textArgs.add(WA_VERT_SCROLL, true);
  textArgs.add(WA_FONT, DEFAULT_FIXED_FONT);
  textArgs.add(WA_NUM_LINE, 8);
  textArgs.add(WA_NUM_CHAR, 60);
  comment = MakeEditControl(clientForm, &textArgs);
  clientForm->attachForm(columns, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT);
  clientForm->attach(comment, SIDE_TOP, columns);
  clientForm->attachForm(comment, SIDE_LEFT, SIDE_BOTTOM);
}

// Gives null both for a field without a control and for one whose control is not a combo box, so
// callers can use it as a test.
JComboBox *SummaryDlg::comboOf(int field) const { return dynamic_cast<JComboBox *>(controls[field]); }

void SummaryDlg::setData() {
  TolvaranHeader &h = headers[cur];
  Summary &s = summaries[cur];
  JString file = s.fileName.notNull() ? GetRelPath(L"ecdata", s.fileName) : JString();
  setCaption("Summary %d - %S", cur + 1, &file);
  static_cast<JLabel *>(dsetLabel)->setText(FormatText("DSET %d", cur + 1));
  comment->setText(s.text, false);
  h.computeChanCounts();
  for (int f = 0; f < VF_NUM_FIELD; ++f) {
    JPromptBase *p = controls[f];
    // Some fields may have no control. The leg and the cal number are set further down from their
    // numbers instead of from text.
    if (!p || f == VF_LEG || f == VF_CAL_NUM) continue;
    JString text = FieldText(h, Dset[cur], f);
    JComboBox *box = comboOf(f);
    // Lookup lists are filled only when a box opens, so the header's value may not be among the
    // entries yet. The text is then put into the box directly.
    if (!box || box->selectString(text) < 0) p->setText(text);
  }
  calNum->setValue(static_cast<int>(h.cal_num));
  // Any other leg leaves the box blank, and getData changes h.leg only when the text matches one
  // of the two entries.
  if (h.leg == 0 || h.leg == 1)
    legBox->setCurSel(h.leg);
  else
    legBox->setText(JString());
  table->update(h.num_chan <= TolvaranHeader::MAX_CHAN ? static_cast<int>(h.num_chan) : TolvaranHeader::MAX_CHAN);
}

// Reads the typed fields into the working header and then copies that header into the summary, so
// the two agree afterwards. The lookup combos are not read here; their records enter the header
// through chooseRecord.
void SummaryDlg::getData() {
  TolvaranHeader &h = headers[cur];
  Summary &s = summaries[cur];
  int typed = calNum->getValue();
  // Text still being typed may not have reached the control's value. It is taken over if it is a
  // number from 1 to 99999; with 0 or 100000 the previous value stays.
  if (RangeTextToValue(&typed, calNum->getText()) && typed >= 1 && typed <= 99999) calNum->setValue(typed);
  h.cal_num = static_cast<uint32_t>(calNum->getValue());
  int disk = h.disk, letter = h.disk_letter;
  // disk and letter start from the header's values, and text that does not parse leaves the
  // header's disk alone.
  if (ParseDiskText(controls[VF_DISK]->getText(), disk, letter)) {
    h.disk = disk;
    h.disk_letter = letter;
  }
  int leg = legBox->findStringExact(legBox->getText());
  if (leg == 0 || leg == 1) h.leg = leg;
  h.compressLists();
  ProbeInfo &p = h.probe;
  p.size = DecimalOf(controls[VF_HEAD_SIZE]);
  p.shaft_length = DecimalOf(controls[VF_SHAFT_LENGTH]);
  p.ext_length = DecimalOf(controls[VF_EXT_LENGTH]);
  p.serial = controls[VF_HEAD_SN]->getText();
  p.shaft_serial = controls[VF_SHAFT_SN]->getText();
  p.ref_serial = controls[VF_REF_HEAD_SN]->getText();
  p.slip_serial = controls[VF_SLIP_SN]->getText();
  p.ref_shaft_serial = controls[VF_REF_SHAFT_SN]->getText();
  p.ext_vendor = controls[VF_EXT_VENDOR]->getText();
  h.procedure = controls[VF_PROCEDURE]->getText();
  s.text = comment->getText();
  s.header = h;
  // The leg counts as overridden when it differs from the one in the data set's file header.
  // Summary::updateHeader acts on this flag by putting the summary's leg into the header it is
  // given. Without a data set the flag is false.
  s.legOverride = Dset[cur] && h.leg != Dset[cur]->file_header.leg;
}

void SummaryDlg::cellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  // The table asks for its text cell by cell, so it shows the working header as it is at that
  // moment; other events are ignored.
  if (e->kind != TableWinCellEvent::GET_TEXT) return;
  e->text = SummaryChanCell(headers[cur], row, col);
  if (SummaryChanShaded(headers[cur], row, col)) e->background = SHADED;
}

// ---------------------------------------------------------------- lookup combos

void SummaryDlg::fillList(int field, JComboBox *box) {
  TolvaranHeader &h = headers[cur];
  // Odd offsets from VF_STD_TYPE1 are serial boxes. The value has meaning only in the branch for
  // standards; equipment fields work out theirs from VF_TESTER.
  bool serial = (field - VF_STD_TYPE1) % 2 == 1;
  if (IsOperatorField(field)) {
    UserLst.setPrimaryList(box);
  } else if (IsStandardField(field)) {
    if (serial) StdLst.setSecondaryList(box, h.std[(field - VF_STD_TYPE1) / 2]);
    else StdLst.setPrimaryList(box);
  } else if (IsEquipmentField(field)) {
    EquipList &list = EquipmentList(field);
    // Counted from VF_TESTER, an odd offset is a serial box. Its list is also given the header's
    // present record, while a name box is filled from the table alone.
    if ((field - VF_TESTER) % 2 == 1) list.setSecondaryList(box, Equipment(h, field));
    else list.setPrimaryList(box);
  } else if (field == VF_PROBE_MODEL) {
    ProbeLst.setPrimaryList(box);
  } else if (field == VF_EXT_TYPE) {
    ExtenLst.setPrimaryList(box);
  }
}

// The chosen row of a lookup table (-1: no choice) goes into the working header.
void SummaryDlg::chooseRecord(int field, int row) {
  getData(); // what was typed stays
  TolvaranHeader &h = headers[cur];
  if (IsOperatorField(field)) {
    UserInfo &o = h.oper[field == VF_OPER_ID1 ? 0 : 1];
    // The row is checked against the table, and a row outside it, -1 included, empties this
    // operator's record.
    if (row >= 0 && row < UserLst.numEntry()) o = UserLst[row];
    else o.reset();
  } else if (IsStandardField(field)) {
    StandardInfo &s = h.std[(field - VF_STD_TYPE1) / 2];
    if (row >= 0 && row < StdLst.numEntry()) s = StdLst[row];
    else s.reset();
  } else if (IsEquipmentField(field)) {
    EquipList &list = EquipmentList(field);
    EquipInfo &e = Equipment(h, field);
    if (row >= 0 && row < list.numEntry()) e = list[row];
    else e.reset();
  } else if (field == VF_PROBE_MODEL) {
    if (row >= 0 && row < ProbeLst.numEntry()) {
      // Only model, vendor and size are taken from the table, so serial numbers and extension data
      // already entered stay. With no choice the whole probe is reset, those entries included.
      ProbeInfo const &chosen = ProbeLst[row];
      h.probe.model = chosen.model;
      h.probe.vendor = chosen.vendor;
      // A table entry without a size leaves the size in the header as it is; the extension length
      // below is treated alike.
      if (chosen.size > 0) h.probe.size = chosen.size;
    } else {
      h.probe.reset();
    }
  } else if (field == VF_EXT_TYPE) {
    if (row >= 0 && row < ExtenLst.numEntry()) {
      ExtenInfo const &chosen = ExtenLst[row];
      h.probe.ext_type = chosen.type;
      h.probe.ext_vendor = chosen.vendor;
      if (chosen.length > 0) h.probe.ext_length = chosen.length;
    } else {
      // Only the extension's own three fields are emptied here; the rest of the probe stays.
      h.probe.ext_type.clear();
      h.probe.ext_vendor.clear();
      h.probe.ext_length = 0;
    }
  } else {
    return;
  }
  // getData copied the header before the record was chosen, so the summary's copy has to be
  // brought up to date again.
  summaries[cur].header = h;
  setData();
}

void SummaryDlg::comboHandler(JWindow *w, ComboBoxEvent *e) {
  // All combo boxes share this handler, so the field is found by comparing the window with the
  // stored controls.
  int field = -1;
  for (int f = 0; f < VF_NUM_FIELD && field < 0; ++f)
    if (controls[f] == w) field = f;
  // The leg box has fixed entries and is read by getData, so it needs neither filling nor a
  // lookup.
  if (field < 0 || field == VF_LEG) return;
  // Filling at opening time means the list reflects the lookup tables and the working header as
  // they are now, for example after the tables were edited.
  if (e->kind == ComboBoxEvent::OPENING) fillList(field, e->comboBox);
  else if (e->kind == ComboBoxEvent::SELECTED) chooseRecord(field, e->comboBox->getCurItem());
}

// ---------------------------------------------------------------- data sets and cals

void SummaryDlg::showCalState() {
  bool open = Dset[cur] && Dset[cur]->cal.isOpen();
  static_cast<JLabel *>(calButtonWin)->setText(JString(open ? L"END CAL" : L"CREATE CAL"));
  // The number can be changed only while no cal is open.
  calNum->enableWindow(!open);
}

// The caller must have run getData for the old data set, because setData overwrites the controls
// with the copies of the new one.
void SummaryDlg::showDataSet(int dset) {
  cur = dset;
  setData();
  showCalState();
}

void SummaryDlg::stepDataSet(MouseEvent const &e) {
  getData();
  int d = cur;
  // The step stays within 0 and NUM_DSET - 1 but does not look at Dset, so a slot without a data
  // set can come up. That is why users of Dset[cur] test it for null.
  StepValue(d, 0, NUM_DSET - 1, 1, e, true);
  showDataSet(d);
}

void SummaryDlg::dsetLabelHandler(JWindow *, MouseEvent *e) {
  if (!e->isShifted()) {
    InfoBox(this, "Press Shifted to change DataSet.");
    return;
  }
  // Shift has done its part by allowing the step; it is removed from a copy so that the caller's
  // event stays unchanged.
  MouseEvent plain = *e;
  plain.modifiers = 0; // the step is always one data set
  stepDataSet(plain);
}

void SummaryDlg::calButtonHandler(JWindow *, MouseEvent *e) { calButton(e->isShifted()); }

// One button both ends and creates a cal, depending on whether one is open, and both need Shift.
// CREATE_OK is also the answer after ending a cal, and CREATE_NOT_SHIFTED also covers a missing
// data set. The checks before creation return early, leaving the dialog open for a correction.
SummaryDlg::CreateResult SummaryDlg::calButton(bool shifted) {
  // The cal number and leg just typed must be in the working header before the checks below use
  // it.
  getData();
  DataSet *ds = Dset[cur];
  if (!ds) return CREATE_NOT_SHIFTED;
  if (ds->cal.isOpen()) {
    if (!shifted) {
      err_printf(ERRCODE(2, 1000), "Press Shifted to end cal.");
      return CREATE_NOT_SHIFTED;
    }
    try {
      ds->cal.writeEOD();
    } catch (TavikException &e) {
      e.popupMessage(ERRCODE(2, 1000), "Could not end cal.");
    }
    // Runs even when writeEOD has thrown: the user sees the message and the cal is closed all the
    // same.
    ds->cal.close();
    showCalState();
    return CREATE_OK;
  }
  if (!shifted) {
    err_printf(ERRCODE(2, 1000), "Press Shifted to create cal.");
    return CREATE_NOT_SHIFTED;
  }
  TolvaranHeader const &h = headers[cur];
  if (DoesCalExist(ds->data_dir, h)) {
    InfoBox(this, "Cal %d already exists.\nReopen it in the tlist.", static_cast<int>(h.cal_num));
    return CREATE_EXISTS;
  }
  if (!Proj.site.isValid()) {
    InfoBox(this, "Please choose a valid site.");
    return CREATE_BAD_SITE;
  }
  if (h.leg != 0 && h.leg != 1) {
    ErrorBox(this, ERRCODE(2, 1000), "Select a valid leg.");
    return CREATE_BAD_LEG;
  }
  if (!ds->isValidForAcq()) {
    ErrorBox(this, ERRCODE(2, 1120), "Project is not valid for acquisition.\n%S", &ds->status_text);
    return CREATE_NOT_ACQ;
  }
  ds->cal.create(ds->data_dir, h);
  ds->loadCalReport();
  ds->sendDataSetMsg(DSET_MSG_NEW_CAL);
  // Comes last because it finishes the dialog. It also stores the summaries, by which time the new
  // cal has been created.
  okHandler();
  return CREATE_OK;
}

void SummaryDlg::clearSummary() {
  if (QuestionBox(this, MB_YESNO, "Are you sure?") != IDYES) return;
  getData(); // the comment stays
  // Only the working header is reset here; the summary's copy follows at the next getData.
  headers[cur].reset();
  setData();
}

void SummaryDlg::updateTesterConfig() {
  // Typed text must be saved first, since setData below rewrites the controls.
  getData();
  if (Dset[cur]) UpdateTesterConfig(headers[cur], *Dset[cur]);
  setData();
}

void SummaryDlg::print() {
  if (!printer.choose(this, false)) return;
  TolvaranHeader const &h = headers[cur];
  // Capped like the row count of the table, so the listing does not run past the channel array.
  int channels = h.num_chan <= TolvaranHeader::MAX_CHAN ? static_cast<int>(h.num_chan) : TolvaranHeader::MAX_CHAN;
  PrintFormPage(printer, clientForm, table, h, channels, SummaryListingTitle(), ERRCODE(2, 1117));
}

// ---------------------------------------------------------------- OK and Cancel

void SummaryDlg::okHandler() {
  // Only the current data set can have unread input; stepDataSet read the controls of the others
  // before leaving them.
  getData();
  for (int d = 0; d < NUM_DSET; ++d) {
    DataSet *ds = Dset[d];
    if (!ds) continue;
    ds->storeCalSummary(summaries[d]);
    ds->header = headers[d];
    // Applied to the data set's header after the copy; the working copy itself is not validated.
    ds->header.validate();
    DataSetOption &o = DataSetOpt[d];
    o.summary.text = summaries[d].text;
    o.summary.header = summaries[d].header;
    // Taken from the data set's own summary after storeCalSummary has run, and not from the
    // working copy, whose name dates from the opening of the dialog.
    o.summary.fileName = ds->summary.fileName;
    o.summary.legOverride = summaries[d].legOverride;
  }
  DataSetOpt.store();
  JDialog::okHandler();
}

// Looks at the working copies and not at the controls, so getData must run first or the latest
// typing is missed.
bool SummaryDlg::anyChange() {
  for (int d = 0; d < NUM_DSET; ++d)
    if (Dset[d] && (Dset[d]->summary.text != summaries[d].text || Dset[d]->header != headers[d])) return true;
  return false;
}

void SummaryDlg::cancelHandler() {
  getData();
  if (anyChange()) {
    // Yes saves and closes through okHandler. Cancel returns with the dialog still open and the
    // working copies intact. No leaves the switch and closes below without saving.
    switch (QuestionBox(this, MB_YESNOCANCEL, "Do you wish to save changes?")) {
    case IDYES: okHandler(); return;
    case IDCANCEL: return;
    }
  }
  if (App) App->mprintf("Summary unchanged.");
  JDialog::cancelHandler();
}
