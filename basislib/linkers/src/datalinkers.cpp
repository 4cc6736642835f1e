// The fourteen data linkers, registered in this order while the library loads.
#include <basislib/datalinker.h>
#include <basislib/dda4datalinker.h>
#include <basislib/miz27datalinker.h>
#include <basislib/miz30datalinker.h>
#include <basislib/miz43datalinker.h>
#include <basislib/newanserdatalinker.h>
#include <basislib/paramlinkers.h>
#include <basislib/rdtechdatalinker.h>
#include <basislib/tolvarandatalinker.h>
#include <basislib/vortexdatalinker.h>

// Defining each object is what registers it: the DataLinker constructor takes the next free slot,
// so the order of these lines sets the index a linker starts with. Nothing here uses the variables
// by name, as callers reach the objects through DataLinker::GetLinker. Sort may move them to other
// slots later.
static AnserDataLinker anserLinker BASIS_GLOBAL(BASIS_DATA_LINKERS);
static Miz43DataLinker miz43Linker BASIS_GLOBAL(BASIS_DATA_LINKERS);
static Miz40DataLinker miz40Linker BASIS_GLOBAL(BASIS_DATA_LINKERS);
static Mad4DDataLinker mad4dLinker BASIS_GLOBAL(BASIS_DATA_LINKERS);
static NewAnserDataLinker newAnserLinker BASIS_GLOBAL(BASIS_DATA_LINKERS);
static RawDataLinker rawLinker BASIS_GLOBAL(BASIS_DATA_LINKERS);
static VortexDataLinker vortexLinker BASIS_GLOBAL(BASIS_DATA_LINKERS);
static Miz27DataLinker miz27Linker BASIS_GLOBAL(BASIS_DATA_LINKERS);
static Miz30DataLinker miz30Linker BASIS_GLOBAL(BASIS_DATA_LINKERS);
static RDTechDataLinker rdtechLinker BASIS_GLOBAL(BASIS_DATA_LINKERS);
static VortanetDataLinker vortanetLinker BASIS_GLOBAL(BASIS_DATA_LINKERS);
static SwirlmateLinker swirlmateLinker BASIS_GLOBAL(BASIS_DATA_LINKERS);
// Like Anser, Miz40 and Vortanet above, this one reads its header through the shared DDA4 code.
static DCRDataLinker dcrLinker BASIS_GLOBAL(BASIS_DATA_LINKERS);
static TolvaranDataLinker tolvaranLinker BASIS_GLOBAL(BASIS_DATA_LINKERS);
