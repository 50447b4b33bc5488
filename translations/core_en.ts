<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>BatchRunner</name>
    <message>
        <source>変換を中止しました。</source>
        <translation>Stopped the conversion.</translation>
    </message>
    <message>
        <source>ほか %1 曲</source>
        <translation>and %1 more</translation>
    </message>
    <message>
        <source>変換 %1 曲、スキップ %2 曲、失敗 %3 曲<byte value="xd"/>
<byte value="xd"/>
%4</source>
        <translation>Tunes converted: %1, skipped: %2, failed: %3<byte value="xd"/>
<byte value="xd"/>
%4</translation>
    </message>
</context>
<context>
    <name>ConversionEngine</name>
    <message>
        <source>長さを秒数で指定しているため</source>
        <translation>as the length is given in seconds</translation>
    </message>
    <message>
        <source>フェードアウトがあるため</source>
        <translation>as it fades out</translation>
    </message>
    <message>
        <source>曲にループする区間がないため</source>
        <translation>as the tune has no part that loops</translation>
    </message>
    <message>
        <source>曲の終わりまで出力できないため</source>
        <translation>as the tune cannot be output to its end</translation>
    </message>
    <message>
        <source>ライブラリの出力がループ開始小節から繰り返さないため</source>
        <translation>as the library&apos;s output does not repeat from the repeat measure</translation>
    </message>
    <message>
        <source>%1がループ位置を持てないため</source>
        <translation>as %1 cannot hold loop points</translation>
    </message>
    <message>
        <source>ループ位置を書き込みませんでした</source>
        <translation>Did not write the loop points</translation>
    </message>
    <message>
        <source>ループ位置を書き込まず、イントロとループも分けませんでした</source>
        <translation>Did not write the loop points nor split the intro and the loop</translation>
    </message>
    <message>
        <source>イントロとループを分けませんでした</source>
        <translation>Did not split the intro and the loop</translation>
    </message>
    <message>
        <source>「%1」は%2、%3。</source>
        <translation>%3 of &quot;%1&quot;, %2.</translation>
    </message>
    <message>
        <source>「%1」は出力先の「%2」が既にあるため、スキップしました。</source>
        <translation>Skipped &quot;%1&quot;, as its output &quot;%2&quot; already exists.</translation>
    </message>
    <message>
        <source>「%1」が見つからなかったため、このファイルをスキップしました。</source>
        <translation>Skipped &quot;%1&quot;, as it was not found.</translation>
    </message>
    <message>
        <source>「%1」を読み込めませんでした。</source>
        <translation>Could not load &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>「%1」は標準出力に書き出すため、イントロとループを分けませんでした。</source>
        <translation>Did not split the intro and the loop of &quot;%1&quot;, as it is written to standard output.</translation>
    </message>
    <message>
        <source>「%1」は演奏する長さがないため、出力しませんでした。</source>
        <translation>Did not convert &quot;%1&quot;, as it has no length to play.</translation>
    </message>
    <message>
        <source>「%1」は演奏時間を計算できないため、出力しませんでした。</source>
        <translation>Did not convert &quot;%1&quot;, as its play time cannot be worked out.</translation>
    </message>
    <message>
        <source>「%1」は%3ファイルの上限を超えるため、%2秒で打ち切りました。</source>
        <translation>Cut &quot;%1&quot; off at %2 seconds, as it would pass the size limit of a %3 file.</translation>
    </message>
    <message>
        <source>%1を変換中..</source>
        <translation>Converting %1..</translation>
    </message>
    <message>
        <source>「%1」に出力しています..</source>
        <translation>Writing &quot;%1&quot;..</translation>
    </message>
    <message>
        <source>「%1」</source>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1に出力しました。</source>
        <translation>Converted %2 into %1.</translation>
    </message>
    <message>
        <source>%1に出力しました。（%3）</source>
        <translation>Converted %2 into %1 (%3).</translation>
    </message>
    <message>
        <source>と</source>
        <translation> and </translation>
    </message>
    <message>
        <source>「%1」に出力できませんでした。</source>
        <translation>Could not write &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>「%1」のビルド .. %2秒</source>
        <translation>Rendered &quot;%1&quot; .. %2 seconds</translation>
    </message>
    <message>
        <source>「%1」を変換できませんでした。（%2）</source>
        <translation>Could not convert &quot;%1&quot;. (%2)</translation>
    </message>
