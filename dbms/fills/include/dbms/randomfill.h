// The random fill ("RAND FILL", button RANDOM): a legend entry that picks a
// random share (or a fixed number) of the tubes in its region and of its
// tube kind, for the random samples of inspection plans. A fixed seed
// repeats the pick over the same candidates; the generator is the classic
// run-time one (FillRandom), so that old maps pick the same tubes.
#pragma once
#include <dbms/mapfill.h>
#include <tavik/jdialog.h>
#include <tavik/optionfile.h>

class JComboBox;
class JPromptBase;
template <class T> class JRangeBtn;

// The linear congruential generator of the Windows C run time: state s,
// s := s * 214013 + 2531011 (mod 2^32), each draw bits 16 to 30 of the new
// state (0 to 32767). One process-wide generator, as srand and rand are.
class FillRandom {
public:
  static unsigned const MAX_DRAW = 32767;
  static void seed(unsigned s) { state = s; }
  static int next() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
  }
  // A draw evenly spread over 0 .. n - 1: up to 32768 a plain draw modulo n
  // (the classic pick, so that stored seeds keep their tubes); above, two
  // successive draws joined into 30 bits, with the draws that would favour
  // the low values thrown back.
  static int below(int n);

private:
  static unsigned state;
};

class PcntFill : public MapFill {
public:
  int percent;      // 0 to 100, with percentMode
  int tubeCount;    // without percentMode
  int region;       // FillRegion
  int tubeKind;     // FillTubes
  int percentMode;  // 1: percent of the candidates, 0: tubeCount tubes
  int randomSeed;   // 1: a new seed at every selection
  unsigned seed;    // the seed of the last selection

  PcntFill();
  void IO(JFile &f, int entryVersion) override;
  MapFill *clone() const override { return new PcntFill(*this); }
  void readOldFormat(JFile &f) override;
  bool edit(DBase *db) override;
  // The pick; false (and no tubes) when no tube is a candidate. Too few
  // candidates for the target show (3, 1089) and keep what was picked.
  bool apply(DBase *db) override;
  // "%3d%% Fill" or "%d Tubes Fill".
  JString describe() const;
  // The seven own values of another random fill.
  void takeValues(PcntFill const &from);

  // The most attempts one selection makes.
  static int const MAX_ATTEMPTS = 1000000;
};

class PcntFillType : public MapFillType {
public:
  PcntFillType() : MapFillType(L"RAND FILL", L"RANDOM") {}
  MapFill *create() override { return new PcntFill; }
  bool createWithDialog(DBase *db, JToggleButton *toggle) override;
};

extern PcntFillType PcntFillTypeObject;

// "config\dbms\random_fill.opt": the values of the last new random fill.
class PcntFillOptions : public OptionFile {
public:
  PcntFillOptions();
  void IO(JFile &f, int version) override;
  PcntFill values; // only the seven own values count
};

extern PcntFillOptions PcntFillOpt;

// "Random Fill": the dialog of a new random fill (entry null) or of an entry.
class PercentFillDlg : public JDialog {
public:
  PercentFillDlg(DBase *db, PcntFill *entry);
  void okHandler() override;
  void cancelHandler() override;

  void showValues();
  void readControls();
  void modeEvent(JWindow *w, MouseEvent *e);
  void valueEvent(JWindow *w, MouseEvent *e);

  PcntFill working;
  JComboBox *regionBox, *tubeBox;
  JToggleButton *randomSeedBox;
  JRangeBtn<unsigned long> *seedPrompt;
  JPromptBase *modePrompt, *valuePrompt;

private:
  void showScope();
  DBase *db;
  PcntFill *entry;
};
