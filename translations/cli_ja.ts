<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>BatchReport</name>
    <message>
        <source>（%1）</source>
        <translation>（%1）</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>設定ファイルのセクション N の設定を使う
（ほかのオプションが優先）</source>
        <translation>設定ファイルのセクション N の設定を使う
（ほかのオプションが優先）</translation>
    </message>
    <message>
        <source>--section で読む設定ファイル</source>
        <translation>--section で読む設定ファイル</translation>
    </message>
    <message>
        <source>曲が 1 つのとき、その出力ファイル（- で標準出力）
（--output-folder と --song-name は使わない）</source>
        <translation>曲が 1 つのとき、その出力ファイル（- で標準出力）
（--output-folder と --song-name は使わない）</translation>
    </message>
    <message>
        <source>出力ファイルと同じ名前のファイルがあるとき:
increment 番号を付けた名前にする（既定）
skip その曲を変換しない
overwrite 書き終えてから置き換える</source>
        <translation>出力ファイルと同じ名前のファイルがあるとき:
increment 番号を付けた名前にする（既定）
skip その曲を変換しない
overwrite 書き終えてから置き換える</translation>
    </message>
    <message>
        <source>ログをファイルに書く</source>
        <translation>ログをファイルに書く</translation>
    </message>
    <message>
        <source>同時に変換する曲の数（既定 CPU の数。--section ではその並列数、0 なら CPU の数）</source>
        <translation>同時に変換する曲の数（既定 CPU の数。--section ではその並列数、0 なら CPU の数）</translation>
    </message>
    <message>
        <source>失敗だけを表示する</source>
        <translation>失敗だけを表示する</translation>
    </message>
    <message>
        <source>変換できた曲のログ行も表示する</source>
        <translation>変換できた曲のログ行も表示する</translation>
    </message>
    <message>
        <source>この説明を表示する</source>
        <translation>この説明を表示する</translation>
    </message>
    <message>
        <source>プログラムと合成ライブラリのバージョンを表示する</source>
        <translation>プログラムと合成ライブラリのバージョンを表示する</translation>
    </message>
    <message>
        <source>圧縮レベル</source>
        <translation>圧縮レベル</translation>
    </message>
    <message>
        <source>品質</source>
        <translation>品質</translation>
    </message>
    <message>
        <source>ビットレート</source>
        <translation>ビットレート</translation>
    </message>
    <message>
        <source>VBR 品質</source>
        <translation>VBR 品質</translation>
    </message>
    <message>
        <source>、0 が最高</source>
        <translation>、0 が最高</translation>
    </message>
    <message>
        <source>出力形式の品質:</source>
        <translation>出力形式の品質:</translation>
    </message>
    <message>
        <source>%1 %2 %3〜%4%5（既定 %6%7）</source>
        <translation>%1 %2 %3〜%4%5（既定 %6%7）</translation>
    </message>
    <message>
        <source>%1 の値「%2」は使えません（%3）。</source>
        <translation>%1 の値「%2」は使えません（%3）。</translation>
    </message>
    <message>
        <source>不明なオプション「%1」です。</source>
        <translation>不明なオプション「%1」です。</translation>
    </message>
    <message>
        <source>%1 は値をとりません。</source>
        <translation>%1 は値をとりません。</translation>
    </message>
    <message>
        <source>%1 には値が必要です。</source>
        <translation>%1 には値が必要です。</translation>
    </message>
    <message>
        <source>セクション番号</source>
        <translation>セクション番号</translation>
    </message>
    <message>
        <source>--section %1: 設定ファイル「%2」がありません。</source>
        <translation>--section %1: 設定ファイル「%2」がありません。</translation>
    </message>
    <message>
        <source>--section %1: 「%2」にそのセクションは存在しません。</source>
        <translation>--section %1: 「%2」にそのセクションは存在しません。</translation>
    </message>
    <message>
        <source>--quality: この出力形式には品質の設定がありません。</source>
        <translation>--quality: この出力形式には品質の設定がありません。</translation>
    </message>
    <message>
        <source>%1 から %2</source>
        <translation>%1 から %2</translation>
    </message>
    <message>
        <source>-q と -v は同時に使えません。</source>
        <translation>-q と -v は同時に使えません。</translation>
    </message>
    <message>
        <source>increment, skip, overwrite のどれか</source>
        <translation>increment, skip, overwrite のどれか</translation>
    </message>
    <message>
        <source>ファイル名、または -</source>
        <translation>ファイル名、または -</translation>
    </message>
    <message>
        <source>-o の「%1」はフォルダです（フォルダは --output-folder で指定します）。</source>
        <translation>-o の「%1」はフォルダです（フォルダは --output-folder で指定します）。</translation>
    </message>
    <message>
        <source>-o の「%1」はファイル、デバイス、パイプのどれでもないため、出力できません。</source>
        <translation>-o の「%1」はファイル、デバイス、パイプのどれでもないため、出力できません。</translation>
    </message>
    <message>
        <source>1 以上のジョブ数</source>
        <translation>1 以上のジョブ数</translation>
    </message>
    <message>
        <source>出力先の「%1」はフォルダではありません。続行できません。</source>
        <translation>出力先の「%1」はフォルダではありません。続行できません。</translation>
    </message>
    <message>
        <source>変換する曲ファイルまたはフォルダを指定してください。</source>
        <translation>変換する曲ファイルまたはフォルダを指定してください。</translation>
    </message>
    <message>
        <source>--section %1: 範囲外の値は範囲内の最も近い値で変換します（%2）。</source>
        <translation>--section %1: 範囲外の値は範囲内の最も近い値で変換します（%2）。</translation>
    </message>
    <message>
        <source>、</source>
        <translation>、</translation>
    </message>
    <message>
        <source>使い方: puchiporo-cli [オプション] 曲ファイルまたはフォルダ ...
        puchiporo-cli [オプション] -o 出力ファイル 曲ファイル

