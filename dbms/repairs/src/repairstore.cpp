/*
 * Loads the repairs table into entries and writes changes back, with each entry's bookmark as the
 * link to its row. ReadRepairs opens the recordset that deleting and storing then use, so it has
 * to run first. StoreRepairs adds new entries, updates modified ones and skips the others, and
 * brings the entries up to date only after the commit has succeeded.
 */
#include <dbms/repairstore.h>
#include <dbms/daoaccess.h>
#include <dbms/fieldaccess.h>
#include <daodb/daoquerydef.h>
#include <optional>
#include <vector>

// Rows of the same tube and repair type come out next to each other, which suits a duplicate
// search among neighbours.
wchar_t const REPAIRS_SQL[] = L"SELECT * FROM repairs ORDER BY sec, row, col, repair_type, outage";

namespace {

void ReadColumns(CDaoRecordset &rs, RepairEntry &r) {
  GetField(rs, L"row", r.row);
  GetField(rs, L"col", r.col);
  GetField(rs, L"sec", r.sec);
  GetField(rs, L"repair_type", r.repair_type);
  GetField(rs, L"type", r.type);
  GetField(rs, L"material", r.material);
  GetField(rs, L"vendor", r.vendor);
  GetField(rs, L"loc_land", r.loc_land);
  GetField(rs, L"loc_off", r.loc_off);
  GetField(rs, L"date_scheduled", r.date_scheduled);
  GetField(rs, L"date_completed", r.date_completed);
  GetField(rs, L"heat1", r.heat1);
  GetField(rs, L"heat2", r.heat2);
  GetField(rs, L"is_perm", r.is_perm);
  GetField(rs, L"length", r.length);
  GetField(rs, L"site_code", r.site.site_code);
  GetField(rs, L"comp", r.site.comp_name);
  GetField(rs, L"outage", r.outage);
  GetField(rs, L"reason", r.reason);
  GetField(rs, L"comment", r.comment);
}

// A text the Part leaves unwritten when empty: nothing on a new row, null on a stored one.
void ClearableText(CDaoRecordset &rs, wchar_t const *name, JString const &value, bool stored) {
  if (value.notNull()) SetField(rs, name, value);
  else if (stored) rs.SetFieldValueNull(name);
}

void ClearableDate(CDaoRecordset &rs, wchar_t const *name, JDateTime const &value, bool stored) {
  if (!value.isNull()) SetField(rs, name, value);
  else if (stored) rs.SetFieldValueNull(name);
}

// A text of a column that takes no empty text: null when empty.
void TextOrNull(CDaoRecordset &rs, wchar_t const *name, JString const &value) {
  if (value.notNull()) SetField(rs, name, value);
  else rs.SetFieldValueNull(name);
}

} // namespace

// Reopens the recordset and replaces the whole list. The bookmarks belong to this opening of rs,
// so entries read earlier must not be used with it.
void ReadRepairs(CDaoDatabase &db, CDaoRecordset &rs, JArray<RepairEntry> &repairs) {
  CDaoQueryDef query(&db);
  query.Create(nullptr, REPAIRS_SQL);
  if (rs.IsOpen()) rs.Close();
  rs.Open(&query, dbOpenDynaset, 0);
  // Cleared only after Open, so an exception while opening leaves the old list in place.
  repairs.clear();
  for (; !rs.IsEOF(); rs.MoveNext()) {
    RepairEntry r;
    r.bookmark = rs.GetBookmark();
    ReadColumns(rs, r);
    repairs.add(r);
  }
  query.Close();
}

// Fills the columns of the row being added or edited, so it belongs between AddNew or Edit and
// Update.
void SetRepairColumns(CDaoRecordset &rs, RepairEntry const &r) {
  bool stored = !r.isNew();
  SetField(rs, L"row", r.row);
  SetField(rs, L"col", r.col);
  SetField(rs, L"sec", r.sec);
  SetField(rs, L"repair_type", r.repair_type);
  SetField(rs, L"type", r.type);
  SetField(rs, L"material", r.material);
  SetField(rs, L"vendor", r.vendor);
  SetField(rs, L"loc_land", r.loc_land);
  SetField(rs, L"loc_off", r.loc_off);
  ClearableDate(rs, L"date_scheduled", r.date_scheduled, stored);
  ClearableDate(rs, L"date_completed", r.date_completed, stored);
  ClearableText(rs, L"heat1", r.heat1, stored);
  ClearableText(rs, L"heat2", r.heat2, stored);
  SetField(rs, L"length", r.length);
  SetField(rs, L"is_perm", r.is_perm);
  TextOrNull(rs, L"site_code", r.site.site_code);
  TextOrNull(rs, L"comp", r.site.comp_name);
  TextOrNull(rs, L"outage", r.outage);
  ClearableText(rs, L"reason", r.reason, stored);
  ClearableText(rs, L"comment", r.comment, stored);
}

// Needs an entry that has a row, since the bookmark finds it. The entry itself stays in the
// caller's list.
void DeleteRepairRow(CDaoRecordset &rs, RepairEntry const &r) {
  rs.SetBookmark(r.bookmark);
  rs.Delete();
}

// Writes all changes or none. On failure it returns false with bookmarks and modified flags
// untouched, so the same entries still count as unsaved.
bool StoreRepairs(CDaoDatabase &db, CDaoRecordset &rs, JArray<RepairEntry> &repairs) {
  // Holds the new rows' bookmarks, by list index, until the commit is through.
  std::vector<COleVariant> added(static_cast<size_t>(repairs.getCount()));
  std::optional<DbSavepoint> write;
  try {
    write.emplace(db, L"repairs_write");
    for (int i = 0; i < repairs.getCount(); ++i) {
      RepairEntry const &r = repairs[i];
      if (r.isNew()) {
        rs.AddNew();
      } else if (r.modified) {
        rs.SetBookmark(r.bookmark);
        rs.Edit();
      } else {
        continue;
      }
      SetRepairColumns(rs, r);
      rs.Update();
      // After AddNew and Update the recordset does not stand on the new row, so its bookmark has
      // to be asked for.
      if (r.isNew()) added[static_cast<size_t>(i)] = rs.GetLastModifiedBookmark();
    }
  } catch (CDaoException &e) {
    try {
      // Drops an AddNew or Edit that was begun but not finished, before the writes are rolled
      // back.
      if (rs.IsOpen()) rs.CancelUpdate();
      // write is still empty if setting up the savepoint was what failed.
      if (write) write->rollback();
    } catch (CDaoException &) {
    }
    DaoErrorBox(e, ERRCODE(DBMS_MODULE, 1094), "Could not update repairs in database.");
    return false;
  }
  if (!DbCommitTrans(db)) {
    try {
      write->rollback();
    } catch (CDaoException &) {
      // The transaction ended with the failed commit.
    }
    return false;
  }
  write->dismiss();
  for (int i = 0; i < repairs.getCount(); ++i) {
    // With a bookmark the entry is tied to its row, and the next store updates it instead of
    // adding it again.
    if (repairs[i].isNew()) repairs[i].bookmark = added[static_cast<size_t>(i)];
    repairs[i].modified = false;
  }
  return true;
}
