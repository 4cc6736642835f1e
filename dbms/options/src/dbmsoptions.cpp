/*
 * Fills, copies and stores one options object, with every read going through a scratch copy. A
 * load enters at IO, which lets ioFields fill the copy and hands the result to copyFields; a store
 * runs ioFields on the object itself. Since ioFields serves both directions, its order of calls is
 * the file layout, and changing it makes existing files unreadable. The defaults set in the
 * constructor hold until a load replaces them.
 */
#include <dbms/dbmsoptions.h>
#include <basislib/project.h>
#include <basislib/recordio.h>
#include <tavik/jexception.h>
#include <component/steamgen.h>
#include "optioncounts.h"

DBMSOptions DbmsOpt;

using namespace dbmsoptions;

namespace {
// A tab as stored: its version and two empty texts.
int const MIN_TAB_BYTES = 4 + 2 * MIN_STRING_BYTES;

// Handles the count and then the texts, for reading and writing alike. On reading, the list takes
// the file's count before the loop, so that list[i] exists for each i.
void IOLimitedTexts(JFile &f, JArray<JString> &list, int limit, char const *what) {
  int n = IOLimitedCount(f, list.getCount(), limit, MIN_STRING_BYTES, what);
  if (Reading(f)) list.resize(n, true);
  for (int i = 0; i < n; ++i) f.IO(&list[i]);
}
} // namespace

JString DefaultTubeInfoSql(bool hasSections) {
  JString sql(L"SELECT *\nFROM report\nWHERE row = [ROW]\nAND   col = [COL]\n");
  if (hasSections) sql += L"AND sec = [SEC]";
  return sql;
}

TubeInfoTab::TubeInfoTab() : sql(DefaultTubeInfoSql(SG.hasSecs())) {}

void IO(JFile &f, TubeInfoTab *tab) {
  int version = 1;
  f.IO(&version); // not looked at
  f.IO(&tab->name);
  f.IO(&tab->sql);
}

DBMSOptions::DBMSOptions()
    : leftMargin(0.5), rightMargin(0.5), topMargin(0.5), bottomMargin(0.5), drawMapRect(true),
      drawTitleRect(true), drawLegendRect(true), mdbFormat(2002), watermarkColor(0xC0C0C0), mapColor(0xD0FFFD),
      fillColor(0x000000), tickColor(0x000080), selectColor(0x00FF00), displayTickSize(8), printTickSize(7) {
  fileName = L"config\\dbms\\dbms.opt";
  typeName = L"DBMS Options";
  version = 2;
}

DBMSOptions::DBMSOptions(DBMSOptions const &src) : OptionFile(src) { copyFields(src); }

DBMSOptions &DBMSOptions::operator=(DBMSOptions const &src) {
  if (this == &src) return *this;
  OptionFile::operator=(src);
  copyFields(src);
  return *this;
}

// Assignment, the copy constructor and the end of a load all come through here. A new member has
// to be added to this list too, or its loaded value is dropped together with the scratch copy.
void DBMSOptions::copyFields(DBMSOptions const &s) {
  leftMargin = s.leftMargin;
  rightMargin = s.rightMargin;
  topMargin = s.topMargin;
  bottomMargin = s.bottomMargin;
  drawMapRect = s.drawMapRect;
  drawTitleRect = s.drawTitleRect;
  drawLegendRect = s.drawLegendRect;
  mdbFormat = s.mdbFormat;
  watermarkColor = s.watermarkColor;
  mapColor = s.mapColor;
  fillColor = s.fillColor;
  tickColor = s.tickColor;
  selectColor = s.selectColor;
  displayTickSize = s.displayTickSize;
  printTickSize = s.printTickSize;
  userMacros = s.userMacros;
  tubeInfoTabs = s.tubeInfoTabs;
  recentDatabases = s.recentDatabases;
  recentMaps = s.recentMaps;
  systemMacros = s.systemMacros;
}

void DBMSOptions::IO(JFile &f, int fileVersion) {
  if (!Reading(f)) {
    ioFields(f, fileVersion);
    return;
  }
  // Starting from the present values keeps what ioFields does not touch: systemMacros is not on
  // file and would otherwise come back empty.
  DBMSOptions read(*this);
  read.ioFields(f, fileVersion);
  copyFields(read);
}

void DBMSOptions::ioFields(JFile &f, int fileVersion) {
  f.IO(&leftMargin);
  f.IO(&rightMargin);
  f.IO(&topMargin);
  f.IO(&bottomMargin);
  f.IO(&drawMapRect);
  f.IO(&drawTitleRect);
  f.IO(&drawLegendRect);
  if (fileVersion >= 2)
    f.IO(&mdbFormat);
  else
    mdbFormat = Proj.legacyYear; // the project's format setting (1997 when it holds none)
  // The colours in the file's order: select before fill and tick.
  f.IO(&watermarkColor);
  f.IO(&mapColor);
  f.IO(&selectColor);
  f.IO(&fillColor);
  f.IO(&tickColor);
  f.IO(&displayTickSize);
  f.IO(&printTickSize);
  int tabs = IOLimitedCount(f, tubeInfoTabs.getCount(), MAX_TABS, MIN_TAB_BYTES, "tube info tab");
  if (Reading(f)) tubeInfoTabs.resize(tabs, true);
  for (int i = 0; i < tabs; ++i) ::IO(f, &tubeInfoTabs[i]);
  if (Reading(f)) {
    // The macro table checks its count against the bytes left; the limit first.
    int at = f.getPos(), tableVersion = 0;
    f.IO(&tableVersion);
    IOLimitedCount(f, 0, MAX_LIST, 0, "macro");
    // Goes back to the table's start, because userMacros.IO reads the version and the count again
    // itself.
    f.seekTo(at);
  }
  userMacros.IO(f);
  IOLimitedTexts(f, recentDatabases, MAX_LIST, "recent database");
  IOLimitedTexts(f, recentMaps, MAX_LIST, "recent map");
}
