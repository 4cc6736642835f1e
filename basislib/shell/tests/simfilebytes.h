// The data file the acquisition panel must write for a tube acquired from
// the simulated tester, field by field from the record: the header as the
// panel fills it from the project, the test options and the tester's
// configuration, with its sizes as written at stop, then the samples as the
// tester delivered them from its first.
#pragma once
#include "../../../sampleio/tests/sampleio_bytes.h"
#include <basislib/project.h>
#include <basislib/testoptions.h>
#include <sampleio/tolvaranheader.h>
#include <simtester/simtester.h>
#include <tavik/jstring.h>
#include <string>
#include <vector>

namespace simfile {

inline std::wstring W(JString const &s) { return std::wstring(static_cast<wchar_t const *>(s), s.length()); }

// What differs from file to file.
struct Tube {
  unsigned cal = 0;
  int leg = 1;
  unsigned entry = 0;
  unsigned row = 1, col = 1, sec = 0;
  std::wstring fileName;
  int acqTime = 0;
  std::wstring comment;
};

// The header of a tube at the tester's rate, with a pusher on the probe.
inline fixture::Header Header(Tube const &t, int rate) {
  using namespace simtester;
  fixture::Header h;
  h.site = {W(Proj.site.owner_name), W(Proj.site.site_code), Proj.site.unit_number, W(Proj.site.comp_name),
            Proj.site.time_zone};
  h.outage_name = W(Proj.outage);
  h.outage_date = Proj.created.getSeconds();
  h.cal_num = t.cal;
  h.leg = t.leg;
  h.entry_number = t.entry;
  h.row = t.row;
  h.col = t.col;
  h.sec = t.sec;
  h.file_name = t.fileName;
  h.soft_rev = L"Tolvaran QuellaFORM 6.2";
  h.zone_offset = GetProcessTimeZone();
  h.acq_time = t.acqTime;
  h.pusher_type = L"SIMULATED PUSHER";
  h.pusher_dir = TestOpt.acquireDuring;
  h.probe_speed = TestOpt.acquireSpeed;
  h.rpc_rpm = static_cast<unsigned>(TestOpt.rpcSpeed);
  h.tester_type = L"SIMULATED";
  h.tester_serial = L"SIM-0001";
  h.sample_rate = rate;
  h.bytes_per_sample = BYTES_PER_SAMPLE;
  h.config_name = L"SIM-" + std::to_wstring(rate);
  h.conv_format = L"Tolvaran";
  h.comment = t.comment;
  auto chan = [](int num, int type, int index, int offset, unsigned freq, int coil, int mode) {
    fixture::Chan c;
    c.num = num, c.type = type, c.index = index, c.offset = offset, c.size = 4, c.freq = freq;
    c.tester_coil = c.probe_coil = coil, c.coil_mode = mode;
    return c;
  };
  h.chans.push_back(chan(0, 0, 0, IDX_OFFSET, 0, 0, 0));
  unsigned const freq[] = {400000, 400000, 100000, 100000};
  for (int c = 0; c < NUM_DATA_CHAN; ++c)
    h.chans.push_back(chan(c + 1, 2, c, DATA_OFFSET + 4 * c, freq[c], c % 2 + 1, c % 2 ? 1 : 2));
  h.chans.push_back(chan(5, 2, NUM_DATA_CHAN, TRIGGER_OFFSET, 0, 5, 3));
  h.chans.push_back(chan(6, 6, 0, ENCODER_OFFSET, 0, 0, 0));
  return h;
}

// The bytes of the header alone, as written when the file opens.
inline size_t HeaderBytes(fixture::Header const &h) { return fixture::DataFile(h).size(); }

// The whole file of that many samples: the header with file_size,
// data_offset and num_sample rewritten, then samples 0, 1, ...
inline std::vector<uint8_t> File(fixture::Header h, size_t samples, int rate) {
  size_t headerBytes = HeaderBytes(h);
  h.data_offset = static_cast<unsigned>(headerBytes);
  h.num_sample = static_cast<unsigned>(samples);
  h.file_size = static_cast<unsigned>(headerBytes + samples * simtester::BYTES_PER_SAMPLE);
  std::vector<uint8_t> bytes = fixture::DataFile(h).get();
  unsigned char sample[simtester::BYTES_PER_SAMPLE];
  for (size_t i = 0; i < samples; ++i) {
    simtester::SimSample(sample, static_cast<uint32_t>(i), rate, 0);
    bytes.insert(bytes.end(), sample, sample + sizeof sample);
  }
  return bytes;
}

// The samples a file of that size holds after the header; -1 when it holds no whole number of them.
inline long long SamplesIn(size_t fileBytes, fixture::Header const &h) {
  size_t headerBytes = HeaderBytes(h);
  if (fileBytes < headerBytes || (fileBytes - headerBytes) % simtester::BYTES_PER_SAMPLE) return -1;
  return static_cast<long long>((fileBytes - headerBytes) / simtester::BYTES_PER_SAMPLE);
}

// Where two byte strings first differ (their common length when one is the other's start).
inline size_t FirstDifference(std::vector<uint8_t> const &a, std::vector<uint8_t> const &b) {
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  return at;
}

} // namespace simfile
