/*
 * Shows the header of one data, summary or message file as labelled fields, a channel table and a
 * text box, and prints that form. loadFile picks a reader by the extension and fills header and
 * summary, then showHeader copies them to the controls. The labels are described by tables of
 * FieldLayout, whose field number ties each label to its text in GetViewerField. The channel table
 * asks cellHandler for its cells, which reads them from header. PrintFormPage prints a picture of
 * the form and, when there are more channels than the table shows, a listing placed by
 * PlaceViewerListing.
 */
#include <basislib/dialogtext.h>
#include <basislib/channel.h>
#include <basislib/datalinker.h>
#include <basislib/systemoptions.h>
#include <basislib/tolvaranlinkerdlg.h>
#include <component/steamgen.h>
#include <tavik/japp.h>
#include <tavik/jdesktop.h>
#include <tavik/jdib.h>
#include <tavik/jeditcontrol.h>
#include <tavik/jexception.h>
#include <tavik/jfolder.h>
#include <tavik/jframe.h>
#include <tavik/jgrid.h>
#include <tavik/jmenu.h>
#include <tavik/jprompt.h>
#include <tavik/jrowpack.h>
#include <tavik/jtablewin.h>
#include <tavik/jwaitcursor.h>

namespace {

int const LISTED_CHANNELS = 10; // more are listed below the printed picture
// This equals LISTED_CHANNELS, so the printed listing starts as soon as the table cannot show all
// channels. Change both together.
int const TABLE_ROWS = 10;
int const LISTING_POINTS = 10;
wchar_t const DEGREE = 0x00B0;

// Spans are shown to users as span x 10 / 248.
int ShownSpan(int span) { return span * 10 / 248; }

JString DiskText(TolvaranHeader const &h) {
  // Disk 3 with letter 1 shows as "3B". Numbers below 1 and letters other than 0 and 1 give an
  // empty field.
  if (h.disk < 1 || h.disk_letter < 0 || h.disk_letter > 1) return JString();
  return FormatText("%d%c", h.disk, 'A' + h.disk_letter);
}

JString DirectionText(int dir) { return JString(dir == -1 ? L"PULL" : dir == 1 ? L"PUSH" : L"???"); }

// Guards the calls that take values from tube group 0, which need at least one group.
bool HasGroup(SteamGen const &model) { return model.tube_groups.getCount() > 0; }

// The operator and standard fields come in pairs per record.
JString OperatorField(TolvaranHeader const &h, int field) {
  // The fields must be numbered ID1, LEVEL1, ID2, LEVEL2: the second level is 3 past the first, so
  // 3 / 2 picks operator 1 and the odd remainder picks the level.
  int i = (field - VF_OPER_ID1) / 2;
  UserInfo const &o = h.oper[i];
  if ((field - VF_OPER_ID1) % 2 == 0) return o.id;
  // A level is shown only beside an operator ID.
  return o.id.isNull() ? JString() : o.level;
}

JString StandardField(TolvaranHeader const &h, int field) {
  int i = (field - VF_STD_TYPE1) / 2;
  // Standards past the number in the header stay blank: with num_std 2, VF_STD_TYPE3 gives i = 2
  // and an empty text.
  if (static_cast<uint32_t>(i) >= h.num_std) return JString();
  StandardInfo const &s = h.std[i];
  return (field - VF_STD_TYPE1) % 2 == 0 ? s.type : s.serial;
}

// One labelled value of the dialog: its label, field width and field.
struct FieldLayout {
  char const *label;
  int width;
  int field;
  bool upper; // the label shows its text in upper case
  bool alone; // on a line of its own
};

// rows times perRow is used as the number of fields, so it must equal the length of the fields
// array, such as 6 * 2 = 12 for PROBE.
struct Group {
  char const *title;
  int rows;
  int perRow;
  FieldLayout const *fields;
};

// The labels are padded with blanks so that the values line up in the fixed font. A last member
// that is not given, alone, is false.
FieldLayout const SITE[] = {{"OWNER       ", 32, VF_OWNER, false}, {"SITE CODE   ", 12, VF_SITE_CODE, false},
                          {"UNIT ", 12, VF_UNIT, false},         {"COMP        ", 12, VF_COMP, false},
                          {"MODEL", 12, VF_MODEL, false},        {"OUTAGE      ", 12, VF_OUTAGE, false},
                          {"DATE ", 12, VF_DATE, false}};
FieldLayout const CAL[] = {{"CAL NUM     ", 5, VF_CAL_NUM, false}, {"DISK", 6, VF_DISK, false},
                         {"LEG", 6, VF_LEG, false},             {"MATERIAL    ", 12, VF_MATERIAL, false},
                         {"ID", 5, VF_ID, false},               {"OD", 5, VF_OD, false}};
FieldLayout const OPERATORS[] = {{"OPERATOR ID ", 12, VF_OPER_ID1, true}, {" LEVEL", 5, VF_OPER_LEVEL1, false},
                               {"OPERATOR ID ", 12, VF_OPER_ID2, true}, {" LEVEL", 5, VF_OPER_LEVEL2, false}};
FieldLayout const STANDARDS[] = {{"TYPE        ", 12, VF_STD_TYPE1, true}, {"    SN", 12, VF_STD_SN1, true},
                               {"TYPE        ", 12, VF_STD_TYPE2, true}, {"    SN", 12, VF_STD_SN2, true},
                               {"TYPE        ", 12, VF_STD_TYPE3, true}, {"    SN", 12, VF_STD_SN3, true}};
FieldLayout const PROBE[] = {{"MODEL       ", 12, VF_PROBE_MODEL, false}, {"VENDOR", 12, VF_PROBE_VENDOR, false},
                           {"EXT TYPE    ", 12, VF_EXT_TYPE, false},    {"VENDOR", 12, VF_EXT_VENDOR, false},
                           {"HEAD SIZE   ", 5, VF_HEAD_SIZE, false},    {"HEAD SN", 12, VF_HEAD_SN, false},
                           {"SHAFT LENGTH", 5, VF_SHAFT_LENGTH, false}, {"SHAFT SN", 12, VF_SHAFT_SN, false},
                           {"EXT LENGTH  ", 5, VF_EXT_LENGTH, false},   {"REF HEAD SN", 12, VF_REF_HEAD_SN, false},
                           {"SLIP SN     ", 5, VF_SLIP_SN, false},      {"REF SHAFT SN", 12, VF_REF_SHAFT_SN, false}};
FieldLayout const CONFIG_NAME[] = {{"CONFIG   ", 29, VF_CONFIG, false}};
FieldLayout const CONFIG[] = {{"RATE     ", 6, VF_RATE, false}, {"#CH", 5, VF_NUM_CHAN, false},
                            {"OFF", 5, VF_OFFSET, false},      {"SPEED    ", 6, VF_SPEED, false},
                            {"RPM", 5, VF_RPM, false},         {"DIR", 5, VF_DIR, false}};
FieldLayout const FILE_FIELDS[] = {{"SOURCE   ", 9, VF_SOURCE, false},
                                 {"SAMPLES", 8, VF_SAMPLES, false},
                                 {"PROCEDURE", 27, VF_PROCEDURE, false, true},
                                 {"SOFTWARE ", 27, VF_SOFTWARE, false, true}};
FieldLayout const EQUIPMENT[] = {{"TESTER   ", 9, VF_TESTER, false},  {" SN", 10, VF_TESTER_SN, false},
                               {"PUSHER   ", 9, VF_PUSHER, false},  {" SN", 10, VF_PUSHER_SN, false},
                               {"FIXTURE  ", 9, VF_FIXTURE, false}, {" SN", 10, VF_FIXTURE_SN, false}};

Group const LEFT_GROUPS[] = {{"SITE", 7, 1, SITE},
                             {"CAL", 2, 3, CAL},
                             {"OPERATORS", 2, 2, OPERATORS},
                             {"STANDARDS", 3, 2, STANDARDS},
                             {"PROBE", 6, 2, PROBE}};

} // namespace

