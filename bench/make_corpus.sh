#!/bin/sh
# Builds a real Japanese text of at least 10 MB for the whole-process
# benchmarks: the plain-text and HTML documents of Debian's Japanese
# documentation packages, tags stripped, only the lines that hold Japanese,
# repeated until the size is reached. The packages are downloaded, not
# installed. The result is UTF-8 with LF line ends and is not committed.
#
#   bench/make_corpus.sh OUT [MEGABYTES]
set -eu
out=${1:?usage: make_corpus.sh OUT [MEGABYTES]}
megabytes=${2:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

packages="debian-reference-ja developers-reference-ja maint-guide-ja debian-faq-ja"
(cd "$work" && apt-get download $packages >/dev/null 2>&1) ||
  { echo "make_corpus.sh: apt-get download $packages failed" >&2; exit 1; }
for deb in "$work"/*.deb; do dpkg-deb -x "$deb" "$work/root"; done

python3 - "$work/root" "$work/base.txt" <<'PY'
import gzip, html.parser, pathlib, re, sys

root, target = pathlib.Path(sys.argv[1]), sys.argv[2]
japanese = re.compile('[\u3041-\u30ff\u4e00-\u9fff]')

class Text(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.parts, self.skip = [], 0
    def handle_starttag(self, tag, attrs):
        if tag in ('script', 'style'): self.skip += 1
        if tag in ('p', 'br', 'div', 'li', 'tr', 'pre', 'h1', 'h2', 'h3', 'h4', 'dt', 'dd'): self.parts.append('\n')
    def handle_endtag(self, tag):
        if tag in ('script', 'style'): self.skip -= 1
    def handle_data(self, data):
        if not self.skip: self.parts.append(data)

lines = []
for path in sorted(root.rglob('*')):
    name = path.name
    if name.endswith('.txt.gz'):
        text = gzip.open(path, 'rt', encoding='utf-8', errors='replace').read()
    elif name.endswith('.html'):
        parser = Text()
        parser.feed(path.read_text(encoding='utf-8', errors='replace'))
        text = ''.join(parser.parts)
    else:
        continue
    for line in text.splitlines():
        line = line.strip().replace('\ufffd', '')
        if japanese.search(line): lines.append(line)
pathlib.Path(target).write_text('\n'.join(lines) + '\n', encoding='utf-8')
PY

size=$(stat -c %s "$work/base.txt")
[ "$size" -gt 0 ] || { echo "make_corpus.sh: no Japanese text found" >&2; exit 1; }
: >"$out"
while [ "$(stat -c %s "$out")" -lt $((megabytes * 1024 * 1024)) ]; do cat "$work/base.txt" >>"$out"; done
echo "$out: $(stat -c %s "$out") bytes, $(wc -l <"$out") lines ($size bytes of distinct text)"
