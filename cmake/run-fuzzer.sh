#!/bin/sh
# run-fuzzer.sh FUZZER WORKDIR SECONDS CORPUS... [-- OPTIONS...]
# Runs a libFuzzer target for a bounded time on a scratch copy of its
# corpus folders, so the committed corpus stays as it is.  OPTIONS go to
# libFuzzer as they are.
set -e
fuzzer=$1 work=$2 seconds=$3
shift 3
rm -rf "$work"
mkdir -p "$work/corpus" "$work/crashes"
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    [ -d "$1" ] && cp -r "$1"/. "$work/corpus/" 2>/dev/null || true
    shift
done
[ $# -gt 0 ] && shift
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
     -print_final_stats=1 -artifact_prefix="$work/crashes/" "$@" "$work/corpus"
