#!/bin/sh
# Whole-process figures of `harvel`: wall time (hyperfine, medians), throughput
# and peak memory (/usr/bin/time -v) for
#   - the first run, which unpacks the dictionary (a one-line file),
#   - start-up with the dictionary already unpacked (a one-line file),
#   - 100,000 one-character lines,
#   - a real Japanese text of at least 10 MB: the corpus of
#     bench/make_corpus.sh (the parse benchmark's), repeated to that size,
#     run on every CPU the script may use, then pinned to one of them in
#     turns with the analyzer alone on the same text and CPU (parse_bench),
#   - N copies of that text by N processes at once (N = the CPUs, at most 15),
#     and the same with each process pinned to a CPU of its own,
# and then the ratios the tool is held to, each against a figure of this same
# run, so that a busy machine moves both sides:
#   - every CPU        >= 3 x the analyzer's single-thread Parse throughput,
#   - pinned to one CPU >= 40% of that Parse throughput,
#   - N processes       >= 0.8 N x the pinned run's throughput,
# and the memory bounds: peak memory on the 10 MB text, and on a file of a
# million short lines (the stress test's), within 4 x the file's size + 64 MB.
# Every run works on a fresh copy, since harvel rewrites its file.
#
#   bench/harvel_bench.sh [BUILD_DIR]
# Needs hyperfine, GNU time, taskset and the packages bench/make_corpus.sh
# names. The corpus may be given as $HARVEL_CORPUS instead.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
harvel="$build/tool/harvel"
parse_bench="$build/bench/parse_bench"
corpus=${HARVEL_CORPUS:-$build/corpus.txt}
[ -x "$harvel" ] || { echo "harvel_bench.sh: no $harvel; build first" >&2; exit 1; }
[ -x "$parse_bench" ] || { echo "harvel_bench.sh: no $parse_bench (needs Google Benchmark)" >&2; exit 1; }
for tool in hyperfine /usr/bin/time taskset; do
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
python3 -c "
import sys
kinds = ['今日は雨。', '漢字', '', 'abc', '申し込み', 'テレビを見る']
sys.stdout.write(''.join(kinds[i % len(kinds)] + '\r\n' for i in range(1000000)))" >"$work/million-lines.txt"

# The first CPU the script may use (not always CPU 0), and how many it has.
cpu=$(python3 -c 'import os; print(min(os.sched_getaffinity(0)))')
cpus=$(python3 -c 'import os; print(len(os.sched_getaffinity(0)))')
processes=$((cpus < 15 ? cpus : 15))

# The exit status is the count of empty readings, not a failure: -i.
run="$harvel $work/in.txt"

# median SECONDS of hyperfine's last export
median() { python3 -c "import json; print(json.load(open('$work/$1.json'))['results'][0]['median'])"; }
mib_per_s() { python3 -c "print('%.2f' % ($1 / 1048576 / $2))"; }

# peak NAME FILE [PREFIX...]: prints the run's peak memory against the bound.
peak() {
  name=$1 file=$2
  shift 2
  cp "$file" "$work/in.txt"
  "$@" /usr/bin/time -v "$harvel" "$work/in.txt" 2>"$work/time.txt" >/dev/null || true
  kib=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
  python3 -c "
kib, size = $kib, $(stat -c %s "$file")
bound = 4 * size / 1048576 + 64
print('peak memory, %s: %.1f MiB (bound %.1f MiB: %s)' % ('$name', kib / 1024, bound, 'met' if kib / 1024 <= bound else 'MISSED'))"
}

echo "== first run, unpacking the dictionary"
hyperfine -N -i --warmup 1 --runs 10 \
  --prepare "sh -c 'rm -rf $TMPDIR/IpaDic-*; cp $work/one-line.txt $work/in.txt'" "$run"

echo "== start-up, dictionary unpacked"
"$harvel" "$work/one-line.txt" >/dev/null || true
hyperfine -N -i --warmup 5 --runs 100 --prepare "cp $work/one-line.txt $work/in.txt" "$run"

short_bytes=$(stat -c %s "$work/short-lines.txt")
echo "== 100000-short-lines ($short_bytes bytes)"
hyperfine -N -i --warmup 1 --runs 5 --export-json "$work/short.json" --prepare "cp $work/short-lines.txt $work/in.txt" "$run"
echo "throughput: $(mib_per_s "$short_bytes" "$(median short)") MiB/s"
peak "100,000 short lines" "$work/short-lines.txt"

