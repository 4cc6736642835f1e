// FreqSweep: the "Freq Sweep" page of the VELD-200 configuration dialog: the
// instrument's first driver swept over a range of frequencies, and for each
// of the eight tester coils how its response changed across the range since
// the reference sweep taken with "NULL". The plot frame and cursors are the
// time plots', with frequency across; the settings are the configuration's
// SweepSettings (veldsweep.h holds the arithmetic).
#pragma once
#include <veld200/veldplotview.h>
#include <veld200/veldsweep.h>
#include <functional>

class JToggleButton;
class ToggleButtonEvent;
class Veld200Tester;

class FreqSweep : public VeldPlotView {
public:
  explicit FreqSweep(Veld200Tester *tester);
  ~FreqSweep() override;
  void setValues(JArgList *list) override;
  void init(JWindow *parent, JArgList *args);

  // Measures one sweep and shows it against the reference; with takeNull, or
  // when the reference is shorter, the new sweep becomes the reference.
  void runSweep(bool takeNull);
  // The sweep's points from the instrument (zero where none came).
  std::vector<SweepPoint> measure();

  SweepGeometry geometry() const;
  std::vector<PlotTrace> const &plotTraces() const { return traces; }
  std::vector<SweepPoint> const &referenceSweep() const { return reference; }
  JToggleButton *sweepToggle() const { return sweep; }
  JToggleButton *nullToggle() const { return null; }
  JToggleButton *coilToggle(int k) const { return coils[k]; }
  JLabel *label(SweepLabel which) const { return scaleLabels[which]; }
  JLabel *coilsLabel() const { return coilsTitle; }
  JLabel *frequencyCursorLabel() const { return times; }
  JLabel *valueCursorLabel() const { return volts; }
  void updateLabels();

  void toggled(JWindow *w, ToggleButtonEvent *e);
  void labelMouse(JWindow *w, MouseEvent *e);

protected:
  void drawPlot(JDevContext &dc, int width, int height) override;
  void drawOverlay(JDevContext &dc) override;
  void scrolled(bool vertical, int position) override;
  PlotBox plotBox() const override;
  double acrossPixel(double f) const override { return geometry().x(f); }
  double acrossAt(int x) const override { return geometry().frequencyAt(x); }
  double valuePixel(double v) const override { return geometry().y(v); }
  double valueAt(int y) const override { return geometry().valueAt(y); }

private:
  Veld200Tester *tester;
  SweepSettings &settings;
  std::vector<PlotTrace> traces; // a trace per coil
  std::vector<SweepPoint> reference;
  int hpan;
  JToggleButton *sweep, *null;
  JToggleButton *coils[NUM_VELD_COIL];
  JLabel *coilsTitle;
  JLabel *scaleLabels[5];
  JLabel *timesTitle, *voltsTitle, *times, *volts;

  JWindow *makeTopRows();
  JWindow *makeCursorRow();
  void drawGrid(JDevContext &dc, SweepGeometry const &g);
  void drawTraces(JDevContext &dc, SweepGeometry const &g);
};

FreqSweep *MakeFreqSweep(JWindow *parent, JArgList *args, Veld200Tester *tester);

// The points of a sweep from the instrument, on a connection of its own: the
// sweep's image, the stream at one scan a block and a sample per frequency;
// progress hears of each point. Points that do not come stay 0; a failure
// throws JSocketException with the points read so far kept.
void MeasureSweep(Veld200Tester &tester, SweepPlan const &plan, std::vector<SweepPoint> &points,
                  std::function<void(int point)> const &progress);
