// The SQL dialog opened by the main window's SQL toggle: a SELECT fills the
// table and an UPDATE changes the database, not the table; everything done
// while it is open lies in one transaction that Cancel rolls back and OK
// commits (or stays open when the commit fails); stored queries outlive the
// rollback; views are hidden and not overwritten; versions; EXPAND.
#include "sqlground.h"
#include <dbms/daoaccess.h>
#include <dbms/queryhistory.h>
#include <tavik/jcombobox.h>
#include <tavik/jtabwin.h>

using namespace sqlground;

TEST_F(SqlGround, SelectFillsTheTableUpdateChangesTheDatabase) {
  std::string entries, status, entriesAfterUpdate, caption;
  int rowsAfterUpdate = -1;
  // The steps run while the dialog is open, and withDialog returns after it has closed, so the
  // checks below see the database as Cancel left it.
  withDialog({[&] {
                SQLDlg *d = ShownSql();
                if (!d) return false;
                // The transaction is already open when the dialog appears, before any statement
                // has run.
                EXPECT_TRUE(d->isInTransaction());
                // Typed as a person types, then EXECUTE.
                d->getEditor()->setFocus();
                Type(L"SELECT row, pcnt, defect FROM t ORDER BY row, pcnt");
                return true;
              },
              [&] {
                SQLDlg *d = ShownSql();
                // The typed keys are handled after the step that sent them. Pressing EXECUTE
                // before the whole text has arrived would run a statement cut short.
                if (!d || Narrow(d->getEditor()->getText()) != "SELECT row, pcnt, defect FROM t ORDER BY row, pcnt")
                  return false;
                PostClick(d->getExecuteButton());
                return true;
              },
              [&] {
                SQLDlg *d = ShownSql();
                // The table t has four records; any other count means that the SELECT has not
                // finished.
                if (!d || d->queryResult().numRecords() != 4) return false;
                entries = MessageField(d, d->getEntryField());
                status = MessageField(d, 0);
                caption = Caption(d);
                WaitForPaint(d->getWindow());
                SaveWindowBmp(d->getWindow(), L"sql_dialog");
                // The editor and the result fill the Query tab across; the result reaches down to its bottom.
                RECT tab, editor, table;
                // These rectangles are all in screen coordinates, so the edges of windows with
                // different parents can be compared directly. The 20 pixels leave room for
                // borders.
                GetWindowRect(d->getTabs()->getWindow(), &tab);
                GetWindowRect(d->getEditor()->getWindow(), &editor);
                GetWindowRect(d->getResultWin()->getWindow(), &table);
                EXPECT_LT(tab.right - editor.right, 20);
                EXPECT_LT(tab.right - table.right, 20);
                EXPECT_LT(tab.bottom - table.bottom, 20);
                Run(d, L"UPDATE t SET pcnt = pcnt + 1 WHERE row = 1");
                return true;
              },
              [&] {
                SQLDlg *d = ShownSql();
                // The new value, 10 + 1, can be read here before any commit, which also tells that
                // the UPDATE has run.
                if (!d || column(L"SELECT pcnt FROM t WHERE row = 1") != std::vector<std::string>{"11"}) return false;
                // The result must still be the four records of the SELECT, since an UPDATE returns
                // none to show.
                rowsAfterUpdate = d->queryResult().numRecords();
                entriesAfterUpdate = MessageField(d, d->getEntryField());
                // The answer is set before the click, because the question comes up while the
                // button is being handled.
                boxes.answer(IDNO); // the query is not saved
                PostClick(d->getCancelButton());
                return true;
              }});
  EXPECT_EQ(entries, "4 Entries");
  // The 13 characters end at the equals sign; the time after it differs from run to run.
  EXPECT_EQ(status.substr(0, 13), "Execute time=");
  EXPECT_EQ(caption, "DBMS Query - *");
  EXPECT_EQ(rowsAfterUpdate, 4);
  EXPECT_EQ(entriesAfterUpdate, "4 Entries");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(Narrow(boxes.last().text), "Query \"\" has changed.\nDo you wish to save changes?");
  // Cancel rolled the update back; the toggle is off again.
  EXPECT_EQ(column(L"SELECT pcnt FROM t WHERE row = 1"), std::vector<std::string>{"10"});
  EXPECT_FALSE(db->sqlToggle->isSet());
  // Closing must also end the transaction, or later changes would go on inside it.
  EXPECT_FALSE(db->database().getWorkspace().IsInTransaction());
}

