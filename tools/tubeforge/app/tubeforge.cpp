// The component builder: its one application object. Building it makes it the
// toolkit's App; the toolkit's WinMain then runs its start-up and loop.
#include <tubeforge/tubeforge.h>

TubeForgeApp theApp;
