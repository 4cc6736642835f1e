// Names in the raw data tree (cal folders and the files of one tube pass),
// the texts of channel types and coil modes, and the clean-up of typed names.
#pragma once
#include <sampleio/sampleio.h>
#include <tavik/jstring.h>

class TolvaranHeader;

// "<root>000012.CAL\": the root is taken as it is and should end with a backslash.
SAMPLEIO_API JString MakeCalDirName(JString const &root, int cal);
// "<cal folder>0003_045_067_000<extension>" for file, row, column and section.
SAMPLEIO_API JString MakeTubeFileName(JString const &root, int cal, int file, int row, int col, int sec,
                                      wchar_t const *extension);
SAMPLEIO_API JString MakeDataFileName(JString const &root, int cal, int file, int row, int col, int sec);
SAMPLEIO_API bool DoesCalExist(JString const &root, TolvaranHeader const &h);

// Extensions of the files of one tube pass: samples, operator message, end of data.
extern SAMPLEIO_API wchar_t const DATA_FILE_EXT[];
extern SAMPLEIO_API wchar_t const MESSAGE_FILE_EXT[];
extern SAMPLEIO_API wchar_t const END_OF_DATA_EXT[];

SAMPLEIO_API wchar_t const *GetCoilModeText(int mode);
SAMPLEIO_API wchar_t const *ChanTypeName(int type);

SAMPLEIO_API JString MakeValidModelName(JString const &s);
SAMPLEIO_API JString MakeValidCompName(JString const &s);
SAMPLEIO_API JString MakeValidSiteCode(JString const &s);
SAMPLEIO_API JString MakeValidOutageName(JString s);
