// A channel type for the loader's tests, built in several variants (name,
// sort key): a parameter block of 8 bytes that initParam marks, and a count of
// the calls that saw a block of another size (entry point 14).
#include <basislib/channel.h>
#include <tavik/jfile.h>

#define WIDEN(x) L## #x
#define NAME_TEXT(x) WIDEN(x)

namespace {
int const PARAM_SIZE = 8;
int wrongBlocks = 0;

void Check(Channel const *c) {
  if (c->param.getCount() != PARAM_SIZE) ++wrongBlocks;
}
} // namespace

extern "C" {
void chanMain(JTabWin *) {}
int chanSortKey() { return TEST_KEY; }
int chanParamSize() { return PARAM_SIZE; }
void computeMix(JWindow *, DataSet *, Channel *c, int, int) { Check(c); }
JString chanTypeName() { return JString(NAME_TEXT(TEST_NAME)); }
void initParam(char *block) {
  for (int i = 0; i < PARAM_SIZE; ++i) block[i] = static_cast<char>(0xA0 + i);
}
void mix(DataSet *, Channel *c, int first, int count) {
  Check(c);
  c->num_mixed = first + count;
}
void setDataSet(DataSet *) {}
JString chanLabel(Channel const *c, ChanNameType form) {
  Check(c);
  JString s;
  s.set("%U%d.%d", NAME_TEXT(TEST_NAME), c->type_number + 1, static_cast<int>(form));
  return s;
}
JString freqLabel(Channel const *c, ChanNameType) {
  Check(c);
  return FormatFreq(c->freq);
}
void mixMore(DataSet *, Channel *c) { Check(c); }
void loadHandler(Channel *c) { Check(c); }
void printCoeff(JFile *f, Channel *c) {
  Check(c);
  f->print("test\n");
}
int wrongBlocksSeen() { return wrongBlocks; }
}
