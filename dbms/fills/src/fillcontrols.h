// Pieces the fill dialogs share: the one-column body in the dialog's form,
// a framed row pack in it, the region and tube-kind combo boxes, check boxes
// and the mouse mask of prompts stepped by the mouse.
#pragma once
#include <dbms/dbase.h>
#include <dbms/mapfill.h>
#include <tavik/jarglist.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jdialog.h>
#include <tavik/jframe.h>
#include <tavik/jgrid.h>
#include <tavik/jrowpack.h>

namespace fillcontrols {

int const PRESS_RELEASE_ALL = Event::MOUSE_PRESS | Event::MOUSE_RELEASE | Event::MOUSE_LEFT | Event::MOUSE_MIDDLE |
                              Event::MOUSE_RIGHT;

inline JWindow *OneColumnBody(JDialog *dialog) {
  JArgList oneColumn;
  oneColumn.add(WA_NUM_GRID_COL, 1);
  JWindow *body = MakeRowCol(dialog->getClientForm(), &oneColumn);
  dialog->getClientForm()->attachForm(body, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  return body;
}

inline JRowPack *FramedPack(JWindow *body, char const *title) {
  return MakeRowPack(MakeFrame(body, &empty_arg_list, "%s", title), &empty_arg_list);
}

// "Region" with the FillRegion texts, "Tube" with the FillTubes texts.
inline JComboBox *ChoiceBox(JWindow *parent, wchar_t const *prompt, int promptWidth, JString (*name)(int),
                            int choices) {
  JComboBox *box = MakeComboBox(parent, &empty_arg_list, JString(prompt), promptWidth, 16);
  for (int i = 0; i < choices; ++i) box->addString(static_cast<wchar_t const *>(name(i)));
  return box;
}

inline JToggleButton *CheckBox(JWindow *parent, wchar_t const *label, int promptWidth) {
  JArgList args;
  args.add(WA_CHECK_BOX, 1);
  if (promptWidth > 0) args.add(WA_PROMPT_FW, promptWidth);
  return MakeToggleButton(parent, &args, label);
}

// The combo box's current item as a choice; 0 when none is current.
inline int Choice(JComboBox const *box) { return box->getCurSel() < 0 ? 0 : box->getCurSel(); }

// OK on an entry being edited: its old symbols leave the map, it takes the
// dialog's values and a new description, is selected again and the legend
// repainted; the dialog then forgets it.
template <class Fill> void TakeEditedFill(DBase *db, Fill *&entry, Fill const &working) {
  db->clearFillSymbols(entry);
  *entry = working;
  entry->description = entry->describe();
  entry->apply(db);
  db->refreshLegend();
  entry = nullptr;
}

// OK on a new entry: described, selected and handed to the main window with
// an automatic symbol.
template <class Fill> void AddNewFill(DBase *db, Fill *made) {
  made->description = made->describe();
  made->apply(db);
  db->addLegendEntry(made, true);
}

} // namespace fillcontrols
