// StationLink: the serial line to the plant control station. A reader thread
// opens "COMn:", sends the requests "CO" and "SU", then reads frames until the
// line closes; it acknowledges what it accepts and hands everything the
// screen must apply (packets, the comment, the direction, the end of the
// link) to the user-interface thread through a queue and a posted message.
// The thread touches no window, data set or panel: what it needs of them (the
// file count it reports, the direction it starts with) is given to it here.
#pragma once
#include <ktaacq/stationframe.h>
#include <windows.h>
#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

// Posted to the owner's window: WM_USER+2 when the link closed by itself
// (wParam 1 and lParam the system error when the port could not be opened),
// STATION_ITEMS_MSG when items wait in the queue.
UINT const STATION_CLOSED_MSG = WM_USER + 2;
UINT const STATION_ITEMS_MSG = WM_USER + 3;

class KTAACQ_API StationLink {
public:
  struct Item {
    enum Kind { PACKET, COMMENT, DIRECTION } kind;
    ControlPacket packet;
    JString comment;
    int direction;
  };

  // A read waits this long for a byte before it counts as a time-out.
  static DWORD const READ_TIMEOUT_MS = 6000;

  explicit StationLink(HWND owner);
  // Closes the line and waits for the reader.
  ~StationLink();
  StationLink(StationLink const &) = delete;
  StationLink &operator=(StationLink const &) = delete;

  // Starts a reader on "COM<port>:" (after the previous one has ended); the
  // direction is the one a start command carries until command '5' changes it.
  void start(int port, int direction);
  // Closes the line: the pending read ends and the reader with it.
  void stop();
  bool isRunning() const { return running.load(); }
  bool isOpen() const { return open.load(); }

  // The number of files the station is told on command '5'; kept current by the owner.
  void setFileCount(int n) { fileCount.store(n); }
  // The items handed over so far, in arrival order.
  std::deque<Item> take();

private:
  HWND owner;
  std::thread reader;
  std::atomic<bool> stopping{false};
  std::atomic<bool> running{false};
  std::atomic<bool> open{false};
  std::atomic<int> fileCount{0};
  std::mutex lock;
  std::deque<Item> items;
  HANDLE port = INVALID_HANDLE_VALUE;
  int direction = -1; // the reader's own copy

  void readerLoop(int portNumber);
  bool openPort(int portNumber, DWORD &error);
  void closePort();
  int readFrame(station::FrameAssembler &frame);
  bool writeBytes(std::string const &bytes);
  bool sendRequest(char const *letters);
  void handleFrame(char const *frame, int length);
  void handOver(Item const &item);
};
