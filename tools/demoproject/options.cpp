// The system options as a new project has them.
#include "demoproject.h"
#include <basislib/systemoptions.h>

DEMO_PART(40, "system options") {
  if (!Optn.store()) DemoFail("cannot write the system options");
}
