// What the 200-series pusher's driver and its motion controller agree on,
// shared with the simulated controller (plain C++, no Windows headers): the
// two ports, the factory address, the characters with a meaning of their own,
// the names the controller program provides, and its unsolicited messages.
#pragma once

namespace dmcwire {

int const COMMAND_PORT = 5000;     // commands and their responses
int const UNSOLICITED_PORT = 5005; // messages the controller sends by itself
// The address the controller leaves the factory with.
char const FACTORY_ADDRESS[] = "192.168.0.200";

char const ACCEPTED = ':';
char const REFUSED = '?';
char const BREAK = '\\';     // urgent: interrupts; as a command: ends a download
char const END_OF_DATA = 26; // Ctrl-Z: ends the values of a "QD" array

// The controller program: its routines, the threads they run in, its variables and arrays.
char const PROGRAM_FILE[] = "spoolrun-200.dmc";
char const PROFILE_ROUTINE[] = "#PROFILE";
char const STOP_ROUTINE[] = "#STOPALL";
char const START_ROUTINE[] = "#AUTO";
int const PROFILE_THREAD = 1;
int const STOP_THREAD = 2;
char const TURN_POINTS[] = "trqpnt";    // per segment: where to slow down, poly counts
char const SEGMENT_SPEEDS[] = "segspd"; // per segment: signed drive counts a second
int const MAX_SEGMENTS = 50;
// The lowest value of a 32-bit position: a software limit at it is no limit.
long long const NO_REVERSE_LIMIT = -2147483648LL;
long long const NO_FORWARD_LIMIT = 2147483647LL;

// Unsolicited lines. Progress of a running profile:
//   "@<segment> <segments> <status> <drive position> <poly position>
//    <drive speed> <poly speed> <turn point> <following error>"
// (positions and speeds in counts); the end of a profile; a limit switch hit.
char const PROGRESS_MARK = '@';
char const PROFILE_DONE[] = "$Profile Done";
char const LIMIT_SWITCH[] = "$Limit Switch";
int const REVERSE_SWITCH = 3; // any other number is the forward switch
int const FORWARD_SWITCH = 2;

// Bits of the progress line's status (bit 0 the lowest).
int const STATUS_STOPPED = 1 << 3;     // clear while the drive moves
int const STATUS_NO_PROFILE = 1 << 2;  // clear while a profile runs
int const STATUS_CHANGING = 1 << 5;    // clear while the drive runs at its segment's speed
int const STATUS_FORWARD_LIMIT = 1 << 6;
int const STATUS_REVERSE_LIMIT = 1 << 7;

} // namespace dmcwire
