/*
 * Keeps the tick settings for rows and columns and moves them to and from an option file. There
 * are two sets of options, automatic and manual, each with its own file name.
 */
#include <tubeforge/tickoptions.h>
#include <basislib/project.h>

namespace {
// One byte in the file; any byte other than 0 reads as true.
void IOBool(JFile &f, bool *value) {
  unsigned char byte = *value ? 1 : 0;
  f.IO(&byte);
  *value = byte != 0;
}
} // namespace

TickOptions AutoTickOpt("auto");
TickOptions ManualTickOpt("manual");

TickParam::TickParam(bool isUsed)
    : used(isUsed), firstAlways(true), lastAlways(true), firstLastBy(2), alignEnds(false), inc(5), tickLength(1.0),
      maxLength(5.0), closestTube(1.0) {}

void TickParam::IO(JFile &f) {
  // The order of the calls below is the file layout, so reading and writing share it and fields
  // cannot be swapped freely.
  int version = 1;
  f.IO(&version);
  IOBool(f, &used);
  IOBool(f, &firstAlways);
  IOBool(f, &lastAlways);
  f.IO(&firstLastBy);
  IOBool(f, &alignEnds);
  f.IO(&inc);
  f.IO(&tickLength);
  f.IO(&maxLength);
  f.IO(&closestTube);
}

void TickParam::keepLengthsApart() {
  if (maxLength - tickLength < 0.1) maxLength = tickLength + 0.1;
}

// The short name tells the files apart: without file mode, "auto" gives
// config\tubeforge\auto_tick.opt.
JString TickOptionFile(char const *shortName, bool fileMode) {
  JString path;
  if (fileMode)
    path.set("[TOLVARAN_DIR]\\config\\%s_tick.opt", shortName);
  else
    path.set("config\\tubeforge\\%s_tick.opt", shortName);
  return path;
}

TickOptions::TickOptions(char const *name) : shortName(name) {
  typeName = L"Tick Options";
  version = 1;
  param[ROW] = TickParam(true);
  param[COL] = TickParam(false);
  locate();
}

TickOptions::~TickOptions() {}

void TickOptions::locate() { fileName = TickOptionFile(shortName, Proj.isFileMode()); }

void TickOptions::IO(JFile &f, int) {
  if (f.IOMode() != 1) {
    for (TickParam &p : param) p.IO(f);
    return;
  }
  // Mode 1 reads into copies first. If reading is broken off by an exception, the current settings
  // stay whole.
  TickParam read[2] = {param[ROW], param[COL]};
  for (TickParam &p : read) p.IO(f);
  param[ROW] = read[ROW];
  param[COL] = read[COL];
}
