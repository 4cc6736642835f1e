// AutoOptions: when unattended screening stops, whether a file without
// findings gets an "NDD" entry, whether old entries are offered for deletion,
// how many entries one file may collect, and the current sort's file
// ("config\autojudge\autojudge.opt" of the project).
#pragma once
#include <tavik/optionfile.h>

class AutoOptions : public OptionFile {
public:
  bool enter_ndd;
  bool on_standard;
  bool on_error;
  bool on_message;
  bool on_config_change;
  bool on_zero_length;
  bool on_locate_error;
  int max_calls;
  bool reserved;
  bool clear_existing;
  JString sort_file; // relative to the project folder

  AutoOptions();
  void IO(JFile &f, int version) override;

private:
  void ioFields(JFile &f);
};

extern AutoOptions AutoOpt;
