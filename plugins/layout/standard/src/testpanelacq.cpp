// The standard test panel: its answers to the acquisition panel, its
// controls, and the defect tube recorded on the fly.
#include <standard/plandlg.h>
#include <standard/standardlayout.h>
#include <standard/testpanel.h>
#include <basislib/datasetservices.h>
#include <basislib/defectlist.h>
#include <basislib/layoutlist.h>
#include <basislib/lissajous.h>
#include <basislib/logon.h>
#include <basislib/stripchart.h>
#include <basislib/testoptions.h>
#include <component/steamgen.h>
#include <tavik/japp.h>
#include <tavik/jbutton.h>
#include <tavik/jexception.h>
#include <tavik/jfolder.h>
#include <tavik/jlabel.h>
#include <tavik/jtablewin.h>

namespace {
COLORREF const WHITE = RGB(255, 255, 255), BLACK = RGB(0, 0, 0), RED = RGB(255, 0, 0), GREEN = RGB(0, 255, 0),
               YELLOW = RGB(255, 255, 0);

void Colour(JWindow *w, COLORREF fg, COLORREF bg) {
  w->setForeground(fg);
  w->setBackground(bg);
}

// The text goes through "%s", so a percent sign in it isn't taken for a format. Without an
// application object the warning is dropped.
void Warn(ERRCODE code, char const *text) {
  if (App) App->warn_printf(code, "%s", text);
}
void Error(ERRCODE code, char const *text) { MessageAreaError(code, "%s", text); }
} // namespace

// The panel's slots.

void TestPanel::dataSetMessageHandler(int probe, DataSetMsgType type, DataSet *ds) {
  // The panel shows the cal of probe 0 alone. The same path serves the first display, as build
  // calls it directly, and an unopened cal blanks the number.
  if (probe != 0 || type != DSET_MSG_NEW_CAL || !calNum) return;
  if (ds && ds->cal.isOpen())
    calNum->wprintf("%3d", ds->calNum());
  else
    calNum->setText(L"");
}

void TestPanel::enableDialogs(bool enable) {
  for (JWindow *w : {static_cast<JWindow *>(optionsButton), static_cast<JWindow *>(configButton),
                     static_cast<JWindow *>(pusherConfigButton), static_cast<JWindow *>(rpcConfigButton),
                     static_cast<JWindow *>(planButton)})
    if (w) w->enableWindow(enable);
}

void TestPanel::showRpcState(int, bool on) {
  if (rpcButton) rpcButton->setState(on, false, false);
}

void TestPanel::showOnoffState(int, bool on) {
  if (testerButton) testerButton->setState(on, false, false);
}

// Acquisition shows data set 1 on every view of the screen.
void TestPanel::forceScreen() {
  Layout *layout = Lay;
  if (!layout) return;
  // Index 0 is the data set shown to the user as 1. Views already on it are not set again.
  for (int i = 0; i < layout->numStrip(); ++i)
    if (StripChart *s = layout->getStrip(i))
      if (s->dsetNum() != 0) s->setDset(0);
  for (int i = 0; i < layout->numLiss(); ++i)
    if (Lissajous *l = layout->getLiss(i))
      if (l->dsetNum() != 0) l->setDset(0);
}

// A tube acquired off the plan joins it.
void TestPanel::fileOpenHandler(int) {
  // A tube with a plan entry needs nothing more, and files of a standard don't become plan
  // entries.
  if (current()) return;
  TolvaranHeader const &h = Dset[0]->header;
  if (h.is_std) return;
  plan.addEntry(static_cast<int>(h.row), static_cast<int>(h.col), static_cast<int>(h.sec));
  // Without this current() would go on answering null, and fileCloseHandler could not mark the new
  // entry as done.
  onPlan = true;
  refreshTable();
  centreOnCurrent();
}

void TestPanel::fileCloseHandler(int) {
  if (standard_run || Dset[0]->header.is_std) return;
  // The entry marked is that of the panel's tube, so this has to run before stopAcqHandler moves
  // on to the next one.
  PlanEntry *e = current();
  if (!e) return;
  plan.setIsDone(e, true);
  if (table) table->drawCell(plan.getCurEntry(), colDone);
  showCount();
}

void TestPanel::labelTubeID(int) {
  static int const AXES[3] = {0, 1, 2};
  for (int a : AXES) {
    JLabel *label = numbers[a];
    if (!label) continue;
    // During a standard run the labels read 999 for row and column and 0 for the section, in plain
    // colours, and the panel's tube is left untouched.
    if (standard_run) {
      label->wprintf("%3d", a == 2 ? 0 : 999);
      Colour(label, BLACK, WHITE);
      continue;
    }
    int value = a == 0 ? tube[0].row : a == 1 ? tube[0].col : tube[0].sec;
    label->setText(SG.tubeLabel(a, value));
    // Off the plan the number is black on white; on the plan the background tells done from still
    // to do.
    PlanEntry *e = current();
    if (!e)
      Colour(label, BLACK, WHITE);
    else
      Colour(label, WHITE, e->isDone() ? PlanEntry::done_color : PlanEntry::doit_color);
  }
}

