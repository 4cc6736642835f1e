/*
 * Shows a Miz30 summary block as a column of labelled fields beside two read-only text boxes. The
 * constructor builds the controls and loads the first file; the Open command loads further ones.
 * Both go through loadFile, which has the linker read the block and then calls showSummary to fill
 * the controls. The dialog holds no copy of the data: showSummary fetches each field from the
 * linker by the offsets in FIELDS.
 */
#include <basislib/miz30linkerdlg.h>
#include <basislib/miz30datalinker.h>
#include "foreignformat.h"
#include <tavik/japp.h>
#include <tavik/jeditcontrol.h>
#include <tavik/jgrid.h>
#include <tavik/jlabel.h>
#include <tavik/jmenu.h>
#include <tavik/jprompt.h>

namespace {

int const PROMPT_WIDTH = 12, VALUE_WIDTH = 20;
size_t const LABEL_BYTES = 12, VALUE_BYTES = 20;

// Where a field's label and value stand in the summary block.
enum FieldKind { PAIR, LABEL_ONLY, OPERATOR, NUMBER, TEXT };
struct Field {
  char const *name;
  FieldKind kind;
  // Byte offsets into the summary block. value2 is used by OPERATOR rows alone, and an offset that
  // the kind does not use is 0.
  size_t label, value, value2;
};
// Row i describes the control fields[i], so the order here is the order on screen. In most PAIR
// rows the value follows its 12-byte label, as in 8192 + 12 = 8204. An OPERATOR row has its label
// between two values: 20 bytes from 8368, the label at 8388, the second value at 8400.
Field const FIELDS[Miz30LinkerDlg::NUM_FIELD] = {
    {"Owner", PAIR, 8192, 8204, 0},       {"Plant", PAIR, 8224, 8236, 0},       {"Unit", PAIR, 8256, 8268, 0},
    {"SG", PAIR, 8304, 8308, 0},          {"Leg", LABEL_ONLY, 8312, 0, 0},      {"Disk", PAIR, 8324, 8336, 0},
    {"Date", PAIR, 8276, 8288, 0},        {"Operator 1", OPERATOR, 8388, 8368, 8400},
    {"Operator 2", OPERATOR, 8440, 8420, 8452},                                 {"ASME SN", PAIR, 8460, 8472, 0},
    {"Std SN", PAIR, 8492, 8504, 0},      {"Tube OD", PAIR, 8524, 8536, 0},     {"Wall Thick", PAIR, 8544, 8556, 0},
    {"Material", PAIR, 8564, 8576, 0},    {"Probe Type", PAIR, 8596, 8608, 0},  {"Probe Name", TEXT, 0, 410, 0},
    {"Probe SN", NUMBER, 0, 470, 0},      {"Shaft SN", NUMBER, 0, 474, 0},      {"Motor SN", NUMBER, 0, 478, 0},
    {"Slip SN", NUMBER, 0, 482, 0},       {"Probe Len", PAIR, 8660, 8672, 0},   {"Probe Mfg", PAIR, 8628, 8640, 0},
    {"Ext Type", PAIR, 8684, 8696, 0},    {"Ext Mfg", PAIR, 8716, 8728, 0},     {"Ext Length", PAIR, 8748, 8760, 0},
};
// The 8 information lines of 80 bytes end at 8772 + 640 = 9412, just where the configuration text
// begins.
size_t const CONFIG_TEXT = 9412, INFO_LINES = 8772, LINE_BYTES = 80;

JEditControl *MakeTextBox(JWindow *column, int lines) {
  JArgList args;
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_FONT, DEFAULT_FIXED_FONT);
  args.add(WA_NUM_LINE, lines);
  args.add(WA_NUM_CHAR, 80);
  JEditControl *box = MakeEditControl(column, &args);
  // Read-only blocks typing but still allows selecting and copying, and setText can go on
  // replacing the contents.
  SendMessageW(box->getWindow(), EM_SETREADONLY, TRUE, 0);
  return box;
}

} // namespace

JString Miz30OperatorText(JString const &first, JString const &second) {
  // Pads on the left to six characters so that the second parts line up in the fixed font: "1234"
  // and "II" give "  1234 II". The length test keeps the pad count from going negative; a longer
  // first part is kept whole.
  JString value = first.length() < 6 ? JString(6 - first.length(), L' ') : JString();
  value += first;
  value += L" ";
  value += second;
  return value;
}

