#!/bin/sh
# Writes a caption file from its text form: comment lines (";") go, "|"
# becomes the field separator U+2FFF, lines end with CR LF, and the text is
# stored as UTF-16LE behind the byte-order mark FF FE.
# Usage: scripts/make-caption.sh TEXT_FILE CAPTION_FILE
set -eu
[ $# -eq 2 ] || { echo "Usage: $0 TEXT_FILE CAPTION_FILE" >&2; exit 1; }
{
  printf '\377\376'
  grep -v '^;' "$1" | sed 's/|/\xe2\xbf\xbf/g; s/$/\r/' | iconv -f UTF-8 -t UTF-16LE
} > "$2.tmp"
mv "$2.tmp" "$2"
