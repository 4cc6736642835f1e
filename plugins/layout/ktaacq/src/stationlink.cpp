// The reader thread of the plant control station link.
#include <ktaacq/stationlink.h>
#include <cstdio>

using namespace station;

namespace {
// Reads wait in short slices so that closing the line ends a read at once;
// READ_TIMEOUT_MS without a byte still counts as one time-out.
DWORD const READ_SLICE_MS = 100;
DWORD const WRITE_TIMEOUT_MS = 6000;
DWORD const DRIVER_QUEUE = 1024;
} // namespace

StationLink::StationLink(HWND owner) : owner(owner) {}

StationLink::~StationLink() { stop(); }

void StationLink::start(int portNumber, int startDirection) {
  // The old reader must be joined first: assigning to a thread that is still joinable ends the
  // program, and direction is a plain field that the reader also uses.
  stop();
  stopping.store(false);
  direction = startDirection;
  // Set before the thread exists, so that a reader which fails at once can clear it without being
  // overwritten here.
  running.store(true);
  reader = std::thread([this, portNumber] { readerLoop(portNumber); });
}

// Blocks until the reader has left its loop, which can take a read slice or a pending write. It
// must not be called on the reader thread, which cannot join itself.
void StationLink::stop() {
  stopping.store(true);
  if (reader.joinable()) reader.join();
  running.store(false);
}

std::deque<StationLink::Item> StationLink::take() {
  std::lock_guard<std::mutex> hold(lock);
  std::deque<Item> out;
  // Swapping empties the queue in one short step under the lock. As one call takes everything, a
  // message posted for an earlier item may find nothing left.
  out.swap(items);
  return out;
}

void StationLink::handOver(Item const &item) {
  {
    std::lock_guard<std::mutex> hold(lock);
    items.push_back(item);
  }
  // Posted after the lock is released and without waiting for the owner, so the reader can still
  // finish while the owner is blocked in stop.
  PostMessageW(owner, STATION_ITEMS_MSG, 0, 0);
}

bool StationLink::openPort(int portNumber, DWORD &error) {
  wchar_t name[32];
  std::swprintf(name, 32, L"\\\\.\\COM%d", portNumber);
  port = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (port == INVALID_HANDLE_VALUE) {
    error = GetLastError();
    return false;
  }
  open.store(true);
  DCB dcb;
  dcb.DCBlength = sizeof dcb;
  // GetCommState comes before BuildCommDCBW because the string changes only some settings and the
  // rest must hold valid values.
  if (!SetupComm(port, DRIVER_QUEUE, DRIVER_QUEUE) || !GetCommState(port, &dcb) ||
      !BuildCommDCBW(L"9600,n,8,1,p", &dcb) || !SetCommState(port, &dcb)) {
    // The error is saved before closePort, whose CloseHandle could replace it.
    error = GetLastError();
    closePort();
    return false;
  }
  COMMTIMEOUTS t = {};
  // With both of these at MAXDWORD, a read returns at once when a byte is waiting and otherwise
  // waits up to READ_SLICE_MS for one.
  t.ReadIntervalTimeout = MAXDWORD;
  t.ReadTotalTimeoutMultiplier = MAXDWORD;
  t.ReadTotalTimeoutConstant = READ_SLICE_MS;
  t.WriteTotalTimeoutMultiplier = 0;
  t.WriteTotalTimeoutConstant = WRITE_TIMEOUT_MS;
  SetCommTimeouts(port, &t);
  return true;
}

void StationLink::closePort() {
  if (port != INVALID_HANDLE_VALUE) CloseHandle(port);
  port = INVALID_HANDLE_VALUE;
  open.store(false);
}

// The frame's length, or -1 after a failed read, a time-out or a close.
int StationLink::readFrame(FrameAssembler &frame) {
  frame.reset();
  DWORD waited = 0;
  for (;;) {
    if (stopping.load() || port == INVALID_HANDLE_VALUE) return -1;
    char byte;
    DWORD got = 0;
    if (!ReadFile(port, &byte, 1, &got, nullptr)) {
      frame.reset();
      return -1;
    }
    // A successful read of no bytes is an expired slice. The slices add up, and any byte, even one
    // that feed drops, starts the count again, so the limit applies to silence and not to the
    // whole frame.
    if (got == 0) {
      waited += READ_SLICE_MS;
      if (waited >= READ_TIMEOUT_MS) {
        frame.reset();
        return -1;
      }
      continue;
    }
    waited = 0;
    if (frame.feed(byte)) return frame.length();
  }
}

// The count a write reports is not trusted (some drivers report 0 for bytes
// that went out); only the call's own failure counts.
bool StationLink::writeBytes(std::string const &bytes) {
  if (port == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  return WriteFile(port, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != 0;
}

bool StationLink::sendRequest(char const *letters) {
  if (!writeBytes(RequestFrame(letters))) return true; // a failed write abandons the request
  FrameAssembler frame;
  int n = readFrame(frame);
  if (n < 0) return false;
  if (n > 0) handleFrame(frame.data(), n);
  return true;
}

void StationLink::handleFrame(char const *data, int length) {
  DecodedFrame d = DecodeFrame(data, length, direction);
  // Ignored and rejected frames get no answer at all.
  if (d.outcome != FRAME_ACCEPTED) return;
  if (d.hasComment) handOver({Item::COMMENT, ControlPacket(), d.comment, 0});
  if (d.hasDirection) {
    // Kept for the following frames, since DecodeFrame puts it into the start packet of command
    // '7'.
    direction = d.direction;
    handOver({Item::DIRECTION, ControlPacket(), JString(), direction});
  }
  if (d.fileCountReply) writeBytes(FileCountFrame(fileCount.load()));
  if (d.acknowledge) writeBytes(AcknowledgeFrame(data, length));
  // The station has its answer before the packet is queued for the owner.
  if (d.packet.type != CONTROL_NONE) handOver({Item::PACKET, d.packet, JString(), 0});
}

void StationLink::readerLoop(int portNumber) {
  DWORD error = 0;
  bool closedByUs = false;
  if (!openPort(portNumber, error)) {
    // A first parameter of 1 marks a failed open and comes with the system error; a line that
    // closes later posts 0.
    PostMessageW(owner, STATION_CLOSED_MSG, 1, static_cast<LPARAM>(error));
    running.store(false);
    return;
  }
  bool answered = true;
  // Both requests must be answered before listening starts. If one gets no reply, the loop below
  // is skipped and the port closes.
  for (char const *request : {"CO", "SU"}) {
    if (!sendRequest(request)) {
      answered = false;
      break;
    }
    Sleep(20);
  }
  if (answered) {
    FrameAssembler frame;
    // A time-out here is no error: an idle station is simply waited on until stop is called.
    while (!stopping.load()) {
      int n = readFrame(frame);
      if (n > 0) handleFrame(frame.data(), n);
    }
  }
  closedByUs = stopping.load();
  closePort();
  // The owner is told only of an end it did not ask for.
  if (!closedByUs) PostMessageW(owner, STATION_CLOSED_MSG, 0, 0);
  running.store(false);
}
