// What the acquisition panel asks of the program around it: the main
// window's title bar, tester menus, balancing and message area, and the disk.
// The main window sets the entries it owns when it is built; an empty entry
// falls back to the application's message area (or does nothing), so a
// panel works in any program and tests can watch or inject each one.
#pragma once
#include <basislib/basislib.h>
#include <tavik/jexception.h>
#include <tavik/jstring.h>

class Cal;

struct BASISLIB_API AcqShellServices {
  void (*enableTitleBar)(bool enable);    // the title-bar toggles
  void (*enableTesterMenus)(bool enable); // the tester menus
  void (*balanceAll)(bool a, bool b);     // every data set balances
  // One line of the message area (0 the status line, 1 the second line) in
  // the colours given; code 0 for plain messages.
  void (*showMessage)(int line, ERRCODE code, JString const &text, COLORREF textColour, COLORREF backColour);
  unsigned long long (*freeDiskSpace)(JString const &folder); // bytes free on the folder's disk
  unsigned long long (*calSize)(Cal const &cal);               // bytes of the cal folder's files
};

extern BASISLIB_API AcqShellServices AcqShell;

COLORREF const ACQ_DEFAULT_COLOUR = 0xFFFFFFFFu; // the message area's own colours

// Attributes the layouts pass to their acquisition panel.
extern BASISLIB_API int WA_TESTER_TYPE; // text: the tester type's name
extern BASISLIB_API int WA_PUSHER_TYPE; // text: the pusher type's name
extern BASISLIB_API int WA_RPC_SOURCE;  // int: 0 none, 1 the tester turns the rotating probe, 2 the pusher
