#!/usr/bin/env bash
# Draws the program's icons: the numbers 1 to 25 as a grid, the ones the program counts as
# primes (1 among them) lit. vordalin.png is the 32 × 32, 16-colour icon built into the
# program; vordalin.svg and the PNGs at the larger desktop sizes are the same picture for the
# launcher. Run it again only to change the picture.
set -euo pipefail
cd "$(dirname "$0")"

is_counted() {  # 1 and the primes
  local x=$1 c
  for ((c = 2; c * c <= x; c++)); do ((x % c == 0)) && return 1; done
  return 0
}
colour() { if is_counted "$1"; then echo '#ffb000'; else echo '#6f8fc8'; fi; }

# The grid on 32 × 32 units: cells of 5 with a gap of 1, two units of margin.
cell() {  # N: the left and top of its cell
  echo $((2 + 6 * (($1 - 1) % 5))) $((2 + 6 * (($1 - 1) / 5)))
}

# SIZE FILE [PNG options…]: the picture at SIZE × SIZE pixels, each unit SIZE / 32 of them.
draw_png() {
  local size=$1 file=$2 s n x y
  shift 2
  s=$((size / 32))
  local draw=(-fill '#1c3f94' -draw "roundrectangle 0,0 $((size - 1)),$((size - 1)) $((5 * s)),$((5 * s))")
  for ((n = 1; n <= 25; n++)); do
    read -r x y < <(cell "$n")
    draw+=(-fill "$(colour "$n")"
      -draw "rectangle $((x * s)),$((y * s)) $(((x + 5) * s - 1)),$(((y + 5) * s - 1))")
  done
  convert -size "${size}x$size" xc:none "${draw[@]}" "$@" -strip "$file"
}

draw_png 32 PNG8:vordalin.png -colors 16
for size in 48 64 128 256; do
  [ "$size" -eq 48 ] || { draw_png "$size" "vordalin-$size.png"; continue; }
  # 48 is 1.5 units a pixel: drawn at 96 and halved, so every cell keeps its edges sharp.
  draw_png 96 PNG:- | convert PNG:- -resize 48x48 -strip vordalin-48.png
done

{
  echo '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">'
  echo '  <rect width="32" height="32" rx="5" fill="#1c3f94"/>'
  for ((n = 1; n <= 25; n++)); do
    read -r x y < <(cell "$n")
    echo "  <rect x=\"$x\" y=\"$y\" width=\"5\" height=\"5\" fill=\"$(colour "$n")\"/>"
  done
  echo '</svg>'
} >vordalin.svg
