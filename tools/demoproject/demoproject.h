// The demo project's writer: every concern of the project (component model,
// project file, options, lookup tables, and later data files, reports and
// set-ups) is one source file that registers one part with DEMO_PART. The parts
// run in the order of their ranks, with the new project's folder current and
// the global Proj naming it, and write through the libraries' own writers.
#pragma once
#include <tavik/jstring.h>

typedef void (*DemoPartWriter)();

struct DemoPart {
  DemoPart(int rank, char const *name, DemoPartWriter write);
};

// DEMO_PART(rank, "what it writes") { ...body... }
#define DEMO_PART_CAT2(a, b) a##b
#define DEMO_PART_CAT(a, b) DEMO_PART_CAT2(a, b)
#define DEMO_PART(rank, name)                                                         \
  static void DEMO_PART_CAT(DemoWrite, rank)();                                       \
  static DemoPart DEMO_PART_CAT(demoPart, rank)(rank, name, &DEMO_PART_CAT(DemoWrite, rank)); \
  static void DEMO_PART_CAT(DemoWrite, rank)()

// A writer that fails says so: the program ends with an error and no half-made project passes.
[[noreturn]] void DemoFail(char const *what);
// Makes a folder of the project (relative to it) with the folders above it.
void DemoMakeDir(wchar_t const *relative);
