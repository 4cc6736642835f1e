// The symbol chooser: a map symbol from the fixed palette of 144 characters
// and its colour from the colour chooser. The legend table and the list fill
// dialog open it through ShowChooseSymbolDlg.
#pragma once
#include <tavik/jcolordlg.h>
#include <tavik/jdialog.h>
#include <tavik/jdrawobj.h>

class JLabel;

// The palette in the order of the chooser's rows, 16 characters each.
extern wchar_t const SymbolPalette[144];
int const SYMBOL_PALETTE_SIZE = 144;
int const SYMBOL_PALETTE_COLUMNS = 16;

class ChooseSymbolDlg : public JDialog {
public:
  // The symbol and colour given are the chooser's start; OK writes the choice back.
  ChooseSymbolDlg(JWindow *parent, wchar_t *symbol, unsigned long *colour);
  ~ChooseSymbolDlg() override;
  void okHandler() override;

  // Selects palette entry i: the previous label raised again, this one pressed in the colour.
  void selectSymbol(int i);
  // The colour chosen: the swatch and the selected label take it.
  void setColour(unsigned long colour);

  wchar_t currentSymbol() const { return symbol; }
  unsigned long currentColour() const { return colour; }
  int selectedIndex() const { return selected; }
  JLabel *label(int i) const { return labels[i]; }
  JWindow *getSwatch() const { return swatch; }
  int codeField() const { return codePointField; }

  void labelPressed(JWindow *w, MouseEvent *e);
  void swatchReleased(JWindow *w, MouseEvent *e);

  // Opens the colour chooser (tests give their own).
  bool (*chooseColour)(JWindow *owner, COLORREF *colour);

private:
  void makeControls();
  void drawLabel(int i, bool pressed, COLORREF textColour);

  wchar_t *callerSymbol;
  unsigned long *callerColour;
  wchar_t symbol;
  unsigned long colour;
  int selected;
  JFont paletteFont;
  JWindow *swatch;
  JLabel *labels[SYMBOL_PALETTE_SIZE];
  int codePointField;
};

// Runs a new chooser modally; true when accepted, with both values written.
bool ShowChooseSymbolDlg(JWindow *parent, wchar_t *symbol, unsigned long *colour);
