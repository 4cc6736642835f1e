// The link's wire format: a request is "QFCP", the int32 type, the int32
// payload length and the payload (little-endian, as the packet lies in
// memory); the answer is an int32 status (1 taken, 0 refused), an int32 text
// length and the narrow text.
#pragma once
#include <remotekit/controlpacket.h>
#include <winsock2.h>
#include <string>

namespace remotewire {

int const HEADER_SIZE = 12;
int const MAX_REPLY = 256;
int const IO_TIMEOUT_MS = 5000;

void StartWinsock();
// A request from its bytes; false with a reason when it is malformed.
bool DecodeHeader(unsigned char const *header, ControlPacketType &type, int &length, std::string &why);
std::string EncodeRequest(ControlPacket const &packet);
std::string EncodeReply(bool taken, std::string const &text);

} // namespace remotewire