TEST_F(SqlGround, CellEditsAreCommittedByOkAndRolledBackByCancel) {
  struct Case {
    bool ok;
    char const *kept;
  } const cases[] = {{true, "77"}, {false, "10"}};
  for (auto const &c : cases) {
    // The round that ends with OK leaves 77 in the table, so each round puts the 10 back first.
    // This happens before the dialog opens its transaction and is therefore not undone by Cancel.
    db->database().Execute(L"UPDATE t SET pcnt = 10 WHERE row = 1");
    withDialog({[&] {
                  SQLDlg *d = ShownSql();
                  if (!d) return false;
                  Run(d, L"SELECT row, pcnt FROM t ORDER BY row, pcnt");
                  return true;
                },
                [&] {
                  SQLDlg *d = ShownSql();
                  if (!d || d->queryResult().numRecords() != 4) return false;
                  WaitForPaint(d->getWindow());
                  // The result is ordered by row, so cell (0, 1) is the pcnt of the record whose
                  // row is 1, the one read back below.
                  ClickCell(d->getResultWin(), 0, 1);
                  return true;
                },
                [&] {
                  SQLDlg *d = ShownSql();
                  if (!d) return false;
                  // The return at the end finishes the cell's edit, and the next step waits until
                  // the value has reached the database.
                  Type(L"77\r");
                  return true;
                },
                [&] {
                  SQLDlg *d = ShownSql();
                  if (!d || column(L"SELECT pcnt FROM t WHERE row = 1") != std::vector<std::string>{"77"}) return false;
                  EXPECT_TRUE(d->isChanged());
                  // The question is about the query's text and not the data: after No, OK still
                  // commits the 77.
                  boxes.answer(IDNO);
                  PostClick(c.ok ? d->getOkButton() : d->getCancelButton());
                  return true;
                }});
    EXPECT_EQ(column(L"SELECT pcnt FROM t WHERE row = 1"), std::vector<std::string>{c.kept}) << c.ok;
  }
}

TEST_F(SqlGround, OkStaysOpenWhileTheCommitFails) {
  CDaoDatabase other;
  other.Open(db->database().GetName());
  // Starts as false, so the test fails if the last step is not reached.
  bool openAfterFailure = false;
  withDialog({[&] {
                SQLDlg *d = ShownSql();
                if (!d) return false;
                Run(d, L"UPDATE t SET pcnt = 5 WHERE row = 1");
                return true;
              },
              [&] {
                SQLDlg *d = ShownSql();
                if (!d || column(L"SELECT pcnt FROM t WHERE row = 1") != std::vector<std::string>{"5"}) return false;
                // Another program reads the database inside a transaction of its own.
                other.getWorkspace().BeginTrans();
                // Reading inside the open transaction holds locks on the data until that
                // transaction ends, and this makes the dialog's commit fail.
                Column(other, L"SELECT count(*) FROM t");
                boxes.answer(IDNO);
                PostClick(d->getOkButton());
                return true;
              },
              [&] {
                // The first box asks about saving the query and the second reports the failed
                // commit, so two boxes mean that OK has been tried.
                if (boxes.count() < 2) return false;
                SQLDlg *d = ShownSql();
                openAfterFailure = d != nullptr;
                // If the dialog closed in spite of the failure, the steps end here and the check
                // of openAfterFailure reports it.
                if (!d) return true;
                // The locks must be gone before OK is pressed again, or the second commit would
                // fail like the first.
                other.getWorkspace().Rollback();
                boxes.answer(IDNO);
                PostClick(d->getOkButton());
                return true;
              }});
  EXPECT_TRUE(openAfterFailure);
  ASSERT_GE(boxes.count(), 2u);
  EXPECT_NE(boxes.all()[1].title.find(L"(03-1055)"), std::wstring::npos);
  EXPECT_EQ(Narrow(boxes.all()[1].text).substr(0, 29), "Could not commit transaction.");
  other.Close();
  // The update survived the failed attempt and was committed by the second OK.
  EXPECT_EQ(column(L"SELECT pcnt FROM t WHERE row = 1"), std::vector<std::string>{"5"});
}

