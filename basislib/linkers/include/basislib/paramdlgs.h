// The parameter dialogs of the formats without a header: "Mad 4D Header",
// "Raw Data" and "Swirlmate". Each shows its linker's stored values; OK and
// Cancel do what the linker's accept and cancel say.
#pragma once
#include <basislib/paramlinkers.h>
#include <tavik/jdialog.h>
#include <tavik/jrangebtn.h>

class JComboBox;

class BASISLIB_API Mad4DDlg : public JDialog {
public:
  explicit Mad4DDlg(Mad4DDataLinker *linker);
  ~Mad4DDlg() override;
  void okHandler() override;

  JRangeBtn<int> *getSampleRate() const { return rate; }
  JRangeBtn<int> *getFreq(int i) const { return freq[i]; }

private:
  Mad4DDataLinker *linker;
  JRangeBtn<int> *rate;
  JRangeBtn<int> *freq[Mad4DParams::NUM_CHAN];
};

class BASISLIB_API RawDataDlg : public JDialog {
public:
  explicit RawDataDlg(RawDataLinker *linker);
  ~RawDataDlg() override;
  void okHandler() override;
  void cancelHandler() override;

  JRangeBtn<int> *getSampleRate() const { return rate; }
  JRangeBtn<int> *getDataOffset() const { return offset; }
  JRangeBtn<int> *getNumChan() const { return chans; }
  JComboBox *getByteOrder() const { return order; }
  JRangeBtn<int> *getFreq(int i) const { return freq[i]; }

private:
  RawDataLinker *linker;
  JRangeBtn<int> *rate, *offset, *chans;
  JComboBox *order;
  JRangeBtn<int> *freq[RawParams::NUM_FREQ];
};

class BASISLIB_API SwirlmateDlg : public JDialog {
public:
  explicit SwirlmateDlg(SwirlmateLinker *linker);
  ~SwirlmateDlg() override;
  void okHandler() override;
  void cancelHandler() override;

  JRangeBtn<int> *getSampleRate() const { return rate; }
  JRangeBtn<int> *getNumChan() const { return chans; }
  JRangeBtn<int> *getFreq(int i) const { return freq[i]; }

private:
  SwirlmateLinker *linker;
  JRangeBtn<int> *rate, *chans;
  JRangeBtn<int> *freq[SwirlmateParams::NUM_FREQ];
};