void TestPanel::stopAcqHandler(int) {
  // A standard run uses up no plan entry, so the panel stays on its tube.
  if (!standard_run) nextTube(1);
  // Locating runs before the screening below. The hook is optional and is tested before the call.
  if (TestOpt.autoLocate && DsetServices.autoLocate) DsetServices.autoLocate(Dset[0]);
  if (TestOpt.autoAnalyze && !standard_run) {
    Layout *layout = Lay;
    if (layout) layout->screenData();
  }
}

void TestPanel::showAcqState(int, bool on) {
  if (acquireButton) acquireButton->setState(on, false, false);
  refreshPush();
}

// The button follows pusher_dir rather than its own toggle, so it shows what the pusher is doing
// even when the change came from elsewhere, such as the end of an acquisition.
void TestPanel::refreshPush() {
  if (!pushButton) return;
  PusherDir dir = pusher_dir[0];
  pushButton->setText(dir == PUSHER_PULL ? L"PULLING" : dir == PUSHER_PUSH ? L"PUSHING" : L"PUSH");
  if (dir == PUSHER_STOP)
    Colour(pushButton, BLACK, BUTTON_FACE_COLOR);
  else
    Colour(pushButton, BLACK, GREEN);
  pushButton->setState(dir != PUSHER_STOP, false, false);
}

void TestPanel::dispCalTime(int probe) {
  if (probe != 0 || !calTime) return;
  if (!Dset[0]->cal.isOpen()) {
    calTime->setText(L"");
    Colour(calTime, BLACK, WHITE);
    return;
  }
  int m = calTimeLeft(0);
  // With a warning limit of 10, a time left of 11 is plain, 10 is yellow and 0 or less is white on
  // red. Zero must be tested first, since it is also within the limit.
  if (m <= 0)
    Colour(calTime, WHITE, RED);
  else if (m <= calWarning())
    Colour(calTime, BLACK, YELLOW);
  else
    Colour(calTime, BLACK, WHITE);
  calTime->setText(testpanel::CalTimeText(TestOpt.calTimeout, m));
}

// Refuses just when the user declines to repeat a tube that is already done. The second button is
// the default, so pressing Enter means no.
bool TestPanel::allowStartAcquire(int) {
  if (standard_run || !TestOpt.warnIfDone) return true;
  PlanEntry *e = current();
  if (!e || !e->isDone()) return true;
  return QuestionBox(this, MB_YESNO | MB_DEFBUTTON2,
                     "This tube has already been acquired.\nDo you wish to acquire it again?") == IDYES;
}

void TestPanel::setDefectList() { fillFlyButtons(); }

// Puts the names of the first NUM_FLY defects marked for the fly on the buttons and blanks the
// rest. The text is more than a label: flyHandler passes it on as the defect code, so it must stay
// exactly the defect's name.
void TestPanel::fillFlyButtons() {
  int next = 0;
  for (int i = 0; i < DefLst.numDefect() && next < NUM_FLY; ++i)
    if (DefLst[i].fly && fly[next]) fly[next++]->setText(DefLst[i].name);
  for (; next < NUM_FLY; ++next)
    if (fly[next]) fly[next]->setText(L"");
}

void TestPanel::setConfig(int probe, TolvaranHeader const &header) {
  // While the panel is hidden the configuration is put aside, a later one replacing an earlier
  // one, until screenShown applies it.
  if (probe == 0 && !IsWindowVisible(getWindow())) {
    pendingConfig = header;
    configPending = true;
    return;
  }
  AcqPanel::setConfig(probe, header);
}

// The data set shows the tester's configuration while this screen shows, and
// its file again when the screen is left.
void TestPanel::screenShown(bool shown) {
  if (!shown) {
    returnDataSets();
    return;
  }
  if (!configPending) {
    lendDataSets();
    return;
  }
  configPending = false;
  // The base method is called directly, because this class's own setConfig could put the
  // configuration aside again if the window isn't visible yet.
  AcqPanel::setConfig(0, pendingConfig);
}

// Controls.

