/*
 * Holds one measurement with its balls, finds its type by name in DataSet::meas_type and reads or
 * writes its record. A type that is found rebuilds the text; without one, a text already held is
 * kept.
 */
#include <basislib/dataset.h>
#include <basislib/meas.h>
#include <basislib/meastype.h>
#include <basislib/recordio.h>

void FuzzyBall::IO(JFile &f) {
  IOVersion(f, VERSION, "ball");
  f.IO(&point);
  f.IO(&color);
  f.IO(&size);
}

Meas::Meas() : volts(0), angle(0), amplitude(0) {}

Meas::Meas(JString const &typeName) : type_name(typeName), volts(0), angle(0), amplitude(0) {}

void Meas::clear() {
  type_name.clear();
  text.clear();
  balls.clear();
  volts = angle = 0;
  amplitude = 0;
}

MeasType *Meas::lookupType() const {
  for (int i = 0; i < DataSet::meas_type.getCount(); ++i)
    if (DataSet::meas_type[i]->name == type_name) return DataSet::meas_type[i];
  return nullptr;
}

JString Meas::voltsString() const {
  JString s;
  // Decimals drop as the value grows, to stay within five columns: 12.34, 123.4, 1234.
  if (volts < 100)
    s.set("%5.2f", volts);
  else if (volts < 1000)
    s.set("%5.1f", volts);
  else
    s.set("%5.0f", volts);
  return s;
}

JString Meas::getString() {
  if (MeasType *t = lookupType())
    t->setString(*this, text);
  else if (text.isNull())
    text.set("%5.2f %S %3d%C", volts, &type_name, nint(angle), 0x00B0);
  return text;
}

namespace {
int const MIN_BALL_BYTES = 16;
}

void Meas::IO(JFile &f) {
  int version = IOVersion(f, VERSION, "measurement");
  (void)version;
  // Reading fills a copy, so an exception halfway leaves this measurement unchanged.
  Meas m(*this);
  f.IO(&m.type_name);
  f.IO(&m.text);
  f.IO(&m.volts);
  f.IO(&m.angle);
  f.IO(&m.amplitude);
  int n = IOCount(f, m.balls.getCount(), MIN_BALL_BYTES, "ball");
  if (Reading(f)) m.balls.resize(n, true);
  for (int i = 0; i < n; ++i) m.balls[i].IO(f);
  if (Reading(f)) *this = m;
}
