// SystemState: what was on the screen when the analysis program last closed
// ("temp\system_state.cfg" of the project): the screen, and per data set the
// open cal, the file, the position and the Lissajous view settings.
#pragma once
#include <basislib/basislib.h>
#include <tavik/optionfile.h>

class DataSet;

class BASISLIB_API SystemState : public OptionFile {
public:
  // The body after the file header: the screen, then 29 bytes per data set.
  enum { NUM_DSET = 4, FILE_VERSION = 1, BODY_BYTES = 4 + NUM_DSET * (5 * 4 + 8 + 1) };

  struct BASISLIB_API DataSetState {
    int cal;       // -1: no cal open
    int file;      // -1: no file
    int position;  // -1: none
    int lissFirst; // points of the Lissajous range before the position
    int lissLast;  // and after it
    double expScale;
    bool userLoc;  // user location mode

    DataSetState();
    // The data set's live values; a data set that does not exist gives the defaults.
    void take(DataSet const *ds);
  };

  int screen;
  DataSetState dset[NUM_DSET];

  SystemState();
  // Takes the live values: the current screen and the four data sets.
  void storeHandler() override;
  // The whole body is read before any of it is taken over; the version is not used.
  void IO(JFile &f, int version) override;

private:
  void ioBody(JFile &f);
};
