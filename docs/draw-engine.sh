#!/usr/bin/env bash
# Draws docs/engine.svg: the way N takes from the field through the count's plan and kernels to
# the three lines, one box for each step, coloured by the folder its code lives in. Run it again
# after a step is renamed or moved; the boxes and arrows are the two tables below.
set -euo pipefail
cd "$(dirname "$0")"

# Three columns of boxes, six rows.
width=960 box_w=270 box_h=68 top=64 row_step=104
column_x() { echo $((20 + $1 * 325)); }
row_y() { echo $((top + $1 * row_step)); }

declare -A fill=([ui]='#dff0d8' [calc]='#d9e8fb' [count]='#fde6c8')
declare -A edge=([ui]='#3c763d' [calc]='#2a5d9f' [count]='#a65e00')

# name|row|column|folder|title|first line|second line
boxes=(
  "field|0|0|ui|The field (TForm1, Edit1)|typed digits, Backspace, Enter|the key filter of ListVordalin"
  "convert|0|1|calc|StrToInt|the field's text to N, 32 bits|throws when it is no integer"
  "running|0|2|ui|RunningCount|the counter it is handed (ProgramCount),|on a thread; Esc, a digit, closing stop it"
  "path|1|1|count|The kernel path|the widest the CPU has (KernelPath)|if it gives the known sums (KnownSums)"
  "count|1|2|count|CountPrimes → RunCount (Count)|N, Progress, stop token|on every CPU the process may use"
  "chunks|2|0|count|The chunks (WorkSplit)|of equal trials, half of what is left|the longest first, then shortening"
  "model|2|1|count|The work model (TrialCount)|the trials of every root|read from the plan, exact"
  "plan|2|2|count|The plan (CountPlan)|bands of roots, their groupings,|each group's parts and rows of c"
  "workers|3|0|count|The workers (Workers)|one thread a CPU, below the window|each takes the next chunk"
  "runs|3|1|count|Runs and parts (CountRange)|a chunk in runs of roots; each group's|members off its residues (RunMembers)"
  "kernel|3|2|count|The kernel (TrialTiles)|tiles of up to 8 registers, each c|AVX-512, AVX2 or plain C++ primitives"
  "bar|4|0|ui|The progress bar|the share done and the time left|read at the window's own pace"
  "progress|4|1|calc|Progress|trials done, an atomic count|told within every piece of a run"
  "ones|4|2|count|The sums|a square's root taken off once;|the x whose sum is 1 counted"
  "labels|5|0|ui|Label2, Label3, Label4|the three lines on the window|and the field's description"
  "lines|5|1|calc|ShowPrimeShare|K ÷ N and (K ÷ N) × 100, 80-bit,|FormatGeneral15 with the separator"
  "result|5|2|count|K|1 plus the ones of every chunk|nothing when the count was stopped"
)

# from|to|label (the label sits beside the arrow's middle)
arrows=(
  "field|convert|text"
  "convert|running|N"
  "running|count|"
  "path|count|kernel"
  "count|plan|N"
  "plan|model|"
  "model|chunks|"
  "chunks|workers|"
  "workers|runs|chunk"
  "plan|kernel|rows of c"
  "runs|kernel|members"
  "kernel|ones|sums"
  "runs|progress|trials"
  "progress|bar|share"
  "ones|result|"
  "result|lines|K"
  "lines|labels|lines"
)

declare -A cx cy
escape() {
  local s=$1
  s=${s//&/&amp;}
  s=${s//</&lt;}
  echo "${s//>/&gt;}"
}

height=$(($(row_y 6) + 20))
{
  echo "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"$width\" height=\"$height\"" \
    "viewBox=\"0 0 $width $height\" font-family=\"DejaVu Sans, Liberation Sans, sans-serif\">"
  echo '  <defs><marker id="head" viewBox="0 0 10 10" refX="9" refY="5" markerWidth="7"' \
    'markerHeight="7" orient="auto"><path d="M0,0 L10,5 L0,10 z" fill="#444"/></marker></defs>'
  echo "  <rect width=\"$width\" height=\"$height\" fill=\"#ffffff\"/>"
  echo '  <text x="20" y="30" font-size="18" font-weight="bold" fill="#222">How N goes from' \
    'the field through the engine to the three lines</text>'
  legend_x=20
  for folder in ui calc count; do
    case $folder in
      ui) name='ui/: the window' ;;
      calc) name='calc/: the calculation' ;;
      count) name='calc/count/: the engine' ;;
    esac
    echo "  <rect x=\"$legend_x\" y=\"40\" width=\"14\" height=\"12\" fill=\"${fill[$folder]}\"" \
      "stroke=\"${edge[$folder]}\"/>"
    echo "  <text x=\"$((legend_x + 20))\" y=\"51\" font-size=\"12\" fill=\"#222\">$name</text>"
    legend_x=$((legend_x + 220))
  done
  for box in "${boxes[@]}"; do
    IFS='|' read -r name row column folder title first second <<<"$box"
    x=$(column_x "$column") y=$(row_y "$row")
    cx[$name]=$((x + box_w / 2)) cy[$name]=$((y + box_h / 2))
    echo "  <rect x=\"$x\" y=\"$((y + 10))\" width=\"$box_w\" height=\"$box_h\" rx=\"8\"" \
      "fill=\"${fill[$folder]}\" stroke=\"${edge[$folder]}\" stroke-width=\"1.5\"/>"
    echo "  <text x=\"$((x + 10))\" y=\"$((y + 30))\" font-size=\"13\" font-weight=\"bold\"" \
      "fill=\"#222\">$(escape "$title")</text>"
    echo "  <text x=\"$((x + 10))\" y=\"$((y + 50))\" font-size=\"11\" fill=\"#333\">$(escape "$first")</text>"
    echo "  <text x=\"$((x + 10))\" y=\"$((y + 66))\" font-size=\"11\" fill=\"#333\">$(escape "$second")</text>"
  done
  for arrow in "${arrows[@]}"; do
    IFS='|' read -r from to label <<<"$arrow"
    x1=${cx[$from]} y1=$((${cy[$from]} + 10)) x2=${cx[$to]} y2=$((${cy[$to]} + 10))
    # From edge to edge: across between columns, down or up between rows.
    if [ "$y1" -eq "$y2" ]; then
      if [ "$x1" -lt "$x2" ]; then
        x1=$((x1 + box_w / 2)) x2=$((x2 - box_w / 2))
      else
        x1=$((x1 - box_w / 2)) x2=$((x2 + box_w / 2))
      fi
      lx=$(((x1 + x2) / 2 - ${#label} * 3)) ly=$((y1 - 6))
    else
      y1=$((y1 + box_h / 2)) y2=$((y2 - box_h / 2))
      lx=$((x1 + 6)) ly=$(((y1 + y2) / 2 + 4))
    fi
    echo "  <line x1=\"$x1\" y1=\"$y1\" x2=\"$x2\" y2=\"$y2\" stroke=\"#444\" stroke-width=\"1.5\"" \
      "marker-end=\"url(#head)\"/>"
    [ -z "$label" ] ||
      echo "  <text x=\"$lx\" y=\"$ly\" font-size=\"11\" font-style=\"italic\" fill=\"#555\">$(escape "$label")</text>"
  done
  echo '</svg>'
} >engine.svg
