// Counts read from files are checked before anything is made from them: a count
// must be neither negative nor larger than the records the rest of the file
// could hold, so that a damaged file fails at once instead of allocating.
#pragma once
#include <basislib/basislib.h>
#include <tavik/jexception.h>
#include <tavik/jfile.h>

// Bytes between the read position and the end of the file.
BASISLIB_API int BytesLeft(JFile &f);
// When reading, throws a TavikException (kind 1) naming `what` unless
// 0 <= count and count * minRecordBytes fits into the bytes left. Writing checks nothing.
BASISLIB_API void CheckCount(JFile &f, int count, int minRecordBytes, char const *what);