JString GetViewerField(TolvaranHeader const &h, SteamGen const &model, int field) {
  // The operator and standard fields are recognised by ranges, so their numbers must stay in
  // unbroken runs.
  if (field >= VF_OPER_ID1 && field <= VF_OPER_LEVEL2) return OperatorField(h, field);
  if (field >= VF_STD_TYPE1 && field <= VF_STD_SN3) return StandardField(h, field);
  ProbeInfo const &p = h.probe;
  switch (field) {
  case VF_OWNER: return h.site.owner_name;
  case VF_SITE_CODE: return h.site.site_code;
  case VF_UNIT: return FormatText("%d", h.site.unit_number);
  case VF_COMP: return h.site.comp_name;
  // The model name, like the material and the tube diameters below, comes from the model passed in
  // and not from the file's header.
  case VF_MODEL: return model.model_name;
  case VF_OUTAGE: return h.outage_name;
  case VF_DATE: return FormatText("%{%m/%d/%Y}t", &h.outage_date);
  case VF_CAL_NUM: return FormatText("%d", static_cast<int>(h.cal_num));
  case VF_DISK: return DiskText(h);
  case VF_LEG: return JString(h.leg == 1 ? L"INLET" : L"OUTLET");
  case VF_MATERIAL: return HasGroup(model) ? model.getTubeMaterial(0) : JString();
  case VF_ID: return HasGroup(model) ? FormatText("%.3f", model.getTubeID(0)) : JString();
  case VF_OD: return HasGroup(model) ? FormatText("%.3f", model.getTubeOD(0)) : JString();
  case VF_PROBE_MODEL: return p.model;
  case VF_PROBE_VENDOR: return p.vendor;
  case VF_EXT_TYPE: return p.ext_type;
  case VF_EXT_VENDOR: return p.ext_vendor;
  case VF_HEAD_SIZE: return FormatText("%d", p.size);
  case VF_HEAD_SN: return p.serial;
  case VF_SHAFT_LENGTH: return FormatText("%d", p.shaft_length);
  case VF_SHAFT_SN: return p.shaft_serial;
  case VF_EXT_LENGTH: return FormatText("%d", p.ext_length);
  case VF_REF_HEAD_SN: return p.ref_serial;
  case VF_SLIP_SN: return p.slip_serial;
  case VF_REF_SHAFT_SN: return p.ref_shaft_serial;
  case VF_CONFIG: return GetFileNamePart(h.config_name);
  case VF_RATE: return FormatText("%d", static_cast<int>(h.sample_rate));
  case VF_NUM_CHAN: return FormatText("%d", h.num_data_chan);
  case VF_OFFSET: return FormatText("%D", static_cast<int>(h.data_offset));
  case VF_SPEED: return FormatText("%.2f", static_cast<double>(h.probe_speed));
  // A speed of zero leaves the field blank.
  case VF_RPM: return h.rpc_rpm ? FormatText("%d", static_cast<int>(h.rpc_rpm)) : JString();
  case VF_DIR: return DirectionText(h.pusher_dir);
  case VF_SOURCE: return h.conv_format;
  case VF_SAMPLES: return FormatText("%D", static_cast<int>(h.num_sample));
  case VF_PROCEDURE: return h.procedure;
  case VF_SOFTWARE: return h.soft_rev;
  case VF_TESTER: return h.tester.type;
  case VF_TESTER_SN: return h.tester.serial;
  case VF_PUSHER: return h.pusher.type;
  case VF_PUSHER_SN: return h.pusher.serial;
  case VF_FIXTURE: return h.robot.type;
  case VF_FIXTURE_SN: return h.robot.serial;
  default: return JString();
  }
}

