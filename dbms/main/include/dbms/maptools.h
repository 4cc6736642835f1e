// The map side's tools that the main window's commands open, one function
// each, defined beside the tool in its own folder.
#pragma once

class DBase;
class JToggleButton;
class JWindow;

// PLANS: the plan dialog, shown on the toggle.
void ShowSavePlanDlg(DBase *db, JToggleButton *toggle);
// " SQL ": the SQL query dialog on the connected database with the stored-query
// list "sql", modal on the toggle.
void ShowSQLDlg(DBase *db, JToggleButton *toggle);
// Map popup Repairs ... (command 53): the repairs dialog, beside the main
// window; whether it was accepted.
bool ShowRepairDlg(DBase *db);
// Database Create History ... (63): the history dialog, modal.
void ShowHistoryDlg(DBase *db);
// Database Upload Reports ... (64): the report import dialog, modal.
void ShowReportImportDlg(DBase *db);
// Util Convert Reports ... (71): the report conversion dialog, modal.
void ShowReportConvDlg(DBase *db);
// A left double click on a tube of the map: the one tube dialog, for that tube.
void ShowTubeDlg(JWindow *parent, DBase *db, short row, short col, short sec);
