// The report upload and the report import's options; the dialog is in
// reportimportdlg.cpp.
#include <dbms/reportimport.h>
#include <dbms/daoaccess.h>
#include <dbms/fieldaccess.h>
#include <dbms/reportupload.h>
#include <basislib/project.h>
#include <component/steamgen.h>
#include <daodb/daorecordset.h>
#include <tavik/jexception.h>
#include <cstdarg>

namespace {

// Limits the length of the question in askMissingTubes. With 25 missing tubes it lists 19 lines
// and one line of dots, while the number given in the text is still 25.
int const MISSING_LINES = 19;

// Must select the same rows as DELETE_CAL_SQL, since the count shown to the user announces what
// that one deletes. Both also share BindCal, so their parameters have to stand in the same order.
wchar_t const COUNT_CAL_SQL[] = L"SELECT COUNT(*) FROM report WHERE site_code = [site_value] AND comp = [comp_value]"
                                L" AND oper_type = [oper_value] AND outage = [outage_value] AND sec = [sec_value]"
                                L" AND cal_num = [cal_value]";
wchar_t const DELETE_CAL_SQL[] = L"DELETE FROM report WHERE site_code = [site_value] AND comp = [comp_value]"
                                 L" AND oper_type = [oper_value] AND outage = [outage_value] AND sec = [sec_value]"
                                 L" AND cal_num = [cal_value]";

// Binds by position: site, comp, oper, outage, sec, cal. The two numbers go in as long, the type
// COleVariant is given here for integers.
void BindCal(CDaoQueryDef &q, ReportEntry const &e) {
  q.SetParamValue(0, COleVariant(e.site.site_code));
  q.SetParamValue(1, COleVariant(e.site.comp_name));
  q.SetParamValue(2, COleVariant(e.operType));
  q.SetParamValue(3, COleVariant(e.outage));
  q.SetParamValue(4, COleVariant(static_cast<long>(e.sec)));
  q.SetParamValue(5, COleVariant(static_cast<long>(e.calNum)));
}

// Headers and standards are passed over: run does not upload them, and askMissingTubes does not
// look for their tubes.
bool Passed(ReportEntry const &e) { return e.isHeader() || e.isStd(); }

} // namespace

// ---------------------------------------------------------------- options

ReportImportOptions::ReportImportOptions()
    : reservedText(L"Tolvaran"), reservedFlag(true), reservedValue(0), printArgs() {
  fileName = L"config\\dbms\\report_import.opt";
  typeName = L"ReportImport Options";
  version = 1;
  printArgs.setDefaults();
  printArgs.section(RS_REPORT_HEADER).text = L"[DATE]";
  printArgs.section(RS_PAGE_FOOTER).text = L"Page [CUR_PAGE] of [NUM_PAGE]";
  printArgs.section(RS_REPORT_FOOTER).text =
      L"Analyst ____________________________________________________";
}

// Serves reading and writing alike, so the order of the calls is the file format. The members are
// set after the last of them, so an exception on the way leaves the options unchanged.
void ReportImportOptions::IO(JFile &f, int) {
  JString text = reservedText;
  int value = reservedValue;
  bool flag = reservedFlag;
  JTablePrintArg args = printArgs;
  f.IO(&text);
  f.IO(&value);
  f.IO(&flag);
  args.IO(f);
  reservedText = text;
  reservedValue = value;
  reservedFlag = flag;
  printArgs = args;
}

// ---------------------------------------------------------------- cal identities

bool HasCalInfo(ReportEntry const &e) {
  return e.site.site_code.notNull() && e.site.comp_name.notNull() && e.operType.notNull() && e.outage.notNull() &&
         e.sec >= 0 && e.calNum > 0;
}

// Compares the same six values that the two queries select by, so entries equal here share one set
// of rows in the table.
bool SameCal(ReportEntry const &a, ReportEntry const &b) {
  return a.site.site_code == b.site.site_code && a.site.comp_name == b.site.comp_name && a.operType == b.operType &&
         a.outage == b.outage && a.sec == b.sec && a.calNum == b.calNum;
}

// ---------------------------------------------------------------- the upload

