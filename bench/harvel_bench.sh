#!/bin/sh
# Whole-process figures of `harvel`: wall time (hyperfine), throughput and
# peak memory (/usr/bin/time -v) for
#   - the first run, which unpacks the dictionary (a one-line file),
#   - start-up with the dictionary already unpacked (a one-line file),
#   - 100,000 one-character lines,
#   - a real Japanese text of at least 10 MB: the corpus of
#     bench/make_corpus.sh (the parse benchmark's), repeated to that size.
# Every run works on a fresh copy, since harvel rewrites its file.
#
#   bench/harvel_bench.sh [BUILD_DIR]
# Needs hyperfine, GNU time and the packages bench/make_corpus.sh names.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
harvel="$build/tool/harvel"
corpus=$build/corpus.txt
[ -x "$harvel" ] || { echo "harvel_bench.sh: no $harvel; build first" >&2; exit 1; }
for tool in hyperfine /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "harvel_bench.sh: $tool is missing" >&2; exit 1; }
done
[ -s "$corpus" ] || "$here/make_corpus.sh" "$corpus"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"
printf '漢字を読む\n' >"$work/one-line.txt"
large="$work/corpus-10mb.txt"
while [ "$(stat -c %s "$large" 2>/dev/null || echo 0)" -lt 10485760 ]; do cat "$corpus" >>"$large"; done
python3 -c "
import sys
kanji = '日本語漢字読書字物人'
sys.stdout.write(''.join(kanji[i % len(kanji)] + '\n' for i in range(100000)))" >"$work/short-lines.txt"

# The exit status is the count of empty readings, not a failure: -i.
run="$harvel $work/in.txt"

echo "== first run, unpacking the dictionary"
hyperfine -N -i --warmup 1 --runs 10 \
  --prepare "sh -c 'rm -rf $TMPDIR/IpaDic-*; cp $work/one-line.txt $work/in.txt'" "$run"

echo "== start-up, dictionary unpacked"
"$harvel" "$work/one-line.txt" >/dev/null || true
hyperfine -N -i --warmup 5 --runs 100 --prepare "cp $work/one-line.txt $work/in.txt" "$run"

for input in short-lines.txt:100000-short-lines corpus-10mb.txt:corpus; do
  file=${input%%:*}
  name=${input##*:}
  file="$work/$file"
  bytes=$(stat -c %s "$file")
  echo "== $name ($bytes bytes)"
  hyperfine -N -i --warmup 1 --runs 5 --export-json "$work/$name.json" \
    --prepare "cp $file $work/in.txt" "$run"
  mean=$(python3 -c "import json; print(json.load(open('$work/$name.json'))['results'][0]['mean'])")
  python3 -c "print('throughput: %.2f MiB/s' % ($bytes / 1048576 / $mean))"
  cp "$file" "$work/in.txt"
  /usr/bin/time -v "$harvel" "$work/in.txt" 2>"$work/time.txt" >/dev/null || true
  peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
  python3 -c "print('peak memory: %.1f MiB (target %.1f MiB)' % ($peak / 1024, 4 * $bytes / 1048576 + 64))"
done

# The analyzer alone on the same text, the reference for the tool's throughput.
if [ -x "$build/bench/parse_bench" ]; then
  echo "== analyzer alone (parse_bench on the same 10 MB text)"
  HARVEL_CORPUS="$large" "$build/bench/parse_bench" --benchmark_filter='BM_Parse$' 2>/dev/null | grep BM_Parse
fi
