// Frames of the plant control station link: assembling, decoding, answering.
#include <ktaacq/stationframe.h>
#include <cstdio>
#include <cstring>

namespace station {

// Bytes ahead of the STX are dropped, and the STX itself lands at index 0, so DecodeFrame can
// count its fixed indexes from it. True means the frame has ended, by an ETX or because MAX_FRAME
// characters are in; reset must then come before the next feed.
bool FrameAssembler::feed(char byte) {
  if (!started) {
    if (byte != STX) return false;
    started = true;
  }
  buf[len++] = byte;
  // The NUL after each byte keeps the buffer a valid string, which DecodeFrame needs because it
  // parses the payload with string functions.
  buf[len] = 0;
  return byte == ETX || len >= MAX_FRAME;
}

void FrameAssembler::reset() {
  len = 0;
  started = false;
  buf[0] = 0;
}

namespace {

// The ETX a command demands stands at its index and ends the frame.
bool EtxAt(char const *frame, int length, int index) { return length == index + 1 && frame[index] == ETX; }

// A "%3d" field: exactly three characters, digits after optional leading blanks.
bool NumberField(char const *field, int &value) {
  int i = 0;
  while (i < 3 && field[i] == ' ') ++i;
  // Three blanks hold no number, so the field fails instead of reading as 0.
  if (i == 3) return false;
  value = 0;
  for (; i < 3; ++i) {
    // A sign, or a blank after a digit, fails here: "  5" gives 5 and " 12" gives 12, but "1 2"
    // and "-12" are refused.
    if (field[i] < '0' || field[i] > '9') return false;
    value = value * 10 + (field[i] - '0');
  }
  return true;
}

// Fixed-width text fields hold exactly their width: a NUL inside one would cut it short.
bool FullWidth(char const *field, size_t width) { return std::strlen(field) == width; }

bool DecodeTubes(char const *payload, ControlPacket &packet) {
  char f[8][4] = {};
  if (splitf(payload, "AX%3sAY%3sBX%3sBY%3sCX%3sCY%3sDX%3sDY%3s", f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]) !=
      8)
    return false;
  int v[8];
  for (int i = 0; i < 8; ++i)
    if (!FullWidth(f[i], 3) || !NumberField(f[i], v[i])) return false;
  packet.init(CONTROL_TUBE_INFO);
  // The values lie in pairs, one pair per probe: p = 1 reads v[2] and v[3], the BX and BY fields.
  for (int p = 0; p < ControlTubeInfoPacket::NUM_PROBE; ++p) {
    ControlTubeInfo &t = packet.payload.tubeInfo[p];
    t.row = static_cast<int16_t>(v[2 * p]);
    t.column = static_cast<int16_t>(v[2 * p + 1]);
    // A zero in either coordinate turns the probe off; the frame as a whole stays valid.
    t.enabled = t.row != 0 && t.column != 0;
  }
  return true;
}

bool DecodeSummary(char const *payload, ControlPacket &packet) {
  char plant[8] = {}, comp[4] = {}, outage[8] = {}, leg[4] = {}, year[8] = {}, month[4] = {}, day[4] = {},
       disk[8] = {}, serial[4][16] = {};
  if (splitf(payload, "%5s%c%3s%c%4s/%2s/%2s%5sA%10sB%10sC%10sD%10s", plant, comp, outage, leg, year, month, day,
             disk, serial[0], serial[1], serial[2], serial[3]) != 12)
    return false;
  // The leg is missing from these width tests because the comparison below accepts only 'H' and
  // 'C', which rules out a NUL as well.
  if (!FullWidth(plant, 5) || !FullWidth(comp, 1) || !FullWidth(outage, 3) || !FullWidth(year, 4) ||
      !FullWidth(month, 2) || !FullWidth(day, 2) || !FullWidth(disk, 5))
    return false;
  for (auto &s : serial)
    if (!FullWidth(s, 10)) return false;
  int legValue;
  if (leg[0] == 'H') legValue = 1;
  else if (leg[0] == 'C') legValue = 0;
  else return false;
  // The packet is set up only after every field has passed, so a false return leaves it as the
  // caller gave it.
  packet.init(CONTROL_SUMMARY);
  ControlSummaryPacket &s = packet.payload.summary;
  std::memcpy(s.plant, plant, 5);
  std::memcpy(s.component, comp, 1);
  s.leg = legValue;
  std::memcpy(s.outage, outage, 3);
  // The frame carries the year first and the packet stores it last: 2024/03/05 becomes 03/05/2024.
  std::snprintf(s.date, sizeof s.date, "%.2s/%.2s/%.4s", month, day, year);
  std::memcpy(s.disk, disk, 5);
  for (int p = 0; p < 4; ++p) std::memcpy(s.probeSerial[p], serial[p], 10);
  return true;
}

// Commands '7' and 'b' name the four probes: the characters must be there, nothing more.
bool FourProbes(char const *payload) {
  char a, b, c, d;
  return splitf(payload, "A%cB%cC%cD%c", &a, &b, &c, &d) == 4 && a && b && c && d;
}

} // namespace

