// The list fill dialog's database commands: fetch, upload (with the
// replacement of a stored set inside the upload's transaction) and delete.
#include <dbms/listfilldlg.h>
#include <dbms/daoaccess.h>
#include <dbms/dbase.h>
#include <dbms/listopendlg.h>
#include <dbms/tubesets.h>
#include <tavik/jexception.h>

namespace {

// Both choosers share one set of arguments. args.current points to the local name, which lives
// only until this function returns.
JString ChooseList(JWindow *parent, CDaoDatabase *db, JString const &current, bool as) {
  JString name = current;
  ListOpenArgs args;
  args.title = as ? L"Upload List As" : L"Fetch List";
  args.nameLabel = L"List Name";
  args.keyField = L"name";
  args.table = L"tube_sets";
  args.current = &name;
  return as ? ChooseStoredNameAs(parent, db, args) : ChooseStoredName(parent, db, args);
}

} // namespace

JString ChooseListName(JWindow *parent, CDaoDatabase *db, JString const &current) {
  return ChooseList(parent, db, current, false);
}

JString ChooseListNameAs(JWindow *parent, CDaoDatabase *db, JString const &current) {
  return ChooseList(parent, db, current, true);
}

// A null name from the chooser ends fetch() before it touches anything.
void ListFillDlg::fetchList() { fetch(ChooseListName(this, &db->database(), currentName())); }

// A list without a name cannot be stored yet, so the user is asked for one.
void ListFillDlg::uploadList() {
  JString name = currentName();
  if (name.isNull())
    uploadAs();
  else
    upload(name);
}

void ListFillDlg::uploadAs() { upload(ChooseListNameAs(this, &db->database(), currentName())); }

bool ListFillDlg::fetch(JString const &name) {
  if (name.isNull()) return false;
  // Asked before the fetch overwrites the working list; a Yes saves or uploads the present one
  // first.
  if (askSave(MB_YESNOCANCEL) == IDCANCEL) return false;
  readNotes();
  CDaoDatabase &database = db->database();
  if (!CheckConnected(database)) return false;
  try {
    // Fills the working list directly, which is sound for an unknown name because both outputs
    // then stay unchanged.
    if (!FetchTubeSet(database, name, working.notes, working.tubeList)) {
      InfoBox(this, "Tube set \"%S\" does not exist.", &name);
      return false;
    }
  } catch (CDaoException &e) {
    DaoErrorBox(e, ERRCODE(3, 1084), "Fetch \"%S\" failed.", &name);
    return false;
  }
  working.listName = name;
  isFile = false;
  refresh();
  mprintf("Fetch successful.");
  return true;
}

// The result says whether the upload may go on, and replace whether a stored set must be deleted
// first. With no stored set the result is true and replace stays false, without a question.
bool ListFillDlg::confirmReplace(CDaoDatabase &database, JString const &name, bool &replace) {
  replace = false;
  int count = -1;
  try {
    count = CountTubeSets(database, name);
  } catch (CDaoException &e) {
    DaoErrorBox(e, ERRCODE(3, 1086), "Could not check for existing tube set.");
    return false;
  }
  if (count == 0) return true;
  // Both answers must agree; cancelling the first question skips the second.
  if (QuestionBox(this, MB_OKCANCEL, "Replace existing tube set?") != IDOK ||
      QuestionBox(this, MB_YESNO, "Are you sure?") != IDYES) {
    mprintf("Upload cancelled");
    return false;
  }
  replace = true;
  return true;
}

bool ListFillDlg::upload(JString const &name) {
  if (name.isNull()) return false;
  readNotes();
  CDaoDatabase &database = db->database();
  if (!CheckConnected(database)) return false;
  bool replace = false;
  // The questions come before the transaction, so none is held open while the user decides.
  if (!confirmReplace(database, name, replace)) return false;
  DbTransaction transaction(database);
  if (!transaction.began()) return false;
  try {
    mprintf("Uploading \"%S\" ...", &name);
    // The stored set goes inside the transaction: a failed upload keeps it.
    if (replace) DeleteTubeSet(database, name);
    // The rows are joined by name, so an old set of that name has to be gone before these are
    // added.
    WriteTubeSetRows(database, name, working.notes, working.tubeList);
  } catch (CDaoException &e) {
    // Rolled back before the message box, which waits for the user.
    transaction.rollback();
    DaoErrorBox(e, ERRCODE(3, 1085), "Could not upload tube set '%S'.", &name);
    return false;
  }
  if (!transaction.commit()) return false;
  // The dialog takes the new name and drops its modified flags only after the commit; a failed
  // upload leaves it still showing unsaved changes.
  working.listName = name;
  isFile = false;
  updateCaption();
  mprintf("Upload successful.");
  clearAllModified();
  return true;
}

void ListFillDlg::deleteList() {
  if (QuestionBox(this, MB_YESNO, "Are you sure you wish to\ndelete this tube set from the database?") != IDYES) return;
  deleteFromDatabase(db->database(), currentName());
}

// Only the stored rows go. The dialog keeps its tubes and name, so the list can still be uploaded
// again.
bool ListFillDlg::deleteFromDatabase(CDaoDatabase &database, JString const &name) {
  if (!CheckConnected(database)) return false;
  try {
    DeleteTubeSet(database, name);
  } catch (CDaoException &e) {
    DaoErrorBox(e, ERRCODE(3, 1087), "Could not delete tube set '%S'.", &name);
    return false;
  }
  mprintf("List deleted.");
  return true;
}
