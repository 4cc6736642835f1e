/*
 * Keeps whole copies of the model as a stack: pop restores the latest push, or returns false when
 * empty.
 */
#include <tubeforge/undohistory.h>

void UndoHistory::push(JString const &label, SteamGen const &model) {
  steps.push_back(Step{label, std::make_unique<SteamGen>(model)});
}

JString UndoHistory::lastLabel() const { return steps.empty() ? JString() : steps.back().label; }

bool UndoHistory::pop(SteamGen &model) {
  if (steps.empty()) return false;
  model = *steps.back().model;
  steps.pop_back();
  return true;
}
