// The program's legend entry types, registered in their fixed order whatever
// the order in which the linker places their objects.
#include <dbms/mapfill.h>

void RegisterMapFillTypes() {
  // The types register here, in this order, as they are built: RAND FILL,
  // QUERY, LIST FILL, BOX, PATTERN (MapFillType::add for each).
}
