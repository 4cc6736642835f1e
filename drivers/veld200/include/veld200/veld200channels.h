// The channel list of a VELD-200 configuration: every value of a sample
// record as the raw data header describes it (type, number within its type,
// byte offset and width, and for data channels the coil, slot, slice, driver
// and gain), in the order of the data stream. The tester announces it in the
// data set's header; the bits export writes it into its channel table.
#pragma once
#include <sampleio/tolvaranheader.h>
#include <veld200/veld200config.h>
#include <vector>

struct Veld200ChannelList {
  std::vector<ChannelInfo> channels; // in sample order, numbered from 0
  int bytes_per_sample = 0;

  int count() const { return static_cast<int>(channels.size()); }
};

// Index, flags and time; the data channels of the used slices; then RMS,
// gains, encoders and status of the used slots, each with its switch.
Veld200ChannelList Veld200Channels(Veld200Config const &cfg);

// Writes the list into the header's channel list, channel count, counts per
// type and bytes per sample; the rest of the header stays as it was.
void FillChannelList(Veld200Config const &cfg, TolvaranHeader &h);
