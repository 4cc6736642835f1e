// Outside programs and desktop services: the text editors, mordask, shell
// shortcuts, counts of the process's GDI and USER objects, the start-up show
// state, flushing pending messages, unsaved changes, the beep and time-zone names.
#pragma once
#include <tavik/jexception.h>

class JWindow;

// Starts an editor on a file, placed 20 pixels inside the screen's edges. A
// file that must exist and does not gives the error box (1, 1021). The file
// goes to the editor as one quoted argument, so a path with blanks opens the
// right file. True when the editor was started; a failure is not reported.
TAVIK_API bool _StartEditor(wchar_t const *program, wchar_t const *file, bool mustExist);
TAVIK_API bool StartNotePad(wchar_t const *file, bool mustExist);
TAVIK_API bool StartWordPad(wchar_t const *file, bool mustExist);
// The command line _StartEditor gives the program.
TAVIK_API JString EditorCommandLine(wchar_t const *program, wchar_t const *file);
// Starts "[TOLVARAN_DIR]\bin\mordask.exe" with the process id as its command line.
TAVIK_API bool StartMordask();

// A shell shortcut started maximized; the COM result (negative on failure).
TAVIK_API HRESULT CreateLink(wchar_t const *target, wchar_t const *linkFile, wchar_t const *description,
                             wchar_t const *arguments);

TAVIK_API int GetGDIObjectCount();
TAVIK_API int GetUserObjectCount();
// True when the program was started with the show state maximized.
TAVIK_API bool StartMaximized();
TAVIK_API void FlushPaintMessages();
// Dispatches every pending message of the thread. A quit message stays queued
// for the message loop.
TAVIK_API void FlushEvents();
// The windows up to a null pointer are asked in order; true at the first modified one.
TAVIK_API bool IsAnyModified(JWindow *window, ...);
TAVIK_API void Beep(unsigned type);
// "%s (GMT%+2d)": the zone's name by its offset from GMT in hours.
TAVIK_API JString GetTimeZoneString(int hours);
