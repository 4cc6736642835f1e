// Summary: what the files of one cal were acquired with (the cal's header
// template) and a free comment; stored once per cal folder ("ACQ.SUM", or the
// analysis type and ".SUM") and embedded in the data-set options.
#pragma once
#include <basislib/basislib.h>
#include <sampleio/tolvaranheader.h>

class DataSet;

class BASISLIB_API Summary {
public:
  static int const VERSION = 2;
  // The file header's type name, "Tolvaran Summary".
  static wchar_t const FILE_TYPE[];

  JString text;
  TolvaranHeader header;
  JString fileName;
  bool legOverride; // never stored

  Summary();
  bool operator==(Summary const &o) const { return this == &o; }
  void clear();

  // The record: version, (an ignored int32 in version 1), text, header.
  void IO(JFile &f);
  bool load(JString const &path);
  bool store(JString const &path);
  bool load(DataSet *ds);
  void store(DataSet *ds);
  void updateHeader(TolvaranHeader &h) const;
};
