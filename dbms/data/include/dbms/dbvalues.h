// Values of the database as texts and dates: a variant shown with a format,
// a typed text read as a value of a field's type, and dates between the
// toolkit's JDateTime (seconds since 1970) and the database's date numbers,
// both in local time.
#pragma once
#include <daodb/olevalues.h>
#include <tavik/jdatetime.h>

// The value shown with the toolkit's printf format (empty: the kind's own,
// "%d", "%f", "%t", "%U" or "%u"); a null gives the empty text, a kind with no
// format (currency, boolean, ...) "???". A format whose conversion does not
// suit the value is not used: the kind's own is.
JString VariantToText(VARIANT const &value, char const *format);

// Sets the variant from the text when the text reads as a value of the DAO
// type; true when it was set. Boolean takes YES, Y, T, TRUE, ON and NO, N, F,
// FALSE, OFF in any case, and numbers (0 is false); Byte, Integer, Long, Single
// and Double whole decimal numbers in their range; Currency and Date in the
// user's locale; Text and Memo any text. A currency or date text that the
// parser fails on (not merely cannot read) is reported in an error box.
bool TextToVariant(COleVariant &value, int daoType, JString const &text);

// Days from 1 January 1970 to the civil date (proleptic Gregorian calendar).
long long DaysFromCivil(int y, int m, int d);

// The date of a variant as seconds since 1970 of local time, -1 when the
// value is no date.
JDateTime VariantToDateTime(VARIANT const &value);
// The local calendar time of the seconds as a date value (0 when the seconds
// give no local time).
COleVariant DateTimeToVariant(JDateTime const &time);
// A date and time in the user's locale; 0 when the text is none.
JDateTime StringToDateTime(JString const &text);
