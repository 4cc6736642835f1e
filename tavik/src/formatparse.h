// Reading one conversion of a printf format ("%-08.3{...}ld"), shared by the
// formatter and by JFormatSpec, which differ only in what they do with it.
#pragma once

struct ConversionText {
  bool left = false;      // '-'
  bool sign = false;      // '+'
  char pad = ' ';         // '0' or ' '
  int width = 0;          // digits; see widthStar
  bool widthStar = false; // '*': the width comes from elsewhere
  bool hasPrec = false;   // a '.' followed by digits or '*'
  int prec = 0;
  bool precStar = false;
  bool hasBraces = false;
  char sub[101] = {};     // the braces text, cut at 100 characters
  char size = 0;          // the size letter, 0 when none
  char letter = 0;        // the conversion letter
};

// Widths and precisions beyond this are taken as this, so that a format read
// from outside can neither overflow the count nor ask for gigabytes.
int const MAX_FIELD_WIDTH = 1000000;

// Reads a conversion that starts after its '%', accepting the size letters in
// `sizeLetters`. Returns the position after the conversion letter, or null when
// the format ends before the letter (or inside the braces).
char const *ReadConversion(char const *p, char const *sizeLetters, ConversionText &c);
