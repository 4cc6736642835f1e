// The bits export ("*.bit"): a fixed-size file for the instrument's own
// tools holding a head, the register image, the reference-null table and a
// table of the configuration's channels.
#pragma once
#include <veld200/veld200config.h>

int const VELD200_BITS_FILE_SIZE = 74956;
int const VELD200_BITS_IMAGE_OFFSET = 1024;
int const VELD200_BITS_REFNULL_OFFSET = 7168;
int const VELD200_BITS_CHANNELS_OFFSET = 9408;
// The channel table has room for this many channels; later ones are left out.
int const VELD200_BITS_MAX_CHAN = 512;
int const VELD200_BITS_ENTRY_SIZE = 128;

struct Veld200BitsResult {
  bool stored = false;
  int left_out = 0; // channels beyond the table's room
  JString message;  // for the dialog's message area when stored
};

// Writes the bits file of the configuration to path; a failure shows the box (16-1022).
Veld200BitsResult ExportVeld200Bits(Veld200Config const &cfg, JString const &path);
