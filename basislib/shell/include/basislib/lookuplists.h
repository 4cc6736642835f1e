// The project's eleven lookup tables, one process-wide list each. They are
// built empty while the library loads and loaded by their users once the
// project folder is the current directory.
#pragma once
#include <basislib/basislib.h>
#include <sampleio/recordlists.h>

extern BASISLIB_API ProbeList ProbeLst;
extern BASISLIB_API ExtenList ExtenLst;
extern BASISLIB_API UserList UserLst;
extern BASISLIB_API MotorList MotorLst;
extern BASISLIB_API TesterList TesterLst;
extern BASISLIB_API StandardList StdLst;
extern BASISLIB_API SiteList SiteLst;
extern BASISLIB_API RobotList RobotLst;
extern BASISLIB_API PusherList PusherLst;
extern BASISLIB_API OperTypeList OperTypeLst;
extern BASISLIB_API MaterialList MatLst;
