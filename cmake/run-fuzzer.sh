#!/bin/sh
# run-fuzzer.sh FUZZER CORPUS WORKDIR SECONDS
# Runs a libFuzzer target for a bounded time on a scratch copy of its
# corpus, so the committed corpus stays as it is.
set -e
fuzzer=$1 corpus=$2 work=$3 seconds=$4
rm -rf "$work"
mkdir -p "$work/corpus" "$work/crashes"
[ -d "$corpus" ] && cp -r "$corpus"/. "$work/corpus/" 2>/dev/null || true
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
     -print_final_stats=1 -artifact_prefix="$work/crashes/" "$work/corpus"