TEST_F(SqlGround, StoredQueriesOutliveCancelViewsAreHiddenAndKept) {
  StoreQuery(db->database(), L"old query", L"SELECT row FROM t");
  // This is the query that the dialog takes for a view: it must be missing from the list and
  // refuse to be overwritten.
  StoreQuery(db->database(), L"t#", L"SELECT * FROM t");
  std::vector<std::string> listed;
  std::string refusal, viewSql;
  withDialog({[&] {
                SQLDlg *d = ShownSql();
                if (!d) return false;
                for (int i = 0; i < d->getStoredQueries()->getCount(); ++i)
                  listed.push_back(Narrow(d->getStoredQueries()->getListString(i)));
                d->getEditor()->setText(JString(L"SELECT pcnt FROM t WHERE defect LIKE 'D*'"), true);
                d->storeDbQuery(JString(L"t#"));
                // Read at once, because the calls that follow may put messages of their own into
                // the same field.
                refusal = MessageField(d, 0);
                // The editor's text is stored before the old query is fetched, so the new query
                // gets the SELECT with the LIKE condition.
                d->storeDbQuery(JString(L"new query"));
                d->fetchDbQuery(JString(L"old query"));
                d->deleteDbQuery(JString(L"old query"));
                boxes.answer(IDNO);
                PostClick(d->getCancelButton());
                return true;
              }});
  EXPECT_EQ(listed, std::vector<std::string>{"old query"});
  EXPECT_EQ(refusal, "(03-1072) Will not overwrite view!");
  EXPECT_TRUE(QueryExists(db->database(), L"new query"));
  // The deletion must outlast the rollback just as the new query does.
  EXPECT_FALSE(QueryExists(db->database(), L"old query"));
  CDaoQueryDefInfo view;
  db->database().GetQueryDefInfo(L"t#", view, DaoAllInfo);
  EXPECT_EQ(Narrow(view.sql), "SELECT * FROM t");
  // Two records have a defect beginning with D, the star being the wildcard here. The text of the
  // old query would have given four.
  EXPECT_EQ(column(L"SELECT count(*) FROM [new query]"), std::vector<std::string>{"2"});
}

TEST_F(SqlGround, VersionsBackAndForward) {
  std::vector<std::string> shown, messages;
  bool greyedAtStart = false, enabledLater = false;
  withDialog({[&] {
                SQLDlg *d = ShownSql();
                if (!d) return false;
                // The opening text is the one version so far, so there is nowhere to go in either
                // direction.
                greyedAtStart = Grayed(d->getMenu(), SQ_BACK) && Grayed(d->getMenu(), SQ_FORWARD);
                Run(d, L"SELECT row FROM t");
                return true;
              },
              [&] {
                SQLDlg *d = ShownSql();
                if (!d || d->queryResult().numRecords() != 4) return false;
                Run(d, L"SELECT col FROM t WHERE row = 2");
                return true;
              },
              [&] {
                SQLDlg *d = ShownSql();
                // This query gives 2 records where the one before gave 4, so the count tells that
                // the second has finished.
                if (!d || d->queryResult().numRecords() != 2) return false;
                enabledLater = !Grayed(d->getMenu(), SQ_BACK);
                // Versions: the opening text (empty), then the two run.
                for (int step : {-1, -1, -1, 1}) {
                  // Starting from version 3, the steps lead to 2, 1, 1 and 2: going back from the
                  // first version stays there, and the message repeats its number.
                  d->menuHandler(step < 0 ? SQ_BACK : SQ_FORWARD, 0);
                  shown.push_back(Narrow(d->getEditor()->getText()));
                  messages.push_back(MessageField(d, 0));
                }
                d->menuHandler(SQ_CLEAR, 0);
                // Neither moving between versions nor clearing the editor adds a version.
                EXPECT_EQ(d->getVersions().getCount(), 3);
                boxes.answer(IDNO);
                PostClick(d->getCancelButton());
                return true;
              }});
  EXPECT_TRUE(greyedAtStart);
  EXPECT_TRUE(enabledLater);
  EXPECT_EQ(shown, (std::vector<std::string>{"SELECT row FROM t", "", "", "SELECT row FROM t"}));
  EXPECT_EQ(messages, (std::vector<std::string>{"Set query version 2 of 3.", "Set query version 1 of 3.",
                                                "Set query version 1 of 3.", "Set query version 2 of 3."}));
}

