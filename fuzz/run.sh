#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a bounded time, each on a scratch copy of its
# checked-in seeds, and prints one line per target. Usage: fuzz/run.sh <build dir> <seconds>
set -uo pipefail

build=${1:?usage: fuzz/run.sh <build dir> <seconds per target>}
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
targets=(log_pass log_entry lint_paths text_to_number month_window exact_sum text_search screen_writer key_decoder)

status=0
for target in "${targets[@]}"; do
  corpus="$build/scratch/$target"
  artifacts="$build/artifacts/$target"
  log="$build/logs/$target.log"
  rm -rf "$corpus"
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
  cp "$here/$target/corpus/"* "$corpus/"
  options=(-max_total_time="$seconds" -timeout=30 -print_final_stats=1
           -artifact_prefix="$artifacts/")
  [ -f "$here/$target/dictionary" ] && options+=(-dict="$here/$target/dictionary")
  "$build/fuzz/fuzz_$target" "${options[@]}" "$corpus" >"$log" 2>&1
  result=$?
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  figures=$(sed -nE 's/.*(cov: [0-9]+ ft: [0-9]+ corp: [0-9]+\/[0-9]+[a-zA-Z]*).*/\1/p' \
              <<<"$done_line")
  if [ "$result" -eq 0 ]; then
    echo "fuzz $target: ok, ${runs:-?} runs in ${seconds}s, $figures"
  else
    status=1
    found=$(sed -n 's/.*Test unit written to //p' "$log" | tail -n 1)
    echo "fuzz $target: FAILED (exit $result) after ${runs:-?} runs; input ${found:-none saved};" \
         "log $log"
  fi
done
exit $status
