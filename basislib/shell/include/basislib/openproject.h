// Starting the programs of the suite on a project: beside the caller, waiting
// for the child's exit code, or handing the caller's place over to a new
// instance (opening another project always restarts the program).
#pragma once
#include <basislib/basislib.h>
#include <tavik/jstring.h>

enum OpenProjectFlags {
  OPEN_HAND_OVER = 1,   // the child takes the caller's place; the caller closes
  OPEN_WAIT = 2,        // wait for the child and return its exit code (not with OPEN_HAND_OVER)
  OPEN_NORMAL_SIZE = 4, // the child's window in its normal size instead of maximised
};

// The command line that starts the program on the project, macros replaced:
// the application path and the project path each in double quotes.
BASISLIB_API JString OpenProjectCommandLine(wchar_t const *program, JString const &projectPath,
                                            JString const &options);
// The child's exit code with OPEN_WAIT, else 0; 0 also for an empty path and
// when the program could not be started.
BASISLIB_API unsigned long OpenProject(wchar_t const *program, JString const &projectPath, JString const &options,
                                       int flags);
BASISLIB_API unsigned long OpenProject(wchar_t const *program, JString const &projectPath, int flags);
// The administration program in edit mode on the open project; a non-zero
// exit code means it changed the project, which is read again.
BASISLIB_API unsigned long EditProject();
