// The project file: the demo site's component in its spring outage.
#include "demoproject.h"
#include <basislib/project.h>

namespace {
// 2024-04-02 08:00:00 UTC: the project file is the same at every build.
long const CREATED = 1712044800L;
} // namespace

DEMO_PART(30, "project file") {
  Proj.clear();
  Proj.created = JDateTime(CREATED);
  Proj.site.owner_name = L"Demo Power";
  Proj.site.site_code = L"DMO";
  Proj.site.unit_number = 1;
  Proj.site.time_zone = 0;
  Proj.site.comp_name = L"SG-A";
  Proj.outage = L"2024 SPRING";
  Proj.notes = L"Demo project made by the build.";
  if (!Proj.storeProject()) DemoFail("cannot write the project file");
}
