// CDaoException: every failure of a database operation, thrown by value and
// caught by reference. It carries an error record (the DAO error code, the
// source object and a description) or none.
#pragma once
#include <daodb/daodb.h>
#include <tavik/jstring.h>

struct DAODB_API CDaoErrorInfo {
  long errorCode = 0;
  JString source;      // "DAO.Database", "DAO.Recordset", ...
  JString description;
};

class DAODB_API CDaoException {
public:
  // An exception without an error record.
  CDaoException();
  CDaoException(long errorCode, JString const &source, JString const &description);

  // The error record, or null when the exception carries none.
  CDaoErrorInfo const *getErrorInfo() const { return hasInfo ? &info : nullptr; }
  // The DAO error code, -1 without a record.
  long getErrorCode() const { return hasInfo ? info.errorCode : -1; }

private:
  bool hasInfo;
  CDaoErrorInfo info;
};
