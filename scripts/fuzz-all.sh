#!/bin/sh
# Runs every libFuzzer target of a fuzz build for a while, each on a corpus
# made now from the demo data: the demo shop's register files and reports
# (for the report reader once per report kind, the kind being the first
# byte) and the CSV files Convra makes of the reports. A crash fails the run
# and leaves the input that caused it in BUILD/fuzz-artifacts/.
# Usage: scripts/fuzz-all.sh [BUILD [SECONDS]]     (defaults: build-fuzz 20)
set -eu

BUILD=$(cd "${1:-build-fuzz}" && pwd)
SECONDS_EACH=${2:-20}
BIN=$BUILD/bin
REPORT_KINDS=20

WORK=$(mktemp -d "${TMPDIR:-/tmp}/ecr-fuzz-XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM
ARTIFACTS=$BUILD/fuzz-artifacts
mkdir -p "$ARTIFACTS" "$WORK/demo" "$WORK/csv" "$WORK/convra" "$WORK/seeds/files" "$WORK/seeds/reports" "$WORK/seeds/csv"

"$BIN/ecrdemo" "$WORK/demo" >/dev/null
cp "$WORK"/demo/*.[eE][cC][rR] "$WORK/seeds/files/"

# Convra reads its settings beside itself.
cp "$BIN/Convra" "$WORK/convra/"
printf '[PATH]\nDLL=%s\n[CAP]\nCAP=%s\n' "$BIN/Arvodll.so" "$WORK" > "$WORK/convra/Convra.ini"
"$WORK/convra/Convra" "$WORK/demo" "$WORK/csv"

# Each file once for every kind: the first byte of an input chooses it.
with_every_kind() {
  source_folder=$1
  target=$2
  for file in "$source_folder"/*; do
    kind=0
    while [ "$kind" -lt "$REPORT_KINDS" ]; do
      { printf "\\$(printf %03o "$kind")"; cat "$file"; } > "$target/$kind-$(basename "$file")"
      kind=$((kind + 1))
    done
  done
}
with_every_kind "$WORK/seeds/files" "$WORK/seeds/reports"
with_every_kind "$WORK/csv" "$WORK/seeds/csv"

seeds_for() {
  case "$1" in
    report_convert_fuzz) echo "$WORK/seeds/reports" ;;
    report_csv_fuzz) echo "$WORK/seeds/csv" ;;
    *) echo "$WORK/seeds/files" ;;
  esac
}

found=0
for fuzzer in "$BIN"/fuzz_* "$BIN"/*_fuzz; do
  [ -x "$fuzzer" ] || continue
  found=$((found + 1))
  name=$(basename "$fuzzer")
  corpus=$WORK/corpus/$name
  mkdir -p "$corpus"
  echo "fuzz: $name for $SECONDS_EACH s"
  # New inputs go to the first folder; the seeds are only read.
  "$fuzzer" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$ARTIFACTS/$name-" \
    "$corpus" "$(seeds_for "$name")" > "$WORK/$name.log" 2>&1 || {
    tail -n 60 "$WORK/$name.log"
    echo "fuzz: $name failed; its input is in $ARTIFACTS" >&2
    exit 1
  }
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+.*DONE)' "$WORK/$name.log" || true
done
[ "$found" -gt 0 ] || { echo "fuzz: no fuzz targets in $BIN (make fuzz builds them)" >&2; exit 1; }
