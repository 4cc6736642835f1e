// QuellaformController: the receiving end of the remote-control link. The
// analysis program's main window is one. openController starts a listener
// (TCP on the loopback interface unless peers are configured); every packet
// received is handed to controlPacketHandler on the thread that built the
// controller (the user-interface thread), in the order of arrival.
//
// Settings come from the environment of the process:
//   TOLVARAN_REMOTE_PORT   the listening port (default REMOTE_DEFAULT_PORT; 0 picks a free one)
//   TOLVARAN_REMOTE_PEERS  further peer addresses allowed to send, separated by ';' or ','; with
//                          any set the listener also listens on the other interfaces
#pragma once
#include <remotekit/controlpacket.h>
#include <tavik/jarray.h>

class JWindow;

enum { REMOTE_DEFAULT_PORT = 57830 };
// The listener serves its connections side by side, one request each: at
// most REMOTE_MAX_LINKS at once, of which one sender's address may hold
// REMOTE_MAX_LINKS_PER_PEER (further ones are closed at once); a request
// not whole within REMOTE_REQUEST_DEADLINE_MS of its connection is dropped.
// Every request read is answered, refused ones too, and what the sender
// sends beyond it is read, so that it gets the answer.
enum { REMOTE_MAX_LINKS = 16, REMOTE_MAX_LINKS_PER_PEER = 4, REMOTE_REQUEST_DEADLINE_MS = 5000 };

class REMOTEKIT_API QuellaformController {
public:
  QuellaformController();
  virtual ~QuellaformController();
  QuellaformController(QuellaformController const &) = delete;
  QuellaformController &operator=(QuellaformController const &) = delete;

  // Called on the building thread with each packet received.
  virtual bool controlPacketHandler(ControlPacket &packet);

  // Opens the link for this controller; the window names the owner (not used
  // for delivery). False when the port cannot be opened; an open link stays.
  bool openController(JWindow *window);
  void closeController();
  bool isOpen() const;
  // The port the listener is bound to; 0 when closed.
  int listeningPort() const;

  // Queues a packet for controlPacketHandler on the building thread; safe
  // from any thread, never waits for the handler.
  void postPacket(ControlPacket const &packet);
  // Hands over every packet queued so far (the building thread only).
  void deliverQueued();
  bool onBuildingThread() const;

  struct Link;

private:
  Link *link;
};

// The addresses the environment allows besides the loopback interface.
REMOTEKIT_API JArray<JString> RemotePeers();
// Whether a sender at the IPv4 address (network byte order, as a socket gives
// it) may send: any loopback address, or one of the peers.
REMOTEKIT_API bool PeerAllowed(unsigned long address, JArray<JString> const &peers);
// The port from the environment, or the default.
REMOTEKIT_API int RemotePort();
