// JRowPack: children packed left to right in lines, a new line after each
// recorded break; optionally the last child of each line is pushed to the
// right edge. It lays out only when it is configured.
#pragma once
#include <tavik/jgrid.h>

// Positions of the children (regular: as packed; final: after the right
// alignment, which moves only the last child of a line of several) and the
// pack's client size.
TAVIK_API SIZE LayoutRowPack(SIZE const *childSizes, int n, int const *lineBreaks, int numBreaks,
                             GridMargins const &m, bool alignRight, JPOINT *regular, JPOINT *final);

class TAVIK_API JRowPack : public JWindow {
public:
  JRowPack();
  ~JRowPack() override;
  void configure(bool force) override;
  void setValues(JArgList *list) override;

  // The next child created begins a new line.
  void newLine();
  JArray<int> const &getLineBreaks() const { return lineBreaks; }
  bool getAlignRight() const { return alignRight; }
  GridMargins margins() const;

  friend TAVIK_API JRowPack *MakeRowPack(JWindow *parent, JArgList *args);

protected:
  JArray<int> lineBreaks;
  int marginWidth;
  int marginHeight;
  int leftMargin, rightMargin;
  int topMargin, bottomMargin;
  bool alignRight;
};

TAVIK_API JRowPack *MakeRowPack(JWindow *parent, JArgList *args);