bytes=$(stat -c %s "$large")
echo "== corpus ($bytes bytes) on $cpus CPUs"
hyperfine -N -i --warmup 1 --runs 7 --export-json "$work/all.json" --prepare "cp $large $work/in.txt" "$run"
peak "10 MB text" "$large"

# The pinned run and Parse alone are timed in turns, three pairs, because a
# virtual CPU's speed can drift by half within minutes: each pair is
# measured close together, and the ratio is the median of the pairs'.
echo "== corpus pinned to CPU $cpu, in turns with the analyzer alone on the same text and CPU"
for i in 1 2 3; do
  hyperfine -N -i --runs 1 --export-json "$work/pinned-$i.json" --prepare "cp $large $work/in.txt" "taskset -c $cpu $run"
  HARVEL_CORPUS="$large" taskset -c "$cpu" "$parse_bench" --benchmark_filter='BM_Parse$' \
    --benchmark_repetitions=1 --benchmark_format=json 2>/dev/null >"$work/parse-$i.json"
done
# seconds per pass: pinned runs, Parse passes, one per pair
pairs=$(python3 -c "
import json
pinned = [json.load(open('$work/pinned-%d.json' % i))['results'][0]['median'] for i in (1, 2, 3)]
parse = [[b for b in json.load(open('$work/parse-%d.json' % i))['benchmarks'] if b['run_type'] == 'iteration'][0]
         for i in (1, 2, 3)]
scale = {'ns': 1e-9, 'us': 1e-6, 'ms': 1e-3, 's': 1.0}
print((pinned, [b['real_time'] * scale[b['time_unit']] for b in parse]))")

echo "== $processes copies of the corpus by $processes processes at once"
i=1
while [ "$i" -le "$processes" ]; do
  printf 'cp %s %s/p%d.txt\n' "$large" "$work" "$i"
  i=$((i + 1))
done >"$work/prepare.sh"
i=1
while [ "$i" -le "$processes" ]; do
  printf '%s %s/p%d.txt >/dev/null &\n' "$harvel" "$work" "$i"
  i=$((i + 1))
done >"$work/at-once.sh"
echo wait >>"$work/at-once.sh"
hyperfine -N -i --runs 3 --export-json "$work/at-once.json" --prepare "sh $work/prepare.sh" "sh $work/at-once.sh"

# The machine's own share of that figure: the same processes, each pinned to
# a CPU of its own, so that no thread of one competes with another's. Where
# CPUs slow down as more of them are busy (shared cores, a virtual machine's
# host), this falls short of N x the pinned run by as much as the tool can
# not help.
echo "== the same, each process pinned to a CPU of its own"
python3 -c "
import os
cpus = sorted(os.sched_getaffinity(0))[:$processes]
for i, cpu in enumerate(cpus, 1):
    print('taskset -c %d %s %s/p%d.txt >/dev/null &' % (cpu, '$harvel', '$work', i))
print('wait')" >"$work/at-once-pinned.sh"
hyperfine -N -i --runs 3 --export-json "$work/at-once-pinned.json" --prepare "sh $work/prepare.sh" "sh $work/at-once-pinned.sh"

echo "== memory"
peak "a million short lines" "$work/million-lines.txt"

echo "== ratios (same text, same run; a busy machine lowers the multi-CPU figures most)"
python3 -c "
import statistics
size, n = $bytes, $processes
pinned_runs, parse_runs = $pairs
parse, pinned = statistics.median(parse_runs), statistics.median(pinned_runs)
every, at_once, at_once_pinned = $(median all), $(median at-once), $(median at-once-pinned)
share = statistics.median(p / q for p, q in zip(parse_runs, pinned_runs))
rate = lambda seconds, copies=1: copies * size / 1048576 / seconds
print('Parse alone, one thread:  %7.2f MiB/s' % rate(parse))
print('harvel, %2d CPUs:          %7.2f MiB/s  = %.2f x Parse   (target >= 3)' % ($cpus, rate(every), parse / every))
print('harvel, one CPU:          %7.2f MiB/s  = %.0f%% of Parse  (target >= 40%%; median of the three pairs)' % (rate(pinned), 100 * share))
print('%2d processes at once:     %7.2f MiB/s  = %.2f x pinned  (target >= %.1f)' % (n, rate(at_once, n), n * pinned / at_once, 0.8 * n))
print('  each on a CPU of its own: %5.2f MiB/s  = %.2f x pinned  (the machine alone)' % (rate(at_once_pinned, n), n * pinned / at_once_pinned))"
