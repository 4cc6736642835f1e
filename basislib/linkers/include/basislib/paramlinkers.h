// The formats whose files carry no sample rate or frequencies: Mad4D ("*.ECD"
// with a 200-byte header of row and column), headerless raw data, and
// Swirlmate ("*.SEI" behind an 18-byte block). Their linkers ask the user for
// what a header would say, in a parameter dialog of their own; tests answer
// that dialog through the linker's answer seam instead of a person.
#pragma once
#include <basislib/datalinker.h>

// What the Mad4D dialog asks once per cal.
struct BASISLIB_API Mad4DParams {
  static int const NUM_CHAN = 4;
  int sample_rate = 0;
  int freq[NUM_CHAN] = {}; // kHz
};

// What the raw data dialog asks for every file.
struct BASISLIB_API RawParams {
  static int const NUM_FREQ = 12;
  int sample_rate = 0;
  int data_offset = 0;
  int num_chan = 0;
  int byte_order = 0; // 0 big-endian, 1 little-endian
  int freq[NUM_FREQ] = {}; // kHz; channels beyond these have none
};

// What the Swirlmate dialog asks once per cal.
struct BASISLIB_API SwirlmateParams {
  static int const NUM_FREQ = 12;
  int sample_rate = 0;
  int num_chan = 0;
  int freq[NUM_FREQ] = {}; // kHz; channels beyond these have none
};

// A linker whose parameters come from a dialog. The answer seam, when set,
// stands in for the dialog: it gets the stored values, may change them, and
// says OK (true) or Cancel (false); the linker then does what the dialog's
// buttons do.
template <class Params> class ParamDataLinker : public DataLinker {
public:
  typedef bool (*Answer)(Params &params, void *context);
  void setAnswer(Answer a, void *context) {
    answer = a;
    answer_context = context;
  }

  Params const &getParams() const { return params; }
  bool isValid() const { return valid; }
  // What the dialog's OK and Cancel do.
  virtual void accept(Params const &p) = 0;
  virtual void cancel() = 0;

protected:
  // Asks the user (or the answer seam) for the parameters.
  void askParams() {
    if (answer) {
      Params p = params;
      if (answer(p, answer_context))
        accept(p);
      else
        cancel();
      return;
    }
    showDialog();
  }
  virtual void showDialog() = 0;

  Params params;
  bool valid = false;
  Answer answer = nullptr;
  void *answer_context = nullptr;
};

class BASISLIB_API Mad4DDataLinker : public ParamDataLinker<Mad4DParams> {
public:
  static int const HEADER_BYTES = 200;

  wchar_t const *getName() const override;
  void viewFile(JWindow *parent, JString const &dir, JString const &file) override;
  CalList findCals(JString const &root) override;
  bool addEntry(Cal &cal, JFileInfo const &file, int position) override;
  void scanCal(Cal &cal) override;
  void readHeader(JFile &file, TolvaranHeader &header) override;
  JString readMessage(JString const &file) override;
  // Stores the values; valid with a sample rate and four frequencies.
  void accept(Mad4DParams const &p) override;
  // Leaves the stored values as they were.
  void cancel() override {}

protected:
  void showDialog() override;
};

class BASISLIB_API RawDataLinker : public ParamDataLinker<RawParams> {
public:
  wchar_t const *getName() const override;
  void viewFile(JWindow *parent, JString const &dir, JString const &file) override;
  CalList findCals(JString const &root) override;
  bool addEntry(Cal &cal, JFileInfo const &file, int position) override;
  void scanCal(Cal &cal) override;
  void readHeader(JFile &file, TolvaranHeader &header) override;
  JString readMessage(JString const &file) override;
  // Stores the values and marks them accepted.
  void accept(RawParams const &p) override;
  // Clears the mark; the values stay.
  void cancel() override { valid = false; }

protected:
  void showDialog() override;
};

class BASISLIB_API SwirlmateLinker : public ParamDataLinker<SwirlmateParams> {
public:
  static int const HEADER_BYTES = 18;

  wchar_t const *getName() const override;
  void viewFile(JWindow *parent, JString const &dir, JString const &file) override;
  CalList findCals(JString const &root) override;
  bool addEntry(Cal &cal, JFileInfo const &file, int position) override;
  void scanCal(Cal &cal) override;
  void readHeader(JFile &file, TolvaranHeader &header) override;
  JString readMessage(JString const &file) override;
  // Stores the values; valid with a sample rate and a frequency for each of the channels.
  void accept(SwirlmateParams const &p) override;
  // Clears the valid flag; the values stay.
  void cancel() override { valid = false; }

protected:
  void showDialog() override;
};
