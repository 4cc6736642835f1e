#!/bin/sh
# Runs bench_veld200.exe on a copy of the demo project against four simulated
# VELD-200s, each on a loopback address of this build's own net (host numbers
# 6 to 9: scripts/run takes 2 to 5, the tests' simulators 10 and up), and ends
# exactly those instruments afterwards.
# Usage: bench/veld200.sh [seconds]   (a minute a phase unless given)
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
TOLVARAN_BUILD=${TOLVARAN_BUILD:-$top/build}; export TOLVARAN_BUILD
hash=$(printf '%s' "$TOLVARAN_BUILD" | md5sum | cut -c1-4)
net=127.$(( 0x$(printf '%s' "$hash" | cut -c1-2) % 254 + 1 )).$(( 0x$(printf '%s' "$hash" | cut -c3-4) ))
dirs=
stop() {
  for dir in $dirs; do "$top/scripts/sim-stop" "$dir" >/dev/null 2>&1 || true; done
}
trap stop EXIT
trap 'exit 130' INT TERM
for probe in 0 1 2 3; do
  dir=$TOLVARAN_BUILD/bench-simulators/veld200-$probe
  address=$net.$((probe + 6))
  "$top/scripts/sim-start" "$dir" "$TOLVARAN_BUILD/native/bin/simveld200" --address "$address" >/dev/null
  dirs="$dirs $dir"
  eval "TOLVARAN_SIM_BENCH_VELD$probe=$address:57800; export TOLVARAN_SIM_BENCH_VELD$probe"
done
"$top/scripts/with-project" "$TOLVARAN_BUILD/demo" "$TOLVARAN_BUILD/bench/bench_veld200.exe" "$@"
