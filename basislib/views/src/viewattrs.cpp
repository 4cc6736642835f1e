#include <basislib/viewattrs.h>
#include <tavik/jarglist.h>

int WA_USE_EXP_CHARTS = -1;
int WA_USE_CONTROLS = -1;
int WA_MAKE_GRID = -1;
int WA_SHOW_DSET = -1;
int WA_SHOW_SPAN = -1;
int WA_SHOW_ROTATION = -1;
int WA_USE_DEFECTS = -1;
int WA_DSET_FORMAT = -1;
int WA_SPAN_FW = -1;
int WA_ALLOW_DSET_CHANGE = -1;

// In this order: the layouts of other libraries only pass them, but the ids
// are part of the load order of the process.
static BasisInitStep makeViewAttributes BASIS_GLOBAL(BASIS_VIEW_ATTRIBUTES)([] {
  WA_USE_EXP_CHARTS = GetUniqueAttrib();
  WA_USE_CONTROLS = GetUniqueAttrib();
  WA_MAKE_GRID = GetUniqueAttrib();
  WA_SHOW_DSET = GetUniqueAttrib();
  WA_SHOW_SPAN = GetUniqueAttrib();
  WA_SHOW_ROTATION = GetUniqueAttrib();
  WA_USE_DEFECTS = GetUniqueAttrib();
  WA_DSET_FORMAT = GetUniqueAttrib();
  WA_SPAN_FW = GetUniqueAttrib();
  WA_ALLOW_DSET_CHANGE = GetUniqueAttrib();
});

// Handed out at a later step of the load than the others.
int WA_MAKE_RPC_MEAS = -1;
static BasisInitStep makeRpcMeasAttribute BASIS_GLOBAL(BASIS_RPC_MEAS_ATTRIBUTE)([] {
  WA_MAKE_RPC_MEAS = GetUniqueAttrib();
});
