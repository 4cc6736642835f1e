// The program's legend entry types, registered in their fixed order whatever
// the order in which the linker places their objects.
#include <dbms/boxfill.h>
#include <dbms/listfill.h>
#include <dbms/patternfill.h>
#include <dbms/queryfill.h>
#include <dbms/randomfill.h>

PcntFillType PcntFillTypeObject;
QueryFillType QueryFillTypeObject;
ListFillType ListFillTypeObject;
BoxFillType BoxFillTypeObject;
PatternFillType PatternFillTypeObject;

void RegisterMapFillTypes() {
  MapFillType::add(&PcntFillTypeObject);
  MapFillType::add(&QueryFillTypeObject);
  MapFillType::add(&ListFillTypeObject);
  MapFillType::add(&BoxFillTypeObject);
  MapFillType::add(&PatternFillTypeObject);
}
