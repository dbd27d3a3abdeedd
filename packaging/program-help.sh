#!/bin/sh
# Runs a program for help2man. A help text that names the program's own
# folder (where its settings file is) shows the packaged program folder
# instead of the build folder.
# Usage: packaging/program-help.sh PROGRAM SHOWN_FOLDER [ARGUMENTS...]
set -eu
program=$1
shown=$2
shift 2
"$program" "$@" | sed "s|$(dirname "$program")/|$shown/|g"