ReportUploader::ReportUploader(JWindow *owner, CDaoDatabase &db, std::function<void(JString const &)> say)
    : owner(owner), db(db), say(std::move(say)), siteAccepted(false), stored(0) {}

// Formats like printf, with %S taking the address of a JString. Without a say function the text is
// dropped.
void ReportUploader::sayf(char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  JString text;
  text._vsprint(fmt, args);
  va_end(args);
  if (say) say(text);
}

bool ReportUploader::askMissingTubes(JArray<ReportEntry> const &entries, std::vector<bool> &absent,
                                     bool &uploadAbsent) {
  // Parallel to entries: run looks up absent[i] for entries[i], so it needs an element for the
  // passed ones too.
  absent.assign(entries.getCount(), false);
  uploadAbsent = true;
  // With no tubes in the model there is nothing to compare with, and nothing counts as missing.
  if (SG.numTube() == 0) return true;
  int missing = 0;
  JString lines;
  for (int i = 0; i < entries.getCount(); ++i) {
    ReportEntry const &e = entries[i];
    if (Passed(e) || SG.findTube(e.row, e.col, e.sec) >= 0) continue;
    absent[i] = true;
    ++missing;
    if (missing <= MISSING_LINES)
      lines.append("\tentry=%3d row=%3d col=%3d sec=%3d\n", i + 1, e.row, e.col, e.sec);
    else if (missing == MISSING_LINES + 1)
      lines.append("\t...\n");
  }
  if (missing == 0) return true;
  JString model = SG.model_name;
  int answer = QuestionBox(owner, MB_YESNOCANCEL,
                           "Warning: The following %d report entries are for tubes do not exist in \"%S\":\n%SDo you "
                           "wish to upload them along with the valid tubes anyway?",
                           missing, &model, &lines);
  if (answer == IDCANCEL) {
    sayf("Upload cancelled");
    return false;
  }
  // Yes uploads the missing tubes too, while No still uploads the others. Cancel alone stops the
  // upload, above.
  uploadAbsent = answer == IDYES;
  return true;
}

// Returns true when the upload may go on: there are no old rows, the user keeps them with No, or
// they were deleted. Cancel, a refused second question or a database error returns false, and run
// then gives up the whole upload.
bool ReportUploader::checkExistingCal(ReportEntry const &identity, int entryCount) {
  if (entryCount == 0) return true;
  long count = 0;
  try {
    CDaoQueryDef q(&db);
    q.Create(nullptr, COUNT_CAL_SQL);
    BindCal(q, identity);
    CDaoRecordset rs(&db);
    rs.Open(&q, dbOpenDynaset, 0);
    if (!rs.IsEOF()) GetField(rs, 0, count);
    rs.Close();
    if (count == 0) return true;
    JString section = SG.tubeLabel(2, identity.sec);
    int answer = QuestionBox(owner, MB_YESNOCANCEL,
                             "There are already %d report entries for\n\tCal\t\t%d\n\tUser Type\t%S\n\tSite Code\t\t%S\n"
                             "\tComponent\t%S\n\tOutage\t\t%S\n\tSection\t\t%S\nDo you wish to delete them before "
                             "uploading this report?",
                             static_cast<int>(count), static_cast<int>(identity.calNum), &identity.operType,
                             &identity.site.site_code, &identity.site.comp_name, &identity.outage, &section);
    if (answer == IDNO) return true;
    if (answer != IDYES || QuestionBox(owner, MB_YESNO, "Are you sure?") != IDYES) {
      sayf("Upload cancelled.");
      return false;
    }
    // Runs between the begin and the commit in run, so the deletion becomes final together with
    // the new entries.
    CDaoQueryDef del(&db);
    del.Create(nullptr, DELETE_CAL_SQL);
    BindCal(del, identity);
    del.Execute(dbFailOnError);
    sayf("Old cal was deleted.");
    return true;
  } catch (CDaoException &e) {
    DaoErrorBox(e, ERRCODE(3, 1050), "Could not check for existing cal.");
    return false;
  }
}

// Each identity new to this upload is checked once, however the entries of
// several cals interleave.
bool ReportUploader::checkNewCal(ReportEntry const &e, int entryCount) {
  for (ReportEntry const *seen : checkedCals)
    if (SameCal(*seen, e)) return true;
  // Keeps a pointer into the entries copied by run. It holds while that array neither grows nor
  // goes away, which is why run clears the list at its start.
  checkedCals.push_back(&e);
  return checkExistingCal(e, entryCount);
}

