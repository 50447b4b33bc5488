<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>BatchReport</name>
    <message>
        <source>（%1）</source>
        <translation> (%1)</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>設定ファイルのセクション N の設定を使う
（ほかのオプションが優先）</source>
        <translation>use the settings of section N of the settings
file (the other options override them)</translation>
    </message>
    <message>
        <source>--section で読む設定ファイル</source>
        <translation>the settings file that --section reads</translation>
    </message>
    <message>
        <source>曲が 1 つのとき、その出力ファイル（- で標準出力）
（--output-folder と --song-name は使わない）</source>
        <translation>the output file of a single tune (- for
standard output; --output-folder and
--song-name do not apply)</translation>
    </message>
    <message>
        <source>出力ファイルと同じ名前のファイルがあるとき:
increment 番号を付けた名前にする（既定）
skip その曲を変換しない
overwrite 書き終えてから置き換える</source>
        <translation>when a file of the output&apos;s name exists:
increment  add a number to the name (default)
skip       leave the tune unconverted
overwrite  replace the file once written</translation>
    </message>
    <message>
        <source>ログをファイルに書く</source>
        <translation>also write the log into FILE</translation>
    </message>
    <message>
        <source>同時に変換する曲の数（既定 CPU の数。--section ではその並列数、0 なら CPU の数）</source>
        <translation>convert N tunes at once (default: the number
of CPUs; with --section its Jobs, or the
number of CPUs where that is 0)</translation>
    </message>
    <message>
        <source>失敗だけを表示する</source>
        <translation>show the failures only</translation>
    </message>
    <message>
        <source>変換できた曲のログ行も表示する</source>
        <translation>also show the log lines of converted tunes</translation>
    </message>
    <message>
        <source>この説明を表示する</source>
        <translation>display this help and exit</translation>
    </message>
    <message>
        <source>プログラムと合成ライブラリのバージョンを表示する</source>
        <translation>output the versions of the program and the
synthesizer library, and exit</translation>
    </message>
    <message>
        <source>圧縮レベル</source>
        <translation>compression level</translation>
    </message>
    <message>
        <source>品質</source>
        <translation>quality</translation>
    </message>
    <message>
        <source>ビットレート</source>
        <translation>bit rate</translation>
    </message>
    <message>
        <source>VBR 品質</source>
        <translation>VBR quality</translation>
    </message>
    <message>
        <source>、0 が最高</source>
        <translation>, 0 is best</translation>
    </message>
    <message>
        <source>出力形式の品質:</source>
        <translation>the quality of the output format:</translation>
    </message>
    <message>
        <source>%1 %2 %3〜%4%5（既定 %6%7）</source>
        <translation>%1 %2 %3..%4%5 (default %6%7)</translation>
    </message>
    <message>
        <source>%1 の値「%2」は使えません（%3）。</source>
        <translation>invalid value &apos;%2&apos; for %1 (%3)</translation>
    </message>
    <message>
        <source>不明なオプション「%1」です。</source>
        <translation>unrecognized option &apos;%1&apos;</translation>
    </message>
    <message>
        <source>%1 は値をとりません。</source>
        <translation>option &apos;%1&apos; doesn&apos;t allow an argument</translation>
    </message>
    <message>
        <source>%1 には値が必要です。</source>
        <translation>option &apos;%1&apos; requires an argument</translation>
    </message>
    <message>
        <source>セクション番号</source>
        <translation>a section number</translation>
    </message>
    <message>
        <source>--section %1: 設定ファイル「%2」がありません。</source>
        <translation>--section %1: settings file &apos;%2&apos; does not exist</translation>
    </message>
    <message>
        <source>--section %1: 「%2」にそのセクションは存在しません。</source>
        <translation>--section %1: &apos;%2&apos; has no such section</translation>
    </message>
    <message>
        <source>--quality: この出力形式には品質の設定がありません。</source>
        <translation>--quality: this output format has no quality setting</translation>
    </message>
    <message>
        <source>%1 から %2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>-q と -v は同時に使えません。</source>
        <translation>-q and -v cannot be used together</translation>
    </message>
    <message>
        <source>increment, skip, overwrite のどれか</source>
        <translation>one of increment, skip, overwrite</translation>
    </message>
    <message>
        <source>ファイル名、または -</source>
        <translation>a file name, or -</translation>
    </message>
    <message>
        <source>-o の「%1」はフォルダです（フォルダは --output-folder で指定します）。</source>
        <translation>-o: &apos;%1&apos; is a folder (an output folder is given with --output-folder)</translation>
    </message>
    <message>
        <source>-o の「%1」はファイル、デバイス、パイプのどれでもないため、出力できません。</source>
        <translation>-o: cannot write to &apos;%1&apos;: it is not a file, a device or a pipe</translation>
    </message>
    <message>
        <source>1 以上のジョブ数</source>
        <translation>a number of jobs, 1 or more</translation>
    </message>
    <message>
        <source>出力先の「%1」はフォルダではありません。続行できません。</source>
        <translation>the output folder &apos;%1&apos; is not a folder; cannot continue</translation>
    </message>
    <message>
        <source>変換する曲ファイルまたはフォルダを指定してください。</source>
        <translation>missing tune file or folder to convert</translation>
    </message>
    <message>
        <source>--section %1: 範囲外の値は範囲内の最も近い値で変換します（%2）。</source>
        <translation>--section %1: values out of range are converted with the nearest value in range (%2)</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>使い方: puchiporo-cli [オプション] 曲ファイルまたはフォルダ ...
        puchiporo-cli [オプション] -o 出力ファイル 曲ファイル

