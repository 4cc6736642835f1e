// JProgressBar: one field of a message window; a label that can also show a
// percentage bar.
#pragma once
#include <tavik/jlabel.h>

// Width of the filled part of a bar of the given width, or -1 when the value
// lies outside 0 to 100 and no bar is shown.
TAVIK_API int ProgressFillWidth(int width, double value);
// The percentage written on the bar: "%3d%%" of the value cut to an integer.
TAVIK_API JString ProgressText(double value);

class TAVIK_API JProgressBar : public JLabel {
public:
  JProgressBar();
  ~JProgressBar() override;

  void setValues(JArgList *list) override;
  // Stores the value and draws the bar at once.
  void setValue(double v);
  double getValue() const { return value; }
  // Draws the bar over the field (nothing outside 0 to 100).
  void drawProgress();
  // Whether the field shows its bar rather than its text.
  bool isBarShown() const { return barShown; }
  // New text: the field shows it as a label again.
  void showText(JString const &text);

  void exposeHandler(JWindow *w, ExposeEvent *e);

  friend TAVIK_API JProgressBar *MakeProgressBar(JWindow *parent, JArgList *list);

protected:
  void init(JWindow *parent, JArgList *list);

  double value;
  bool barShown; // a repaint draws the bar again, not only the text
};

TAVIK_API JProgressBar *MakeProgressBar(JWindow *parent, JArgList *list);