曲 (*.ptcop, *.pttune) を %1 ファイルに変換します。
フォルダはその下の曲をすべて変換します。ウィンドウは開きません。標準出力には
-o - のファイルだけを出し、進み具合、警告、失敗（システムの理由つき）は
標準エラー出力に出します。

</source>
        <translation>使い方: puchiporo-cli [オプション] 曲ファイルまたはフォルダ ...
        puchiporo-cli [オプション] -o 出力ファイル 曲ファイル

曲 (*.ptcop, *.pttune) を %1 ファイルに変換します。
フォルダはその下の曲をすべて変換します。ウィンドウは開きません。標準出力には
-o - のファイルだけを出し、進み具合、警告、失敗（システムの理由つき）は
標準エラー出力に出します。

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
終了ステータス:
  0    すべて変換した（--existing skip で残した曲も含む）
  1    変換できなかった曲、曲でないファイル、ないパスがある、または曲がない
  2    使い方の誤り
  130  Ctrl+C で中止した（SIGTERM では 143、SIGHUP では 129）
</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Usage: %1</source>
        <translation>使い方: %1</translation>
    </message>
    <message>
        <source>[options]</source>
        <translation>[オプション]</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>オプション:</translation>
    </message>
    <message>
        <source>Arguments:</source>
        <translation>引数:</translation>
    </message>
    <message>
        <source>Displays help on commandline options.</source>
        <translation>この説明を表示する</translation>
    </message>
    <message>
        <source>Displays help including Qt specific options.</source>
        <translation>Qt のオプションも含めた説明を表示する</translation>
    </message>
    <message>
        <source>Displays version information.</source>
        <translation>バージョンを表示する</translation>
    </message>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>不明なオプション「%1」です。</translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation>不明なオプションです: %1。</translation>
    </message>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation>%1 には値が必要です。</translation>
    </message>
    <message>
        <source>Unexpected value after &apos;%1&apos;.</source>
        <translation>%1 は値をとりません。</translation>
    </message>
