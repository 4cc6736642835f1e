/*
 * A dialog that picks a symbol from a fixed palette and a colour for it. It works on its own
 * symbol and colour and writes to the caller's variables only on OK. The index of the selected
 * label ties everything together: selectSymbol and setColour keep the pressed label, its colour,
 * the code point field and the swatch in step with it.
 */
#include <dbms/symboldlg.h>
#include <tavik/japp.h>
#include <tavik/jbutton.h>
#include <tavik/jgrid.h>
#include <tavik/jlabel.h>

// The position in this table is also the index of the label and the id of its mouse event, so the
// order here is the order in the grid. 0x03BB occurs twice; the constructor's search stops at the
// first.
wchar_t const SymbolPalette[SYMBOL_PALETTE_SIZE] = {
    // digits and capitals
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x0041, 0x0042, 0x0043, 0x0044,
    0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052,
    0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A,
    // signs: / \ + @ # $ % & * ( ) - = | ? < >
    0x002F, 0x005C, 0x002B, 0x0040, 0x0023, 0x0024, 0x0025, 0x0026, 0x002A, 0x0028, 0x0029, 0x002D, 0x003D, 0x007C,
    0x003F, 0x003C, 0x003E,
    // Greek: Delta Theta Lambda Omega Pi theta lambda phi alpha beta gamma
    0x0394, 0x0398, 0x039B, 0x03A9, 0x03A0, 0x03B8, 0x03BB, 0x03C6, 0x03B1, 0x03B2, 0x03B3,
    // alef and mathematical signs
    0x05D0, 0x2202, 0x2207, 0x220E, 0x221E, 0x2217, 0x223F, 0x2295, 0x2296, 0x2297, 0x2298, 0x2299, 0x229A, 0x22A0,
    0x22A1, 0x22A2, 0x22A3, 0x22A4, 0x22A5, 0x22B2, 0x22B3, 0x22C2, 0x22C3, 0x22C4, 0x22C8, 0x2200,
    // geometric shapes
    0x25C0, 0x25B6, 0x25CB, 0x25CF, 0x25D0, 0x25D1, 0x25D2, 0x25D3, 0x25D4, 0x25D5, 0x25D6, 0x25D7, 0x25CE, 0x25B2,
    0x25BC, 0x25E7, 0x25E8, 0x25E9, 0x25EA, 0x25C9, 0x25C8, 0x25C7, 0x25C6, 0x25A3,
    // sun and face, Xi Sigma Psi delta lambda, arrows
    0x263C, 0x263A, 0x039E, 0x03A3, 0x03A8, 0x03B4, 0x03BB, 0x21D6, 0x21D7, 0x21D8, 0x21D9, 0x21E6, 0x21E7, 0x21E8,
    0x21E9,
    // more mathematical signs, a face, card suits and music
    0x2203, 0x2205, 0x222B, 0x228F, 0x2290, 0x2293, 0x2294, 0x22D0, 0x22D1, 0x22D2, 0x22D3, 0x263B, 0x2660, 0x2663,
    0x266B};

namespace {

short const RAISED = 5;
short const PRESSED = 10;
// The lowest byte of a COLORREF is red, so 255 is pure red.
COLORREF const START_COLOUR = 255;
int const SWATCH_SIZE = 200;

// Serves as the initial value of chooseColour, through which swatchReleased asks for a colour.
bool RunColourDialog(JWindow *owner, COLORREF *colour) {
  JColorDlg dialog;
  return dialog.choose(owner, colour);
}

} // namespace

// Both pointers are read here and written in okHandler, so they must be valid and outlive the
// dialog. The starting symbol 0 is the first in the palette, which matches a selected index of 0.
ChooseSymbolDlg::ChooseSymbolDlg(JWindow *parent, wchar_t *symbolIn, unsigned long *colourIn)
    : JDialog(parent, L"Choose Symbol", DIALOG_MESSAGE_WIN), chooseColour(&RunColourDialog),
      callerSymbol(symbolIn), callerColour(colourIn), symbol(L'0'), colour(START_COLOUR), selected(0),
      swatch(nullptr), codePointField(-1) {
  for (JLabel *&l : labels) l = nullptr;
  init(nullptr, &empty_arg_list);
  makeControls();
  // A caller's symbol of 0 means that none is chosen yet; the caller's colour is then ignored too
  // and the defaults stay.
  if (*callerSymbol != 0) {
    colour = *callerColour;
    symbol = *callerSymbol;
  }
  // makeControls ran with the default colour, so the swatch has to be given the caller's.
  swatch->setBackground(static_cast<COLORREF>(colour), true);
  // A symbol that is not in the palette matches nothing: the first label stays pressed, but symbol
  // keeps the caller's value, and OK without a choice returns it unchanged.
  for (int i = 0; i < SYMBOL_PALETTE_SIZE; ++i)
    if (SymbolPalette[i] == symbol) {
      selectSymbol(i);
      break;
    }
  configureAll(false);
}

