/*
 * Shows the instruments found by IPSetup as a table and lets the user edit and send their
 * addresses with the mouse. The constructor builds the columns, runs the discovery and sets the
 * row count; after that the table asks cellHandler for each cell's text. A press on an octet
 * changes the node in memory only, and a press on SET broadcasts it. The list is the state the
 * handlers share: a table row is an index into it, so sorting changes which node a row means.
 */
#include <socket/ipsetup.h>
#include <tavik/jform.h>
#include <tavik/jrangebtn.h>
#include <tavik/jtablewin.h>

namespace {

COLORREF const TCP_BACKGROUND = RGB(128, 255, 255);
COLORREF const MASK_BACKGROUND = RGB(255, 255, 128);
COLORREF const GATEWAY_BACKGROUND = RGB(128, 255, 128);
int const ROWS_SHOWN = 10;

bool IsPress(MouseEvent const *e) { return (e->kind & Event::MOUSE_PRESS) != 0; }

// The first column of the address field a table column belongs to, -1 for none.
int OctetField(int col) {
  // Each address takes four columns. For COL_TCP + 6 the remainder is 2, so the result is COL_TCP
  // + 4, the first column of the second address.
  if (col >= IPSetupDlg::COL_TCP && col < IPSetupDlg::COL_TYPE) return col - (col - IPSetupDlg::COL_TCP) % 4;
  return -1;
}

// The column must be one for which OctetField is not negative: any other would end in the gateway
// branch with a wrong offset.
unsigned char *OctetOf(IPNode &node, int col) {
  int first = OctetField(col);
  unsigned char *field = first == IPSetupDlg::COL_TCP    ? node.tcp()
                         : first == IPSetupDlg::COL_MASK ? node.mask()
                                                         : node.gateway();
  return field + (col - first);
}

} // namespace

// The toolkit's stepping over 0 to 255 with wrap-around.
SOCKET_API bool StepOctet(unsigned char &octet, MouseEvent const &e) {
  // The step works on an int copy, so the octet is written only when StepValue reports a change.
  int value = octet;
  if (!StepValue(value, 0, 255, 1, e, true)) return false;
  octet = static_cast<unsigned char>(value);
  return true;
}

IPSetupDlg::IPSetupDlg(JWindow *parent)
    : JDialog(parent, L"IP List", DIALOG_MESSAGE_WIN), table(nullptr) {
  init(nullptr, &empty_arg_list);
  options.load();
  JArgList args;
  args.add(WA_NUM_DISP_ROW, ROWS_SHOWN);
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_TABLE_MODE, TM_VIEW);
  table = MakeTableWin(clientForm, &args);
  // The order of the addCol calls must match the COL_ constants, because the handlers know a
  // column only by its index.
  table->addCol(JString(L"DEV#"), COL_WIDTH, 4, COL_BUTTON, 1);
  table->addCol(JString(L"SET"), COL_WIDTH, 3);
  table->addCol(JString(L"MAC"), COL_WIDTH, 17);
  struct Field {
    wchar_t const *title;
    COLORREF background;
  } const fields[] = {{L"TCP ADDR", TCP_BACKGROUND}, {L"NET MASK", MASK_BACKGROUND}, {L"GATEWAY", GATEWAY_BACKGROUND}};
  for (Field const &f : fields)
    for (int i = 0; i < 4; ++i) table->addCol(JString(f.title), COL_WIDTH, 3, COL_BACKGROUND, f.background);
  table->addCol(JString(L"TYPE"), COL_WIDTH, 15);
  table->addEventHandler(new TableWinCellEventHandler<IPSetupDlg>(this, &IPSetupDlg::cellHandler));
  table->addEventHandler(new TableWinMouseEventHandler<IPSetupDlg>(this, &IPSetupDlg::cellMouseHandler));
  table->addEventHandler(new TableWinTitleEventHandler<IPSetupDlg>(this, &IPSetupDlg::titleHandler));
  clientForm->attachForm(table, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  configureAll(false);
  // This blocks for about a second while replies are gathered, before the dialog's constructor
  // returns.
  list.getList(this);
  table->update(list.numNode());
  table->setFirstRow(0);
}

IPSetupDlg::~IPSetupDlg() {}

void IPSetupDlg::okHandler() {
  options.store();
  JDialog::okHandler();
}

void IPSetupDlg::cellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (e->kind != TableWinCellEvent::GET_TEXT || row < 0 || row >= list.numNode()) return;
  IPNode &node = list[row];
  if (col == COL_DEV) {
    e->Set("%3d", row + 1);
  } else if (col == COL_SET) {
    if (node.set) {
      e->Set("YES");
    } else {
      e->Set("NO");
      e->foreground = RGB(255, 255, 255);
      e->background = RGB(255, 0, 0);
    }
  } else if (col == COL_MAC) {
    unsigned char const *m = node.mac();
    e->Set("%02X %02X %02X %02X %02X %02X", m[0], m[1], m[2], m[3], m[4], m[5]);
  } else if (OctetField(col) >= 0) {
    e->Set("%d", *OctetOf(node, col));
  } else if (col == COL_TYPE) {
    e->text = node.typeText();
  }
}

void IPSetupDlg::cellMouseHandler(JTableWin *t, MouseEvent *e, int row, int col) {
  if (!e || !IsPress(e) || row < 0 || row >= list.numNode()) return;
  IPNode &node = list[row];
  if (OctetField(col) >= 0) {
    if (!StepOctet(*OctetOf(node, col), *e)) return;
    // The shown address now differs from what was last read or sent, so SET turns to NO until the
    // row is sent.
    node.set = false;
    t->drawRow(row);
  } else if (col == COL_SET && e->repeat == 0) {
    if (node.sendConfig(this)) node.set = true;
    t->drawRow(row);
  }
}

void IPSetupDlg::titleHandler(JTableWin *t, MouseEvent *e, int col) {
  if (!e || !IsPress(e) || e->repeat != 0) return;
  // A title of any of the four TCP columns sorts by the whole address, not by that octet; titles
  // other than MAC and TCP do nothing.
  if (col == COL_MAC)
    list.sortByMAC();
  else if (OctetField(col) == COL_TCP)
    list.sortByTCP();
  else
    return;
  t->update(-1);
}

void ShowIPSetup(JWindow *parent) { ShowModal(new IPSetupDlg(parent), nullptr); }
