/*
 * Answers message boxes without a user: while a BoxRecorder lives, its hook logs the box and
 * returns the next queued answer, or DefaultButton's choice once the queue is empty. The
 * destructor puts the previous hook back, so nested recorders must end in reverse order of
 * creation.
 */
#include <testsupport/boxes.h>

BoxRecorder::BoxRecorder() : outerHook(GetMessageBoxHook(&outerContext)) {
  SetMessageBoxHook(&BoxRecorder::Hook, this);
}

BoxRecorder::~BoxRecorder() { SetMessageBoxHook(outerHook, outerContext); }

int BoxRecorder::Hook(HWND owner, wchar_t const *text, wchar_t const *title, unsigned type, void *context) {
  BoxRecorder *self = static_cast<BoxRecorder *>(context);
  self->boxes.push_back({owner, text ? text : L"", title ? title : L"", type});
  if (!self->answers.empty()) {
    int button = self->answers.front();
    self->answers.pop_front();
    return button;
  }
  return DefaultButton(type);
}

std::string BoxRecorder::lastText() const { return boxes.empty() ? std::string() : Narrow(boxes.back().text); }
std::string BoxRecorder::lastTitle() const { return boxes.empty() ? std::string() : Narrow(boxes.back().title); }

int DefaultButton(unsigned type) {
  // The mask drops icon and modifier bits: MB_YESNO | MB_ICONQUESTION (0x24) becomes 4 and gives
  // IDYES.
  switch (type & MB_TYPEMASK) {
  case MB_OKCANCEL: return IDOK;
  case MB_ABORTRETRYIGNORE: return IDABORT;
  case MB_YESNOCANCEL:
  case MB_YESNO: return IDYES;
  case MB_RETRYCANCEL: return IDRETRY;
  case MB_CANCELTRYCONTINUE: return IDCANCEL;
  default: return IDOK;
  }
}

std::string Narrow(std::wstring const &text) {
  std::string out;
  // Keeps the low byte only, so U+0141 turns into 0x41, 'A'.
  for (wchar_t c : text) out += static_cast<char>(c & 0xFF);
  return out;
}

std::string Narrow(wchar_t const *text) { return Narrow(std::wstring(text ? text : L"")); }

std::string Narrow(JString const &text) {
  wchar_t const *units = text;
  return units ? Narrow(std::wstring(units, static_cast<size_t>(text.length()))) : std::string();
}
