/*
 * Keeps the logged-on user in an options file and lets the user change it in a dialog. The dialog
 * works on its own copy of the options: choosing from the list or pressing LOGOFF alters that
 * copy, and showUser redraws the fields from it. Only okHandler writes the copy to the global
 * LogonOpt and stores it, so any other way out changes nothing.
 */
#include <basislib/logon.h>
#include <basislib/lookuplists.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jframe.h>
#include <tavik/jrowpack.h>

LogonOptions LogonOpt BASIS_GLOBAL(BASIS_LOGON_OPTIONS);

// ---------------------------------------------------------------- the file

LogonOptions::LogonOptions() {
  typeName = L"Logon Options";
  version = 1;
  fileName = L"config\\system\\logon.opt";
}

void LogonOptions::IO(JFile &f, int) {
  // The transfer goes through a local value in both directions, so a read that throws halfway
  // leaves the current user untouched.
  UserInfo read = user;
  ::IO(f, &read);
  user = read;
}

// ---------------------------------------------------------------- the dialog

LogonDlg::LogonDlg(JWindow *parent)
    : JDialog(parent, L"User Logon", DIALOG_BUTTON_BAR), copy(LogonOpt), userList(nullptr), nameField(nullptr),
      levelField(nullptr), logoffButton(nullptr) {
  init(nullptr, &empty_arg_list);
  makeControls();
  // The list has to be filled before showUser looks for the current ID in it.
  UserLst.setPrimaryList(userList);
  showUser();
  configureAll(false);
}

LogonDlg::~LogonDlg() {
  // The controls go with the window core.
  userList = nullptr;
  nameField = levelField = nullptr;
  logoffButton = nullptr;
}

void LogonDlg::makeControls() {
  logoffButton = addPushButton(L"LOGOFF", SIDE_LEFT);
  int const LEFT_RELEASE = Event::MOUSE_LEFT | Event::MOUSE_RELEASE;
  logoffButton->addEventHandler(new MouseEventHandler<LogonDlg>(this, &LogonDlg::logoffPressed, LEFT_RELEASE));

  JFrame *frame = MakeFrame(clientForm, &empty_arg_list, "%s", "User");
  clientForm->attachForm(frame, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  JRowPack *pack = MakeRowPack(frame, &empty_arg_list);
  userList = MakeComboBox(pack, &empty_arg_list, JString(L"User ID"), 25);
  userList->addEventHandler(new ComboBoxHandler<LogonDlg>(this, &LogonDlg::userChosen));
  pack->newLine();
  nameField = MakePromptLab(pack, &empty_arg_list, JString(L"Name"), 25);
  pack->newLine();
  pack->newLine();
  levelField = MakePromptLab(pack, &empty_arg_list, JString(L"Level"), 5);
}

// The list shows the copy's ID, listed or not; the fields its name and level.
void LogonDlg::showUser() {
  // A negative result means the ID is not listed, for example a user since removed, so it is shown
  // as plain text.
  if (userList->selectString(copy.user.id) < 0) userList->setText(copy.user.id);
  nameField->setText(copy.user.name);
  levelField->setText(copy.user.level);
}

void LogonDlg::userChosen(JWindow *, ComboBoxEvent *e) {
  if (e->kind != ComboBoxEvent::SELECTED) return;
  // The row is used directly as the index into UserLst, so the two must keep the same order. A row
  // outside the list logs the copy off.
  int row = userList->getCurItem();
  if (row >= 0 && row < UserLst.numEntry())
    copy.user = UserLst[row];
  else
    copy.user.reset();
  showUser();
}

void LogonDlg::logoffPressed(JWindow *, MouseEvent *) {
  // Takes effect only with OK, like any other choice here.
  copy.user.reset();
  showUser();
}

void LogonDlg::okHandler() {
  LogonOpt = copy;
  LogonOpt.store(); // a failure is reported there; the user stays logged on in memory
  JDialog::okHandler();
}

bool LogonUserW(JWindow *parent) { return ShowModal(new LogonDlg(parent), nullptr); }

void LogonAtStart(JWindow *parent, bool required) {
  if (required) LogonOpt.user.reset(); // in memory: the file keeps its user until a logon replaces it
  // A valid user read from the file skips the dialog unless a logon is required. Cancelling after
  // a required reset leaves no user logged on.
  if (required || !LogonOpt.isValid()) LogonUserW(parent);
}
