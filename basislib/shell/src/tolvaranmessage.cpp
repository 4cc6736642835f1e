/*
 * Registers a named window message during start-up and keeps its number in a global.
 */
#include <basislib/tolvaranmessage.h>
#include <windows.h>

unsigned TOLVARAN_MESSAGE = 0;

static BasisInitStep registerMessage BASIS_GLOBAL(BASIS_TOLVARAN_MESSAGE)([] {
  TOLVARAN_MESSAGE = RegisterWindowMessageW(L"TOLVARAN_MESSAGE");
});
