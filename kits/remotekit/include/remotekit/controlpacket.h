// ControlPacket: what the plant control station (or its emulator) asks of the
// acquisition screen: a 32-bit type and a payload laid out as below. Text
// fields are narrow and bounded by their size, with or without a NUL.
#pragma once
#include <remotekit/remotekit.h>
#include <tavik/jstring.h>
#include <cstdint>

typedef int32_t ControlPacketType;
enum : ControlPacketType {
  CONTROL_NONE = 0,
  CONTROL_SUMMARY = 1,
  CONTROL_CONFIG = 2,
  CONTROL_TUBE_INFO = 3,
  CONTROL_TESTERS_ON = 4,
  CONTROL_START_STOP = 5,
};

// A text field of `size` bytes as text: up to the first NUL or the whole field.
REMOTEKIT_API JString ControlFieldText(char const *field, int size);
// Copies text into a field, cut to size - 1 characters and NUL-padded.
REMOTEKIT_API void SetControlField(char *field, int size, JString const &text);

#pragma pack(push, 1)
struct REMOTEKIT_API ControlSummaryPacket {
  char plant[40];
  char component[16];
  int32_t unit;
  int32_t leg; // 0 outlet (cold leg), 1 inlet (hot leg)
  char outage[16];
  char date[12]; // "MM/DD/YYYY"
  char disk[8];  // "AH" and three digits
  char probeSerial[4][16];

  void init();
};

struct REMOTEKIT_API ControlConfigPacket {
  enum { NAME_SIZE = 32, NUM_PROBE = 4 };
  char names[NUM_PROBE][NAME_SIZE];

  void init();
  char (&operator[](int probe))[NAME_SIZE] { return names[probe]; }
};

struct REMOTEKIT_API ControlTubeInfo {
  bool enabled;
  char unused[3];
  int16_t cal;
  int16_t section;
  int16_t row;
  int16_t column;
  char comment[16];
};

struct REMOTEKIT_API ControlTubeInfoPacket {
  enum { NUM_PROBE = 4 };
  ControlTubeInfo tubes[NUM_PROBE];

  void init();
  ControlTubeInfo &operator[](int probe) { return tubes[probe]; }
  ControlTubeInfo const &operator[](int probe) const { return tubes[probe]; }
};
#pragma pack(pop)

static_assert(sizeof(ControlSummaryPacket) == 164, "summary packet layout");
static_assert(sizeof(ControlTubeInfo) == 28, "tube-info record layout");
static_assert(sizeof(ControlTubeInfoPacket) == 112, "tube-info packet layout");
static_assert(sizeof(ControlConfigPacket) == 128, "config packet layout");

class REMOTEKIT_API ControlPacket {
public:
  enum { PAYLOAD_SIZE = sizeof(ControlSummaryPacket) };

  ControlPacketType type;
  union {
    unsigned char bytes[PAYLOAD_SIZE];
    int32_t ints[PAYLOAD_SIZE / 4];
    ControlSummaryPacket summary;
    ControlConfigPacket config;
    ControlTubeInfoPacket tubeInfo;
  } payload;

  explicit ControlPacket(ControlPacketType type = CONTROL_NONE);
  explicit ControlPacket(ControlSummaryPacket const &summary);
  explicit ControlPacket(ControlConfigPacket const &config);
  explicit ControlPacket(ControlTubeInfoPacket const &tubeInfo);

  // The type and an all-zero payload.
  void init(ControlPacketType newType);
  // The payload bytes that the type uses (0 for an unknown type).
  static int PayloadSize(ControlPacketType type);

  // Types 4 and 5.
  bool on() const { return payload.ints[0] != 0; }
  bool start() const { return payload.ints[0] != 0; }
  int direction() const { return payload.ints[1]; }

  // Delivers the packet to the listener at the address ("host" or "host:port";
  // the default port when none is given) and waits for its answer. The reply
  // text says what went wrong on failure.
  bool send(JString const &address, JString &reply) const;
};

// A whole request as the link carries it ("QFCP", int32 type, int32 payload
// length, the payload): false with the reason when it is not one, leaving the
// packet of type 0.
REMOTEKIT_API bool DecodeControlRequest(unsigned char const *bytes, size_t size, ControlPacket &packet,
                                        JString &why);
