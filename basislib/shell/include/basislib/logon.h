// Logon: who is at work. LogonOpt keeps the logged-on user in the project's
// "config\system\logon.opt" across runs; the "User Logon" dialog chooses the
// user from the project's user table or logs the user off. There is no password.
#pragma once
#include <basislib/basislib.h>
#include <sampleio/lookuprecords.h>
#include <tavik/jdialog.h>
#include <tavik/optionfile.h>

class ComboBoxEvent;
class JComboBox;
class JPromptLab;

class BASISLIB_API LogonOptions : public OptionFile {
public:
  UserInfo user;

  LogonOptions();
  // A user is logged on when the user's ID is not empty.
  bool isValid() const { return user.isValid(); }
  // The user is read aside and taken over only when the whole record was read.
  void IO(JFile &f, int version) override;
};

extern BASISLIB_API LogonOptions LogonOpt;

// The "User Logon" dialog: works on a copy of LogonOpt, which OK stores.
class BASISLIB_API LogonDlg : public JDialog {
public:
  explicit LogonDlg(JWindow *parent);
  ~LogonDlg() override;
  void okHandler() override;

  LogonOptions const &getCopy() const { return copy; }
  JComboBox *getUserList() const { return userList; }
  JPromptLab *getNameField() const { return nameField; }
  JPromptLab *getLevelField() const { return levelField; }
  JWindow *getLogoffButton() const { return logoffButton; }

  void userChosen(JWindow *w, ComboBoxEvent *e);
  void logoffPressed(JWindow *w, MouseEvent *e);

private:
  void makeControls();
  void showUser();

  LogonOptions copy;
  JComboBox *userList;
  JPromptLab *nameField;
  JPromptLab *levelField;
  JWindow *logoffButton;
};

// Shows the "User Logon" dialog modally; true when it was accepted.
BASISLIB_API bool LogonUserW(JWindow *parent);

// The logon of the analysis program's start. A project that requires logon
// starts with nobody logged on, whoever the stored file names, and opens the
// dialog: entries are refused until a logon is confirmed there. Otherwise
// the stored user stays, and the dialog opens only when there is none.
BASISLIB_API void LogonAtStart(JWindow *parent, bool required);
