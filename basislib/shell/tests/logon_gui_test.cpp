// The "User Logon" dialog on real windows: the user table in its list, a user
// chosen with the mouse and stored by OK, Cancel keeping the previous user,
// LOGOFF storing nobody, and the logon of the program's start.
#include "logonusers.h"
#include "shellbytes.h"
#include <basislib/dataset.h>
#include <basislib/logon.h>
#include <basislib/lookuplists.h>
#include <gtest/gtest.h>
#include <tavik/jbutton.h>
#include <tavik/jprompt.h>
#include <testsupport/boxes.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <vector>

// Each test prepares TickSteps and then calls LogonUserW or LogonAtStart, during which the steps
// act on the open dialog. The dialog edits a copy of the logon options; OK carries it to the
// global LogonOpt and to logon.opt, while Cancel drops it. Clicks and choices are posted and take
// effect later, so a following step returns false until it sees the result of the one before. The
// fixture gives each test its own project, a table of three users and "BC" as the user logged on.
static TestApplication app("Logon Test");

namespace {
// Takes every row, including the empty item that the list has after the users.
std::vector<std::string> ListTexts(JComboBox *box) {
  std::vector<std::string> texts;
  for (int i = 0; i < box->getCount(); ++i) texts.push_back(Narrow(box->getListString(i)));
  return texts;
}

// Texts copied out of the dialog, so they can still be compared once its windows have gone.
struct Shown {
  std::vector<std::string> list;
  std::string id, name, level;
};

// The ID comes from the text of the user list itself, which can show an ID that is not among its
// rows.
Shown ShownBy(LogonDlg *d) {
  return {ListTexts(d->getUserList()), Narrow(d->getUserList()->getText()), Narrow(d->getNameField()->getText()),
          Narrow(d->getLevelField()->getText())};
}

class LogonGui : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterToolkitClasses();
    // Rows 0, 1 and 2 of the list follow this order, and the tests choose users by these numbers.
    // The table has to be in place before a dialog opens.
    fixture::UserTable({{L"Ann Lee", L"AL", L"III"}, {L"Bo Chan", L"BC", L"II"}, {L"Cy Dorn", L"CD", L"I"}})
        .saveTo(project.place(L"tables\\user.tbl"));
    LogonOpt = LogonOptions();
    // Set in memory only: no logon.opt is written here, so a file found later was stored by the
    // code under test.
    LogonOpt.user = User(L"Bo Chan", L"BC", L"II");
  }
  void TearDown() override {
    // The logon options and the user list are global, so they are emptied to keep one test's users
    // out of the next.
    LogonOpt = LogonOptions();
    UserLst.clear();
  }
  // Gives no bytes when the file does not exist, which the cancel test uses as proof that nothing
  // was stored.
  std::vector<uint8_t> storedFile() { return ReadFileBytes(project.file(L"config\\system\\logon.opt")); }
  // Builds the expected file from the header and one user; three empty texts stand for nobody.
  static std::vector<uint8_t> FileOf(wchar_t const *name, wchar_t const *id, wchar_t const *level) {
    ByteWriter w = fixture::LogonHeader();
    fixture::User(w, name, id, level);
    return w.get();
  }

  fixture::InProject project;
  BoxRecorder boxes;
};
} // namespace