</context>
<context>
    <name>puchiporo-cli</name>
    <message>
        <source>「%1」に出力できませんでした。（%2）</source>
        <translation>「%1」に出力できませんでした。（%2）</translation>
    </message>
    <message>
        <source>使い方は puchiporo-cli --help で表示します。</source>
        <translation>使い方は puchiporo-cli --help で表示します。</translation>
    </message>
    <message>
        <source>「%1」は曲（*.ptcop, *.pttune）ではないため、変換しませんでした。</source>
        <translation>「%1」は曲（*.ptcop, *.pttune）ではないため、変換しませんでした。</translation>
    </message>
    <message>
        <source>名前を UTF-8 として読めないファイル %1 個をリストに加えませんでした。</source>
        <translation>名前を UTF-8 として読めないファイル %1 個をリストに加えませんでした。</translation>
    </message>
    <message>
        <source>変換する曲（*.ptcop, *.pttune）が見つかりませんでした。</source>
        <translation>変換する曲（*.ptcop, *.pttune）が見つかりませんでした。</translation>
    </message>
    <message>
        <source>ログを出力できませんでした。%1: %2</source>
        <translation>ログを出力できませんでした。%1: %2</translation>
    </message>
    <message>
        <source>-o は曲が 1 つのときだけ使えます（%1 曲あります）。</source>
        <translation>-o は曲が 1 つのときだけ使えます（%1 曲あります）。</translation>
    </message>
</context>
<context>
    <name>puchiporo-maketune</name>
    <message>
        <source>%1 (default: %2).</source>
        <translation>%1（既定 %2）</translation>
    </message>
    <message>
        <source>Writes a tune for the stand-in synthesizer library: a beat grid of the given tempo,
beats per measure and length, looping from the repeat measure.</source>
        <translation>代わりの合成ライブラリが読む曲を書き出します。指定したテンポ、1 小節の拍数、
長さの拍の並びで、繰り返し小節からループします。</translation>
    </message>
    <message>
        <source>Beats per minute</source>
        <translation>1 分あたりの拍数</translation>
    </message>
    <message>
        <source>Beats per measure, 1 to 255</source>
        <translation>1 小節の拍数、1〜255</translation>
    </message>
    <message>
        <source>Measures to play, at least 1</source>
        <translation>演奏する小節数、1 以上</translation>
    </message>
    <message>
        <source>Measure where a loop resumes, from 0, below the measure count</source>
        <translation>ループが戻る小節、0 から小節数未満</translation>
    </message>
    <message>
        <source>The tune&apos;s name</source>
        <translation>曲名</translation>
    </message>
    <message>
        <source>The tune file to write (*.ptcop or *.pttune).</source>
        <translation>書き出す曲ファイル（*.ptcop または *.pttune）</translation>
    </message>
    <message>
        <source>give one file to write (see --help)</source>
        <translation>書き出すファイルを 1 つ指定してください（--help を参照）。</translation>
    </message>
    <message>
        <source>the tempo must be a number above 0, up to 10000</source>
        <translation>テンポは 0 より大きく 10000 以下の数にしてください。</translation>
    </message>
    <message>
        <source>the beats per measure must be 1 to 255</source>
        <translation>1 小節の拍数は 1 から 255 にしてください。</translation>
    </message>
    <message>
        <source>the measure count must be 1 to %1 at this beat</source>
        <translation>この拍数では小節数は 1 から %1 にしてください。</translation>
    </message>
    <message>
        <source>the repeat measure must be 0 to %1</source>
        <translation>繰り返し小節は 0 から %1 にしてください。</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>%1 を書き出せませんでした。</translation>
    </message>
    <message>
        <source>%1: %2 measures of %3 beats at %4 BPM, %5 seconds</source>
        <translation>%1: %3 拍子を %2 小節、%4 BPM、%5 秒</translation>
    </message>
</context>
</TS>
