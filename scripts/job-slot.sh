#!/usr/bin/env bash
# A compiler and linker launcher: runs the command once the job pool named by VORDALIN_JOB_POOL
# (a FIFO of tokens, one a job) lends it a token, and gives the token back when it ends, so
# that several build trees made side by side share one budget of jobs. Without a pool it runs
# the command at once.   Usage: job-slot.sh COMMAND [ARGUMENTS…]
set -u
pool=${VORDALIN_JOB_POOL:-}
[ -p "$pool" ] || exec "$@"
exec {tokens}<>"$pool"
read -r -n 1 -u "$tokens" token
trap 'printf %s "$token" >&"$tokens"' EXIT
"$@"
