// The plant control station's frames: STX, a command character, a flag ('1'
// on the station's commands, '0' on everything the screen sends), a payload of
// fixed layout and ETX; no length field and no checksum, so the place of the
// ETX is the length check. Reading, decoding and the frames the screen sends;
// none of it touches a window, a data set or the project.
#pragma once
#include <ktaacq/ktaacq.h>
#include <remotekit/controlpacket.h>
#include <tavik/jstring.h>
#include <string>

namespace station {

char const STX = 0x02;
char const ETX = 0x03;
int const FRAME_BUFFER = 1024;
int const MAX_FRAME = FRAME_BUFFER - 1; // bytes stored of one frame, STX to ETX
int const COMMENT_SIZE = 17;            // characters of command '4'

// Gathers one frame from bytes read one at a time: bytes before the STX are
// skipped; from the STX on every byte is kept up to and including the first
// ETX, or until MAX_FRAME bytes are kept.
class KTAACQ_API FrameAssembler {
public:
  FrameAssembler() { reset(); }
  // True when the byte completed a frame.
  bool feed(char byte);
  // Drops the partial frame (after a failed read or a time-out).
  void reset();
  int length() const { return len; }
  char const *data() const { return buf; } // NUL-terminated

private:
  char buf[FRAME_BUFFER];
  int len;
  bool started;
};

enum FrameOutcome {
  FRAME_IGNORED = 0,  // not a command of the station (flag other than '1'): no answer
  FRAME_REJECTED = 1, // its ETX or fields do not match its command: no answer, no packet
  FRAME_ACCEPTED = 2
};

// What one frame asks for. The packet is of type 0 unless the command makes one.
struct KTAACQ_API DecodedFrame {
  FrameOutcome outcome = FRAME_REJECTED;
  bool acknowledge = false;    // the frame goes back with flag '0'
  bool fileCountReply = false; // command '5': the file count goes back instead
  bool hasComment = false;     // command '4'
  JString comment;
  bool hasDirection = false;   // command '5'
  int direction = -1;
  ControlPacket packet;
};

// Decodes a frame of `length` bytes (STX to ETX, NUL after them); `direction`
// is the one a start (command '7') carries: the last one command '5' gave.
KTAACQ_API DecodedFrame DecodeFrame(char const *frame, int length, int direction);

// The frames the screen sends.
KTAACQ_API std::string RequestFrame(char const *twoLetters);
KTAACQ_API std::string FileCountFrame(int files);
KTAACQ_API std::string AcknowledgeFrame(char const *frame, int length);

// "MM/DD/YYYY" of a real calendar day (years 1970 to 2037, the range the
// toolkit's dates hold); false for anything else.
KTAACQ_API bool IsValidControlDate(char const *text, int size);

} // namespace station