// Sorts a frame into ignored, rejected or accepted and fills in what the caller must do with it.
// It sends nothing itself: the caller acts on the packet, comment, direction and reply flags. The
// frame must be NUL-terminated, as FrameAssembler leaves it.
DecodedFrame DecodeFrame(char const *frame, int length, int direction) {
  DecodedFrame out;
  out.packet.init(CONTROL_NONE);
  out.direction = direction;
  // The length is tested before frame[2] is read. Frames without '1' in that place are ignored,
  // which is kept apart from a known command with a bad body.
  if (!frame || length < 3 || frame[2] != '1') {
    out.outcome = FRAME_IGNORED;
    return out;
  }
  char const *payload = frame + 3;
  bool ok = true;
  switch (frame[1]) {
  case '1': {
    ok = EtxAt(frame, length, 5) && payload[0] && payload[1];
    if (ok) {
      out.packet.init(CONTROL_CONFIG);
      // The frame names one two-character value, and every probe receives the same one.
      for (int p = 0; p < ControlConfigPacket::NUM_PROBE; ++p) std::memcpy(out.packet.payload.config[p], payload, 2);
    }
    break;
  }
  // The ETX index follows from the layout: three leading characters plus 69 of payload put it at
  // 72. EtxAt runs first, so the parser sees only frames of the exact length.
  case '2': ok = EtxAt(frame, length, 72) && DecodeSummary(payload, out.packet); break;
  case '3': ok = EtxAt(frame, length, 43) && DecodeTubes(payload, out.packet); break;
  case '4': {
    char text[COMMENT_SIZE + 1] = {};
    ok = EtxAt(frame, length, 20) && splitf(payload, "%17s", text) == 1 && FullWidth(text, COMMENT_SIZE);
    if (ok) {
      out.hasComment = true;
      out.comment = JString(text);
    }
    break;
  }
  case '5':
    ok = EtxAt(frame, length, 4);
    if (ok) {
      out.hasDirection = true;
      // Only 'D' gives -1; any other character counts as 1.
      out.direction = payload[0] == 'D' ? -1 : 1;
      // This command is answered with the file count, which takes the place of the usual
      // acknowledgement set at the end.
      out.fileCountReply = true;
    }
    break;
  case '7':
    ok = EtxAt(frame, length, 11) && FourProbes(payload);
    if (ok) {
      out.packet.init(CONTROL_START_STOP);
      out.packet.payload.ints[0] = 1;
      // The start packet carries the direction passed in by the caller, that is, the one in force
      // before this frame.
      out.packet.payload.ints[1] = direction;
    }
    break;
  case '8':
    ok = EtxAt(frame, length, 3);
    if (ok) out.packet.init(CONTROL_START_STOP);
    break;
  case 'a': ok = EtxAt(frame, length, 3); break;
  case 'b':
    ok = EtxAt(frame, length, 11) && FourProbes(payload);
    if (ok) {
      out.packet.init(CONTROL_TESTERS_ON);
      out.packet.payload.ints[0] = 1;
    }
    break;
  default: break; // acknowledged only
  }
  if (!ok) {
    // A decoder may have failed partway, so everything a caller could act on goes back to its
    // starting value.
    out.packet.init(CONTROL_NONE);
    out.hasComment = out.hasDirection = false;
    out.direction = direction;
    out.outcome = FRAME_REJECTED;
    return out;
  }
  out.outcome = FRAME_ACCEPTED;
  out.acknowledge = !out.fileCountReply;
  return out;
}

std::string RequestFrame(char const *twoLetters) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%c00%.2s%c", STX, twoLetters, ETX);
  return buf;
}

std::string FileCountFrame(int files) {
  if (files < 0) files = 0;
  if (files > 999) files = 999; // the field holds three digits
  char buf[16];
  // The count is zero-padded to three digits: 7 files give "60S007" between STX and ETX. The
  // clamping above keeps the width fixed.
  std::snprintf(buf, sizeof buf, "%c60S%03d%c", STX, files, ETX);
  return buf;
}

std::string AcknowledgeFrame(char const *frame, int length) {
  std::string out(frame, static_cast<size_t>(length));
  // The acknowledgement is the received frame sent back with its third character changed, so "31"
  // after the STX returns as "30" with the payload untouched.
  if (length > 2) out[2] = '0';
  return out;
}

bool IsValidControlDate(char const *text, int size) {
  if (!text || size < 10) return false;
  for (int i = 0; i < 10; ++i) {
    bool slash = i == 2 || i == 5;
    if (slash ? text[i] != '/' : (text[i] < '0' || text[i] > '9')) return false;
  }
  // A buffer of exactly ten characters needs no terminator; a longer one must end right after the
  // date.
  if (size > 10 && text[10] != 0) return false;
  int month = (text[0] - '0') * 10 + (text[1] - '0');
  int day = (text[3] - '0') * 10 + (text[4] - '0');
  int year = ((text[6] - '0') * 10 + (text[7] - '0')) * 100 + (text[8] - '0') * 10 + (text[9] - '0');
  if (year < 1970 || year > 2037 || month < 1 || month > 12 || day < 1) return false;
  static int const DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // February gains a day in leap years: 02/29/2024 passes, while 02/29/2023 fails because the last
  // day stays 28.
  int last = DAYS[month - 1] + (month == 2 && leap ? 1 : 0);
  return day <= last;
}

} // namespace station
