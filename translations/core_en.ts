<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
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
        <translation>frames rendered at once (default one second&apos;s worth)</translation>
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
        <translation>length: the whole tune / N more loops / S seconds</translation>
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
        <translation>fade-out over the last S seconds / S seconds added after DELAY seconds</translation>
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
        <translation>keep the tune&apos;s file name when its name is TEXT</translation>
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
        <translation>write the tune&apos;s name and the program&apos;s name into WAVE too (the other formats always have them)</translation>
    </message>
</context>
</TS>
