#include <spoolrun200/spoolrunpusher.h>
#include <tavik/japp.h>

namespace {

ERRCODE const BAD_SETTING(18, 1007);

// A count or rate of 0 or less would stop every motion or divide by zero.
bool Replace(int &value, int fallback) {
  if (value > 0) return false;
  value = fallback;
  return true;
}

} // namespace

PusherParam::PusherParam(int probe) {
  typeName = L"SpoolRun-200 Options2";
  version = 3;
  fileName.set("config\\test\\spoolrun200-%d.opt", probe);
}

void PusherParam::IO(JFile &f, int v) {
  if (f.IOMode() != 1) {
    f.IO(&closePsi);
    f.IO(&polySpi);
    f.IO(&driveSpi);
    f.IO(&driveAccel);
    f.IO(&driveDecel);
    f.IO(&jogSpeed);
    return;
  }
  // Read aside: the fields change only once the whole record was read.
  PusherParam read(0);
  if (v >= 3) f.IO(&read.closePsi);
  if (v >= 2) f.IO(&read.polySpi);
  f.IO(&read.driveSpi);
  f.IO(&read.driveAccel);
  f.IO(&read.driveDecel);
  f.IO(&read.jogSpeed);
  bool replaced = Replace(read.polySpi, DEFAULT_POLY_SPI);
  replaced = Replace(read.driveSpi, DEFAULT_DRIVE_SPI) || replaced;
  replaced = Replace(read.driveAccel, DEFAULT_ACCEL) || replaced;
  replaced = Replace(read.driveDecel, DEFAULT_DECEL) || replaced;
  closePsi = read.closePsi;
  polySpi = read.polySpi;
  driveSpi = read.driveSpi;
  driveAccel = read.driveAccel;
  driveDecel = read.driveDecel;
  jogSpeed = read.jogSpeed;
  if (replaced && App)
    App->warn_printf(BAD_SETTING, "%S: counts per inch, acceleration or deceleration of 0 or less set to the default.",
                     &fileName);
}
