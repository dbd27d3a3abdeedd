#!/bin/sh
# Creates a demo folder for EcrTillora when it is absent (default: demo/ at
# the top of the checkout): settings, model list, English captions, the two
# pictures, pictures for the logo composer, a data folder and a register
# memory folder for the simulator, both filled by the demo data program when
# it is built, and a sales database of two months when ecrsales is built.
# Usage: scripts/make-demo.sh [FOLDER]     (BIN=<folder of the programs>)
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN=${BIN:-$ROOT/build/bin}
DEMO=${1:-$ROOT/demo}

if [ -e "$DEMO/Tillora.ini" ]; then
  echo "Demo folder $DEMO exists: keeping it (delete it to start afresh)."
  exit 0
fi
for program in EcrTillora ecrdemoart Arvodll.so; do
  [ -e "$BIN/$program" ] || { echo "$BIN/$program is missing: build first (make build)." >&2; exit 1; }
done

mkdir -p "$DEMO/Data" "$DEMO/Register" "$DEMO/Cap" "$DEMO/Bmp"

# The model library and the transfer program are used from the build folder,
# so a rebuild takes effect without making the folder again.
cat > "$DEMO/Ecr.lst" <<LIST
// Register models and their model libraries
ARVO-5X Ver1.00=$BIN/Arvodll.so
LIST

cat > "$DEMO/Tillora.ini" <<INI
[DEFAULT]
DataPath=./Data
BmpPath=./Bmp
EcrName=ARVO-5X Ver1.00
Language=ENG
CapPath=./Cap
[EXEC PATH]
Sendrix=$BIN/Sendrix
Pictra=$BIN/Pictra
[ECR LIST]
ListPath=./Ecr.lst
[OPTION]
CapEdit=0
AutoPopup=0
INI

sh "$ROOT/scripts/make-caption.sh" "$ROOT/scripts/demo/ARVODLL_ENG.Cap.txt" "$DEMO/Cap/ARVODLL_ENG.Cap"

"$BIN/ecrdemoart" "$DEMO"
# Pictures for the logo composer in the picture folder.
python3 "$ROOT/scripts/demo/logo-pictures.py" "$DEMO/Bmp"

if [ -x "$BIN/ecrdemo" ]; then
  "$BIN/ecrdemo" "$DEMO/Data"
  "$BIN/ecrdemo" "$DEMO/Register"
  echo "Demo data written into $DEMO/Data and $DEMO/Register."
  # The sales history, which the sales screen shows.
  if [ -x "$BIN/ecrsales" ]; then
    sh "$ROOT/scripts/make-demo-sales.sh" "$BIN" "$DEMO"
    echo "Sales of two months imported into $DEMO/Sales.db."
  fi
else
  echo "Note: the demo data program ecrdemo is not built in $BIN yet;"
  echo "      the data folder stays empty, so the table buttons of the function menu are disabled."
fi
echo "Demo folder ready: $DEMO"
