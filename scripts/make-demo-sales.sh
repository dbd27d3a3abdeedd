#!/bin/sh
# Writes the demo's sales history into FOLDER: the last two months of daily
# reports of two registers (FOLDER/Sales/Register1 and Register2), imported
# into FOLDER/Sales.db.
# Usage: scripts/make-demo-sales.sh BIN FOLDER    (BIN: ecrdemo and ecrsales)
set -eu
[ $# -eq 2 ] || { echo "Usage: $0 BIN FOLDER" >&2; exit 1; }
BIN=$1
FOLDER=$2
mkdir -p "$FOLDER"
for months_ago in 2 1; do
  # From the middle of this month, so that no month is skipped or taken twice.
  "$BIN/ecrdemo" --sales-month "$FOLDER/Sales" --month "$(date -d "$(date +%Y-%m-15) -$months_ago month" +%Y-%m)"
done
# ecrsales names every file on standard error: only a failure is of interest.
"$BIN/ecrsales" import "$FOLDER/Sales/Register1" "$FOLDER/Sales/Register2" --db "$FOLDER/Sales.db" \
  >"$FOLDER/Sales.log" 2>&1 || { cat "$FOLDER/Sales.log" >&2; exit 1; }
rm -f "$FOLDER/Sales.log"
