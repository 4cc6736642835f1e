/*
 * Fills the table of functions through which the acquisition code shows messages and asks for free
 * disk space and cal size. Three hooks start as null, so a caller must test before it calls. The
 * WA_ attributes stay at -1 until the init step gives each its own number.
 */
#include <basislib/acqpanel.h>
#include <basislib/acqshell.h>
#include <basislib/cal.h>
#include <tavik/japp.h>
#include <tavik/jarglist.h>
#include <tavik/jfolder.h>

namespace {

void ShowInMessageArea(int line, ERRCODE code, JString const &text, COLORREF fg, COLORREF bg) {
  // An error goes out with its code alone; line and colours are used only for plain messages.
  if (code.number != 0) {
    MessageAreaError(code, "%S", &text);
    return;
  }
  if (!App) return;
  if (fg == ACQ_DEFAULT_COLOUR)
    App->mprintf(line, "%S", &text);
  else
    App->mprintf(line, fg, bg, "%S", &text);
}

unsigned long long FreeBytes(JString const &folder) { return FreeDiskSpace(acq::DiskFolder(folder)); }

unsigned long long CalBytes(Cal const &cal) {
  long long n = cal.getCalSize();
  return n > 0 ? static_cast<unsigned long long>(n) : 0;
}

} // namespace

AcqShellServices AcqShell = {nullptr, nullptr, nullptr, &ShowInMessageArea, &FreeBytes, &CalBytes};

int WA_RPC_SOURCE = -1;
int WA_TESTER_TYPE = -1;
int WA_PUSHER_TYPE = -1;

static BasisInitStep makeAcqAttributes BASIS_GLOBAL(BASIS_ACQ_ATTRIBUTES)([] {
  WA_RPC_SOURCE = GetUniqueAttrib();
  WA_TESTER_TYPE = GetUniqueAttrib();
  WA_PUSHER_TYPE = GetUniqueAttrib();
});
