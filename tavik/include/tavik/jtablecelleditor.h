// JTableCellEditor: the in-place editor that a table window lays over its
// current cell in a column of edit mode. It wraps a native single-line "EDIT"
// control, hands the table's navigation keys back to the table, reports every
// change of its text to the table and lets a character typed on the insert row
// create that row first. The table makes, owns and destroys it.
#pragma once
#include <tavik/jwindow.h>

class JTableWin;

class TAVIK_API JTableCellEditor : public JWindow {
public:
  ~JTableCellEditor() override;
  // The control's own modify flag.
  void setIsModified(bool modified) override;
  bool getIsModified() override;
  // Focus to the control with its whole text selected, so that typing replaces it.
  void setFocus() override;
  void setValues(JArgList *list) override;
  void menuHandler(unsigned id, unsigned code) override;
  virtual void createControl();

  void init(JWindow *parent, JArgList *list);

  JString getText() const;
  int getTextLength() const;
  void setText(JString const &text, bool modified);
  // Replaces the selection.
  void replaceText(JString const &text);
  void _setText(JString const &text, UINT msg, WPARAM wParam, bool modified);
  void getSel(int &start, int &end) const;
  void getSelRange(int &start, int &end) const { getSel(start, end); }
  // Passes a message to the control.
  LRESULT sendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
  // One tab stop every n x 4 dialog units.
  void setTabStop(int n);
  // Asks the table to destroy its editor, which destroys this object.
  void deleteCellEditor();

  HWND getControl() const { return control; }
  JTableWin *getTable() const { return table; }

  friend TAVIK_API JTableCellEditor *MakeTableCellEditor(JWindow *parent, JTableWin *table, JArgList *args);

protected:
  explicit JTableCellEditor(JTableWin *table);

private:
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT wndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT keyDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT character(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT focusLost(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void resizeHandler(JWindow *window, ResizeEvent *event);

  // Set on the stack around calls that may destroy the editor; the destructor
  // marks every one of them, so the caller knows not to touch it again.
  struct LifeWatch {
    bool gone;
    LifeWatch *outer;
  };
  friend struct EditorLifeGuard;

  JTableWin *table;
  HWND control;
  unsigned long controlStyle;
  WNDPROC previousProc;
  bool initialising;
  LifeWatch *watch;
};

TAVIK_API JTableCellEditor *MakeTableCellEditor(JWindow *parent, JTableWin *table, JArgList *args);