TEST_F(SqlGround, ExpandShowsTheMacrosWhileHeld) {
  // These macros are shared by the whole program, so they are cleared once the dialog has closed
  // and do not reach other tests.
  DbmsOpt.userMacros.set(JString(L"[MINP]"), "%d", 40);
  std::string expanded, expandedTitle, template_, templateTitle, pressMessage, releaseMessage;
  // Both start as the opposite of what is expected, so a step that did not run makes the checks
  // fail.
  bool changedAfterUnchanged = true, changedAfterChanged = false;
  withDialog({[&] {
                SQLDlg *d = ShownSql();
                if (!d) return false;
                // The texts are put into the record and then shown through setReportControls, not
                // entered as edits, so the query still counts as unchanged.
                d->queryRecord().layout.section(RS_REPORT_TITLE).text = L"Title [QUERY RECORDS] [MINP]";
                d->queryRecord().sqlText = L"SELECT * FROM t WHERE pcnt >= [MINP]";
                d->setReportControls();
                // Press and release are posted separately, in different steps, because the
                // expanded text stays only while the button is held and has to be read in between.
                PostMessageW(*d->getExpandButton(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
                return true;
              },
              [&] {
                SQLDlg *d = ShownSql();
                if (!d || MessageField(d, 0) != "Expanded macros.") return false;
                pressMessage = MessageField(d, 0);
                expanded = Narrow(d->getEditor()->getText());
                expandedTitle = Narrow(d->getSectionText(RS_REPORT_TITLE)->getText());
                PostMessageW(*d->getExpandButton(), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
                return true;
              },
              [&] {
                SQLDlg *d = ShownSql();
                if (!d || MessageField(d, 0) != "Template.") return false;
                releaseMessage = MessageField(d, 0);
                template_ = Narrow(d->getEditor()->getText());
                templateTitle = Narrow(d->getSectionText(RS_REPORT_TITLE)->getText());
                // Expanding replaces the texts and releasing puts the templates back; this
                // exchange must not mark the query as changed.
                changedAfterUnchanged = d->isChanged();
                // Changed before: still changed after.
                d->getEditor()->setText(JString(L"SELECT row FROM t WHERE pcnt >= [MINP]"), true);
                // Calling the two handlers directly lets the flag be read in the same step,
                // without waiting for messages.
                d->expandPress();
                d->expandRelease();
                changedAfterChanged = d->isChanged();
                boxes.answer(IDNO);
                PostClick(d->getCancelButton());
                return true;
              }});
  DbmsOpt.userMacros.clear();
  EXPECT_EQ(pressMessage, "Expanded macros.");
  EXPECT_EQ(expanded, "SELECT * FROM t WHERE pcnt >= 40");
  // No query has been run in this dialog, so the record count expands to 0, and [MINP] gives the
  // 40 set above.
  EXPECT_EQ(expandedTitle, "Title 0 40");
  EXPECT_EQ(releaseMessage, "Template.");
  EXPECT_EQ(template_, "SELECT * FROM t WHERE pcnt >= [MINP]");
  EXPECT_EQ(templateTitle, "Title [QUERY RECORDS] [MINP]");
  EXPECT_FALSE(changedAfterUnchanged);
  EXPECT_TRUE(changedAfterChanged);
}