void TestPanel::dialogHandler(JWindow *w, ToggleButtonEvent *) {
  auto *button = static_cast<JToggleButton *>(w);
  // Switching a button off also raises this event, and it must not open the dialog.
  if (!button->isSet()) return;
  if (button == optionsButton) {
    ShowTestOptions(this, button);
  } else if (button == configButton) {
    if (tester[0]) tester[0]->configure(this, button);
  } else if (button == pusherConfigButton) {
    if (pusher[0]) pusher[0]->configure(this, button);
  } else if (button == rpcConfigButton) {
    editRpcMotorConfig(this, button, 1);
  } else if (button == planButton) {
    ShowPlanDlg(this, button, 0);
  }
  // The button is set back when the call returns, so that the next click switches it on and opens
  // the dialog again.
  button->setState(false, false, false);
}

void TestPanel::testerHandler(JWindow *, ToggleButtonEvent *e) {
  if (e->state) {
    // Old text is cleared first, so showWarning reports what this attempt gathered.
    warning.clear();
    if (!turnTesterOn(0, true)) showWarning();
  } else {
    turnTesterOff(0, true);
    Dset[0]->acq_count = 0;
  }
  keep_on = e->state;
}

void TestPanel::rpcHandler(JWindow *, ToggleButtonEvent *e) {
  // Switching off is let through at any speed. A refused switch-on has already changed the button,
  // which is therefore put back.
  if (e->state && TestOpt.rpcSpeed == 0) {
    Error(ERRCODE(2, 1140), "Cannot turn on RPC when RPC RPM is 0.");
    rpcButton->setState(false, false, false);
    return;
  }
  startRpc(0, e->state);
}

void TestPanel::acquireHandler(JWindow *, ToggleButtonEvent *e) {
  if (e->state)
    startAcquire(e->isShifted(), JString(), TestOpt.acquireDuring);
  else
    stopAcquire();
}

void TestPanel::acquireMouseHandler(JWindow *, MouseEvent *) {
  if (AcqShell.balanceAll) AcqShell.balanceAll(true, false);
}

void TestPanel::pushHandler(JWindow *, ToggleButtonEvent *e) {
  if (TestOpt.disablePusher) {
    Warn(ERRCODE(2, 1141), "Pusher is disabled. You can enable it in the TEST OPTIONS dialog.");
    // The click has already set the toggle, so it is reset here; the jog button keeps no state and
    // needs no such step.
    pushButton->setState(false, false, false);
    return;
  }
  push(0, e);
  refreshPush();
}

void TestPanel::jogHandler(JWindow *, MouseEvent *e) {
  if (TestOpt.disablePusher) {
    Warn(ERRCODE(2, 1138), "Pusher is disabled. You can enable it in TEST OPTIONS dialog.");
    return;
  }
  jog(0, e);
  // Presses and releases both reach the pusher through jog. On the release neither press branch
  // applies, so the last one restores the plain button.
  bool pressed = (e->kind & Event::MOUSE_PRESS) != 0;
  if (pressed && (e->kind & Event::MOUSE_LEFT)) {
    jogButton->setText(L"JOGGING FORWARD");
    Colour(jogButton, BLACK, GREEN);
  } else if (pressed && (e->kind & Event::MOUSE_RIGHT)) {
    jogButton->setText(L"JOGGING REVERSE");
    Colour(jogButton, BLACK, GREEN);
  } else {
    jogButton->setText(L"JOG");
    Colour(jogButton, BLACK, BUTTON_FACE_COLOR);
  }
}

void TestPanel::slideHandler(JWindow *, MouseEvent *e) {
  if (!pusher[0] || !(e->kind & Event::MOUSE_LEFT || e->kind & Event::MOUSE_DRAG)) return;
  if (e->kind & Event::MOUSE_PRESS) {
    slideY = e->point.y;
    pusher[0]->startSlide();
  } else if (e->kind & Event::MOUSE_RELEASE) {
    pusher[0]->endSlide();
  } else if (e->kind & Event::MOUSE_DRAG) {
    // The distance is measured from where the button went down, not from the last drag event.
    // Moving up counts as positive: 50 pixels above the start give 1.0.
    pusher[0]->slide(static_cast<float>((slideY - e->point.y) * 0.02));
  }
}

void TestPanel::axisHandler(JWindow *, MouseEvent *e) {
  // Any press other than the left button steps back.
  nextTube((e->kind & Event::MOUSE_LEFT) ? 1 : -1);
}

void TestPanel::numberHandler(JWindow *w, MouseEvent *e) {
  if (e->kind & Event::MOUSE_PRESS) {
    for (int a = 0; a < 3; ++a) {
      if (numbers[a] != w) continue;
      short &value = a == 0 ? tube[0].row : a == 1 ? tube[0].col : tube[0].sec;
      // StepNumber keeps the result within 0 to 999, so it fits a short. It is written straight
      // into the panel's tube, where lookupPanelTube picks it up.
      value = static_cast<short>(testpanel::StepNumber(value, *e));
    }
  }
  lookupPanelTube();
}

