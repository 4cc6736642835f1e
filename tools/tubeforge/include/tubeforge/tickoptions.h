// The parameters of map ticks: TickParam for one kind of tick (row or column
// ticks), TickOptions the option file that keeps both kinds, and the two
// option files of the program, "auto" (Auto Compute Ticks) and "manual" (Add
// Selected). A project keeps them in "config\tubeforge"; without a project
// (a component file opened by itself) they lie in the installation's config folder.
#pragma once
#include <tavik/optionfile.h>

struct TickParam {
  bool used;          // automatic ticks of this kind are made
  bool firstAlways;   // the first line of each block gets a tick
  bool lastAlways;    // the last line of each block gets a tick
  int firstLastBy;    // what a block is: 2 section, 3 group
  bool alignEnds;     // the ends of each group's ticks are aligned after placing
  int inc;            // lines whose number is a multiple get a tick; 0 none by number
  double tickLength;  // shortest tick, model units
  double maxLength;   // longest tick
  double closestTube; // smallest distance from a tick's end to any tube centre

  explicit TickParam(bool used = true);
  // int32 record version (1; not looked at when read), then the fields.
  void IO(JFile &f);
  // The maximum length at least 0.1 above the tick length, as the dialog keeps it.
  void keepLengthsApart();
};

class TickOptions : public OptionFile {
public:
  enum { ROW = 0, COL = 1 };
  TickParam param[2]; // row ticks, then column ticks

  explicit TickOptions(char const *shortName);
  TickOptions(TickOptions const &src) = default;
  TickOptions &operator=(TickOptions const &src) = default;
  ~TickOptions() override;
  // Both records are read aside and taken over only when both were read.
  void IO(JFile &f, int version) override;
  // Points the file name at the folder of the current mode (project or file).
  void locate();
  char const *getShortName() const { return shortName; }

private:
  char const *shortName;
};

// "config\tubeforge\<name>_tick.opt", or "[TOLVARAN_DIR]\config\<name>_tick.opt" in file mode.
JString TickOptionFile(char const *shortName, bool fileMode);

extern TickOptions AutoTickOpt;
extern TickOptions ManualTickOpt;