</context>
<context>
    <name>ConversionOptions</name>
    <message>
        <source>出力先が見つかりませんでした。続行できません。</source>
        <translation>The output folder was not found. Cannot continue.</translation>
    </message>
    <message>
        <source>出力形式が選ばれていません。続行できません。</source>
        <translation>No output format is chosen. Cannot continue.</translation>
    </message>
    <message>
        <source>%1 または %2</source>
        <translation>%1 or %2</translation>
    </message>
    <message>
        <source>モノラル</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>ステレオ</source>
        <translation>Stereo</translation>
    </message>
</context>
<context>
    <name>LibraryProbe</name>
    <message>
        <source>読み込みの途中で異常終了しました（%1）。</source>
        <translation>It crashed while loading (%1).</translation>
    </message>
    <message>
        <source>読み込みの途中でプロセスが終了しました（終了コード %1）。</source>
        <translation>The process ended while loading (exit code %1).</translation>
    </message>
    <message>
        <source>シグナル %1</source>
        <translation>signal %1</translation>
    </message>
    <message>
        <source>%1 秒たっても読み込みが終わりませんでした。</source>
        <translation>Loading had not finished after %1 seconds.</translation>
    </message>
</context>
<context>
    <name>OptionTable</name>
    <message>
        <source>whole, loops:回数, seconds:秒（秒は 0.01 以上 1000000000 以下）</source>
        <translation>whole, loops:COUNT, seconds:SECONDS (seconds from 0.01 to 1000000000)</translation>
    </message>
    <message>
        <source>none, before:秒, after:待ち秒:秒（秒は 0.01 以上、待ち秒は 0 以上、どちらも 1000000000 以下）</source>
        <translation>none, before:SECONDS, after:DELAY:SECONDS (seconds at least 0.01, delay at least 0, both at most 1000000000)</translation>
    </message>
    <message>
        <source>%1 のどれか</source>
        <translation>one of %1</translation>
    </message>
    <message>
        <source>チャンネル数（既定 2）</source>
        <translation>number of channels (default 2)</translation>
    </message>
    <message>
        <source>サンプリング周波数（既定 44100）</source>
        <translation>sampling rate (default 44100)</translation>
    </message>
    <message>
        <source>量子化ビット数（既定 16）</source>
        <translation>bits per sample (default 16)</translation>
    </message>
    <message>
        <source>最大バッファサイズ</source>
        <translation>Maximum buffer size</translation>
    </message>
    <message>
        <source>一度に合成するフレーム数（既定 1 秒分）</source>
        <translation>frames rendered at once (default one
second&apos;s worth)</translation>
    </message>
    <message>
        <source>1 以上 %1 以下のフレーム数</source>
        <translation>a number of frames from 1 to %1</translation>
    </message>
    <message>
        <source>ウェイト</source>
        <translation>Wait</translation>
    </message>
    <message>
        <source>並列数</source>
        <translation>Jobs</translation>
    </message>
    <message>
        <source>演奏の長さ: 曲全体 / N 回ループ / S 秒</source>
        <translation>length: the whole tune / N more loops /
S seconds</translation>
    </message>
    <message>
        <source>ループ回数</source>
        <translation>Loop count</translation>
    </message>
    <message>
        <source>演奏時間（秒）</source>
        <translation>Play time (seconds)</translation>
    </message>
    <message>
        <source>最後の S 秒でフェードアウト / DELAY 秒後に S 秒追加</source>
        <translation>fade-out over the last S seconds / S seconds
added after DELAY seconds</translation>
    </message>
    <message>
        <source>フェードアウト時間</source>
        <translation>Fade-out time</translation>
    </message>
    <message>
        <source>フェードイン時間</source>
        <translation>Fade-in time</translation>
    </message>
    <message>
        <source>フェードイン時間（秒）</source>
        <translation>fade-in time (seconds)</translation>
    </message>
    <message>
        <source>0 以上 1000000000 以下の秒数</source>
        <translation>a number of seconds from 0 to 1000000000</translation>
    </message>
    <message>
        <source>フェードアウトまでの時間</source>
        <translation>Time before the fade-out</translation>
    </message>
    <message>
        <source>出力先（既定は曲と同じフォルダ）</source>
        <translation>output folder (default: the tune&apos;s own folder)</translation>
    </message>
    <message>
        <source>音量（%）</source>
        <translation>volume (%)</translation>
    </message>
    <message>
        <source>1 から 100</source>
        <translation>1 to 100</translation>
    </message>
    <message>
        <source>曲名をファイル名にする</source>
        <translation>name the file after the tune&apos;s name</translation>
    </message>
    <message>
        <source>曲名が TEXT のときは曲ファイル名にする</source>
        <translation>keep the tune&apos;s file name when its name
