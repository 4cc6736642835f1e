// The folders every project has, empty until the programs fill them.
#include "demoproject.h"

DEMO_PART(10, "folders") {
  wchar_t const *folders[] = {L"config\\system", L"config\\analysis", L"config\\test", L"config\\report",
                              L"config\\rpc",    L"config\\dbms",     L"tables",       L"reports",
                              L"temp"};
  for (wchar_t const *folder : folders) DemoMakeDir(folder);
}
