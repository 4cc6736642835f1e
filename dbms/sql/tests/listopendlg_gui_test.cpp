// The stored-name chooser on a real window over a project database: the
// preselection (the list's highlight read back from the screen) that leaves
// the prompt alone, a name picked with the mouse, a name typed, Cancel, and
// no database.
#include "windowground.h"
#include <dbms/listopendlg.h>
#include <dbms/projectschema.h>
#include <gtest/gtest.h>
#include <tavik/jlistbox.h>
#include <tavik/jprompt.h>
#include <testsupport/boxes.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/paths.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>

static TestApplication app("Stored Name Test");

namespace {

ListOpenDlg *Shown() { return OpenDialog<ListOpenDlg>(L"Fetch List"); }

// Counts the pixels in the system's highlight colour, so that the selection is checked as drawn
// and not just as the list box reports it.
int HighlightedPixels(JListBox *list) { return CountWindowPixels(list->getControl(), GetSysColor(COLOR_HIGHLIGHT)); }

class Chooser : public ::testing::Test {
protected:
  void SetUp() override {
    main = ShowPlainMain(app, L"Stored Name Main");
    ASSERT_TRUE(CreateProjectDatabase(folder.jfile(L"names.mdb"), 2002));
    db.Open(folder.file(L"names.mdb").c_str());
    args.title = L"Fetch List";
    args.nameLabel = L"List Name";
    args.keyField = L"name";
    args.table = L"tube_sets";
    // The chooser works on the fixture's own string: a test sets the starting name by assigning to
    // current and finds there what the dialog left.
    args.current = &current;
  }
  void TearDown() override {
    // The database is closed while the temporary folder with its file still exists.
    db.Close();
    ClosePlainMain(app, main);
  }
  // The names are pasted between single quotes, so a name given here must not contain one.
  void store(std::vector<wchar_t const *> names) {
    for (wchar_t const *n : names) {
      std::wstring sql = L"INSERT INTO tube_sets (name) VALUES ('" + std::wstring(n) + L"')";
      db.Execute(sql.c_str());
    }
  }

  PlainMain *main = nullptr;
  TempDir folder;
  CDaoDatabase db;
  ListOpenArgs args;
  JString current;
  BoxRecorder boxes;
};

} // namespace

TEST_F(Chooser, PreselectionLeavesThePromptAlone) {
  store({L"PLAN1", L"PL", L"OTHER"});
  // An exact name wins over a longer one that begins with it; a beginning in any case finds the
  // stored name, so pla selects PLAN1; an unknown name selects nothing; an empty one selects the
  // first in the list.
  struct Case {
    wchar_t const *current;
    char const *selected; // "" for none
  } const cases[] = {{L"PL", "PL"}, {L"pla", "PLAN1"}, {L"ZZ", ""}, {L"", "OTHER"}};
  for (auto const &c : cases) {
    current = c.current;
    std::string selected = "?", prompt = "?", names;
    int highlight = -1;
    // The step is set up before the chooser is called, because that call returns only when the
    // dialog has closed. Returning false asks for another try, which covers the time until the
    // dialog is up.
    TickSteps steps({[&] {
      ListOpenDlg *d = Shown();
      if (!d) return false;
      // The highlight is counted on the screen, so painting must be finished first.
      WaitForPaint(d->getWindow());
      JListBox *list = d->getList();
      for (int i = 0; i < list->getCount(); ++i) names += Narrow(list->getListString(i)) + " ";
      selected = list->getCurSel() >= 0 ? Narrow(list->getCurString()) : "";
      prompt = Narrow(d->getPrompt()->getText());
      highlight = HighlightedPixels(list);
      if (c.current == std::wstring(L"PL")) SaveWindowBmp(d->getWindow(), L"stored_name_chooser");
      PostClick(d->getOkButton());
      return true;
    }});
    // OK returns the prompt's text and not the selected name: pla comes back as pla although PLAN1
    // is highlighted.
    EXPECT_EQ(Narrow(ChooseStoredName(main, &db, args)), Narrow(c.current));
    EXPECT_EQ(names, "OTHER PL PLAN1 ");
    EXPECT_EQ(selected, c.selected) << Narrow(c.current);
    EXPECT_EQ(prompt, Narrow(c.current));
    if (*c.selected) EXPECT_GT(highlight, 100) << Narrow(c.current);
    else EXPECT_EQ(highlight, 0) << Narrow(c.current);
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(Chooser, APickTypingAndCancel) {
  store({L"PLAN1", L"PL"});
  current = L"PL";
  // A click on the second name puts it into the prompt; OK returns it.
  TickSteps pick({[&] {
                    ListOpenDlg *d = Shown();
                    if (!d) return false;
                    HWND control = d->getList()->getControl();
                    RECT item;
                    // The names are listed in sorted order, so item 1 is PLAN1 although it was
                    // stored first. The rectangle is relative to the list box and must be turned
                    // into screen coordinates for the mouse.
                    SendMessageW(control, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
                    POINT p = {(item.left + item.right) / 2, (item.top + item.bottom) / 2};
                    ClientToScreen(control, &p);
                    MouseTo(p.x, p.y);
                    MouseClick(0);
                    return true;
                  },
                  [&] {
                    ListOpenDlg *d = Shown();
                    // The prompt changes some time after the click; an OK posted earlier would
                    // return PL.
                    if (Narrow(d->getPrompt()->getText()) != "PLAN1") return false;
                    PostClick(d->getOkButton());
                    return true;
                  }});
  EXPECT_EQ(Narrow(ChooseStoredName(main, &db, args)), "PLAN1");
  EXPECT_EQ(Narrow(current), "PLAN1");

  // A name that is not stored is returned as typed.
  TickSteps typed({[&] {
    ListOpenDlg *d = Shown();
    if (!d) return false;
    d->getPrompt()->setText(JString(L"NEW LIST"));
    PostClick(d->getOkButton());
    return true;
  }});
  EXPECT_EQ(Narrow(ChooseStoredNameAs(main, &db, args)), "NEW LIST");

  TickSteps cancel({[&] {
    ListOpenDlg *d = Shown();
    if (!d) return false;
    PostClick(d->getCancelButton());
    return true;
  }});
  EXPECT_EQ(Narrow(ChooseStoredName(main, &db, args)), "");
  // Cancel empties the caller's string too, unlike the call without a database in the next test,
  // which leaves it alone.
  EXPECT_EQ(Narrow(current), "");
}

TEST_F(Chooser, AnEmptyTableAndNoDatabase) {
  current = L"FIRST";
  TickSteps steps({[&] {
    ListOpenDlg *d = Shown();
    if (!d) return false;
    EXPECT_EQ(d->getList()->getCount(), 0);
    PostClick(d->getOkButton());
    return true;
  }});
  // With nothing to select, OK gives back the name with which the prompt started.
  EXPECT_EQ(Narrow(ChooseStoredName(main, &db, args)), "FIRST");

  // This database is not opened. No steps are set up for the call, because it is expected to end
  // with the message box instead of showing the chooser.
  CDaoDatabase none;
  current = L"kept";
  EXPECT_EQ(Narrow(ChooseStoredName(main, &none, args)), "");
  EXPECT_EQ(Narrow(current), "kept");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.lastText(), "Connect to a database first.");
}
