// The tube database of the demo project: "dbms\project.mdb" made as the
// database program makes it, with the component model and the rows of the
// demo's two reports uploaded; the map "maps\demo.map" (a header of the
// project's macros, no entries yet) and the program's options that list both,
// so that dbms opens them at its start.
#include "demoproject.h"
#include <dbms/dbmsoptions.h>
#include <dbms/maplegend.h>
#include <dbms/modelupload.h>
#include <dbms/projectschema.h>
#include <dbms/reportupload.h>
#include <basislib/project.h>
#include <basislib/report.h>

namespace {

wchar_t const DATABASE[] = L"dbms\\project.mdb";
wchar_t const MAP[] = L"maps\\demo.map";

void UploadReports(CDaoDatabase &db) {
  for (wchar_t const *file : {L"reports\\00001_PRI.rep", L"reports\\00001_SEC.rep"}) {
    Report report;
    if (!report.loadReport(JString(file), Report::LOAD_NO_BOX | Report::LOAD_NO_NOTICE))
      DemoFail("cannot read a report of the demo");
    for (int i = 0; i < report.numEntry(); ++i)
      if (!report[i].isHeader() && !UploadReportEntry(db, report[i])) DemoFail("cannot upload a report entry");
  }
}

} // namespace

DEMO_PART(90, "tube database and map") {
  DemoMakeDir(L"dbms");
  DemoMakeDir(L"maps");
  DemoMakeDir(L"map_headers");
  if (!CreateProjectDatabase(JString(DATABASE), 2002)) DemoFail("cannot make the project database");
  {
    CDaoDatabase db;
    try {
      db.Open(DATABASE);
      UploadModel(nullptr, db);
      UploadReports(db);
      db.Close();
    } catch (CDaoException &) {
      DemoFail("cannot fill the project database");
    }
  }
  MapLegend map;
  map.site = Proj.site;
  map.outageName = Proj.getOutage();
  map.header.headerTemplate = L"[SITE CODE] [COMPONENT NAME] - [COMPONENT MODEL]\nOutage [OUTAGE NAME]";
  if (!map.store(JString(MAP))) DemoFail("cannot write the map");
  DBMSOptions options;
  options.recentDatabases.add(JString(DATABASE));
  options.recentMaps.add(JString(MAP));
  if (!options.store()) DemoFail("cannot write the tube database's options");
}
