// gpib.dll: our own GPIB access layer, standing in for the bus library of
// the plants. Drivers bind its calls by number (the import library imports
// them by ordinal; the DLL exports them by ordinal only):
//
//    1 GpibOpen          open a connection on an interface by its symbolic name
//    2 GpibClose         close a connection
//   17 GpibWrite         write data bytes to the addressed listeners
//   18 GpibRead          read data bytes from the addressed talker
//   33 GpibSetTimeout    the time a transfer may take beyond what the instrument
//                        needs to sample it (a silent or slow talker fails it)
//   36 GpibClearDevice   clear the device state of a new connection
//   50 GpibUnitList      the interface units, ended by -1
//   51 GpibDescribeUnit  a unit's record
//   60 GpibBusStatus     the bus status (request 8: the interface's own bus address)
//   67 GpibCommand       command bytes with ATN (talk and listen addressing)
//   99 GpibErrorText     the text of an error code
//
// Behind the calls there is no bus: each interface unit has one simulated
// 18-series instrument at bus address 1 (see gpibsim.h). Every call may come
// from any thread.
#pragma once
#include <cstddef>
#include <cstdint>

#ifdef GPIB_BUILD
#define GPIB_API // the library's .def file gives its exports and their numbers
#else
#define GPIB_API __declspec(dllimport)
#endif

typedef struct GpibConnection *GpibHandle;

enum GpibError {
  GPIB_OK = 0,
  GPIB_ERR_TIMEOUT = 1,      // the transfer did not end in time
  GPIB_ERR_NO_LISTENER = 2,  // data written with no device addressed to listen
  GPIB_ERR_BAD_HANDLE = 3,   // no such connection
  GPIB_ERR_NO_INTERFACE = 4, // no interface of that name or unit number
  GPIB_ERR_BAD_ARGUMENT = 5,
  GPIB_ERR_NOT_TALKER = 6,   // data read while the interface is no listener of a talker
  GPIB_ERR_BUS = 7           // the bus failed
};

// GpibBusStatus requests.
int const GPIB_STATUS_BUS_ADDRESS = 8;
int const GPIB_END_OF_UNITS = -1;

// Reasons a read ended.
int const GPIB_REASON_COUNT = 1; // the count asked for was reached
int const GPIB_REASON_END = 4;   // the talker ended the message first

// GPIB command bytes.
uint8_t const GPIB_UNT = 0x5F;
uint8_t const GPIB_UNL = 0x3F;
uint8_t const GPIB_LISTEN = 0x20; // + bus address
uint8_t const GPIB_TALK = 0x40;   // + bus address

// A unit's record: its name at byte 4, a second text at byte 36 and a
// number at byte 80; texts are NUL-padded and may fill their field.
struct GpibUnitRecord {
  int32_t unit;
  char name[32];
  char text[44];
  int32_t value;
  char reserved[44];
};
static_assert(offsetof(GpibUnitRecord, name) == 4 && offsetof(GpibUnitRecord, text) == 36 &&
                  offsetof(GpibUnitRecord, value) == 80 && sizeof(GpibUnitRecord) == 128,
              "the unit record's layout");

extern "C" {
GPIB_API GpibHandle GpibOpen(char const *name);
GPIB_API int GpibClose(GpibHandle h);
GPIB_API int GpibWrite(GpibHandle h, void const *bytes, unsigned long count, int end, unsigned long *written);
GPIB_API int GpibRead(GpibHandle h, void *buffer, unsigned long count, int *reason, unsigned long *got);
GPIB_API int GpibSetTimeout(GpibHandle h, long ms);
GPIB_API int GpibClearDevice(GpibHandle h);
GPIB_API int GpibUnitList(int **units);
GPIB_API int GpibDescribeUnit(int unit, GpibUnitRecord *record);
GPIB_API int GpibBusStatus(GpibHandle h, int request, int *value);
GPIB_API int GpibCommand(GpibHandle h, void const *bytes, unsigned long count);
GPIB_API char const *GpibErrorText(int code);
}