bool ReportUploader::checkSite(ReportEntry const &e) {
  if (e.site.site_code == Proj.siteCode() && e.site.comp_name == Proj.compName()) return true;
  // One yes covers the rest of this run, including entries of yet another site; run resets it.
  if (siteAccepted) return true;
  if (QuestionBox(owner, MB_YESNO, "Error: Site %S Comp %S does not agree with project!\nDo you wish to upload anyway?",
                  &e.site.site_code, &e.site.comp_name) != IDYES)
    return false;
  siteAccepted = true;
  return true;
}

// Works out the distance of an entry that has none, from its landmark and offset. If the tube or
// the landmark is not found, the entry keeps the value it came with.
void ReportUploader::setLocationDistance(ReportEntry &e) {
  if (e.loc.pos > 0) return;
  int t = SG.findTube(e.row, e.col, e.sec);
  if (t < 0 || t >= SG.numTube()) return;
  LandmarkSet &set = SG.getLandmarkSet(&SG[t]);
  for (int i = 0; i < set.numLand(); ++i) {
    Landmark &l = set[i];
    if (l.name != e.loc.landmark) continue;
    float dist = l.setDist(&SG[t]);
    // On leg 0 the offset counts against the distance, on other legs with it: a landmark at 100
    // and an offset of 2.5 give 97.5 on leg 0 and 102.5 elsewhere.
    e.loc.pos = dist + e.loc.offset * (l.leg == 0 ? -1.0f : 1.0f);
    return;
  }
}

// Returns whether the upload goes on, not whether the entry was stored. After a failure the user
// may continue, and the entry is then left out of stored. The position counts from 1 and is for
// the message.
bool ReportUploader::handle(ReportEntry &e, int position) {
  if (!HasCalInfo(e)) {
    InfoBox(owner, "Please fill in the cal information!");
    return false;
  }
  setLocationDistance(e);
  if (UploadReportEntry(db, e)) {
    ++stored;
    return true;
  }
  return QuestionBox(owner, MB_YESNO, "ERROR:\n\tCould not upload entry %d\n\tDo you wish to continue?", position) ==
         IDYES;
}

bool ReportUploader::run(JArray<ReportEntry> const &source) {
  JArray<ReportEntry> entries = source; // the editor's report stays as it is
  // Clears what an earlier run of the same object left behind.
  stored = 0;
  checkedCals.clear();
  siteAccepted = false;
  std::vector<bool> absent;
  bool uploadAbsent = true;
  // Asked before the transaction begins, so a cancel here has nothing to undo.
  if (!askMissingTubes(entries, absent, uploadAbsent)) return false;
  DbTransaction transaction(db);
  if (!transaction.began()) {
    sayf("Upload terminated.");
    return false;
  }
  ReportEntry const *current = nullptr;
  for (int i = 0; i < entries.getCount(); ++i) {
    ReportEntry &e = entries[i];
    if (Passed(e) || (absent[i] && !uploadAbsent)) continue;
    // Saves the checks for neighbours of one cal. With cals 5, 5, 7, 5 they run for the first,
    // third and fourth entry, and the fourth finds 5 in checkedCals and asks nothing. An entry
    // without cal information skips them and is refused in handle.
    bool newCal = HasCalInfo(e) && !(current && SameCal(*current, e));
    if (newCal) {
      current = &e;
      // Runs before the first entry of a cal is stored, so the count of existing rows does not
      // include rows of this upload.
      if (!checkNewCal(e, entries.getCount()) || !checkSite(e)) {
        stored = 0;
        sayf("Upload terminated.");
        return false;
      }
    }
    if (!handle(e, i + 1)) {
      // Reset because the run ends without a commit, so the entries counted so far do not count as
      // uploaded.
      stored = 0;
      sayf("Upload terminated.");
      return false;
    }
  }
  if (!transaction.commit()) {
    stored = 0;
    sayf("Upload terminated.");
    return false;
  }
  sayf("Successfully uploaded %d entries.", stored);
  return true;
}
