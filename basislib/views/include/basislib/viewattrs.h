// The attribute ids the views read from the attribute lists that the screen
// layouts hand to MakeLissajous, MakeStripChart and MakeLocBar; handed out
// while the library loads.
#pragma once
#include <basislib/basislib.h>

extern BASISLIB_API int WA_USE_EXP_CHARTS;    // bool: the Lissajous view's expanded charts
extern BASISLIB_API int WA_USE_CONTROLS;      // bool: its measurement labels
extern BASISLIB_API int WA_MAKE_GRID;         // bool: its button grid
extern BASISLIB_API int WA_SHOW_DSET;         // bool: the data-set label
extern BASISLIB_API int WA_SHOW_SPAN;         // bool: the span label
extern BASISLIB_API int WA_SHOW_ROTATION;     // bool: the rotation label
extern BASISLIB_API int WA_USE_DEFECTS;       // bool: the "NDD" and defect buttons in the grid
extern BASISLIB_API int WA_DSET_FORMAT;       // text before the data-set number
extern BASISLIB_API int WA_SPAN_FW;           // int: field width of the span label
extern BASISLIB_API int WA_ALLOW_DSET_CHANGE; // bool: the data-set label changes the data set
extern BASISLIB_API int WA_MAKE_RPC_MEAS;     // bool: the C-scan window's measurement pane
