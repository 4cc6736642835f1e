// The stored-name chooser: the names already stored in one column of a table
// of the project database (tube lists and plans under their "name"), one of
// which the user picks, or another that the user types.
#pragma once
#include <daodb/daodatabase.h>
#include <tavik/jdialog.h>

class JEditPrompt;
class JListBox;
class ListBoxEvent;

struct ListOpenArgs {
  JString title;     // the caption
  JString nameLabel; // the label of the name prompt
  JString keyField;  // the column that holds the names
  JString table;
  JString *current = nullptr; // preselected; receives the name chosen by OK; emptied by Cancel
};

class ListOpenDlg : public JDialog {
public:
  ListOpenDlg(JWindow *parent, CDaoDatabase *database, ListOpenArgs &args);
  ~ListOpenDlg() override;
  void okHandler() override;
  void cancelHandler() override;

  // The names of the table's column, sorted, with the first that begins with
  // the current name (any case) selected; the prompt keeps its text.
  void fillNames();
  void listEvent(JWindow *w, ListBoxEvent *e);
  JListBox *getList() const { return list; }
  JEditPrompt *getPrompt() const { return prompt; }

private:
  CDaoDatabase *database;
  ListOpenArgs args;
  JListBox *list;
  JEditPrompt *prompt;
};

// Shows the chooser modally when a database is connected; the name chosen by
// OK, or an empty text (Cancel, or no database: the warning "Connect to a
// database first." and nothing opened).
JString ChooseStoredName(JWindow *parent, CDaoDatabase *database, ListOpenArgs &args);
// The same for the upload-as commands.
JString ChooseStoredNameAs(JWindow *parent, CDaoDatabase *database, ListOpenArgs &args);
