// The parameter block of a "DIFF" channel: which two channels of its data set
// it is the difference of, and the gain applied to that difference.
#pragma once
#include <basislib/dataset.h>

struct DiffParam {
  int first;  // channel numbers in the data set
  int second;
  int gain;   // percent
};

inline DiffParam &ParamOf(Channel *c) { return *reinterpret_cast<DiffParam *>(c->getParam()); }
inline DiffParam const &ParamOf(Channel const *c) { return *reinterpret_cast<DiffParam const *>(c->param.items); }

// Points first..first+count-1 of a difference channel (wrapped into its ring
// of points), from the same points of its sources.
void MixPoints(DataSet *ds, Channel *c, long long first, long long count);

// The set-up page.
void MakeDiffPage(JTabWin *tabs);
void ShowDiffPage(DataSet *ds);
