// The lookup tables the demo's other files name: its site and its analysts.
#include "demoproject.h"
#include <sampleio/recordlists.h>

namespace {
UserInfo User(wchar_t const *name, wchar_t const *id, wchar_t const *level) {
  UserInfo user;
  user.name = name;
  user.id = id;
  user.level = level;
  return user;
}
} // namespace

DEMO_PART(50, "lookup tables") {
  SiteList sites;
  SiteInfo site;
  // Same five values as project.cpp gives Proj.site; change them together.
  site.owner_name = L"Demo Power";
  site.site_code = L"DMO";
  site.unit_number = 1;
  site.time_zone = 0;
  site.comp_name = L"SG-A";
  sites.records.add(site);
  // Only the component name differs, so SG-B keeps SG-A's owner, site code, unit and time zone.
  site.comp_name = L"SG-B";
  sites.records.add(site);
  sites.store();
  UserList users;
  // Matches the user logon.cpp logs on and the analyst in report.cpp.
  users.records.add(User(L"Ada Analyst", L"AA1", L"III"));
  users.records.add(User(L"Ben Reviewer", L"BR2", L"IIA"));
  users.store();
  // Relative to the project folder, where the rank 10 part makes "tables".
  if (!FileExists(JString(L"tables\\site.tbl")) || !FileExists(JString(L"tables\\user.tbl")))
    DemoFail("cannot write the lookup tables");
}