JString GetViewerChanCell(TolvaranHeader const &h, int row, int col) {
  // The limit is the size of the channel array, not the number of channels in use.
  if (row < 0 || row >= TolvaranHeader::MAX_CHAN) return JString();
  ChannelInfo const &c = h.chan[row];
  switch (col) {
  case VC_CHAN: return FormatText("%4d", row + 1);
  case VC_FREQ: return FormatFreq(c.freq);
  // The division drops the fraction: a span of 248 shows as 10 and one of 500 as 20.
  case VC_SPAN: return FormatText("%3d", ShownSpan(c.span));
  case VC_ROT: return FormatText("%3d%C", c.rot, DEGREE);
  case VC_COIL: return FormatText("%3d %U", c.tester_coil, c.getCoilText());
  // Slots count from 0 in the header and from 1 on the screen.
  case VC_CTX: return FormatText("%3d", c.slot + 1);
  default: return JString();
  }
}

// The widths here go with the format in ViewerListingLine: FREQ, SPAN and ROT end at characters
// 14, 19 and 24 in both. Its length also sets the width of a printed column.
JString ViewerListingTitle() { return JString(L"CHAN      FREQ SPAN  ROT COIL CTX"); }

JString ViewerListingLine(TolvaranHeader const &h, int i) {
  // The index is not checked, so the caller must keep it within the channel array.
  ChannelInfo const &c = h.chan[i];
  return FormatText("%4d %9D %4d %3d%C %2d %3U %3d", i + 1, static_cast<int>(c.freq), ShownSpan(c.span), c.rot, DEGREE,
                c.tester_coil, c.getCoilText(), c.slot + 1);
}

