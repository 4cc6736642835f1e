// A fresh database file in a temporary folder for each test.
#pragma once
#include <gtest/gtest.h>
#include <testsupport/daotest.h>
#include <testsupport/paths.h>

class TestDb : public ::testing::Test {
protected:
  void SetUp() override { db.Create(path().c_str()); }
  std::wstring path() const { return folder.file(L"test.mdb"); }
  void exec(wchar_t const *sql) { db.Execute(sql); }

  TempDir folder;
  CDaoDatabase db;
};
