/*
 * Lays out the channels that one sample of a configuration holds. Each channel passes through
 * ChannelWalk::add, which numbers it and places it at the next free byte, so the order of the
 * calls in Veld200Channels is the layout of the sample. Index, flags and time come first, then the
 * data channels, then the optional rms, gain, encoder and status channels. FillChannelList copies
 * the result into a header, cut to the room there.
 */
#include "wordmath.h"
#include <veld200/veld200channels.h>

namespace {

// Appends channels in sample order, each at the end of the ones before it.
class ChannelWalk {
public:
  explicit ChannelWalk(Veld200ChannelList &list) : list(list) {}

  // Adds a channel and returns it for the caller to complete. The reference points into the
  // vector, so it holds until the next add, which may move the elements. The type indexes perType
  // and must lie in 0 to CHAN_FLAGS.
  ChannelInfo &add(int type, int width, int slot = 0) {
    ChannelInfo c;
    c.num = static_cast<uint16_t>(list.count());
    c.type = static_cast<uint16_t>(type);
    // Counts within the type, while num counts over the whole list.
    c.index = static_cast<uint16_t>(perType[type]++);
    c.offset = static_cast<uint16_t>(list.bytes_per_sample);
    c.size = static_cast<uint16_t>(width);
    c.slot = static_cast<uint16_t>(slot);
    // With index, flags and time on, their offsets are 0, 4 and 8, and the first data channel
    // starts at 16.
    list.bytes_per_sample += width;
    list.channels.push_back(c);
    return list.channels.back();
  }

private:
  Veld200ChannelList &list;
  int perType[CHAN_FLAGS + 1] = {};
};

// Goes by slot, then slice, then coil. Veld200Config::channelNumber counts in the same order, so a
// change here must be made there too.
void DataChannels(ChannelWalk &walk, Veld200Config const &cfg) {
  for (int i = 0; i < NUM_VELD_SLOT; ++i) {
    Veld200Slot const &slot = cfg.slots[i];
    for (int j = 0; j < NUM_VELD_SLICE; ++j) {
      Veld200Slice const &slice = slot.slices[j];
      if (!slice.isUsed()) continue;
      for (int k = 0; k < NUM_VELD_COIL; ++k) {
        if (!slice.coil_on[k]) continue;
        ChannelInfo &c = cfg.bit32_mode ? walk.add(CHAN_DATA32, 8, i) : walk.add(CHAN_DATA16, 4, i);
        c.freq = static_cast<uint32_t>(wordmath::Trunc64(slice.freq)); // whole Hz
        // Coils are numbered from 1 in the channel, from 0 in the configuration.
        c.tester_coil = static_cast<uint16_t>(k + 1);
        c.probe_coil = slot.probe_coil[k];
        c.slice = static_cast<uint16_t>(j);
        c.driver = static_cast<uint16_t>(slice.driver);
        c.drive_gain = static_cast<float>(slice.drive_gain);
        c.coil_gain = static_cast<int16_t>(slot.gain_index[k]);
        c.coil_mode = static_cast<uint16_t>(cfg.coils[k].mode);
      }
    }
  }
}

// One channel of the type per coil each used slot samples.
void CoilChannels(ChannelWalk &walk, Veld200Config const &cfg, int type, int width) {
  for (int i = 0; i < NUM_VELD_SLOT; ++i)
    for (int k = 0; k < NUM_VELD_COIL; ++k) {
      // A coil that two slices of a slot share gets one channel here, but two from DataChannels.
      if (!cfg.slots[i].usesCoil(k)) continue;
      ChannelInfo &c = walk.add(type, width, i);
      c.tester_coil = static_cast<uint16_t>(k + 1);
      c.probe_coil = 0;
    }
}

void EncoderChannels(ChannelWalk &walk, Veld200Config const &cfg) {
  for (int i = 0; i < NUM_VELD_SLOT; ++i)
    for (int e = 0; e < NUM_VELD_ENCODER; ++e) {
      if (!cfg.slots[i].usesEncoder(e)) continue;
      ChannelInfo &c = walk.add(CHAN_ENC, 4, i);
      // The encoder number is kept from 0, unlike the coil numbers.
      c.tester_coil = static_cast<uint16_t>(e);
      c.probe_coil = 0;
    }
}

void StatusChannels(ChannelWalk &walk, Veld200Config const &cfg) {
  for (int i = 0; i < NUM_VELD_SLOT; ++i)
    if (cfg.slots[i].isUsed()) walk.add(CHAN_STAT, 4, i);
}

} // namespace

Veld200ChannelList Veld200Channels(Veld200Config const &cfg) {
  Veld200ChannelList list;
  ChannelWalk walk(list);
  if (cfg.use_index_chan) walk.add(CHAN_IDX, 4);
  if (cfg.use_flags_chan) walk.add(CHAN_FLAGS, 4);
  if (cfg.use_time_chan) walk.add(CHAN_TIME, 8);
  DataChannels(walk, cfg);
  if (cfg.use_rms_chans) CoilChannels(walk, cfg, CHAN_RMS, 8);
  if (cfg.use_gain_chans) CoilChannels(walk, cfg, CHAN_GAIN, 2);
  if (cfg.use_encoder_chans) EncoderChannels(walk, cfg);
  if (cfg.use_status_chans) StatusChannels(walk, cfg);
  return list;
}

void FillChannelList(Veld200Config const &cfg, TolvaranHeader &h) {
  Veld200ChannelList list = Veld200Channels(cfg);
  // At most 851 channels: 512 data channels and the auxiliary channels of 16 slots.
  int n = list.count() < TolvaranHeader::MAX_CHAN ? list.count() : TolvaranHeader::MAX_CHAN;
  for (int i = 0; i < n; ++i) h.chan[i] = list.channels[i];
  h.num_chan = static_cast<uint32_t>(n);
  h.bytes_per_sample = static_cast<uint32_t>(list.bytes_per_sample);
  h.computeChanCounts();
}