is TEXT</translation>
    </message>
    <message>
        <source>出力形式（既定 wav）</source>
        <translation>output format (default wav)</translation>
    </message>
    <message>
        <source>圧縮レベル</source>
        <translation>Compression level</translation>
    </message>
    <message>
        <source>品質</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>ビットレート</source>
        <translation>Bitrate</translation>
    </message>
    <message>
        <source>VBR品質</source>
        <translation>VBR quality</translation>
    </message>
    <message>
        <source>ループ位置をファイルに書き込む（MP3 を除く）</source>
        <translation>write the loop points into the file (not MP3)</translation>
    </message>
    <message>
        <source>イントロとループを別々のファイルに書き出す</source>
        <translation>write the intro and the loop as separate files</translation>
    </message>
    <message>
        <source>WAVE にも曲名とソフト名を書き込む（ほかの形式には常に書く）</source>
        <translation>write the tune&apos;s name and the program&apos;s
name into WAVE too (the other formats always
have them)</translation>
    </message>
</context>
<context>
    <name>OutputFile</name>
    <message>
        <source>標準出力に書き出せませんでした。（%1）</source>
        <translation>Could not write to standard output. (%1)</translation>
    </message>
</context>
<context>
    <name>Playlist</name>
    <message>
        <source>プレイリスト (*.txt)|*.txt</source>
        <translation>Playlist (*.txt)|*.txt</translation>
    </message>
</context>
<context>
    <name>RegularFile</name>
    <message>
        <source>通常のファイルではありません</source>
        <translation>Not a regular file</translation>
    </message>
    <message>
        <source>ファイルが大きすぎます（%1 MiB まで）</source>
        <translation>The file is too large (at most %1 MiB)</translation>
    </message>
</context>
<context>
    <name>ResString</name>
    <message>
        <source>このソフトを使用するには &quot;%1&quot; が必要です。<byte value="xd"/>
（ピストンコラージュまたはピストンプレイヤーに入っています）</source>
        <translation>This program needs &quot;%1&quot;.<byte value="xd"/>
(It comes with pxtone Collage and pxtone Player.)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; は、対応していないDLLです。</source>
        <translation>&quot;%1&quot; is not a supported library.</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>設定ファイルを読み込めませんでした。セーブはできません。<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
%2</source>
        <translation>Could not read the settings file. Saving is not possible.<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>設定ファイルに書き込めませんでした。<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
%2</source>
        <translation>Could not write the settings file.<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
%2</translation>
    </message>
</context>
<context>
    <name>TuneHeader</name>
    <message>
        <source>ピストンコラージュのバージョン: %1</source>
        <translation>pxtone Collage version: %1</translation>
    </message>
    <message>
        <source>分解能: %1クロック</source>
        <translation>Resolution: %1 clocks</translation>
    </message>
    <message>
        <source>拍子: %1拍子</source>
        <translation>Beats: %1 per measure</translation>
    </message>
    <message>
        <source>ファイル名: %1</source>
        <translation>File name: %1</translation>
    </message>
    <message>
        <source>ヘッダバージョン: %1</source>
        <translation>Header version: %1</translation>
    </message>
    <message>
        <source>以上です。</source>
        <translation>That is all.</translation>
    </message>
</context>
<context>
    <name>WorkerPool</name>
    <message>
        <source>ライブラリが異常終了しました（%1）</source>
        <translation>The library crashed (%1)</translation>
    </message>
    <message>
        <source>変換プロセスが途中で終了しました</source>
        <translation>The conversion process ended before it finished</translation>
    </message>
    <message>
        <source>変換プロセスを起動できませんでした</source>
        <translation>Could not start a conversion process</translation>
    </message>
</context>
</TS>
