/*
 * Shows the Lock and Settings toggles and keeps the global triggers in step with their data sets.
 * File messages find their trigger through TriggerOf and refresh or invalidate it, while the lock
 * is shared by all triggers.
 */
#include <basislib/dataaccessor.h>
#include <basislib/rpcpanel.h>
#include <basislib/rpcsettingsdlg.h>
#include <basislib/trigger.h>
#include <tavik/jbutton.h>

namespace {
wchar_t const LOCK_TEXT[] = L"  Lock  ";
wchar_t const LOCKED_TEXT[] = L" Locked ";

Trigger *TriggerOf(DataSet *ds) {
  // A trigger bound to this data set comes first; the data set's own number is the fallback. Null
  // gives null.
  for (int i = 0; i < NUM_TRIGGER; ++i)
    if (ds && Trig[i].data_set == ds) return &Trig[i];
  return ds && ds->dset >= 0 && ds->dset < NUM_TRIGGER ? &Trig[ds->dset] : nullptr;
}
} // namespace

RpcPanel *MakeRpcPanel(JWindow *parent, JArgList *args) {
  RpcPanel *panel = new RpcPanel;
  panel->init(parent, args);
  return panel;
}

RpcPanel::RpcPanel() : settingsToggle(nullptr), lockToggle(nullptr) {
  for (int i = 0; i < NUM_TRIGGER; ++i) {
    // Making a panel sets up the global triggers: each is bound to its data set before its coil
    // list is built and channels are assigned.
    Trig[i].bind(Dset[i], i);
    Trig[i].buildCoilList();
    Trig[i].assignCoilChannels();
  }
}

RpcPanel::~RpcPanel() {}

void RpcPanel::init(JWindow *parent, JArgList *args) {
  JArgList list = args ? *args : JArgList();
  list.add(WA_NUM_GRID_COL, 1);
  list.add(WA_MARGIN_HEIGHT, 4);
  list.add(WA_MARGIN_WIDTH, 4);
  JGrid::init(parent, &list);
  createControls();
}

void RpcPanel::createControls() {
  lockToggle = MakeToggleButton(this, &empty_arg_list, LOCK_TEXT);
  lockToggle->addEventHandler(new ToggleButtonHandler<RpcPanel>(this, &RpcPanel::toggleHandler));
  settingsToggle = MakeToggleButton(this, &empty_arg_list, L"    Settings    ");
  settingsToggle->addEventHandler(new ToggleButtonHandler<RpcPanel>(this, &RpcPanel::toggleHandler));
}

void RpcPanel::showHandler(bool shown) {
  if (!shown) return;
  for (int i = 0; i < NUM_TRIGGER; ++i) {
    Trig[i].buildCoilList();
    Trig[i].assignCoilChannels();
    Trig[i].setTubeDiameters();
    Trig[i].updateScanWindow();
  }
}

void RpcPanel::newFileHandler(DataSet *ds, NewFileMsgType type, bool) {
  Trigger *t = TriggerOf(ds);
  if (!t) return;
  switch (type) {
  case NEW_FILE_OK:
    // A configuration change sets this flag, and the next good file spends it, so coils are not
    // rebuilt for each file.
    if (t->rebuild_coils) {
      t->buildCoilList();
      t->rebuild_coils = false;
    }
    t->assignCoilChannels();
    t->setTubeDiameters();
    t->updateScanWindow();
    break;
  case NEW_FILE_INVALID:
  case NEW_FILE_READ_ERROR:
  case NEW_FILE_MESSAGE:
  case NEW_FILE_ZERO_LENGTH:
    t->valid = false;
    break;
  case NEW_FILE_CONFIG_CHANGE:
    t->trained = false;
    t->valid = false;
    t->rebuild_coils = true;
    break;
  case NEW_FILE_END_OF_DATA:
    break;
  case NEW_FILE_DATA_READ:
    // Needs training, which a configuration change cancels. The settings are reset even when no
    // triggers are sought.
    if (t->trained) t->findTriggers();
    DataAccessor::resetAllRpcSettings(t->dset_num);
    break;
  }
}

void RpcPanel::fileDoneHandler(DataSet *ds) {
  if (Trigger *t = TriggerOf(ds)) t->valid = false;
  if (lockToggle) {
    lockToggle->setText(LOCK_TEXT);
    lockToggle->setState(false, false, false);
  }
  // One button locks every display, so the end of one file unlocks them all.
  for (int i = 0; i < NUM_TRIGGER; ++i) Trig[i].locked = false;
}

void RpcPanel::lockRpcDisplays(bool lock) const {
  for (int i = 0; i < NUM_TRIGGER; ++i) {
    Trig[i].locked = lock;
    // Locking records where each display stood; unlocking leaves that record unchanged.
    if (lock && Trig[i].data_set) Trig[i].own_position = Trig[i].data_set->getCenterPoint();
  }
}

void RpcPanel::toggleHandler(JWindow *w, ToggleButtonEvent *e) {
  if (w == settingsToggle) {
    // Acts when the toggle goes in, not when it comes out.
    if (e->state) ShowRpcSettings(this, settingsToggle);
  } else if (w == lockToggle) {
    lockRpcDisplays(e->state);
    lockToggle->setText(e->state ? LOCKED_TEXT : LOCK_TEXT);
  }
}
