// What a data set calls in parts of the program that live elsewhere and may be
// absent from a program: the operator-message dialog, automatic locating of
// landmarks, the main window's printing of waiting screens and its labels.
// Each part sets its entry when it comes; an empty entry is passed over.
#pragma once
#include <basislib/basislib.h>

class DataSet;

struct BASISLIB_API DataSetServices {
  void (*showFileMessage)(int dset);   // the message of the current entry, modal
  void (*autoLocate)(DataSet *ds);     // the landmarks of the file just read
  void (*outputToPrinter)();           // the screen images waiting for the printer
  void (*labelMainLocation)();         // the main window's location label (data set 1's location)
  void (*drawMainCaption)();           // the main window's caption (data set 1's cal, file and tube)
};

extern BASISLIB_API DataSetServices DsetServices;
