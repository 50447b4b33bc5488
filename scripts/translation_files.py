#!/usr/bin/env python3
"""What scripts/update_translations.sh does to and reads from the translation
files (Qt's .ts XML as lupdate writes it) and the code.

  translation_files.py fill-japanese FILE    a Japanese text is its own
                                             translation in FILE
  translation_files.py unfinished FILE       prints the texts of FILE
                                             without a translation
  translation_files.py literals ROOT         prints the Japanese string
                                             literals of the code that no
                                             translation file holds
"""
import glob
import html
import os
import re
import sys

JAPANESE = re.compile('[\u3000-\u30ff\u4e00-\u9fff\uff00-\uffef]')
# A source or translation as lupdate writes it: text, entities and control
# characters as <byte value="x.."/>.
XML_TEXT = r'((?:[^<]|<byte value="[^"]*"/>)*)'
UNFINISHED = '<translation type="unfinished"></translation>'


def plain(raw):
    """The text that an XML source stands for."""
    raw = re.sub(r'<byte value="x([0-9a-fA-F]+)"/>', lambda m: chr(int(m.group(1), 16)), raw)
    return html.unescape(raw)


def fill_japanese(path):
    text = open(path, encoding='utf-8').read()

    def fill(match):
        source = match.group(1)
        if not JAPANESE.search(plain(source)):
            return match.group(0)
        return match.group(0).replace(UNFINISHED, '<translation>' + source + '</translation>')

    text = re.sub(r'<source>' + XML_TEXT + r'</source>\s*' + re.escape(UNFINISHED), fill, text)
    open(path, 'w', encoding='utf-8').write(text)


def unfinished(path):
    text = open(path, encoding='utf-8').read()
    for source in re.findall(r'<source>' + XML_TEXT + r'</source>\s*' + re.escape(UNFINISHED),
                             text):
        print('  ' + plain(source).replace('\r\n', '\\r\\n').replace('\n', '\\n'))


ESCAPES = {'n': '\n', 'r': '\r', 't': '\t', '"': '"', "'": "'", '\\': '\\'}


def string_literals(code):
    """The string literals of C++ code outside its comments, with their lines."""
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
                    text += ESCAPES.get(code[j + 1], code[j + 1])
                    j += 2
                else:
                    text += code[j]
                    j += 1
            yield line, text
            i = j + 1
            continue
        i += 1


def literals(root):
    known = '\n'.join(
        plain(source)
        for ts in glob.glob(os.path.join(root, 'translations', '*.ts'))
        for source in re.findall(r'<source>' + XML_TEXT + r'</source>',
                                 open(ts, encoding='utf-8').read()))
    listed = os.path.join(root, 'translations', 'untranslated.txt')
    allowed = {line.rstrip('\n') for line in open(listed, encoding='utf-8')
               if line.strip() and not line.startswith('#')}
    found = False
    for folder in ('src', 'synthlib/tools'):
        for path in sorted(glob.glob(os.path.join(root, folder, '**', '*'), recursive=True)):
            if not path.endswith(('.cpp', '.h')):
                continue
            for line, text in string_literals(open(path, encoding='utf-8').read()):
                if JAPANESE.search(text) and text not in allowed and text not in known:
                    print('  %s:%d: %s' % (os.path.relpath(path, root), line,
                                           text.replace('\r\n', '\\r\\n').replace('\n', '\\n')))
                    found = True
    return found


if __name__ == '__main__':
    command, argument = sys.argv[1], sys.argv[2]
    if command == 'fill-japanese':
        fill_japanese(argument)
    elif command == 'unfinished':
        unfinished(argument)
    elif command == 'literals':
        sys.exit(1 if literals(argument) else 0)
    else:
        sys.exit('translation_files.py: unknown command ' + command)
