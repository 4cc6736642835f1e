// Reading and writing one value of a recordset's current row, by field name
// or index, as the toolkit's types.
//
// Reading: a null value gives the empty text, false, 0 or the date 0; any
// other value is changed to the kind asked for (a text field gives the empty
// text for a value that is not a text). Writing: the row must be being added
// or edited. Failures pass as CDaoException, a value that cannot be changed
// to the kind asked for among them.
#pragma once
#include <daodb/daorecordset.h>
#include <tavik/jdatetime.h>

void GetField(CDaoRecordset &rs, wchar_t const *name, JString &value);
void GetField(CDaoRecordset &rs, int index, JString &value);
void GetField(CDaoRecordset &rs, wchar_t const *name, bool &value);
void GetField(CDaoRecordset &rs, int index, bool &value);
void GetField(CDaoRecordset &rs, wchar_t const *name, short &value);
void GetField(CDaoRecordset &rs, int index, short &value);
void GetField(CDaoRecordset &rs, wchar_t const *name, long &value);
void GetField(CDaoRecordset &rs, int index, long &value);
void GetField(CDaoRecordset &rs, wchar_t const *name, float &value);
void GetField(CDaoRecordset &rs, int index, float &value);
void GetField(CDaoRecordset &rs, wchar_t const *name, double &value);
void GetField(CDaoRecordset &rs, int index, double &value);
void GetField(CDaoRecordset &rs, wchar_t const *name, JDateTime &value);
void GetField(CDaoRecordset &rs, int index, JDateTime &value);

// A text; with nullIfEmpty an empty text writes nothing (the field keeps its
// default, or null).
void SetField(CDaoRecordset &rs, wchar_t const *name, JString const &value, bool nullIfEmpty = false);
void SetField(CDaoRecordset &rs, wchar_t const *name, wchar_t const *value, bool nullIfEmpty = false);
void SetField(CDaoRecordset &rs, int index, JString const &value);
void SetField(CDaoRecordset &rs, wchar_t const *name, long value);
void SetField(CDaoRecordset &rs, int index, long value);
void SetField(CDaoRecordset &rs, wchar_t const *name, int value);
void SetField(CDaoRecordset &rs, int index, int value);
void SetField(CDaoRecordset &rs, wchar_t const *name, short value);
void SetField(CDaoRecordset &rs, int index, short value);
// Written as the 16-bit integer 0 or 1.
void SetField(CDaoRecordset &rs, wchar_t const *name, bool value);
void SetField(CDaoRecordset &rs, wchar_t const *name, float value);
void SetField(CDaoRecordset &rs, int index, float value);
void SetField(CDaoRecordset &rs, wchar_t const *name, double value);
// A date; with nullIfNull the date 0 writes nothing.
void SetField(CDaoRecordset &rs, wchar_t const *name, JDateTime const &value, bool nullIfNull = false);
