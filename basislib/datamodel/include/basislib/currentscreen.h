// What the data sets ask of the current screen's layout and of the system
// options, in one place: a screen may have no layout.
#pragma once
#include <basislib/basislib.h>

class Lissajous;

int ScreenExpHeight();   // the expanded charts' height in pixels; 0 without a layout
int ScreenStripHeight(); // the strip charts' height in pixels; 0 without a layout
int ScreenNumStrip();
bool ScreenHasTest();    // an acquisition screen
bool ScreenHasRpc();     // a screen with rotating-probe views
// The location bars of the current screen that show the data set.
void ScreenResetLocBar(int dset, bool redraw);
void ScreenUpdateLocBar(int dset);
void ScreenDrawLocBar(int dset, bool redraw);

double OptionLocProx();      // "Loc Proximity"
double OptionMinSPI();       // "Min Samples Per Inch"
double OptionScalePercent(); // "Auto Span"
