// The system options as a new project has them, but as the demo's analysts
// work: each new tube opens on its first signal, and screens are printed
// without the mouse pointer in them.
#include "demoproject.h"
#include <basislib/systemoptions.h>

DEMO_PART(40, "system options") {
  Optn.gotoFirstSignal = true;
  Optn.printCursorOn = false;
  if (!Optn.store()) DemoFail("cannot write the system options");
}
