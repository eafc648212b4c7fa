#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset: clang with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for SECONDS (default 20) over its corpus in
# fuzz/corpus/. A crash, a hang, a leak or more than 512 MB stops it, leaves the input in
# build/fuzz/artifacts/ and makes this script fail. New inputs go to a scratch folder: the
# corpus in the repository stays as it is (copy an input there by hand when it is worth keeping).
#
#   scripts/fuzz.sh [SECONDS]            every target
#   scripts/fuzz.sh SECONDS level|wav|script
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds="${1:-20}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(level wav script)

scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

declare -A maxlen=([level]=16384 [wav]=8192 [script]=4096)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p build/fuzz/artifacts
passed=0
failed=0
for t in "${targets[@]}"; do
  mkdir -p "$work/$t"
  args=(-max_total_time="$seconds" -rss_limit_mb=512 -malloc_limit_mb=512 -timeout=10
        -max_len="${maxlen[$t]:-4096}" -artifact_prefix="build/fuzz/artifacts/$t-" -print_final_stats=1)
  [ -f "fuzz/$t.dict" ] && args+=(-dict="fuzz/$t.dict")
  echo "fuzz: $t for ${seconds}s"
  if build/fuzz/fuzz/"fuzz_$t" "${args[@]}" "$work/$t" "fuzz/corpus/$t" >"$work/$t.log" 2>&1; then
    passed=$((passed + 1))
    grep -E "^stat::(number_of_executed_units|peak_rss_mb)" "$work/$t.log" | tr '\n' ' ' || true
    echo
  else
    failed=$((failed + 1))
    tail -60 "$work/$t.log"
    echo "fuzz: $t FAILED; the input is in build/fuzz/artifacts/$t-*"
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
