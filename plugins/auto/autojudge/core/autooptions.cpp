/*
 * Holds the options of the automatic analysis in one global object, with their defaults, and moves
 * them to and from their file. ioFields serves both directions.
 */
#include <autojudge/autooptions.h>
#include <tavik/jfile.h>

AutoOptions AutoOpt;

AutoOptions::AutoOptions()
    : enter_ndd(false), on_standard(false), on_error(false), on_message(false), on_config_change(true),
      on_zero_length(false), on_locate_error(true), max_calls(1000), reserved(true), clear_existing(false) {
  fileName = L"config\\autojudge\\autojudge.opt";
  typeName = L"Auto Rule-Based Options";
  version = 1;
}

// Every version has the same fields. Reading goes into a copy, so that a file
// that ends early leaves the options as they were.
void AutoOptions::IO(JFile &f, int) {
  if (f.IOMode() != 1) {
    ioFields(f);
    return;
  }
  AutoOptions read(*this);
  read.ioFields(f);
  // Copied one by one, so a new field must be added here as well as in ioFields and the
  // constructor.
  enter_ndd = read.enter_ndd;
  on_standard = read.on_standard;
  on_error = read.on_error;
  on_message = read.on_message;
  on_config_change = read.on_config_change;
  on_zero_length = read.on_zero_length;
  on_locate_error = read.on_locate_error;
  max_calls = read.max_calls;
  reserved = read.reserved;
  clear_existing = read.clear_existing;
  sort_file = read.sort_file;
}

// The order of these calls is the file layout; changing it makes existing files unreadable.
void AutoOptions::ioFields(JFile &f) {
  f.IO(&enter_ndd);
  f.IO(&on_standard);
  f.IO(&on_error);
  f.IO(&on_message);
  f.IO(&on_config_change);
  f.IO(&on_zero_length);
  f.IO(&on_locate_error);
  f.IO(&max_calls);
  f.IO(&reserved);
  f.IO(&clear_existing);
  f.IO(&sort_file);
}
