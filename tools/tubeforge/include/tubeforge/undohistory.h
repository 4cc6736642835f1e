// The component builder's undo history: each step a label and a whole copy of
// the model as it was before the step. It has no size limit; undoing drops the
// last step, so that undone steps cannot be redone.
#pragma once
#include <component/steamgen.h>
#include <memory>
#include <vector>

class UndoHistory {
public:
  void push(JString const &label, SteamGen const &model);
  bool empty() const { return steps.empty(); }
  int size() const { return static_cast<int>(steps.size()); }
  // The last step's label (empty without steps).
  JString lastLabel() const;
  // Gives the model the last step's copy and drops the step; false without steps.
  bool pop(SteamGen &model);

private:
  struct Step {
    JString label;
    std::unique_ptr<SteamGen> model;
  };
  std::vector<Step> steps;
};
