// What the data sets ask of the current screen's layout and of the system
// options, in one place: a screen may have no layout.
#pragma once
#include <basislib/basislib.h>
#include <component/landmark.h>
#include <tavik/jarray.h>
#include <tavik/jpoint.h>
#include <tavik/jstring.h>

class DataAccessor;
class Layout;
class Lissajous;

int ScreenExpHeight();   // the expanded charts' height in pixels; 0 without a layout
int ScreenStripHeight(); // the strip charts' height in pixels; 0 without a layout
int ScreenNumStrip();
bool ScreenHasTest();    // an acquisition screen
bool ScreenHasRpc();     // a screen with rotating-probe views
int ScreenNumLissCol();  // columns of Lissajous views; 0 without a layout
// The location bars of the current screen that show the data set.
void ScreenResetLocBar(int dset, bool redraw);
void ScreenUpdateLocBar(int dset);
void ScreenDrawLocBar(int dset, bool redraw);
// The sample `point` of the channel that the screen's first Lissajous view of
// the data set shows; false when there is none or the point lies outside its data.
bool ScreenLissData(int dset, int point, JPoint<int> &value);

// The user-defined landmarks (Edit->Landmarks).
JArray<Landmark> const &UserLandmarks();
// The current screen's report table takes the data set's report again.
void ScreenSetReportTable();
// Whether loading a set-up may change the current screen's views (true without a layout).
bool ScreenLoadsSetup();
// The accessor of a Lissajous view ("LISS") or strip chart ("STRIP") of a
// screen's layout by its index among the views of that kind; null when there is none.
DataAccessor *ScreenView(Layout *layout, JString const &kind, int index);
// The cursor of the first strip chart of the current screen that shows the
// data set, in pixels from its top end; false when no strip chart shows it.
bool ScreenStripCursor(int dset, int &pixels);

double OptionLocProx();      // "Loc Proximity"
double OptionMinSPI();       // "Min Samples Per Inch"
double OptionScalePercent(); // "Auto Span"