曲 (*.ptcop, *.pttune) を %1 ファイルに変換します。
フォルダはその下の曲をすべて変換します。ウィンドウは開きません。標準出力には
-o - のファイルだけを出し、進み具合、警告、失敗（システムの理由つき）は
標準エラー出力に出します。

</source>
        <translation>Usage: puchiporo-cli [OPTION]... TUNE-OR-FOLDER...
  or:  puchiporo-cli [OPTION]... -o OUTPUT TUNE

Convert tunes (*.ptcop, *.pttune) into %1
files. A folder stands for every tune below it. No window is opened.
Standard output carries only the file of -o -; progress, warnings and
failures (with the system&apos;s reason) go to standard error.

</translation>
    </message>
    <message>
        <source>
終了ステータス:
  0    すべて変換した（--existing skip で残した曲も含む）
  1    変換できなかった曲、曲でないファイル、ないパスがある、または曲がない
  2    使い方の誤り
  130  Ctrl+C で中止した（SIGTERM では 143、SIGHUP では 129）
</source>
        <translation>
Exit status:
  0    every tune was converted (or left alone by --existing skip)
  1    a tune could not be converted, a file was not a tune, a path held
       nothing, or no tune was found
  2    usage error
  130  stopped by Ctrl+C (143 for SIGTERM, 129 for SIGHUP)
</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Usage: %1</source>
        <translation>Usage: %1</translation>
    </message>
    <message>
        <source>[options]</source>
        <translation>[options]</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Options:</translation>
    </message>
    <message>
        <source>Arguments:</source>
        <translation>Arguments:</translation>
    </message>
    <message>
        <source>Displays help on commandline options.</source>
        <translation>Displays help on commandline options.</translation>
    </message>
    <message>
        <source>Displays help including Qt specific options.</source>
        <translation>Displays help including Qt specific options.</translation>
    </message>
    <message>
        <source>Displays version information.</source>
        <translation>Displays version information.</translation>
    </message>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>Unknown option &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation>Unknown options: %1.</translation>
    </message>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation>Missing value after &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Unexpected value after &apos;%1&apos;.</source>
        <translation>Unexpected value after &apos;%1&apos;.</translation>
    </message>
</context>
<context>
    <name>puchiporo-cli</name>
    <message>
        <source>「%1」に出力できませんでした。（%2）</source>
        <translation>cannot write to &apos;%1&apos; (%2)</translation>
    </message>
    <message>
        <source>使い方は puchiporo-cli --help で表示します。</source>
        <translation>Try &apos;puchiporo-cli --help&apos; for more information.</translation>
    </message>
    <message>
        <source>「%1」は曲（*.ptcop, *.pttune）ではないため、変換しませんでした。</source>
        <translation>&apos;%1&apos; is not a tune (*.ptcop, *.pttune); not converted</translation>
    </message>
    <message>
        <source>名前を UTF-8 として読めないファイル %1 個をリストに加えませんでした。</source>
        <translation>left out %1 file(s) whose names are not valid UTF-8</translation>
    </message>
    <message>
        <source>変換する曲（*.ptcop, *.pttune）が見つかりませんでした。</source>
        <translation>no tune (*.ptcop, *.pttune) found to convert</translation>
    </message>
    <message>
        <source>ログを出力できませんでした。%1: %2</source>
        <translation>cannot write the log file %1: %2</translation>
    </message>
    <message>
        <source>-o は曲が 1 つのときだけ使えます（%1 曲あります）。</source>
        <translation>-o takes a single tune only (there are %1)</translation>
    </message>
</context>
<context>
    <name>puchiporo-maketune</name>
    <message>
        <source>%1 (default: %2).</source>
        <translation>%1 (default: %2).</translation>
    </message>
    <message>
        <source>Writes a tune for the stand-in synthesizer library: a beat grid of the given tempo,
beats per measure and length, looping from the repeat measure.</source>
        <translation>Writes a tune for the stand-in synthesizer library: a beat grid of the given tempo,
beats per measure and length, looping from the repeat measure.</translation>
    </message>
    <message>
        <source>Beats per minute</source>
        <translation>Beats per minute</translation>
    </message>
    <message>
        <source>Beats per measure, 1 to 255</source>
        <translation>Beats per measure, 1 to 255</translation>
    </message>
    <message>
        <source>Measures to play, at least 1</source>
        <translation>Measures to play, at least 1</translation>
    </message>
    <message>
        <source>Measure where a loop resumes, from 0, below the measure count</source>
        <translation>Measure where a loop resumes, from 0, below the measure count</translation>
    </message>
    <message>
        <source>The tune&apos;s name</source>
        <translation>The tune&apos;s name</translation>
    </message>
    <message>
        <source>The tune file to write (*.ptcop or *.pttune).</source>
        <translation>The tune file to write (*.ptcop or *.pttune).</translation>
    </message>
    <message>
        <source>give one file to write (see --help)</source>
        <translation>give one file to write (see --help)</translation>
    </message>
    <message>
        <source>the tempo must be a number above 0, up to 10000</source>
        <translation>the tempo must be a number above 0, up to 10000</translation>
    </message>
    <message>
        <source>the beats per measure must be 1 to 255</source>
        <translation>the beats per measure must be 1 to 255</translation>
    </message>
    <message>
        <source>the measure count must be 1 to %1 at this beat</source>
        <translation>the measure count must be 1 to %1 at this beat</translation>
    </message>
    <message>
        <source>the repeat measure must be 0 to %1</source>
        <translation>the repeat measure must be 0 to %1</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>cannot write %1</translation>
    </message>
    <message>
        <source>%1: %2 measures of %3 beats at %4 BPM, %5 seconds</source>
        <translation>%1: %2 measures of %3 beats at %4 BPM, %5 seconds</translation>
    </message>
</context>
</TS>
