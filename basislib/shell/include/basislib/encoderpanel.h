// EncoderPanel: the readings of a data set's position encoders beside an
// acquisition panel, at the data set's current position: each encoder's
// count from its null point and its position through an adjustable scale.
// The middle button on a count nulls the encoder; the buttons on a position
// step the shown position, which sets the scale.
#pragma once
#include <basislib/dataaccessor.h>
#include <tavik/jarray.h>
#include <tavik/jgrid.h>

class AcqPanel;
class JLabel;
class MouseEvent;

namespace encoder {
double const MIN_POSITION = 0.001;
double const MAX_POSITION = 999.0;
// The step of one press: 0.001, ten times with Shift, a hundred with Ctrl, a thousand with both.
BASISLIB_API double Step(bool shift, bool control);
// The shown position after a press (0 left, 1 right, 2 middle): out-of-range
// values come to the nearer bound first; a step beyond an end wraps to the other end.
BASISLIB_API double StepPosition(double q, double step, int button);
} // namespace encoder

struct BASISLIB_API EncoderRow {
  int group = 0;
  int number = 0;
  double scale = 1000.0; // counts per unit
  int null_count = 0;
  JLabel *name = nullptr;
  JLabel *count = nullptr;
  JLabel *position = nullptr;
  bool operator==(EncoderRow const &o) const { return this == &o; }
};

class BASISLIB_API EncoderPanel : public JRowCol, public DataAccessor {
public:
  AcqPanel *panel;
  int dset;
  int num_encoders;
  int count_width = 7;
  int position_width = 8;
  JArray<EncoderRow> rows;

  EncoderPanel(AcqPanel *panel, int dset, int numEncoders);

  void scrollTo(int flags) override { setData(); }
  void labelChan() override {}
  void labelDset() override {}
  void showHandler(bool shown) override;

  bool getEncoder(int i, int &count);
  void setData();
  void countMouseHandler(JWindow *w, MouseEvent *e);
  void positionMouseHandler(JWindow *w, MouseEvent *e);

  friend BASISLIB_API EncoderPanel *MakeEncoderPanel(JWindow *parent, JArgList *args, AcqPanel *panel, int dset,
                                                     int numEncoders);

private:
  void makeButtons();
  int rowOf(JWindow *label, bool countLabel) const;
};

BASISLIB_API EncoderPanel *MakeEncoderPanel(JWindow *parent, JArgList *args, AcqPanel *panel, int dset,
                                            int numEncoders);
