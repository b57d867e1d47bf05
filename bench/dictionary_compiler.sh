#!/usr/bin/env bash
# Wall time and peak memory of the dictionary compiler on the full IPADIC
# source, and the sizes of what it makes. Targets: compile plus pack under
# 10 s, each under 1 GB. Needs a built tree (scripts/test or cmake --build).
#   bench/dictionary_compiler.sh [BUILD_DIR]
set -euo pipefail
build=$(realpath "${1:-$(dirname "$0")/../build}")
builder="$build/tools/dictionary_compiler/dictionary_compiler"
source="$build/data/ipadic-2.7.0-20070801"
[[ -x $builder && -d $source ]] || { echo "build the project first ($build)" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

measure() {  # label, command...
  local label=$1
  shift
  /usr/bin/time -f "%e %M" -o "$out/time" "$@"
  read -r seconds kilobytes <"$out/time"
  printf '%-8s %6.2f s  %7.1f MB peak\n' "$label" "$seconds" "$(awk "BEGIN { print $kilobytes / 1024 }")"
  echo "$seconds" >>"$out/total"
}

measure compile "$builder" compile "$source" "$out/dict"
measure pack "$builder" pack "$out/dict" "$out/archive.zip"
printf 'total    %6.2f s (target < 10 s)\n' "$(awk '{ t += $1 } END { print t }' "$out/total")"
printf 'sys.dic  %d bytes (carried: 49205956)\n' "$(stat -c %s "$out/dict/sys.dic")"
printf 'archive  %d bytes\n' "$(stat -c %s "$out/archive.zip")"
