#include <basislib/lookuptables.h>
#include <basislib/lookuplists.h>

namespace {

// The eleven global lists in the order they are loaded and stored.
JFileTableBase *const ALL_LISTS[] = {&SiteLst, &UserLst,   &MotorLst,  &StdLst,   &MatLst,     &ProbeLst,
                                     &ExtenLst, &TesterLst, &PusherLst, &RobotLst, &OperTypeLst};

} // namespace

void LoadLookupTables() {
  for (JFileTableBase *list : ALL_LISTS) list->load();
}

void StoreLookupTables() {
  for (JFileTableBase *list : ALL_LISTS) list->store();
}
