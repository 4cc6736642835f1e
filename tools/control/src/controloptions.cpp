#include <control/controloptions.h>
#include <cstring>

ControlOptions::ControlOptions() : address(L"127.0.0.1") {
  typeName = L"Control Options";
  version = VERSION;
  fileName = L"config\\control.opt";
  summary.init();
  tubes.init();
}

void ControlOptions::IO(JFile &f, int) {
  JString a = address;
  ControlSummaryPacket s = summary;
  ControlTubeInfoPacket t = tubes;
  f.IO(&a);
  f.IO(&s, sizeof s);
  f.IO(&t, sizeof t);
  if (f.IOMode() != 1) return;
  // A flag byte from the file is made a valid bool before it is read as one.
  for (ControlTubeInfo &tube : t.tubes) {
    unsigned char flag = 0;
    std::memcpy(&flag, &tube.enabled, 1);
    tube.enabled = flag != 0;
  }
  address = a;
  summary = s;
  tubes = t;
}
