#include <basislib/currentscreen.h>

int ScreenExpHeight() { return 0; }
int ScreenStripHeight() { return 0; }
int ScreenNumStrip() { return 0; }
bool ScreenHasTest() { return false; }
bool ScreenHasRpc() { return false; }

double OptionLocProx() { return 0.5; }
double OptionMinSPI() { return 0; }
double OptionScalePercent() { return 10; }
