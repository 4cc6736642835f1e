// Test helper: assigns one screen list to another, which ends the program; the
// fatal text reaches the box hook, which writes it into the file named by
// TAVIK_FATAL_FILE and ends the process with 3.
#include <basislib/layoutlist.h>
#include <tavik/jexception.h>
#include <testsupport/fatalrecord.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  SetMessageBoxHook(&RecordFatalText, nullptr);
  LayoutList other;
  other = Lay;
  return 0; // not reached
}
