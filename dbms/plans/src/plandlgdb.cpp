// The plan editor's database commands: fetch, upload (with the replacement
// of a stored plan inside the upload's transaction), delete and the check of
// which plan tubes are analyzed.
#include <dbms/plandlg.h>
#include <dbms/daoaccess.h>
#include <dbms/dbase.h>
#include <dbms/listopendlg.h>
#include <dbms/planexchange.h>
#include <basislib/project.h>
#include <tavik/jexception.h>
#include <tavik/jmemory.h>
#include <tavik/jtablewin.h>
#include <tavik/jwaitcursor.h>

namespace {

// Moves the plan between the editor and the project database and checks its entries against the
// report rows there. The commands get a plan name, from the plan itself or from a chooser, and
// pass it to a function that also works without the chooser. The database is used only after
// CheckConnected succeeds, and a CDaoException ends the command with an error box. The plan's name
// and isFilePlan change only after a fetch or an upload has succeeded.
ListOpenArgs PlanNameArgs(wchar_t const *title, JString *name) {
  ListOpenArgs args;
  args.title = title;
  args.nameLabel = L"Plan Name";
  args.keyField = L"name";
  args.table = L"plans";
  args.current = name;
  return args;
}

} // namespace

void SavePlanDlg::fetchPlan() {
  JString name = plan.getFileName();
  ListOpenArgs args = PlanNameArgs(L"Fetch Plan", &name);
  fetch(ChooseStoredName(this, &parent->database(), args));
}

bool SavePlanDlg::fetch(JString const &name) {
  if (name.isNull()) return false;
  // The question comes before the stored plan is read, because that replaces the plan in the
  // editor. A null name has already returned, so cancelling the chooser asks nothing.
  if (askSave(MB_YESNOCANCEL) == IDCANCEL) return false;
  readFields();
  CDaoDatabase &db = parent->database();
  if (!CheckConnected(db)) return false;
  try {
    if (!FetchStoredPlan(db, name, plan)) {
      InfoBox(this, "Plan \"%S\" does not exist.", &name);
      return false;
    }
  } catch (CDaoException &e) {
    DaoErrorBox(e, ERRCODE(3, 1044), "Could not fetch plan '%S'.", &name);
    return false;
  }
  plan.setFileName(name);
  // From now on a Yes in askSave uploads the plan instead of writing a file.
  isFilePlan = false;
  refresh(0);
  mprintf("Done fetching plan \"%S\".", &name);
  return true;
}

bool SavePlanDlg::uploadPlan() {
  JString name = plan.getPlanName();
  // A plan without a name has to ask for one first.
  return name.isNull() ? uploadAs() : upload(name);
}

bool SavePlanDlg::uploadAs() {
  JString name = plan.getPlanName();
  ListOpenArgs args = PlanNameArgs(L"Upload Plan As", &name);
  return upload(ChooseStoredNameAs(this, &parent->database(), args));
}

bool SavePlanDlg::confirmReplace(CDaoDatabase &db, JString const &name, bool &replace) {
  // True is returned with replace still false when no such plan is stored. A failed count or a
  // Cancel returns false and stops the upload.
  replace = false;
  int count = 0;
  try {
    count = CountStoredPlans(db, name);
  } catch (CDaoException &e) {
    DaoErrorBox(e, ERRCODE(3, 1043), "Could not check for existing plan.");
    return false;
  }
  if (count == 0) return true;
  if (QuestionBox(this, MB_OKCANCEL,
                  "A Plan %S already exists\nHit OK to replace it with the current plan.\nHit CANCEL to stop upload.",
                  &name) != IDOK) {
    InfoBox(this, "Upload cancelled.");
    return false;
  }
  replace = true;
  return true;
}

bool SavePlanDlg::upload(JString const &name) {
  if (name.isNull()) return false;
  readFields();
  if (!checkRequired()) return false;
  CDaoDatabase &db = parent->database();
  if (!CheckConnected(db)) return false;
  bool replace = false;
  // Asked before the transaction begins, so that none is open while the user decides.
  if (!confirmReplace(db, name, replace)) return false;
  JWaitCursor wait;
  double start = get_time();
  DbTransaction transaction(db);
  if (!transaction.began()) return false;
  try {
    // The stored plan goes inside the transaction: a failed upload keeps it.
    if (replace) DeleteStoredPlan(db, name);
    WritePlanRows(db, name, plan);
  } catch (CDaoException &e) {
    transaction.rollback();
    DaoErrorBox(e, ERRCODE(3, 1045), "Could not upload plan '%S'.", &name);
    return false;
  }
  // If the commit fails, the name, the caption and the modified flags stay as they were, so the
  // plan still counts as changed.
  if (!transaction.commit()) return false;
  plan.setFileName(name);
  isFilePlan = false;
  updateCaption();
  clearAllModified();
  mprintf("Successfully uploaded \"%S\" in %.2f sec.", &name, get_time() - start);
  return true;
}

void SavePlanDlg::deletePlan() {
  if (QuestionBox(this, MB_YESNO, "Are you sure you wish to\ndelete this plan from the database?") != IDYES) return;
  // Only the stored plan goes; the one in the editor stays as it is.
  if (deleteFromDatabase(parent->database(), plan.getPlanName())) mprintf("Plan was successfully deleted.");
}

bool SavePlanDlg::deleteFromDatabase(CDaoDatabase &db, JString const &name) {
  if (!CheckConnected(db)) return false;
  try {
    DeleteStoredPlan(db, name);
    return true;
  } catch (CDaoException &e) {
    DaoErrorBox(e, ERRCODE(3, 1046), "Could not delete plan '%S'.", &name);
    return false;
  }
}

void SavePlanDlg::checkAnalyzed() {
  if (plan.numEntry() == 0) return;
  CDaoDatabase &db = parent->database();
  if (!CheckConnected(db)) return;
  JWaitCursor wait;
  double start = get_time();
  try {
    // Sets the flags directly in the plan's entries, while the lambda prints the progress as a
    // percentage.
    CheckPlanAnalyzed(db, plan, options.incompleteCodes, Proj.getOutage(),
                      [this](int percent) { mprintf("%d%%", percent); });
  } catch (CDaoException &e) {
    DaoErrorBox(e, ERRCODE(3, 1042), "Could not check if plan is done.");
    return;
  }
  // Drawing is enough here: the flags have changed but the number of rows has not.
  table->draw();
  updateCounts();
  mprintf("Successfully checked if plan is done in %.2f sec.", get_time() - start);
}
