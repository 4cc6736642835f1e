// JTopLevel: the base of every window that stands on the desktop by itself
// (main windows and dialogs). A form that also keeps the keyboard tab groups of
// the widgets inside it and remembers which widget had the focus.
#pragma once
#include <tavik/jform.h>

// Where setTab lands, from the sizes of the tab groups: the group and item
// after wrapping, or false when there is nowhere to go (no groups, an empty
// group). A change of group starts at its first item.
TAVIK_API bool TabPosition(int const *groupSizes, int numGroups, int currentGroup, int &group, int &item);

class TAVIK_API JTopLevel : public JForm {
public:
  ~JTopLevel() override;

  void activateHandler(bool active) override;
  int addTabGroup() override;
  void addToTabGroup(JWindow *w) override;
  void removeFromTabGroup(JWindow *w) override;
  void setTab(int group, int item) override;
  // Return typed in a widget of a tab group (a dialog takes it as OK).
  virtual void returnHandler();

  void setLastFocus(JWindow *w);
  HWND getLastFocus() const { return lastFocus; }
  void checkMenuItem(int id, int check);
  void tabGroupFocusHandler(JWindow *w, KeyboardEvent *e);

  int getCurrentGroup() const { return currentGroup; }
  int getCurrentItem() const { return currentItem; }
  int numTabGroups() const { return groups.count; }
  int tabGroupSize(int group) const { return group >= 0 && group < groups.count ? groups[group].count : 0; }
  JWindow *tabGroupItem(int group, int item) const { return groups[group][item]; }

protected:
  explicit JTopLevel(wchar_t const *name);

  HWND lastFocus;
  int currentGroup, currentItem;
  JArray<JArray<JWindow *>> groups;
};
