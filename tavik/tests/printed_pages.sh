#!/bin/sh
# Reads back the pages that printing tests printed for real: each
# <build>/screens/<name>.pdf kept with <name>.expect ("<page><TAB><text>" lines)
# must show every text on its page, and hold the ink that its
# "<page><TAB>@ink <left> <top> <right> <bottom> <min> <max>" lines ask of the
# page's first image (dark pixels in that box of the image's own pixels; a max
# of -1 sets no bound); the pages also become pictures <name>-<page>.png beside
# them. Runs on the Linux side, after the tests.
build=${1:?usage: printed_pages.sh <build folder>}
screens="$build/screens"
status=0
checked=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Dark pixels (grey below 128) of the page's first image inside the box.
dark_pixels() { # pdf page left top right bottom
  rm -f "$work"/img-*
  pdfimages -f "$2" -l "$2" -png "$1" "$work/img" 2>/dev/null || return 1
  image=$(ls "$work"/img-* 2>/dev/null | head -n 1)
  [ -n "$image" ] || return 1
  pngtopnm "$image" | ppmtopgm | pamcut -left "$3" -top "$4" -width $(($5 - $3)) -height $(($6 - $4)) |
    pgmhist -machine 2>/dev/null | awk '$1 < 128 { n += $2 } END { print n + 0 }'
}

# One "@ink" line of a page: whether the box holds between min and max dark pixels.
check_ink() { # pdf page "left top right bottom min max"
  set -- "$1" "$2" $3
  found=$(dark_pixels "$1" "$2" "$3" "$4" "$5" "$6") || { echo "$(basename "$1") page $2 has no picture"; return 1; }
  if [ "$found" -lt "$7" ] || { [ "$8" -ge 0 ] && [ "$found" -gt "$8" ]; }; then
    echo "$(basename "$1") page $2: $found dark pixels in $3,$4-$5,$6 (wanted $7 to $8)"
    return 1
  fi
}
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
    case "$text" in
      @ink\ *)
        check_ink "$pdf" "$page" "${text#@ink }" || status=1
        continue
        ;;
    esac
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
