// The VELD-200 tester: its type, construction and copying, the kit's slots
// other than the read loop, the instrument's address in the registry, and the
// channel layout announced to the host.
#include <veld200/veld200tester.h>
#include <veld200/veld200configdlg.h>
#include <veld200/veld200channels.h>
#include <veld200/veld200options.h>
#include <veld200/veld200wire.h>
#include <basislib/dataset.h>
#include <sampleio/tolvaranheader.h>
#include <tavik/jbutton.h>
#include <tavik/jdebug.h>
#include <tavik/jexception.h>
#include <tavik/jfile.h>
#include <tavik/jregistry.h>
#include <tavik/tavik.h>
#include <cmath>

namespace {

wchar_t const TYPE_NAME[] = L"VELD-200";
ERRCODE const RPM_TOO_LARGE(16, 1020);
ERRCODE const STORE_ADDRESS_FAILED(16, 1010);

} // namespace

Veld200Options Veld200Opt;

namespace {
// The options are read when the plug-in comes into the process (the project
// folder is current by then).
struct OptionsAtLoad {
  OptionsAtLoad() { Veld200Opt.load(); }
} options_at_load;

Veld200TesterType veld200_tester_type;
} // namespace

Veld200TesterType &TheVeld200Type() { return veld200_tester_type; }

int Veld200Tester::num_bad = 0;
int Veld200Tester::num_good = 0;

// Types.

JString Veld200TesterType::name() { return JString(TYPE_NAME); }

Tester *Veld200TesterType::makeTester(int probe, TesterCallbacks *callbacks) {
  Veld200Tester *t = new Veld200Tester(probe, callbacks);
  t->setConfigName(Veld200Opt.getConfigName(probe));
  return t;
}

// The motor's words.

RpcWords RpcWordsFor(int rpm, RpcMotorParam const &rpc) {
  RpcWords w;
  if (rpm > rpc.maxRpm) {
    w.ok = false;
    return w;
  }
  // The share of the DAC's 10 V in counts, divided last: a half count comes
  // out exact (rounding up) whatever precision the processor computes in.
  double counts = rpm > 0 ? rpm * rpc.calFactor * rpc.maxVolts * 4095.0 / (rpc.maxRpm * 10.0) : 0.0;
  if (!(counts > 0)) counts = 0; // NaN too
  if (counts > 4095) counts = 4095;
  w.dac = static_cast<uint16_t>(std::floor(counts + 0.5));
  w.ir = static_cast<uint16_t>(rpc.irComp);
  return w;
}

// Construction and copying.

Veld200Tester::Veld200Tester(int probe, TesterCallbacks *callbacks)
    : Tester(&TheVeld200Type(), probe, callbacks), address(veld200wire::FACTORY_ADDRESS),
      port(veld200wire::TCP_PORT), cal_mode(false), air_first(-1), air_second(-1), rpc_changed(false) {
  loadAddress();
}

Veld200Tester::Veld200Tester(Veld200Tester const &src) : Tester(src), rpc_changed(false) { copyFrom(src); }

Veld200Tester &Veld200Tester::operator=(Veld200Tester const &src) {
  if (this == &src) return *this;
  Tester::operator=(src);
  copyFrom(src);
  return *this;
}

void Veld200Tester::copyFrom(Veld200Tester const &src) {
  config = src.config;
  image = src.image;
  address = src.address;
  port = src.port;
  cal_mode = src.cal_mode;
  air_first = src.air_first;
  air_second = src.air_second;
  rpc = src.rpc;
  rpc_changed = src.rpc_changed.load();
}

// The read loop must end before the members it uses go.
Veld200Tester::~Veld200Tester() { turnOn(false, 0); }

// The kit's slots.

bool Veld200Tester::configure(JWindow *parent, JToggleButton *button) {
  return EditVeld200Config(parent, this, button);
}

JString Veld200Tester::getConfigName() { return config.name; }

