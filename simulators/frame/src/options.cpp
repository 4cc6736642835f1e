#include <simframe/control.h>
#include <cstdlib>

namespace simframe {

namespace {

bool Number(std::string const &text, int lo, int hi, int &value) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::atoi(text.c_str());
  return value >= lo && value <= hi;
}

bool Loopback(std::string const &text) {
  int parts[4];
  size_t at = 0;
  for (int i = 0; i < 4; ++i) {
    size_t end = i < 3 ? text.find('.', at) : text.size();
    if (end == std::string::npos || !Number(text.substr(at, end - at), 0, 255, parts[i])) return false;
    at = end + 1;
  }
  return parts[0] == 127;
}

} // namespace

int Options::boundPort(int devicePort) const {
  auto it = ports.find(devicePort);
  return it == ports.end() ? devicePort : it->second;
}

bool ParseOptions(std::vector<std::string> const &args, Options &out, std::string &error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string const &name = args[i];
    if (i + 1 >= args.size()) {
      error = "missing value of " + name;
      return false;
    }
    std::string const &value = args[++i];
    if (name == "--address") {
      if (!Loopback(value)) {
        error = "not a loopback address: " + value;
        return false;
      }
      o.address = value;
    } else if (name == "--port") {
      size_t eq = value.find('=');
      int from = 0, to = 0;
      if (eq == std::string::npos || !Number(value.substr(0, eq), 1, 65535, from) ||
          !Number(value.substr(eq + 1), 1, 65535, to)) {
        error = "not a port mapping (DEVICE=BOUND): " + value;
        return false;
      }
      o.ports[from] = to;
    } else if (name == "--control") {
      if (!Number(value, 1, 65535, o.controlPort)) {
        error = "not a port: " + value;
        return false;
      }
    } else if (name == "--pid-file") {
      o.pidFile = value;
    } else if (name == "--transcript") {
      o.transcriptFile = value;
    } else if (name == "--idle-exit") {
      if (!Number(value, 1, 86400, o.idleSeconds)) {
        error = "not a number of seconds: " + value;
        return false;
      }
    } else {
      error = "unknown option " + name;
      return false;
    }
  }
  if (o.address.empty()) {
    error = "--address is required";
    return false;
  }
  out = o;
  return true;
}

} // namespace simframe