void TestPanel::flyHandler(JWindow *w, MouseEvent *e) {
  // Acting on the release gives one action per click, as presses are delivered here too.
  if (!(e->kind & Event::MOUSE_RELEASE)) return;
  auto *button = static_cast<JPushButton *>(w);
  bool shifted = (e->modifiers & Event::MODIFIER_SHIFT) != 0;
  if (e->kind & Event::MOUSE_LEFT) {
    if (!shifted) {
      Warn(ERRCODE(2, 1137), "Press Shifted.");
      return;
    }
    addFlyTube(button->getText());
  } else if (e->kind & Event::MOUSE_RIGHT) {
    if (!shifted) {
      Warn(ERRCODE(2, 1000), "Press Shifted.");
      return;
    }
    JPOINT at = e->point;
    // The defect list is stored, and the buttons refilled, just when the popup reports a change.
    if (DefLst.popupSetFly(button, at)) {
      fillFlyButtons();
      DefLst.store();
    }
  }
}

// A defect tube on the fly: an empty data file of the tube in the cal, and
// with a report on the screen a report entry with the code.
void TestPanel::addFlyTube(JString const &code) {
  DataSet *ds = Dset[0];
  if (!ds->cal.isOpen()) return Error(ERRCODE(2, 1133), "Open a cal first.");
  if (!config_set[0]) return Error(ERRCODE(2, 1134), "Select a tester config first.");
  if (!LogonOpt.isValid()) return Error(ERRCODE(2, 1135), "Logon and enter your ID.");
  Defect defect;
  // A blank button, an unknown code or a defect no longer marked for the fly ends here without a
  // message.
  if (code.isNull() || !DefLst.lookupDefect(code, &defect) || !defect.fly) return;
  // The tube's earlier file has to go before the new one is opened, while it is still the cal's
  // last entry.
  removeLastFileOfTube();
  JString comment;
  JString id = SG.idToString(tube[0].row, tube[0].col, tube[0].sec);
  comment.set("%S %S", &code, &id);
  if (App) App->mprintf("%S", &comment);
  // The counts are set to zero while the file is written, which makes it an empty file, and put
  // back afterwards even if opening failed. The data set's own samples are thus still counted as
  // before.
  int parsed = ds->acq_count;
  uint32_t samples = ds->header.num_sample;
  ds->acq_count = 0;
  ds->header.num_sample = 0;
  bool written = openDataFile(0, false, comment, TestOpt.acquireDuring);
  if (written) {
    // Remembering the name lets removeLastFileOfTube recognise this file and replace it without
    // asking if the same tube is marked again.
    flyFile = ds->header.file_name;
    closeDataFile(0);
    if (App) App->mprintf("Tube created.");
  }
  ds->acq_count = parsed;
  ds->header.num_sample = samples;
  if (!written) return;
  // Loads the new file, taken to be the cal's last entry, before the report entry is made. During
  // acquisition the data set is left alone.
  if (!ds->is_acquiring) ds->readFile(ds->cal.numEntry() - 1, 0);
  Layout *layout = Lay;
  if (layout && layout->hasRept()) {
    ds->setDefect(code);
    ds->addReport(nullptr);
  }
  nextTube(1);
}

// The cal's last file, when it is of the panel's tube, gives way to the new
// one. Only the empty file this panel wrote on the fly goes without asking:
// any other holds acquired data.
void TestPanel::removeLastFileOfTube() {
  Cal &cal = Dset[0]->cal;
  int n = cal.numEntry();
  if (n == 0) return;
  CalEntry const &last = cal[n - 1];
  if (last.row != tube[0].row || last.col != tube[0].col || last.sec != tube[0].sec) return;
  JString file = last.file_name;
  // The comparison ignores case, as Windows file names do.
  bool ownFlyFile = flyFile.notNull() && lstrcmpiW(file, flyFile) == 0;
  if (!ownFlyFile &&
      QuestionBox(this, MB_YESNO | MB_DEFBUTTON2, "The cal's last file \"%S\" is of this tube.\nDelete it?",
                  &file) != IDYES)
    return;
  // The file goes first and its cal entry after it, so a file that could not be deleted stays
  // listed in the cal.
  if (!DeleteFileW(file)) {
    MessageAreaError(ERRCODE(2, 1136), "Could not delete \"%S\".", &file);
    return;
  }
  cal.entries.remove(n - 1);
  // The name is forgotten with the file, so that a later file of the same name isn't taken for the
  // empty one.
  if (ownFlyFile) flyFile.clear();
}