// Works out positions without drawing. Channels run down a column and continue in the next one to
// the right, each column beginning with a title, which is marked by channel -1. With top 0, bottom
// 40 and lines of 10, channels 0 to 2 stand at 10, 20 and 30, and channel 3 starts the second
// column at 10.
JArray<ViewerListingPlace> PlaceViewerListing(int count, int left, int top, int bottom, int lineHeight,
                                              int titleWidth, int spacing) {
  JArray<ViewerListingPlace> places;
  int x = left, y = top;
  places.add(ViewerListingPlace{x, y, -1});
  y += lineHeight;
  for (int i = 0; i < count; ++i) {
    // The second test lets each column take at least one channel even if the space is too low, so
    // no title stands alone.
    if (y + lineHeight > bottom && y > top + lineHeight) {
      x += titleWidth + spacing;
      y = top;
      places.add(ViewerListingPlace{x, y, -1});
      y += lineHeight;
    }
    places.add(ViewerListingPlace{x, y, i});
    y += lineHeight;
  }
  return places;
}

// The dialog

TolvaranLinkerDlg::TolvaranLinkerDlg(JWindow *parent, DataLinker *l, JString const &dir, JString const &file)
    : JDialog(parent, l->getName(), DIALOG_MESSAGE_WIN), linker(l), fields(), table(nullptr), text_box(nullptr),
      columns(nullptr) {
  chooser.setInitialDir(dir, false);
  chooser.addFilter(L"All Files (*.*)", L"*.*");
  chooser.addFilter(L"Data Files (*.DAT)", L"*.DAT");
  chooser.addFilter(L"Msg Files (*.MSG)", L"*.MSG");
  init(nullptr, &empty_arg_list);
  makeControls();
  configureAll(false);
  // The file is loaded last, because showHeader writes to controls that makeControls creates.
  loadFile(file);
}

TolvaranLinkerDlg::~TolvaranLinkerDlg() {}

void TolvaranLinkerDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel, MENU_POPUP, L"&File", MENU_ITEM, L"&Open ...\tCtrl+O", CMD_OPEN, MENU_ITEM,
                  L"&Print ...\tCtrl+P", CMD_PRINT, MENU_END_POPUP, MENU_END);
}

void TolvaranLinkerDlg::menuHandler(unsigned id, unsigned code) {
  if (code > 1) return; // notifications of controls, not commands
  switch (id) {
  case CMD_OPEN: {
    JString chosen = chooser.getOpenFileName(this, nullptr);
    // A null name means that no file was chosen, and the present one stays on show.
    if (chosen.notNull()) loadFile(chosen);
    break;
  }
  case CMD_PRINT: print(); break;
  default: JDialog::menuHandler(id, code); break;
  }
}

namespace {

JArgList FixedFont() {
  JArgList args;
  args.add(WA_TEXT_FONT, DEFAULT_FIXED_FONT);
  return args;
}

// A framed group of labelled values, perRow to a line.
JWindow *MakeGroup(JWindow *parent, char const *title, FieldLayout const *layouts, int count, int perRow,
                   JPromptLab **fields) {
  JFrame *frame = MakeFrame(parent, &empty_arg_list, "%s", title);
  JRowPack *pack = MakeRowPack(frame, &empty_arg_list);
  int onLine = 0;
  for (int i = 0; i < count; ++i) {
    FieldLayout const &s = layouts[i];
    // A line breaks when it is full or before a field that wants its own line. In the FILE group,
    // SOURCE and SAMPLES share a line, PROCEDURE starts the next, and SOFTWARE breaks again
    // although one field alone is on the line.
    if (onLine == perRow || (onLine > 0 && s.alone)) {
      pack->newLine();
      onLine = 0;
    }
    ++onLine;
    JArgList args = FixedFont();
    if (s.upper) args.add(WA_TEXT_CASE, 1);
    // The control is filed under its field number, which is how showHeader finds the text for it.
    fields[s.field] = MakePromptLab(pack, &args, JString(s.label), s.width);
  }
  return frame;
}

} // namespace

