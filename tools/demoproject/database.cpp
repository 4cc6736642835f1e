// The tube database of the demo project: "dbms\project.mdb" made as the
// database program makes it, with the component model and the rows of the
// demo's two reports uploaded; the map "maps\demo.map" (a header of the
// project's macros and one legend entry of each type: a random sample, the
// volumetric calls of the report table by a query file, a tube list, a ring
// around a tube and a pattern) and the program's options that list both, so
// that dbms opens them at its start, with a user tab of the tube dialog.
#include "demoproject.h"
#include <dbms/boxfill.h>
#include <dbms/dbmsoptions.h>
#include <dbms/listfill.h>
#include <dbms/maplegend.h>
#include <dbms/patternfill.h>
#include <dbms/queryfill.h>
#include <dbms/queryresult.h>
#include <dbms/randomfill.h>
#include <dbms/modelupload.h>
#include <dbms/projectschema.h>
#include <dbms/reportupload.h>
#include <basislib/project.h>
#include <basislib/report.h>

namespace {

wchar_t const DATABASE[] = L"dbms\\project.mdb";
wchar_t const MAP[] = L"maps\\demo.map";
wchar_t const QUERY[] = L"queries\\volumetric.qry";
wchar_t const TUBE_LIST[] = L"tube_lists\\plugged.lst";

void UploadReports(CDaoDatabase &db) {
  for (wchar_t const *file : {L"reports\\00001_PRI.rep", L"reports\\00001_SEC.rep"}) {
    Report report;
    if (!report.loadReport(JString(file), Report::LOAD_NO_BOX | Report::LOAD_NO_NOTICE))
      DemoFail("cannot read a report of the demo");
    for (int i = 0; i < report.numEntry(); ++i)
      if (!report[i].isHeader() && !UploadReportEntry(db, report[i])) DemoFail("cannot upload a report entry");
  }
}

// Every entry selected as its dialog's OK selects it, then added with the
// automatic symbols A to E, each in a colour of its own.
void AddEntry(MapLegend &map, MapFill *entry, unsigned long colour, bool apply = true) {
  if (apply) entry->apply(nullptr);
  entry->colour = colour;
  map.addEntry(entry, true);
}

QueryFill *VolumetricCalls(CDaoDatabase &db) {
  auto *fill = new QueryFill;
  fill->query.queryName = QUERY;
  fill->query.sqlText = L"SELECT sec, row, col, defect, pcnt\nFROM report\nWHERE defect = 'VOL'";
  fill->description = L"volumetric.qry";
  WriteQueryFile(fill->query.queryName, fill->query);
  QueryResult result;
  if (!result.execute(&db, fill->query.queryName, fill->query.sqlText)) DemoFail("cannot run the map's query");
  if (fill->mapRecords(nullptr, &result) != QueryFill::MAP_OK_ALL) DemoFail("the map's query names unknown tubes");
  return fill;
}

ListFill *PluggedTubes() {
  auto *list = new ListFill(JString(TUBE_LIST));
  list->description = L"plugged.lst";
  list->notes = L"Tubes plugged in earlier outages";
  short const tubes[][2] = {{1, 20}, {4, 1}, {7, 13}, {10, 8}};
  for (auto const &t : tubes) {
    ListFillTube tube(t[0], t[1], 0);
    tube.entryNum = list->tubeList.getCount() + 1;
    list->tubeList.add(tube);
  }
  WriteTubeListFile(JString(TUBE_LIST), *list);
  return list;
}

void AddEntries(MapLegend &map, CDaoDatabase &db) {
  auto *random = new PcntFill;
  random->percent = 10;
  random->randomSeed = 0;
  random->seed = 2026;
  random->description = random->describe();
  AddEntry(map, random, 0x0000C0);
  AddEntry(map, VolumetricCalls(db), 0xC00000, false);
  AddEntry(map, PluggedTubes(), 0x008000);
  // A ring of one pitch around the dented tube.
  int dented = SG.findTube(5, 10, 0);
  SG[dented].selected = true;
  auto *box = new BoxFill;
  box->radius = 1.0;
  box->description = box->describe();
  AddEntry(map, box, 0x800080);
  SG[dented].selected = false;
  auto *pattern = new PatternFill;
  pattern->rowInc = 3;
  pattern->colInc = 5;
  pattern->description = pattern->describe();
  AddEntry(map, pattern, 0x006080);
}

} // namespace

DEMO_PART(90, "tube database and map") {
  DemoMakeDir(L"dbms");
  DemoMakeDir(L"maps");
  DemoMakeDir(L"map_headers");
  DemoMakeDir(L"queries");
  DemoMakeDir(L"tube_lists");
  if (!CreateProjectDatabase(JString(DATABASE), 2002)) DemoFail("cannot make the project database");
  MapLegend map;
  map.site = Proj.site;
  map.outageName = Proj.getOutage();
  map.header.headerTemplate = L"[SITE CODE] [COMPONENT NAME] - [COMPONENT MODEL]\nOutage [OUTAGE NAME]";
  {
    CDaoDatabase db;
    try {
      db.Open(DATABASE);
      UploadModel(nullptr, db);
      UploadReports(db);
      AddEntries(map, db);
      db.Close();
    } catch (CDaoException &) {
      DemoFail("cannot fill the project database");
    }
  }
  if (!map.store(JString(MAP))) DemoFail("cannot write the map");
  DBMSOptions options;
  options.recentDatabases.add(JString(DATABASE));
  options.recentMaps.add(JString(MAP));
  // A user tab of the tube dialog: the tube's calls of every outage.
  TubeInfoTab calls;
  calls.name = L"Calls";
  calls.sql = L"SELECT outage, defect, pcnt, volts, loc_land, loc_off\nFROM report\nWHERE row = [ROW]\nAND   col = [COL]\n"
              L"ORDER BY outage, loc_land, loc_off";
  options.tubeInfoTabs.add(calls);
  if (!options.store()) DemoFail("cannot write the tube database's options");
}
