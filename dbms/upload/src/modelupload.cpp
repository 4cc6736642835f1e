// The component model's tubes and landmarks into the tables tubes and landmarks.
#include <dbms/daoaccess.h>
#include <dbms/fieldaccess.h>
#include <dbms/modelupload.h>
#include <tavik/jwindow.h>

namespace {

void Message(JWindow *window, char const *text) {
  // The text goes through "%s", so a percent sign in it is not read as a format. With no window,
  // as in the tests, nothing is shown.
  if (window) window->mprintf("%s", text);
}

// Replaces the whole table: first every row goes, then one row per tube is added. The delete can
// be undone only because UploadModel holds a transaction around the call.
void UploadTubes(CDaoDatabase &db, SteamGen const &model) {
  db.Execute(L"DELETE FROM tubes", dbFailOnError);
  CDaoRecordset rs(&db);
  rs.Open(dbOpenTable, L"tubes");
  // The positions are looked up once, before the loop, so the calls for each tube need no search
  // by name.
  int row = FindField(rs, L"row"), col = FindField(rs, L"col"), sec = FindField(rs, L"sec");
  int x = FindField(rs, L"x"), y = FindField(rs, L"y"), periph = FindField(rs, L"is_periph");
  for (int i = 0; i < model.numTube(); ++i) {
    Tube const &t = model[i];
    rs.AddNew();
    SetField(rs, row, t.row);
    SetField(rs, col, t.col);
    SetField(rs, sec, t.sec);
    SetField(rs, x, t.center.x);
    SetField(rs, y, t.center.y);
    // The column reads back as -1 where 1 was set; the model test expects "0 1 1 0.5 1.25 -1 0"
    // for its peripheral tube.
    SetField(rs, periph, static_cast<long>(t.periph ? 1 : 0));
    rs.Update();
  }
}

void UploadLandmarks(CDaoDatabase &db, SteamGen const &model) {
  db.Execute(L"DELETE FROM landmarks", dbFailOnError);
  CDaoRecordset rs(&db);
  rs.Open(dbOpenTable, L"landmarks");
  for (int s = 0; s < model.getNumLandmarkSet(); ++s) {
    LandmarkSet const &set = model.landmark_sets[s];
    for (int n = 0; n < set.numLand(); ++n) {
      Landmark const &mark = set[n];
      rs.AddNew();
      // Set and landmark are keyed by their positions, counted from 0: the second landmark of the
      // first set is stored as 0 and 1.
      SetField(rs, L"land_set", static_cast<long>(s));
      SetField(rs, L"number", static_cast<short>(n));
      SetField(rs, L"type", mark.type);
      SetField(rs, L"name", mark.name);
      SetField(rs, L"leg", static_cast<long>(mark.leg));
      SetField(rs, L"pos", mark.dist);
      SetField(rs, L"angle", mark.angle);
      SetField(rs, L"first_row", mark.first_row);
      SetField(rs, L"last_row", mark.last_row);
      rs.Update();
    }
  }
}

} // namespace

// Both tables are replaced in one transaction, so a failure in the landmarks also brings back the
// old tubes.
void UploadModel(JWindow *window, CDaoDatabase &db, SteamGen const &model) {
  if (!CheckConnected(db)) return;
  DbTransaction transaction(db);
  // Leaves before the first DELETE. This is the way out when someone else already holds a
  // transaction on the workspace.
  if (!transaction.began()) return;
  try {
    Message(window, "Uploading model ...");
    UploadTubes(db, model);
    Message(window, "Uploading landmarks ...");
    UploadLandmarks(db, model);
  } catch (CDaoException &e) {
    // The tables are restored before the error is shown.
    transaction.rollback();
    DaoErrorBox(e, ERRCODE(DBMS_MODULE, 1031), "Could not upload model.");
    return;
  }
  // Success is reported only if the commit itself succeeded.
  if (transaction.commit()) Message(window, "Successfully uploaded model.");
}