void TolvaranLinkerDlg::makeControls() {
  JArgList twoColumns;
  twoColumns.add(WA_NUM_GRID_COL, 2);
  columns = MakeRowCol(clientForm, &twoColumns);
  JArgList oneColumn;
  oneColumn.add(WA_NUM_GRID_COL, 1);
  JWindow *left = MakeRowCol(columns, &oneColumn);
  JWindow *right = MakeRowCol(columns, &oneColumn);
  for (Group const &g : LEFT_GROUPS) MakeGroup(left, g.title, g.fields, g.rows * g.perRow, g.perRow, fields);

  JFrame *config = MakeFrame(right, &empty_arg_list, "TESTER CONFIG");
  JWindow *configColumn = MakeRowCol(config, &oneColumn);
  JRowPack *pack = MakeRowPack(configColumn, &empty_arg_list);
  JArgList fixed = FixedFont();
  fields[VF_CONFIG] = MakePromptLab(pack, &fixed, JString(CONFIG_NAME[0].label), CONFIG_NAME[0].width);
  for (int i = 0; i < 6; ++i) {
    // CONFIG already stands on the first line, so a break comes before fields 0 and 3, giving two
    // lines of three.
    if (i % 3 == 0) pack->newLine();
    fields[CONFIG[i].field] = MakePromptLab(pack, &fixed, JString(CONFIG[i].label), CONFIG[i].width);
  }
  JArgList tableArgs;
  tableArgs.add(WA_NUM_DISP_ROW, TABLE_ROWS);
  tableArgs.add(WA_BORDERWIDTH, 1);
  tableArgs.add(WA_TABLE_MODE, 1);
  table = MakeTableWin(configColumn, &tableArgs);
  // The columns must be added in the order of the VC_ values, as cellHandler passes the table's
  // column number straight to GetViewerChanCell.
  table->addCol(JString(L"CHAN"), COL_BUTTON, 1);
  table->addCol(JString(L"FREQ"), COL_WIDTH, 8, COL_ALIGN, 2);
  table->addCol(JString(L"SPAN"), COL_WIDTH, 4, COL_ALIGN, 2);
  table->addCol(JString(L"ROT"), COL_WIDTH, 4, COL_ALIGN, 2);
  table->addCol(JString(L"COIL"), COL_WIDTH, 7, COL_ALIGN, 2);
  table->addCol(JString(L"CTX"), COL_WIDTH, 3, COL_ALIGN, 2);
  table->addEventHandler(new TableWinCellEventHandler<TolvaranLinkerDlg>(this, &TolvaranLinkerDlg::cellHandler));
  MakeGroup(right, "FILE", FILE_FIELDS, 4, 2, fields);
  MakeGroup(right, "EQUIPMENT", EQUIPMENT, 6, 2, fields);

  JArgList textArgs;
  textArgs.add(WA_BORDERWIDTH, 1);
  textArgs.add(WA_VERT_SCROLL, true);
  textArgs.add(WA_FONT, DEFAULT_FIXED_FONT);
  textArgs.add(WA_NUM_LINE, 8);
  textArgs.add(WA_NUM_CHAR, 80);
  text_box = MakeEditControl(clientForm, &textArgs);
  // The text is for reading; changes typed here would have nowhere to go.
  SendMessageW(text_box->getWindow(), EM_SETREADONLY, TRUE, 0);
  clientForm->attachForm(columns, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT);
  clientForm->attach(text_box, SIDE_TOP, columns);
  // The text box hangs below the columns and is tied to the other three sides, so it takes the
  // space that is left.
  clientForm->attachForm(text_box, SIDE_LEFT, SIDE_RIGHT, SIDE_BOTTOM);
}

void TolvaranLinkerDlg::loadFile(JString const &file) {
  // The name is set before reading, so the caption names the chosen file even if it cannot be
  // loaded.
  file_name = file;
  JString ext = GetExtPart(file);
  if (_wcsicmp(ext, L".DAT") == 0) {
    try {
      JFile f;
      f.setLiteralFileName(file);
      f.open(L"rb");
      linker->readHeader(f, header);
    } catch (TavikException &e) {
      e.popupMessage(ERRCODE(2, 1155), "Could not load file.");
    }
  } else if (_wcsicmp(ext, L".SUM") == 0) {
    summary.load(file);
    // The header is copied out of the summary, so that fields and table have one source for the
    // different file types.
    header = summary.header;
  } else if (_wcsicmp(ext, L".MSG") == 0) {
    summary.clear();
    // A message file has no data header, so the fields are shown from a reset one.
    header.reset();
    summary.text = linker->readMessage(file);
  } else {
    header.reset();
    // The dot is dropped for the message, so ".TXT" is reported as TXT.
    JString bare = ext.length() > 0 && ext[0] == L'.' ? ext(1, ext.length()) : ext;
    err_printf(ERRCODE(2, 1156), "Unknown file type \"%U\".", static_cast<wchar_t const *>(bare));
  }
  // This runs for all file types and before showHeader, which takes the number of table rows from
  // the header.
  header.computeChanCounts();
  showHeader();
}

