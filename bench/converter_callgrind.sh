#!/usr/bin/env bash
# Instruction counts of one pass of the converter over the corpus against one
# pass of the analysis alone, under callgrind: unlike wall time on a shared
# machine, they repeat to within a fraction of a percent. Target: the
# okurigana conversion (hiragana) costs at most 1.5 times the parse.
#   bench/converter_callgrind.sh [BUILD_DIR] [LINES]
# Counts the first LINES lines (default 3000) of $HARVEL_CORPUS or
# BUILD_DIR/corpus.txt (bench/make_corpus.sh writes it).
set -euo pipefail
build=$(realpath "${1:-$(dirname "$0")/../build}")
lines=${2:-3000}
bench="$build/bench/converter_bench"
corpus=${HARVEL_CORPUS:-$build/corpus.txt}
[[ -x $bench ]] || { echo "build the project first ($build)" >&2; exit 1; }
[[ -f $corpus ]] || { echo "no corpus: run bench/make_corpus.sh" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is needed (apt-get install valgrind)" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
head -n "$lines" "$corpus" >"$out/corpus.txt"

count() {  # label, pass function, benchmark filter
  local label=$1 pass=$2 filter=$3
  HARVEL_CORPUS="$out/corpus.txt" valgrind --tool=callgrind --toggle-collect="*$pass*" \
    --callgrind-out-file="$out/$pass.out" "$bench" --benchmark_filter="$filter" \
    --benchmark_min_time=0 >"$out/$pass.log" 2>&1
  local total calls
  total=$(awk '/^totals:/ { print $2 }' "$out/$pass.out")
  # The log's iteration count (one at this minimum time) divides the total.
  calls=$(awk -v f="^$filter" '$0 ~ f { print $6; exit }' "$out/$pass.log")
  echo $((total / calls))
}

parse=$(count parse ParsePass 'ParseOverCorpus')
printf '%-34s %14d Ir\n' "parse, $lines lines" "$parse"
for args in 'to:0/mode:2 hiragana okurigana' 'to:0/mode:0 hiragana plain' 'to:2/mode:3 romaji furigana'; do
  read -r filter to mode <<<"$args"
  body=$(count "$to $mode" ConversionPass "ConversionBodyOverCorpus/$filter")
  printf '%-34s %14d Ir  %.2fx parse\n' "$to $mode" "$body" "$(awk "BEGIN { print $body / $parse }")"
done
