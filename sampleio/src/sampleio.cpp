#include <sampleio/sampleio.h>

// The library's static texts are built and destroyed by the run time around
// this entry, which has nothing of its own to do.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
