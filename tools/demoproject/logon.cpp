// The demo project starts with its first analyst logged on, so that the
// analysis program opens on its screens rather than on the logon dialog.
#include "demoproject.h"
#include <basislib/logon.h>

DEMO_PART(45, "logged-on user") {
  LogonOptions logon;
  logon.user.name = L"Ada Analyst";
  logon.user.id = L"AA1";
  logon.user.level = L"III";
  if (!logon.store()) DemoFail("cannot write the logged-on user");
}