TEST_F(LogonGui, AUserChosenFromTheTableIsStoredByOk) {
  Shown opened, chosen;
  TickSteps steps({[&] {
                     LogonDlg *d = OpenDialog<LogonDlg>(L"User Logon");
                     if (!d) return false;
                     opened = ShownBy(d);
                     PostChoice(d->getUserList(), 2); // "CD"
                     return true;
                   },
                   [&] {
                     LogonDlg *d = OpenDialog<LogonDlg>(L"User Logon");
                     // Waits until the posted choice has arrived. Reading at once could still find
                     // "BC" and its fields.
                     if (Narrow(d->getUserList()->getText()) != "CD") return false;
                     chosen = ShownBy(d);
                     SaveWindowBmp(d->getWindow(), L"logon_user");
                     PostClick(d->getOkButton());
                     return true;
                   }});
  EXPECT_TRUE(LogonUserW(nullptr));
  EXPECT_TRUE(steps.done());
  // The users keep the order of the table, and the empty item comes last.
  EXPECT_EQ(opened.list, (std::vector<std::string>{"AL", "BC", "CD", ""}));
  EXPECT_EQ(opened.id, "BC");
  EXPECT_EQ(opened.name, "Bo Chan");
  EXPECT_EQ(opened.level, "II");
  EXPECT_EQ(chosen.name, "Cy Dorn");
  EXPECT_EQ(chosen.level, "I");
  EXPECT_TRUE(LogonOpt.isValid());
  EXPECT_EQ(Narrow(LogonOpt.user.id), "CD");
  // Compared as hex text so that a mismatch can be read in the test output.
  EXPECT_EQ(HexDump(storedFile()), HexDump(FileOf(L"Cy Dorn", L"CD", L"I")));
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(LogonGui, CancelKeepsThePreviousUser) {
  TickSteps steps({[&] {
                     LogonDlg *d = OpenDialog<LogonDlg>(L"User Logon");
                     if (!d) return false;
                     PostChoice(d->getUserList(), 0);
                     return true;
                   },
                   [&] {
                     LogonDlg *d = OpenDialog<LogonDlg>(L"User Logon");
                     // Waits until the choice has reached the dialog's copy. Cancelling earlier
                     // would prove nothing, as there would be no change to drop.
                     if (Narrow(d->getCopy().user.id) != "AL") return false;
                     PostClick(d->getCancelButton());
                     return true;
                   }});
  EXPECT_FALSE(LogonUserW(nullptr));
  EXPECT_TRUE(steps.done());
  EXPECT_EQ(Narrow(LogonOpt.user.id), "BC");
  EXPECT_TRUE(storedFile().empty());
}

TEST_F(LogonGui, LogoffThenOkStoresNobody) {
  Shown afterLogoff;
  TickSteps steps({[&] {
                     LogonDlg *d = OpenDialog<LogonDlg>(L"User Logon");
                     if (!d) return false;
                     PostClick(d->getLogoffButton());
                     return true;
                   },
                   [&] {
                     LogonDlg *d = OpenDialog<LogonDlg>(L"User Logon");
                     // LOGOFF empties the copy, so an invalid copy shows that the posted click has
                     // been handled.
                     if (d->getCopy().isValid()) return false;
                     afterLogoff = ShownBy(d);
                     EXPECT_TRUE(LogonOpt.isValid()); // nothing stored before OK
                     SaveWindowBmp(d->getWindow(), L"logon_logoff");
                     PostClick(d->getOkButton());
                     return true;
                   }});
  EXPECT_TRUE(LogonUserW(nullptr));
  EXPECT_EQ(afterLogoff.id, "");
  EXPECT_EQ(afterLogoff.name, "");
  EXPECT_EQ(afterLogoff.level, "");
  EXPECT_FALSE(LogonOpt.isValid());
  // Confirming with nobody counts as an OK and writes a file: the header followed by a user with
  // three empty texts. This differs from Cancel, which leaves no file.
  EXPECT_EQ(HexDump(storedFile()), HexDump(FileOf(L"", L"", L"")));
}

// Without a user table the list holds only its empty item, and OK stores the
// user the dialog started with.
TEST_F(LogonGui, AnEmptyUserTableStillStoresTheUserShown) {
  // Takes away the table written by SetUp before the dialog can read it.
  DeleteFileW(project.file(L"tables\\user.tbl").c_str());
  std::vector<std::string> list;
  std::string shownId;
  TickSteps steps({[&] {
    LogonDlg *d = OpenDialog<LogonDlg>(L"User Logon");
    if (!d) return false;
    list = ListTexts(d->getUserList());
    shownId = Narrow(d->getUserList()->getText());
    PostClick(d->getOkButton());
    return true;
  }});
  EXPECT_TRUE(LogonUserW(nullptr));
  EXPECT_EQ(list, std::vector<std::string>{""});
  EXPECT_EQ(shownId, "BC"); // not in the table, still shown
  // Name and level are stored too, although no row could supply them, so they must come from the
  // user the dialog started with.
  EXPECT_EQ(HexDump(storedFile()), HexDump(FileOf(L"Bo Chan", L"BC", L"II")));
}

// At the start of a project that requires logon nobody is logged on, whoever
// the stored file names, until a logon is confirmed in the dialog: report
// entries are refused till then. Without the requirement the stored user stays.
TEST_F(LogonGui, ARequiredLogonStartsWithNobodyUntilOneIsConfirmed) {
  // Negative, so that neither can be mistaken for a row of the list, which counts from 0.
  enum { CANCEL = -1, NO_DIALOG = -2 };
  struct Case {
    char const *name;
    bool required;
    int choice; // the row chosen and confirmed, CANCEL, or NO_DIALOG when none may open
    char const *user;
  } const cases[] = {
      {"required, cancelled", true, CANCEL, ""},
      {"required, another user confirmed", true, 2, "CD"},
      {"not required", false, NO_DIALOG, "BC"},
  };
  for (auto const &c : cases) {
    // Set again for each case because the one before changes it: the first leaves nobody, the
    // second leaves "CD".
    LogonOpt.user = User(L"Bo Chan", L"BC", L"II");
    bool opened = false;
    std::string offered;
    TickSteps steps({[&] {
                       LogonDlg *d = OpenDialog<LogonDlg>(L"User Logon");
                       if (!d) return false;
                       opened = true;
                       // Read before anything is chosen, so it shows whom the dialog started with.
                       // "BC" here would mean that the earlier user was still logged on.
                       offered = Narrow(d->getCopy().user.id);
                       if (c.choice >= 0)
                         PostChoice(d->getUserList(), c.choice);
                       else
                         PostClick(d->getCancelButton());
                       return true;
                     },
                     [&] {
                       LogonDlg *d = OpenDialog<LogonDlg>(L"User Logon");
                       // The step is finished when the dialog has gone, as after a cancel, or when
                       // the chosen row is current, and in that case OK is clicked. For row 2 it
                       // keeps returning false until the list has moved there.
                       if (d && d->getUserList()->getCurItem() == c.choice) PostClick(d->getOkButton());
                       return !d || d->getUserList()->getCurItem() == c.choice;
                     }});
    LogonAtStart(nullptr, c.required);
    // In the last case no dialog opens, so the steps find nothing and the flag stays false.
    EXPECT_EQ(c.choice != NO_DIALOG, opened) << c.name;
    // When no dialog opened this holds of itself, since the text starts out empty; it tests
    // something only in the two required cases.
    EXPECT_EQ("", offered) << c.name << ": nobody is logged on while the dialog asks";
    EXPECT_EQ(c.user, Narrow(LogonOpt.user.id)) << c.name;
    // Only the cancelled case goes on from here, being the one that ends with nobody logged on.
    if (*c.user) continue;
    DataSet ds(0);
    ReportEntry entry;
    // Cleared so that the count below covers the refused report entry alone.
    boxes.clear();
    EXPECT_FALSE(ds.createReportEntry(entry, nullptr)) << c.name;
    ASSERT_EQ(1u, boxes.count()) << c.name;
    EXPECT_EQ("Please logon and enter your ID.", boxes.lastText()) << c.name;
  }
  // By now LogonOpt holds "BC" from the last case, yet the file still names "CD" from the second:
  // a start that does not ask for a logon leaves the file alone.
  EXPECT_TRUE(storedFile() == FileOf(L"Cy Dorn", L"CD", L"I")) << "only a confirmed logon is stored";
}
