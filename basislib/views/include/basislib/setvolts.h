// Setting a channel's volts from a measured signal: the "Set Volts" dialog
// takes the volts the measured signal should read and gives the channel (and,
// by choice, its coil's channels or every channel) the conversion that makes
// it read so. SetVoltsOptions keeps the dialog's choices in
// "config\system\set_volts.opt".
#pragma once
#include <basislib/basislib.h>
#include <tavik/jdialog.h>
#include <tavik/optionfile.h>

class Channel;
class DataSet;
class JEditPrompt;
class JToggleButton;
class ToggleButtonEvent;

enum SetVoltsPropagate { SAME_VOLTS = 0, SAME_RATIO = 1 };
enum SetVoltsWhichChans { THIS_CHANNEL = 0, THIS_COIL = 1, ALL_CHANNELS = 2 };

class BASISLIB_API SetVoltsOptions : public OptionFile {
public:
  static constexpr int VERSION = 1;

  int propagate;   // SetVoltsPropagate
  int which_chans; // SetVoltsWhichChans
  float volts;     // the last volts entered

  SetVoltsOptions();
  // A failed read leaves the fields as they were.
  void IO(JFile &f, int version) override;
};

// What applying a volts value did.
enum SetVoltsOutcome {
  VOLTS_SET,           // the channel's conversion was set and passed on
  VOLTS_RESET_ALL,     // 0 entered: every channel got 0.01
  VOLTS_OUT_OF_RANGE,  // nothing changed
  VOLTS_NO_AMPLITUDE   // the channel has no measured amplitude: nothing changed
};

// The number at the start of a prompt's text; 0 when it does not begin with one.
BASISLIB_API double LeadingNumber(wchar_t const *text);

// Applies the volts to the data set's channels as the options choose; no
// window, no message.
BASISLIB_API SetVoltsOutcome ApplyVolts(DataSet &ds, Channel &chan, int propagate, int whichChans, double volts);

class BASISLIB_API SetVoltsDlg : public JDialog {
public:
  SetVoltsDlg(JWindow *parent, DataSet *ds, Channel *chan);
  ~SetVoltsDlg() override;
  void okHandler() override;
  void cancelHandler() override;

  SetVoltsOptions const &getOptions() const { return options; }
  JEditPrompt *getVoltsPrompt() const { return voltsPrompt; }
  JToggleButton *getPropagateToggle(int i) const { return propagateToggles[i]; }
  JToggleButton *getWhichToggle(int i) const { return whichToggles[i]; }

  void toggleHandler(JWindow *w, ToggleButtonEvent *e);

private:
  JWindow *makeChoiceFrame(char const *title, wchar_t const *const *labels, int n, JToggleButton **toggles);
  void showChoices();

  DataSet *data_set;
  Channel *channel;
  SetVoltsOptions options;
  JEditPrompt *voltsPrompt;
  JToggleButton *propagateToggles[2];
  JToggleButton *whichToggles[3];
};

// Opens the dialog modally for the channel when the toggle is set; mirrored by the toggle.
BASISLIB_API void SetVolts(JWindow *parent, JToggleButton *toggle, DataSet *ds, Channel *chan);
