// JMessageWin: the status area at the bottom of main windows and dialogs. One
// or more fields (progress bars) in a row, into which the window's status
// lines, errors, warnings and progress go. Output may come from any thread:
// the user-interface thread writes at once, other threads hand their lines to
// it, so that no thread waits on a window while it holds the lock.
#pragma once
#include <tavik/jdebug.h>
#include <tavik/jform.h>
#include <tavik/jprogressbar.h>
#include <cstdarg>

class TAVIK_API JMessageWin : public JForm {
public:
  JMessageWin();
  ~JMessageWin() override;

  void setValues(JArgList *list) override;

  // Builds the form and field 0, attached to all four sides.
  void init(JWindow *parent, JArgList *list);

  // Adds a field chars characters wide on the left or right side; returns its index.
  int add(int chars, AttachSide side);

  // Null-safe: nothing for a null message window or an index out of range.
  // Both colours 0 mean the system's button colours.
  void _wprintf(int index, COLORREF text, COLORREF face, char const *format, va_list args);
  void wprintf(int index, COLORREF text, COLORREF face, char const *format, ...);
  // The same with a text already formatted.
  void writeLine(int index, COLORREF text, COLORREF face, JString const &line);
  void showProgress(int index, double value);
  // Length of the text in a field, -1 for an index out of range.
  int getMessageLength(int index);

  int numFields();
  JProgressBar *field(int index);
  int getShadowStyle() const { return shadowStyle; }
  HFONT getFieldFont() const { return font; }

  friend TAVIK_API JMessageWin *MakeMessageWin(JWindow *parent, JArgList *list);

protected:
  LRESULT defMsgHandler(UINT message, WPARAM wParam, LPARAM lParam) override;

  int shadowStyle;
  HFONT font;
  int reserved;
  JMutex lock;
  JProgressBar *innerLeft;
  JProgressBar *outerRight;
  JArray<JProgressBar *> fields;

private:
  struct Pending;
  struct PendingQueue;
  bool onOwnThread() const;
  // Output from other threads waits here, in order, for the user-interface thread.
  void handOver(Pending const &p);
  void applyPending();
  void apply(Pending const &p);
  PendingQueue *pending;
};

TAVIK_API JMessageWin *MakeMessageWin(JWindow *parent, JArgList *list);