Miz30LinkerDlg::Miz30LinkerDlg(JWindow *parent, Miz30DataLinker *linker, JString const &dir, JString const &file)
    : JDialog(parent, linker->getName(), DIALOG_MESSAGE_WIN), linker(linker), fields(), config_box(nullptr),
      info_box(nullptr) {
  chooser.setInitialDir(dir, false);
  chooser.addFilter(L"All Files (*.*)", L"*.*");
  chooser.addFilter(L"Tube Files (*.T)", L"*.T");
  chooser.addFilter(L"Msg Files (*.M)", L"*.M");
  init(nullptr, &empty_arg_list);
  JArgList two;
  two.add(WA_NUM_GRID_COL, 2);
  JWindow *columns = MakeGrid(clientForm, &two);
  clientForm->attachForm(columns, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  JArgList one;
  one.add(WA_NUM_GRID_COL, 1);
  JWindow *grid = MakeGrid(columns, &one);
  JArgList fixed;
  fixed.add(WA_TEXT_FONT, DEFAULT_FIXED_FONT);
  for (int i = 0; i < NUM_FIELD; ++i)
    fields[i] = MakePromptLab(grid, &fixed, JString(FIELDS[i].name), PROMPT_WIDTH, VALUE_WIDTH);
  JWindow *right = MakeRowCol(columns, &one);
  JArgList flat;
  flat.add(WA_SHADOW_STYLE, 0);
  MakeLabel(right, &flat, L"CONFIGURATION INFORMATION");
  config_box = MakeTextBox(right, 30);
  MakeLabel(right, &flat, L"ADDITIONAL INFORMATION");
  info_box = MakeTextBox(right, 8);
  configureAll(false);
  // Has to come last: it ends in showSummary, which writes to the fields and both boxes, and those
  // pointers are null until the lines above have created them.
  loadFile(file);
}

Miz30LinkerDlg::~Miz30LinkerDlg() {}

void Miz30LinkerDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel, MENU_POPUP, L"&File", MENU_ITEM, L"&Open ...\tCtrl+O", CMD_OPEN, MENU_ITEM,
                  L"&Print ...\tCtrl+P", CMD_PRINT, MENU_END_POPUP, MENU_END);
}

void Miz30LinkerDlg::menuHandler(unsigned id, unsigned code) {
  // Windows sends 0 for a menu item and 1 for an accelerator key, so both pass.
  if (code > 1) return; // notifications of controls, not commands
  switch (id) {
  case CMD_OPEN: {
    JString chosen = chooser.getOpenFileName(this, nullptr);
    // A null name means that no file was chosen, and the current display stays.
    if (chosen.notNull()) loadFile(chosen);
    break;
  }
  case CMD_PRINT: break; // the viewer prints nothing
  default: JDialog::menuHandler(id, code); break;
  }
}

void Miz30LinkerDlg::loadFile(JString const &file) {
  // Only a file whose name begins with a capital S is read as a summary. For other files the
  // display repeats the block that the linker already holds, and just the caption changes.
  if (foreign::NameStem(file).firstChar() == L'S') linker->readSummary(file);
  showSummary();
  setCaption("Miz30 - %S", &file);
}

void Miz30LinkerDlg::showSummary() {
  for (int i = 0; i < NUM_FIELD; ++i) {
    Field const &f = FIELDS[i];
    JString value;
    switch (f.kind) {
    case PAIR: value = linker->summaryText(f.value, VALUE_BYTES); break;
    // value stays empty here; the row shows only the text that the block has at the label offset.
    case LABEL_ONLY: break;
    case OPERATOR: {
      value = Miz30OperatorText(linker->summaryText(f.value, VALUE_BYTES), linker->summaryText(f.value2, VALUE_BYTES));
      break;
    }
    case NUMBER: value.set("%d", linker->summaryInt(f.value)); break;
    case TEXT: value = linker->summaryText(f.value, 14); break;
    }
    // These three kinds take their prompt from the block. NUMBER and TEXT rows have no label there
    // and keep the name given in FIELDS.
    if (f.kind == PAIR || f.kind == LABEL_ONLY || f.kind == OPERATOR)
      fields[i]->setPrompt(linker->summaryText(f.label, LABEL_BYTES));
    fields[i]->setText(value);
  }
  config_box->setText(linker->summaryText(CONFIG_TEXT, Miz30DataLinker::SUMMARY_BYTES - CONFIG_TEXT), false);
  JString info;
  for (size_t k = 0; k < 8; ++k) {
    info += linker->summaryText(INFO_LINES + LINE_BYTES * k, LINE_BYTES);
    info += L"\r\n";
  }
  info_box->setText(info, false);
}
