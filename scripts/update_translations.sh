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
      python3 "$root/scripts/translation_files.py" fill-japanese "$target"
    fi
    if $check; then
      if ! cmp -s "$ts" "$target"; then
        echo "translations: $(basename "$ts") is not up to date with the code (run scripts/update_translations.sh):"
        diff "$ts" "$target" | grep '^[<>] *<source>' | sed 's/^>/  new:/; s/^</  gone:/' || true
        status=1
      fi
      if grep -q 'type="unfinished"' "$target"; then
        echo "translations: $(basename "$ts") has texts without a translation:"
        python3 "$root/scripts/translation_files.py" unfinished "$target"
        status=1
      fi
    fi
  done
done
# Every Japanese text of the code goes through Translate (or is listed in
# translations/untranslated.txt): a literal that none carries would stay
# Japanese under every translation.
if $check && [ -z "$only" ]; then
  if ! output=$(python3 "$root/scripts/translation_files.py" literals "$root"); then
    echo "translations: Japanese texts that no Translate call carries (wrap them, or list them in translations/untranslated.txt):"
    echo "$output"
    status=1
  fi
fi
exit "$status"
