#!/usr/bin/env bash
# Draws the program's 32 × 32, 16-colour icon: the numbers 1 to 25 as a grid, the ones the
# program counts as primes (1 among them) lit. Run it again only to change the picture.
set -euo pipefail
cd "$(dirname "$0")"

is_counted() {  # 1 and the primes
  local x=$1 c
  for ((c = 2; c * c <= x; c++)); do ((x % c == 0)) && return 1; done
  return 0
}

draw=(-fill '#1c3f94' -draw 'roundrectangle 0,0 31,31 5,5')
for ((n = 1; n <= 25; n++)); do
  row=$(((n - 1) / 5)) col=$(((n - 1) % 5))
  x=$((2 + 6 * col)) y=$((2 + 6 * row))
  if is_counted "$n"; then colour='#ffb000'; else colour='#6f8fc8'; fi
  draw+=(-fill "$colour" -draw "rectangle $x,$y $((x + 4)),$((y + 4))")
done

convert -size 32x32 xc:none "${draw[@]}" -colors 16 -strip PNG8:vordalin.png