ChooseSymbolDlg::~ChooseSymbolDlg() { swatch = nullptr; }

void ChooseSymbolDlg::makeControls() {
  codePointField = addMessageWin(16, SIDE_RIGHT);
  JDisplayInfo screen;
  paletteFont.create(&screen, L"Lucida Sans Unicode", 12, 0, 400);

  JArgList swatchArgs;
  swatchArgs.add(WA_WIDTH, SWATCH_SIZE);
  swatchArgs.add(WA_HEIGHT, SWATCH_SIZE);
  swatchArgs.add(WA_BACKGROUND, static_cast<unsigned long>(colour));
  swatch = MakePushButton(clientForm, &swatchArgs, L"");
  swatch->addEventHandler(new MouseEventHandler<ChooseSymbolDlg>(this, &ChooseSymbolDlg::swatchReleased,
                                                                 Event::MOUSE_RELEASE | Event::MOUSE_RIGHT));

  JArgList gridArgs;
  gridArgs.add(WA_NUM_GRID_COL, SYMBOL_PALETTE_COLUMNS);
  JWindow *grid = MakeGrid(clientForm, &gridArgs);
  for (int i = 0; i < SYMBOL_PALETTE_SIZE; ++i) {
    JArgList args;
    args.add(WA_FONT, static_cast<HFONT>(paletteFont));
    // The first look has to agree with what drawLabel produces later: the selected label is
    // pressed and in the chosen colour, the others are raised and black.
    args.add(WA_SHADOW_STYLE, static_cast<int>(i == selected ? PRESSED : RAISED));
    args.add(WA_FOREGROUND, static_cast<unsigned long>(i == selected ? colour : 0));
    wchar_t text[2] = {SymbolPalette[i], 0};
    labels[i] = MakeLabel(grid, &args, text);
    // The index goes along as the event's id, so one handler serves the whole palette.
    labels[i]->addEventHandler(new MouseEventHandler<ChooseSymbolDlg>(
        this, &ChooseSymbolDlg::labelPressed, Event::MOUSE_PRESS | Event::MOUSE_LEFT, i));
  }
  clientForm->attachForm(swatch, SIDE_LEFT, SIDE_TOP);
  // The swatch keeps its place at the left, and the grid begins at its side and fills the rest of
  // the form.
  clientForm->attach(grid, SIDE_LEFT, swatch);
  clientForm->attachForm(grid, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
}

void ChooseSymbolDlg::drawLabel(int i, bool pressed, COLORREF textColour) {
  if (i < 0 || i >= SYMBOL_PALETTE_SIZE || !labels[i]) return;
  labels[i]->setShadowStyle(pressed ? PRESSED : RAISED);
  labels[i]->setForeground(textColour);
  labels[i]->invalidate();
}

void ChooseSymbolDlg::selectSymbol(int i) {
  if (i < 0 || i >= SYMBOL_PALETTE_SIZE) return;
  // The old label is raised while selected still names it. Choosing the same symbol again also
  // works, since it is raised and then pressed once more.
  drawLabel(selected, false, BUTTON_TEXT_COLOR);
  selected = i;
  symbol = SymbolPalette[i];
  mprintf(codePointField, "Unicode 0x%04X", static_cast<unsigned>(symbol));
  drawLabel(selected, true, static_cast<COLORREF>(colour));
}

void ChooseSymbolDlg::setColour(unsigned long c) {
  colour = c;
  swatch->setBackground(static_cast<COLORREF>(colour), true);
  // The symbol is shown in the chosen colour, so its label must follow the swatch.
  drawLabel(selected, true, static_cast<COLORREF>(colour));
}

void ChooseSymbolDlg::labelPressed(JWindow *, MouseEvent *e) { selectSymbol(e->id); }

void ChooseSymbolDlg::swatchReleased(JWindow *, MouseEvent *) {
  // The choice is made on a copy, so colour is untouched when the chooser returns false.
  COLORREF chosen = static_cast<COLORREF>(colour);
  if (chooseColour && chooseColour(this, &chosen)) setColour(chosen);
}

void ChooseSymbolDlg::okHandler() {
  *callerSymbol = symbol;
  *callerColour = colour;
  // The results are handed over before this call, because the dialog may be gone after it.
  JDialog::okHandler();
}

bool ShowChooseSymbolDlg(JWindow *parent, wchar_t *symbol, unsigned long *colour) {
  return ShowModal(new ChooseSymbolDlg(parent, symbol, colour));
}
