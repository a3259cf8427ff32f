#!/usr/bin/env bash
# Each manual page renders, through groff and through man, without a single warning.
#   Usage: ManualPages.sh PAGE…
set -euo pipefail
for page in "$@"; do
  # man runs through env, so that bash never sets a locale of its own here: where the caller's
  # locale is not installed, bash's warning about it would read as the page's.
  warnings=$( { groff -k -man -Tutf8 -ww -z "$page"; \
                env LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >/dev/null; } 2>&1)
  if [ -n "$warnings" ]; then
    printf '%s:\n%s\n' "$page" "$warnings"
    exit 1
  fi
  # An empty page would pass the above; the NAME line is what whatis and apropos show.
  lexgrog "$page" | grep -q ': "vordalin - ' || { echo "$page: no NAME line"; exit 1; }
  echo "$page: renders cleanly"
done