void Veld200Tester::setConfigName(JString const &name) {
  config.name = GetRelPath(static_cast<wchar_t const *>(name));
  config.load();
}

void Veld200Tester::setAirDetect(int first, int position) {
  (first ? air_first : air_second) = position;
  if (probe < 0 || probe >= NUM_DSET || !Dset[probe]) return;
  DataSet &ds = *Dset[probe];
  int points = ds.numPoint();
  if (air_first < 0 || air_first >= points || air_second < 0 || air_second >= points) return;
  if (config.air_chan < 0 || config.air_chan >= ds.numRawChan()) return;
  Channel &c = ds.chans[config.air_chan];
  if (air_first >= c.points.getCount() || air_second >= c.points.getCount()) return;
  JPoint<int> p1 = c[air_first], p2 = c[air_second];
  config.air_volts = p1;
  double dx = static_cast<double>(p2.x) - p1.x, dy = static_cast<double>(p2.y) - p1.y;
  config.air_thresh = static_cast<int>(0.2 * std::sqrt(dx * dx + dy * dy));
  if (config.name.notNull()) config.store(config.name, false);
}

// The limit is checked here, on the user-interface thread, where a box may show.
bool Veld200Tester::rpmAllowed(int rpm, RpcMotorParam const &param) {
  if (rpm <= param.maxRpm) return true;
  ErrorBox(RPM_TOO_LARGE, "RPM = %d is too large.", rpm);
  return false;
}

void Veld200Tester::updateRpcSpeed(int value) {
  RpcMotorParam current;
  {
    std::lock_guard<std::mutex> hold(rpc_lock);
    rpc_speed = value;
    current = rpc;
  }
  rpmAllowed(value, current);
  rpc_changed = is_on.load();
}

void Veld200Tester::setRpcMotorParam(RpcMotorParam const &param) {
  int speed;
  {
    std::lock_guard<std::mutex> hold(rpc_lock);
    rpc = param;
    speed = rpc_speed;
  }
  rpmAllowed(speed, param);
  rpc_changed = is_on.load();
}

void Veld200Tester::setRpcCalFactor(double factor) {
  {
    std::lock_guard<std::mutex> hold(rpc_lock);
    rpc.calFactor = factor;
  }
  rpc_changed = is_on.load();
}

int Veld200Tester::rpm() {
  std::lock_guard<std::mutex> hold(rpc_lock);
  return rpc_speed;
}

// The registry.

JString Veld200Tester::registryKey() const {
  JString key;
  key.set("%U\\VELD-200 %d", CONFIG_SUBKEY, probe);
  return key;
}

void Veld200Tester::loadAddress() {
  try {
    JRegistry r;
    r.openKey(HKEY_CURRENT_USER, registryKey());
    JString value;
    r.loadValue(L"TCP_ADDR", &value);
    address = value;
  } catch (TavikException &) {
    // no setting: the address stays
  }
}

void Veld200Tester::storeAddress() {
  try {
    JRegistry r;
    r.createKey(HKEY_CURRENT_USER, registryKey());
    r.storeValue(L"TCP_ADDR", address);
  } catch (TavikException &e) {
    e.popupMessage(STORE_ADDRESS_FAILED, "Could not store %U to registry.", L"TCP_ADDR");
  }
}

// The channel layout.

void Veld200Tester::fillHeader(TolvaranHeader &h) {
  FillChannelList(config, h);
  h.config_name = GetRelPath(static_cast<wchar_t const *>(config.name));
  h.sample_rate = static_cast<uint32_t>(config.sample_rate);
  scan_size = static_cast<int>(h.bytes_per_sample);
}

void Veld200Tester::applyConfig() {
  if (probe < 0 || probe >= NUM_DSET || !Dset[probe]) return;
  TolvaranHeader &h = Dset[probe]->header;
  fillHeader(h);
  if (callbacks) callbacks->setConfig(probe, h);
}
