// The question a dialog asks before its Cancel throws changes away.
#pragma once
#include <tavik/jdialog.h>

// With changes, asks "Do you wish to save changes?": Yes keeps them as the
// dialog's OK does, Cancel stays in the dialog. True when the Cancel goes on
// without them (nothing changed, or No).
bool ConfirmCancel(JDialog &dialog, bool modified);
