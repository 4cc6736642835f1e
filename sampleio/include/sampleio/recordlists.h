// The lookup tables of a project: one list class per table file under "tables\".
#pragma once
#include <sampleio/jfiletable.h>
#include <sampleio/lookuprecords.h>

// Equipment, by type then serial; the common base of instruments, pushers and fixtures.
class SAMPLEIO_API EquipList : public JFileTable<EquipInfo> {
public:
  void setGroup(int row, int group) override;
  int cmp_func(EquipInfo const &a, EquipInfo const &b) override;
  JString _getKeyString(int row) override;
  JString _getSecString(int row) override;
};

class SAMPLEIO_API TesterList : public EquipList {
public:
  TesterList();
};

class SAMPLEIO_API PusherList : public EquipList {
public:
  PusherList();
};

class SAMPLEIO_API RobotList : public EquipList {
public:
  RobotList();
};

class SAMPLEIO_API StandardList : public JFileTable<StandardInfo> {
public:
  StandardList();
  void setGroup(int row, int group) override;
  int cmp_func(StandardInfo const &a, StandardInfo const &b) override;
  JString _getKeyString(int row) override;
  JString _getSecString(int row) override;
};

class SAMPLEIO_API ProbeList : public JFileTable<ProbeInfo> {
public:
  ProbeList();
  void setGroup(int row, int group) override;
  int cmp_func(ProbeInfo const &a, ProbeInfo const &b) override;
  JString _getKeyString(int row) override;
  JString _getSecString(int row) override;
};

class SAMPLEIO_API ExtenList : public JFileTable<ExtenInfo> {
public:
  ExtenList();
  int cmp_func(ExtenInfo const &a, ExtenInfo const &b) override;
  JString _getKeyString(int row) override;
  JString _getSecString(int row) override;
};

// Components of sites, by site code then component; the components of one
// site share its owner, unit and time zone.
class SAMPLEIO_API SiteList : public JFileTable<SiteInfo> {
public:
  SiteList();
  using JFileTable<SiteInfo>::updateSecondaryFields;
  void updateSecondaryFields(int first, int last) override;
  void setGroup(int row, int group) override;
  int cmp_func(SiteInfo const &a, SiteInfo const &b) override;
  JString _getKeyString(int row) override;
  JString _getSecString(int row) override;
};

class SAMPLEIO_API UserList : public JFileTable<UserInfo> {
public:
  UserList();
  int cmp_func(UserInfo const &a, UserInfo const &b) override;
  JString _getKeyString(int row) override;
};

class SAMPLEIO_API MotorList : public JFileTable<MotorInfo> {
public:
  MotorList();
  int cmp_func(MotorInfo const &a, MotorInfo const &b) override;
  JString _getKeyString(int row) override;
};

class SAMPLEIO_API MaterialList : public JFileTable<MaterialInfo> {
public:
  MaterialList();
  int cmp_func(MaterialInfo const &a, MaterialInfo const &b) override;
  JString _getKeyString(int row) override;
};

// Operation types by code; every load makes sure the six built-in codes are there.
class SAMPLEIO_API OperTypeList : public JFileTable<OperType> {
public:
  OperTypeList();
  void loadHandler() override;
  int cmp_func(OperType const &a, OperType const &b) override;
  JString _getKeyString(int row) override;
  // Appends the row when no row has its code.
  void forceValue(JString const &code, JString const &equiv);
  // The code of the first row whose other-vendor name is `name`, else empty.
  JString lookupTolvaranEquiv(wchar_t const *name);
};
