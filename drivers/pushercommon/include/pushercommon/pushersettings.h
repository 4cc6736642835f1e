// What the two network pushers' plug-ins share: a probe's registry values
// ("TCP_ADDR" and "DISABLED" under a key of CONFIG_SUBKEY), the address typed
// into their dialogs, and the question their dialogs ask at Cancel.
#pragma once
#include <tavik/jexception.h>
#include <tavik/jstring.h>
#include <functional>

class JDialog;
class JEditPrompt;
class Pusher;

// Loads what the key holds: a missing key or value keeps what was there, but
// the disabled flag is cleared first.
void LoadPusherKey(JString const &key, JString &address, Pusher &pusher);
// Throws the registry's TavikException.
void StorePusherKey(JString const &key, JString const &address, Pusher const &pusher);
// The prompt's text when it is an address (inet_addr gives neither 0 nor
// INADDR_NONE); otherwise "Bad IP address." in the dialog's message area
// with the code, and false.
bool TakeTypedAddress(JEditPrompt *prompt, JDialog *dialog, ERRCODE badAddress, JString &address);

// OK of their dialogs: a form that is not valid gives the error box
// "Invalid options." and false; otherwise the registry values are stored (a
// failure shows "Could not store TCP_ADDR to registry.") and the result is true.
bool AcceptPusherForm(JDialog *dialog, bool formValid, ERRCODE invalid, std::function<void()> const &storeKey,
                      ERRCODE notStored);

// Cancel with something modified asks whether to save: stay, save (as OK)
// or drop the changes; with nothing modified the changes are dropped.
enum CancelChoice { CANCEL_STAY, CANCEL_SAVE, CANCEL_DROP };
CancelChoice AskAtCancel(JDialog *dialog);
