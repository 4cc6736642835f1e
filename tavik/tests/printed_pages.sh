#!/bin/sh
# Reads back the pages that printing tests printed for real: each
# <build>/screens/<name>.pdf kept with <name>.expect ("<page><TAB><text>" lines)
# must show every text on its page; the pages also become pictures
# <name>-<page>.png beside them. Runs on the Linux side, after the tests.
build=${1:?usage: printed_pages.sh <build folder>}
screens="$build/screens"
status=0
checked=0
for expect in "$screens"/*.expect; do
  [ -e "$expect" ] || continue
  name=${expect%.expect}
  pdf="$name.pdf"
  if [ ! -f "$pdf" ]; then
    echo "missing $pdf"
    status=1
    continue
  fi
  tab=$(printf '\t')
  while IFS="$tab" read -r page text; do
    [ -n "$page" ] || continue
    if ! pdftotext -f "$page" -l "$page" -layout "$pdf" - 2>/dev/null | grep -F -q -- "$text"; then
      echo "$(basename "$pdf") page $page does not show: $text"
      status=1
    fi
  done <"$expect"
  pdftoppm -r 40 -png "$pdf" "$name" || status=1
  checked=$((checked + 1))
done
echo "$checked printed documents read back"
[ "$checked" -gt 0 ] || status=1
exit $status
