// Answers and records every message box of the test process, so that no test
// blocks on a box and tests can check error texts and titles.
#pragma once
#include <tavik/jexception.h>
#include <deque>
#include <string>
#include <vector>

struct RecordedBox {
  HWND owner;
  std::wstring text;
  std::wstring title;
  unsigned type;
};

// While one lives, boxes are recorded here and answered from the queue of
// answers (then with the box's first button). The previous hook comes back after.
class BoxRecorder {
public:
  BoxRecorder();
  ~BoxRecorder();
  BoxRecorder(BoxRecorder const &) = delete;
  BoxRecorder &operator=(BoxRecorder const &) = delete;

  void answer(int button) { answers.push_back(button); }
  std::vector<RecordedBox> const &all() const { return boxes; }
  size_t count() const { return boxes.size(); }
  RecordedBox const &last() const { return boxes.back(); }
  std::string lastText() const;
  std::string lastTitle() const;
  void clear() { boxes.clear(); }

private:
  static int Hook(HWND owner, wchar_t const *text, wchar_t const *title, unsigned type, void *context);
  std::vector<RecordedBox> boxes;
  std::deque<int> answers;
  MessageBoxHook outerHook;
  void *outerContext;
};

// The first button of a box type: what pressing Return on it would give.
int DefaultButton(unsigned type);
// Narrow view of a wide text for test messages (low bytes; the tests' texts are ASCII).
std::string Narrow(std::wstring const &text);
std::string Narrow(wchar_t const *text);
std::string Narrow(JString const &text);
