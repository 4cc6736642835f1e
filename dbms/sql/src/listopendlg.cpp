/*
 * Lets the user pick or type a name, offering those found in one column of a database table. The
 * constructor fills the list from the key field and the prompt from args.current; a click in the
 * list copies its name to the prompt. OK writes the prompt's text back through args.current and
 * cancel clears it. An empty result can therefore mean a cancel as well as an empty prompt.
 */
#include <dbms/listopendlg.h>
#include <daodb/daorecordset.h>
#include <dbms/daoaccess.h>
#include <dbms/fieldaccess.h>
#include <tavik/jform.h>
#include <tavik/jlistbox.h>
#include <tavik/jprompt.h>

namespace {
ERRCODE const NAMES_FAILED(DBMS_MODULE, 1061);
}

JString ChooseStoredName(JWindow *parent, CDaoDatabase *database, ListOpenArgs &args) {
  if (!database || !CheckConnected(*database)) return JString();
  ShowModal(new ListOpenDlg(parent, database, args));
  // Read only after the modal dialog has closed, since its handlers write the answer there;
  // without a current string the result is empty.
  return args.current ? *args.current : JString();
}

JString ChooseStoredNameAs(JWindow *parent, CDaoDatabase *database, ListOpenArgs &args) {
  return ChooseStoredName(parent, database, args);
}

ListOpenDlg::ListOpenDlg(JWindow *parent, CDaoDatabase *database, ListOpenArgs &callerArgs)
    : JDialog(parent, L"", 0), database(database), args(callerArgs), list(nullptr), prompt(nullptr) {
  init(nullptr, &empty_arg_list);
  list = MakeListBox(clientForm, &empty_arg_list, 30, 10);
  clientForm->attachForm(list, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_NONE);
  list->addEventHandler(new ListBoxHandler<ListOpenDlg>(this, &ListOpenDlg::listEvent));
  prompt = MakeEditPrompt(clientForm, &empty_arg_list, args.nameLabel, 30);
  clientForm->attachForm(prompt, SIDE_LEFT, SIDE_NONE, SIDE_NONE, SIDE_NONE);
  clientForm->attach(prompt, SIDE_TOP, list);
  clientForm->attachOff(prompt, SIDE_TOP, 10);
  if (args.current) prompt->setText(*args.current);
  configureAll(false);
  fillNames();
  setCaption("%S", &args.title);
  prompt->setFocus();
}

ListOpenDlg::~ListOpenDlg() {}

void ListOpenDlg::fillNames() {
  JString sql;
  // The brackets let table and field names contain blanks.
  sql.set("SELECT [%S] FROM [%S] ORDER BY [%S]", &args.keyField, &args.table, &args.keyField);
  list->clear();
  try {
    CDaoQueryDef query(database);
    query.Create(L"", sql);
    CDaoRecordset rs(database);
    rs.Open(&query, dbOpenDynaset, 0);
    for (; !rs.IsEOF(); rs.MoveNext()) {
      JString name;
      GetField(rs, 0, name);
      list->addString(name);
    }
    rs.Close();
  } catch (CDaoException &e) {
    // Names added before the failure stay in the list, and a name can still be typed.
    DaoErrorBox(e, NAMES_FAILED, "Could not fetch list names.");
  }
  JString current = args.current ? *args.current : JString();
  // An empty name begins every name: the first is selected.
  if (current.isNull()) {
    if (list->getCount() > 0) list->setCurSel(0);
  } else {
    list->selectString(current, static_cast<unsigned>(-1));
  }
}

void ListOpenDlg::listEvent(JWindow *, ListBoxEvent *e) {
  if (e->code == LBN_SELCHANGE) {
    prompt->setText(list->getCurString());
  } else if (e->code == LBN_DBLCLK) {
    // The prompt must be set first, because okHandler() takes the result from it and not from the
    // list.
    prompt->setText(list->getCurString());
    okHandler();
  }
}

void ListOpenDlg::okHandler() {
  if (args.current) *args.current = prompt->getText();
  JDialog::okHandler();
}

void ListOpenDlg::cancelHandler() {
  if (args.current) args.current->clear();
  JDialog::cancelHandler();
}
