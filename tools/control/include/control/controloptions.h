// ControlOptions: what the remote-control emulator keeps between runs in
// "config\control.opt" of the installation: the address of the analysis
// program and the summary and tube-information payloads as they lie in memory.
#pragma once
#include <remotekit/controlpacket.h>
#include <tavik/optionfile.h>

class ControlOptions : public OptionFile {
public:
  enum { VERSION = 1 };
  JString address;
  ControlSummaryPacket summary;
  ControlTubeInfoPacket tubes;

  ControlOptions();
  // The address, then 164 and 112 raw bytes. Read into copies: a file that
  // breaks off changes nothing; probe flags read as true or false.
  void IO(JFile &f, int version) override;
};
