#!/bin/sh
# Builds the parse benchmark's corpus: the Japanese lines of Debian's Japanese
# documentation, as plain UTF-8 text, one line per line.
#
#   apt-get install maint-guide-ja debian-faq-ja developers-reference-ja debian-reference-ja
#   bench/make_corpus.sh [OUTPUT]        (default: build/corpus.txt)
#
# The corpus is generated, never committed.
set -eu
out=${1:-build/corpus.txt}
mkdir -p "$(dirname "$out")"
python3 - "$out" <<'PY'
import glob, gzip, html, re, sys

sources = sorted(
    glob.glob('/usr/share/doc/maint-guide-ja/html/*.ja.html')
    + glob.glob('/usr/share/doc/debian/FAQ/ja/*.ja.html')
    + glob.glob('/usr/share/developers-reference/ja/_sources/*.rst.txt')
    + glob.glob('/usr/share/debian-reference/*.ja.html'))
if not sources:
    sys.exit('no Japanese documentation found; install the packages named at the top of this script')

japanese = re.compile('[\u3041-\u30ff\u4e00-\u9fff]')
lines = []
for path in sources:
    opener = gzip.open if path.endswith('.gz') else open
    with opener(path, 'rt', encoding='utf-8', errors='replace') as f:
        text = f.read()
    if path.endswith('.html'):
        text = re.sub(r'(?is)<(script|style)\b.*?</\1>', ' ', text)
        text = re.sub(r'(?s)<[^>]*>', ' ', text)
        text = html.unescape(text)
    for line in text.splitlines():
        line = ' '.join(line.split())
        if japanese.search(line):
            lines.append(line)

with open(sys.argv[1], 'w', encoding='utf-8', newline='\n') as f:
    f.write('\n'.join(lines) + '\n')
size = sum(len(l.encode('utf-8')) + 1 for l in lines)
print(f'{sys.argv[1]}: {len(lines)} lines, {size / 1e6:.1f} MB from {len(sources)} files')
PY
