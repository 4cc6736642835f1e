/*
 * Keeps a pusher's address and disabled flag under a key of the current user's registry, and
 * carries out the checks and questions behind its dialog's OK and Cancel. Loading tolerates
 * missing entries, while storing lets registry exceptions out, and the accept step catches them
 * around the callback it is given.
 */
#include <pushercommon/pushersettings.h>
#include <feedkit/pusher.h>
#include <socket/jsocket.h>
#include <tavik/jdialog.h>
#include <tavik/jprompt.h>
#include <tavik/jregistry.h>

void LoadPusherKey(JString const &key, JString &address, Pusher &pusher) {
  pusher.setDisabled(false);
  JRegistry registry;
  try {
    registry.openKey(HKEY_CURRENT_USER, key);
  } catch (TavikException &) {
    return; // no key: the defaults stay
  }
  // Each value has its own try block, so a missing address does not keep the disabled flag from
  // being read.
  try {
    registry.loadValue(L"TCP_ADDR", &address);
  } catch (TavikException &) {
  }
  try {
    bool off = false;
    registry.loadValue(L"DISABLED", &off);
    pusher.setDisabled(off);
  } catch (TavikException &) {
  }
}

void StorePusherKey(JString const &key, JString const &address, Pusher const &pusher) {
  JRegistry registry;
  registry.createKey(HKEY_CURRENT_USER, key);
  registry.storeValue(L"TCP_ADDR", address);
  registry.storeValue(L"DISABLED", pusher.isDisabled() ? 1 : 0);
}

bool TakeTypedAddress(JEditPrompt *prompt, JDialog *dialog, ERRCODE badAddress, JString &address) {
  JString typed = prompt->getText();
  typed.stripSpaces();
  char narrow[64] = {};
  typed.getString(narrow, sizeof narrow);
  // Text of 63 characters or more is refused by length, so an address cut to fit the buffer is
  // never accepted.
  if (typed.length() >= static_cast<int>(sizeof narrow) - 1 || !IsValidIPAddress(narrow)) {
    dialog->err_printf(badAddress, "Bad IP address.");
    return false;
  }
  address = typed;
  return true;
}

bool AcceptPusherForm(JDialog *dialog, bool formValid, ERRCODE invalid, std::function<void()> const &storeKey,
                      ERRCODE notStored) {
  if (!formValid) {
    ErrorBox(dialog, invalid, "Invalid options.");
    return false;
  }
  try {
    storeKey();
  } catch (TavikException &e) {
    e.popupMessage(notStored, "Could not store %U to registry.", L"TCP_ADDR");
  }
  return true;
}

CancelChoice AskAtCancel(JDialog *dialog) {
  if (!dialog->isAnyModified()) return CANCEL_DROP;
  int answer = QuestionBox(dialog, MB_YESNOCANCEL, "Do you wish to save changes?");
  // Any answer other than Cancel or Yes drops the changes.
  return answer == IDCANCEL ? CANCEL_STAY : answer == IDYES ? CANCEL_SAVE : CANCEL_DROP;
}
