/*
 * Keeps a list of the pusher kinds that exist and makes pushers from it by name. A kind enters the
 * list when it is constructed, so LoadDLL has to run before MakePusher can find a kind that lives
 * in a DLL. What a driver reports goes through postToHost, which files the call under the pusher's
 * address with one shared UiCalls object; the base destructor cancels by that same address.
 */
#include <feedkit/pusher.h>
#include <kitsupport/pluginfolder.h>
#include <kitsupport/uicalls.h>
#include <socket/jsocket.h>
#include <tavik/jexception.h>
#include <cstdarg>
#include <cstdio>

namespace {

wchar_t const PUSHER_DIR[] = L"[TOLVARAN_DIR]\\lib\\pusher";
ERRCODE const PUSHER_DLL_ERROR(2, 1130);

UiCalls &Calls() {
  static UiCalls calls(L"FeedKitCalls");
  return calls;
}

// Made on first use, so a type object constructed during static initialization finds the list
// ready whatever the order of initialization.
JArray<PusherType *> &Types() {
  static JArray<PusherType *> types;
  return types;
}

// The first match wins, so of two types with the same name the later one cannot be reached by
// name.
PusherType *FindType(JString const &name) {
  JArray<PusherType *> &types = Types();
  for (int i = 0; i < types.getCount(); ++i)
    if (types[i]->name() == name) return types[i];
  return nullptr;
}

} // namespace

PusherProfile::PusherProfile() {}
PusherProfile::~PusherProfile() {}

void PusherProfile::addSeg(float position, float speed, float third, int mode, bool wait) {
  segs.add(ProfileSegment{position, speed, third, mode, wait});
}

// Divides in place, so call it once per message: with 1000 drive counts per inch a position of
// 2500 becomes 2.5, and a second call would make it 0.0025.
void ProfileProgressMsg::scaleValues(int driveCountsPerInch, int polyCountsPerInch) {
  if (driveCountsPerInch != 0) {
    float d = static_cast<float>(driveCountsPerInch);
    drivePosition /= d;
    driveSpeed /= d;
    error /= d;
  }
  if (polyCountsPerInch != 0) {
    float p = static_cast<float>(polyCountsPerInch);
    polyPosition /= p;
    polySpeed /= p;
    target /= p;
  }
}

// Stores only the pointer; name() is still pure virtual at this point and must not be called until
// the derived constructor has run.
PusherType::PusherType() { Types().add(this); }
PusherType::~PusherType() { Types().removeItem(this); }
bool PusherType::doesRpc() { return false; }

void PusherType::LoadDLL() {
  JArray<JString> failed = LoadPluginFolder(PUSHER_DIR);
  for (int i = 0; i < failed.getCount(); ++i)
    ErrorBox(PUSHER_DLL_ERROR, "Could not load pusher DLL '%S'.", &failed[i]);
}

Pusher *PusherType::MakePusher(JString const &type, int probe, PusherCallbacks *callbacks) {
  PusherType *t = FindType(type);
  if (!t) return nullptr;
  // Comes before makePusher, so that the shared calls object is attached before a driver's
  // constructor could post anything.
  Calls().attach();
  return t->makePusher(probe, callbacks);
}

int PusherType::NumType() { return Types().getCount(); }
// The index is passed on unchecked; callers keep it from 0 to NumType() - 1.
JString PusherType::GetName(int index) { return Types()[index]->name(); }
bool PusherType::DoesRpc(int index) { return Types()[index]->doesRpc(); }

Pusher::Pusher(PusherType *t, int p, PusherCallbacks *cb) : type(t), probe(p), callbacks(cb), disabled(false) {}
Pusher::~Pusher() { Calls().cancel(this); }

bool Pusher::configure(JWindow *, JToggleButton *) { return false; }
bool Pusher::move(float, PusherDir, float) { return false; }
bool Pusher::stopPusher() { return false; }
bool Pusher::getEncoder(int *) { return false; }
bool Pusher::getPosition(float *) { return false; }
void Pusher::setRpcMotorParam(RpcMotorParam const &) {}
bool Pusher::turnRpcOn(int) { return false; }
float Pusher::getMinSpeed() { return 0.0f; }
float Pusher::getMaxSpeed() { return 0.0f; }
float Pusher::getThirdSpeed() { return 0.0f; }
bool Pusher::startSlide() { return false; }
bool Pusher::endSlide() { return false; }
bool Pusher::slide(float) { return false; }
bool Pusher::isSlidingSupported() { return false; }
bool Pusher::isProfileValid(PusherProfile &) { return false; }
bool Pusher::runProfile(PusherProfile &) { return false; }

bool Pusher::doesRpc() const { return type && type->doesRpc(); }

void Pusher::enableTestPanel() {
  postToHost([](PusherCallbacks *cb, int p) { cb->enablePusher(p); });
}

void Pusher::postToHost(std::function<void(PusherCallbacks *, int)> fn) {
  // The function is copied, since the call may run after postToHost has returned. The host pointer
  // and probe number are read only when it runs, and without a host nothing happens.
  Calls().call(this, [this, fn] {
    if (callbacks) fn(callbacks, probe);
  });
}

void Pusher::sendError(PusherErrorCode code, JSocketException &e, char const *format, ...) {
  JString a;
  va_list args;
  va_start(args, format);
  // Both texts are made here, before posting, because the arguments and the exception may be gone
  // when the call runs; the lambda holds its own copies.
  a._vsprint(format, args);
  va_end(args);
  JString b = e.getErrorText();
  postToHost([code, a, b](PusherCallbacks *cb, int p) { cb->pusherErrorHandler(p, code, a, b); });
}
