// Network ports for tests of the remote-control link.
#pragma once

// A loopback TCP port that was free when asked (0 when none could be had).
int FreeLoopbackPort();
