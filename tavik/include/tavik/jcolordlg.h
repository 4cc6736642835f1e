// The colour chooser and the process-wide custom colours. JColorDlg runs the
// system colour dialog with its custom-colour part open; the 16 custom colours
// are the option file CustColorOpt ("Custom Color Options", version 1), which
// programs load from their own configuration folder and which every accepted
// colour dialog stores again.
#pragma once
#include <tavik/optionfile.h>
#include <commdlg.h>

class JWindow;

class TAVIK_API CustomColorOptions : public OptionFile {
public:
  enum { NUM_COLORS = 16 };

  CustomColorOptions();
  // The 16 colours as 32-bit values, whatever the version. A file that ends
  // early leaves the colours as they were.
  void IO(JFile &f, int version) override;
  COLORREF &operator[](int i) { return colors[i]; }
  COLORREF operator[](int i) const { return colors[i]; }
  COLORREF *getColors() { return colors; }

private:
  COLORREF colors[NUM_COLORS];
};

// The toolkit's one instance, shared by every colour dialog and colour prompt.
extern TAVIK_API CustomColorOptions CustColorOpt;

class TAVIK_API JColorDlg {
public:
  JColorDlg();
  // Starts at *colour; true with *colour changed when the user accepts (the
  // custom colours are stored then), false when he cancels (they are loaded
  // again, which undoes edits made in the dialog).
  bool choose(JWindow *owner, COLORREF *colour);
  CHOOSECOLORW const &getRecord() const { return record; }

private:
  CHOOSECOLORW record;
};
