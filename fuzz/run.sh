#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs one of them (or all) for a given time.
#   fuzz/run.sh TARGET SECONDS     e.g. fuzz/run.sh fuzz_kavos9 600
#   fuzz/run.sh all SECONDS        every target in turn
# Each target grows its corpus in build-fuzz/corpus/TARGET, seeded from fuzz/seeds/TARGET;
# crashes land in build-fuzz/crashes/TARGET. Extra libFuzzer flags for a target may stand in
# fuzz/options/TARGET (one line).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?target or all}
seconds=${2:?seconds}
build=${KAV_FUZZ_BUILD:-$root/build-fuzz}

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DKAV_FUZZ=ON -DKAV_TESTS=OFF -DKAV_BENCH=OFF \
  -DKAV_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target fuzzers >/dev/null

if [ "$target" = all ]; then
  targets=$(cd "$build/fuzz" && ls fuzz_* | grep -v '\.' || true)
else
  targets=$target
fi

status=0
for t in $targets; do
  corpus=$build/corpus/$t
  crashes=$build/crashes/$t
  mkdir -p "$corpus" "$crashes"
  seeds=()
  [ -d "$root/fuzz/seeds/$t" ] && seeds=("$root/fuzz/seeds/$t")
  extra=()
  [ -f "$root/fuzz/options/$t" ] && read -r -a extra <"$root/fuzz/options/$t"
  echo "== $t for ${seconds}s"
  if ! "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$crashes/" -print_final_stats=1 "${extra[@]}" "$corpus" "${seeds[@]}" \
      >"$build/$t.log" 2>&1; then
    echo "!! $t found a fault: see $build/$t.log and $crashes"
    tail -n 40 "$build/$t.log"
    status=1
  fi
  grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb)|cov:' "$build/$t.log" | tail -n 3
done
exit $status
