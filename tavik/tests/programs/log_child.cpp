// Writes a few lines and two nested trace objects into its log, then ends.
// The tests start it with and without TOLVARAN_LOGFILE.
#include <tavik/jdebug.h>

int main() {
  LogPrintf("child line %d\n", 1);
  {
    JDebug outer("outer\n");
    JDebug inner("inner\n");
  }
  return 0;
}