void TolvaranLinkerDlg::showHeader() {
  for (int i = 0; i < VF_NUM_FIELD; ++i)
    if (fields[i]) fields[i]->setText(GetViewerField(header, SG, i));
  text_box->setText(summary.text, false);
  table->setNumRow(header.num_data_chan);
  table->update(-1);
  setCaption("Tolvaran - %S", &file_name);
}

void TolvaranLinkerDlg::cellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (e->kind == TableWinCellEvent::GET_TEXT) e->text = GetViewerChanCell(header, row, col);
}

void TolvaranLinkerDlg::print() {
  if (!printer.choose(this, false)) return;
  PrintFormPage(printer, clientForm, table, header, header.num_data_chan, ViewerListingTitle(), ERRCODE(2, 1154));
}

namespace {

void PrintListing(JPrintDC &p, TolvaranHeader const &h, int channels, JString const &title, int top) {
  int ppi = p.pixelsPerInch();
  // The margins are multiplied by the pixels per inch: 0.5 at 600 gives 300 pixels.
  int left = static_cast<int>(Optn.getLeftMargin() * ppi);
  int bottom = p.Height() - static_cast<int>(Optn.getBottomMargin() * ppi);
  int spacing = static_cast<int>(Optn.getSpacing() * ppi);
  // The printer's fixed-pitch face keeps the listing's columns under its title.
  p.setFont(L"Courier New", LISTING_POINTS, 0, FW_NORMAL);
  int titleWidth = 0, lineHeight = 0;
  // The title is measured after the font is set, since its width and height become the column
  // width and line height of the listing.
  p.getTextExtent(title, &titleWidth, &lineHeight);
  p.setAlign(1, 6);
  JArray<ViewerListingPlace> places = PlaceViewerListing(channels, left, top, bottom, lineHeight, titleWidth, spacing);
  for (int i = 0; i < places.getCount(); ++i) {
    ViewerListingPlace const &at = places[i];
    JString line = at.chan < 0 ? title : ViewerListingLine(h, at.chan);
    p.stringOut(at.x, at.y, line);
  }
}

} // namespace

// A picture of the form on one page within the margins, and a listing of the
// channels that the table does not show at once.
void PrintFormPage(JPrintDC &p, JForm *form, JTableWin *table, TolvaranHeader const &h, int channels,
                   JString const &listingTitle, ERRCODE openError) {
  JWaitCursor wait;
  // The picture holds just the visible rows, so the table is moved to its first channel.
  table->setFirstRow(0);
  HWND focus = GetFocus();
  // The focus is taken away and waiting events are handled before the picture is taken, so that
  // the form has repainted itself without focus marks.
  SetFocus(nullptr);
  FlushEvents();
  int w = form->Width(), ht = form->Height();
  // The bitmap is at least one pixel each way, even for a form without size.
  JMemDC picture(w > 0 ? w : 1, ht > 0 ? ht : 1);
  form->dump(picture, 0, 0, 0, true);
  JDIB dib(picture);
  // The focus is given back before the printer is opened, so the early return below leaves it
  // restored too.
  if (focus) SetFocus(focus);
  if (!p.startDoc(JString(L"Summary"))) {
    ErrorBox(openError, "Could not open printer.\n%U", GetCommDlgError());
    return;
  }
  p.startPage();
  int ppi = p.pixelsPerInch();
  int left = static_cast<int>(Optn.getLeftMargin() * ppi), top = static_cast<int>(Optn.getTopMargin() * ppi);
  int right = p.Width() - static_cast<int>(Optn.getRightMargin() * ppi);
  int bottom = p.Height() - static_cast<int>(Optn.getBottomMargin() * ppi);
  double sx = w > 0 ? static_cast<double>(right - left) / w : 1, sy = ht > 0 ? static_cast<double>(bottom - top) / ht : 1;
  // The smaller factor keeps the proportions and fits both ways. A form of 800 by 600 on an area
  // of 4500 by 6000 gives 5.625 and 10, so it prints 4500 wide and 3375 high.
  double scale = sx < sy ? sx : sy;
  int shownHeight = static_cast<int>(ht * scale);
  dib.stretchDIBits(p, left, top, static_cast<int>(w * scale), shownHeight);
  if (channels > LISTED_CHANNELS)
    PrintListing(p, h, channels, listingTitle, top + shownHeight + static_cast<int>(Optn.getSpacing() * ppi));
  p.endPage();
  p.endDoc();
}
