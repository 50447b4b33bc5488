#!/usr/bin/env bash
# Brings the translation files (translations/<part>_<language>.ts) up to date
# with the texts of the code: lupdate reads every call to Translate (and to
# Qt's tr) in the folders of each part, adds the new texts as unfinished and
# drops those that are gone. Translate the unfinished ones (Qt Linguist, or
# by hand: each <translation> element), then build. In the Japanese files a
# text written in Japanese is filled in as its own translation.
#
#   scripts/update_translations.sh [PART]          updates the files (of one
#                                                  part: core, cli or ui)
#   scripts/update_translations.sh --check [PART]  changes nothing; fails,
#                                                  naming them, when a text of
#                                                  the code has no finished
#                                                  translation, a translation
#                                                  has no text any more, or
#                                                  (for all parts) a Japanese
#                                                  literal of the code goes
#                                                  through no Translate call
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lupdate=$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)
check=false
if [ "${1:-}" = "--check" ]; then
  check=true
  shift
fi
only=${1:-}

declare -A parts=(
  [core]="src/common src/encode src/synth src/filelist src/convert src/settings src/worker"
  [cli]="src/cli synthlib/tools"
  [ui]="src/ui src/app"
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for part in "${!parts[@]}"; do
  [ -z "$only" ] || [ "$only" = "$part" ] || continue
  for ts in "$root"/translations/"${part}"_*.ts; do
    [ -e "$ts" ] || continue
    target="$ts"
    if $check; then
      target="$work/$(basename "$ts")"
      cp "$ts" "$target"
    fi
    folders=()
    for folder in ${parts[$part]}; do folders+=("$root/$folder"); done
    (cd "$root" && "$lupdate" -silent -locations none -no-obsolete -no-ui-lines \
       -tr-function-alias translate+=Translate -extensions cpp,h "${folders[@]}" -ts "$target" \
       2> >(grep -v "Ignoring definition of undeclared qualified class" >&2))
    # The Japanese files translate only the few texts written in English: a
    # text that is Japanese already is its own translation, filled in here.
    if [[ "$target" == *_ja.ts ]]; then
      python3 - "$target" <<'PY'
import re, sys
path = sys.argv[1]
text = open(path, encoding='utf-8').read()
def fill(match):
    source = match.group(1)
    if re.search('[\u3000-\u9fff\uff00-\uffef]', source):
        return match.group(0).replace('<translation type="unfinished"></translation>',
                                      '<translation>' + source + '</translation>')
    return match.group(0)
text = re.sub(r'<source>((?:[^<]|<byte value="[^"]*"/>)*)</source>\s*<translation type="unfinished"></translation>',
              fill, text, flags=re.S)
open(path, 'w', encoding='utf-8').write(text)
PY
    fi
    if $check; then
      if ! cmp -s "$ts" "$target"; then
        echo "translations: $(basename "$ts") is not up to date with the code (run scripts/update_translations.sh):"
        diff "$ts" "$target" | grep '^[<>] *<source>' | sed 's/^>/  new:/; s/^</  gone:/' || true
        status=1
      fi
      if grep -q 'type="unfinished"' "$target"; then
        echo "translations: $(basename "$ts") has texts without a translation:"
        python3 - "$target" <<'PY'
import sys, xml.etree.ElementTree as ET
for message in ET.parse(sys.argv[1]).getroot().iter('message'):
    t = message.find('translation')
    if t is not None and t.get('type') == 'unfinished':
        print('  ' + (message.findtext('source') or ''))
PY
        status=1
      fi
    fi
  done
done
# Every Japanese text of the code goes through Translate (or is listed in
# translations/untranslated.txt): a literal that none carries would stay
# Japanese under every translation.
if $check && [ -z "$only" ]; then
  python3 - "$root" <<'PY' || status=1
import glob, os, re, sys
root = sys.argv[1]
def source_text(raw):
    raw = re.sub(r'<byte value="x([0-9a-fA-F]+)"/>', lambda m: chr(int(m.group(1), 16)), raw)
    for entity, char in (('&lt;', '<'), ('&gt;', '>'), ('&quot;', '"'), ('&apos;', "'"), ('&amp;', '&')):
        raw = raw.replace(entity, char)
    return raw
sources = []
for ts in glob.glob(os.path.join(root, 'translations', '*.ts')):
    text = open(ts, encoding='utf-8').read()
    sources += [source_text(m) for m in re.findall(r'<source>((?:[^<]|<byte value="[^"]*"/>)*)</source>', text)]
known = '\n'.join(sources)
allowed = {line.rstrip('\n') for line in open(os.path.join(root, 'translations', 'untranslated.txt'), encoding='utf-8')
           if line.strip() and not line.startswith('#')}
japanese = re.compile('[\u3040-\u30ff\u4e00-\u9fff\uff00-\uffef]')
escapes = {'n': '\n', 'r': '\r', 't': '\t', '"': '"', "'": "'", '\\': '\\'}
def literals(code):
    # The string literals of C++ code, outside comments, with their line.
    i, line, n = 0, 1, len(code)
    while i < n:
        c = code[i]
        if c == '\n':
            line += 1
        if code.startswith('//', i):
            i = code.find('\n', i)
            if i < 0:
                return
            continue
        if code.startswith('/*', i):
            end = code.find('*/', i)
            line += code.count('\n', i, end)
            i = end + 2
            continue
        if c == "'":
            i = code.find("'", i + 1 + (code[i + 1] == '\\')) + 1
            continue
        if c == '"':
            j, text = i + 1, ''
            while code[j] != '"':
                if code[j] == '\\':
                    text += escapes.get(code[j + 1], code[j + 1])
                    j += 2
                else:
                    text += code[j]
                    j += 1
            yield line, text
            i = j + 1
            continue
        i += 1
missing = []
folders = ['src', 'synthlib/tools']
for folder in folders:
    for path in sorted(glob.glob(os.path.join(root, folder, '**', '*.[ch]*'), recursive=True)):
        if not path.endswith(('.cpp', '.h')):
            continue
        for line, text in literals(open(path, encoding='utf-8').read()):
            if japanese.search(text) and text not in allowed and text not in known:
                missing.append('  %s:%d: %s' % (os.path.relpath(path, root), line, text.replace('\r\n', '\\r\\n')))
if missing:
    print('translations: Japanese texts that no Translate call carries (wrap them, or list them in translations/untranslated.txt):')
    print('\n'.join(missing))
    sys.exit(1)
PY
fi
exit "$status"
