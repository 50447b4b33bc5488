<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>BatchController</name>
    <message>
        <source>（%1）</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>%1を変換中..</source>
        <translation>Converting %1..</translation>
    </message>
</context>
<context>
    <name>FolderChooserTitle</name>
    <message>
        <source>さあ、</source>
        <translation>Now, </translation>
    </message>
    <message>
        <source>もし、</source>
        <translation>Well, </translation>
    </message>
    <message>
        <source>・・・</source>
        <translation>... </translation>
    </message>
    <message>
        <source>選択</source>
        <translation>choose a folder</translation>
    </message>
    <message>
        <source>選択したら [ OK ] ボタン を押</source>
        <translation>choose a folder and press [ OK ]</translation>
    </message>
    <message>
        <source>してください</source>
        <translation>please </translation>
    </message>
    <message>
        <source>します</source>
        <translation>just </translation>
    </message>
    <message>
        <source>してみましょう</source>
        <translation>let&apos;s </translation>
    </message>
    <message>
        <source>%1%2%3。</source>
        <translation>%1%3%2.</translation>
    </message>
</context>
<context>
    <name>StartUp</name>
    <message>
        <source>新しいバージョンの設定ファイルを読み込みました。<byte value="xd"/>
正常に動作しない可能性があります。</source>
        <translation>The settings file was written by a newer version.<byte value="xd"/>
The program may not work as expected.</translation>
    </message>
    <message>
        <source>お知らせ</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>ぷちぽろ</source>
        <translation>Puchiporo</translation>
    </message>
</context>
<context>
    <name>TfrmCalc</name>
    <message>
        <source>時間計算マシ～ン</source>
        <translation>Play Time Calculator</translation>
    </message>
    <message>
        <source>合計小節:</source>
        <translation>Measures:</translation>
    </message>
    <message>
        <source>ループ開始小節:</source>
        <translation>Loop start:</translation>
    </message>
    <message>
        <source>ループ回数:</source>
        <translation>Loops:</translation>
    </message>
    <message>
        <source>拍子:</source>
        <translation>Beats:</translation>
    </message>
    <message>
        <source>テンポ:</source>
        <translation>Tempo:</translation>
    </message>
    <message>
        <source>フェードアウト秒:</source>
        <translation>Fade-out (s):</translation>
    </message>
    <message>
        <source>* 値を入力して Enter で確定</source>
        <translation>* Type a value, then press Enter</translation>
    </message>
    <message>
        <source>閉じる(&amp;C)</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>リセット(&amp;R)</source>
        <translation>&amp;Reset</translation>
    </message>
    <message>
        <source>ここに計算結果が表示されます。</source>
        <translation>The result shows here.</translation>
    </message>
    <message>
        <source>%1秒（約%2分）</source>
        <translation>%1 s (about %2 min)</translation>
    </message>
</context>
<context>
    <name>TfrmLog</name>
    <message>
        <source>ログ</source>
        <translation>Log</translation>
    </message>
</context>
<context>
    <name>TfrmSorvMain</name>
    <message>
        <source>なし</source>
        <translation>none</translation>
    </message>
    <message>
        <source>設定ファイル</source>
        <translation>Settings file</translation>
    </message>
    <message>
        <source>ログファイル</source>
        <translation>Log file</translation>
    </message>
    <message>
        <source>変換を中止しました。</source>
        <translation>The conversion was stopped.</translation>
    </message>
    <message>
        <source>変換しなかった曲があります。</source>
        <translation>Some tunes were not converted.</translation>
    </message>
    <message>
        <source>ログを出力できませんでした。<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
%2</source>
        <translation>Could not write the log.<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>名前を読み取れないファイルが%1個あったため、一覧に追加しませんでした。</source>
        <translation>%1 files whose names could not be read were not added to the list.</translation>
    </message>
    <message>
        <source>ピストンコラージュ ファイル (*.ptcop/*.pttune)|*.ptcop;*.pttune;</source>
        <translation>pxtone Collage files (*.ptcop/*.pttune)|*.ptcop;*.pttune;</translation>
    </message>
    <message>
        <source>プレイリストを保存できませんでした。<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
%2</source>
        <translation>Could not save the playlist.<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>ファイル一覧をクリアしてもよろしいですか？</source>
        <translation>Clear the file list?</translation>
    </message>
    <message>
        <source>確認</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>パスとして長すぎる行が%1行あったため、一覧に追加しませんでした。</source>
        <translation>%1 lines too long to be a path were not added to the list.</translation>
    </message>
    <message>
        <source>「%1」を削除(&amp;R)</source>
        <translation>&amp;Remove “%1”</translation>
    </message>
    <message>
        <source>「%1」を変換(&amp;O)</source>
        <translation>C&amp;onvert “%1”</translation>
    </message>
    <message>
        <source>変換</source>
        <translation>Convert</translation>
    </message>
    <message>
        <source>演奏時間</source>
        <translation>Play Length</translation>
    </message>
    <message>
        <source>出力先 / 音質</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>プログラム</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>ファイル名</source>
        <translation>File Names</translation>
    </message>
    <message>
        <source>バージョン情報</source>
        <translation>About</translation>
    </message>
    <message>
        <source>追加(&amp;A)</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>削除(&amp;R)</source>
        <translation>&amp;Remove</translation>
    </message>
    <message>
        <source>クリア(&amp;C)</source>
        <translation>&amp;Clear</translation>
    </message>
    <message>
        <source>プレイリストを読み込みます。</source>
        <translation>Loads a playlist.</translation>
    </message>
    <message>
        <source>プレイリストを保存します。</source>
        <translation>Saves the list as a playlist.</translation>
    </message>
    <message>
        <source>全曲変換(&amp;G)</source>
        <translation>Co&amp;nvert All</translation>
    </message>
    <message>
        <source>ファイル一覧に登録されているファイルをすべて変換します。</source>
        <translation>Converts every file in the list.</translation>
    </message>
    <message>
        <source>1曲変換(&amp;O)</source>
        <translation>C&amp;onvert Selected</translation>
    </message>
    <message>
        <source>ファイル一覧で選択中のファイルのみ変換します。</source>
        <translation>Converts only the file selected in the list.</translation>
    </message>
    <message>
        <source>中止(&amp;X)</source>
        <translation>S&amp;top</translation>
    </message>
    <message>
        <source>変換処理を中止します。</source>
        <translation>Stops the conversion.</translation>
    </message>
    <message>
        <source>一覧に登録されているファイルの個数です。</source>
        <translation>The number of files in the list.</translation>
    </message>
    <message>
        <source>0000000個</source>
        <translation>00000</translation>
    </message>
    <message>
        <source>完了</source>
        <translation>Done</translation>
    </message>
    <message>
        <source> 演奏時間 </source>
        <translation> Play Length </translation>
    </message>
    <message>
        <source>最初から最後まで</source>
        <translation>The whole tune once</translation>
    </message>
    <message>
        <source>ループ回数で指定する</source>
        <translation>By number of loops</translation>
    </message>
    <message>
        <source>回</source>
        <translation>times</translation>
    </message>
    <message>
        <source>直接指定する</source>
        <translation>Fixed length</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>s</translation>
    </message>
    <message>
        <source>フェードイン時間:</source>
        <translation>Fade-in:</translation>
    </message>
    <message>
        <source> フェードアウト </source>
        <translation> Fade-out </translation>
    </message>
    <message>
        <source>しない</source>
        <translation>None</translation>
    </message>
    <message>
        <source>直前</source>
        <translation>At the end</translation>
    </message>
    <message>
        <source>追加</source>
        <translation>Added</translation>
    </message>
    <message>
        <source>秒後に</source>
        <translation>s in, for</translation>
    </message>
    <message>
        <source>秒間</source>
        <translation>s</translation>
    </message>
    <message>
        <source>「時間計算マシ～ン」を開く(&amp;C)</source>
        <translation>Open the Play Time &amp;Calculator</translation>
    </message>
    <message>
        <source>出力先を指定する(&amp;O)</source>
        <translation>Set the &amp;output folder</translation>
    </message>
    <message>
        <source>オフの場合は、変換元と同じディレクトリに出力します。</source>
        <translation>When off, the files are written beside their tunes.</translation>
    </message>
    <message>
        <source>参照(&amp;D)</source>
        <translation>&amp;Browse…</translation>
    </message>
    <message>
        <source>チャンネル:</source>
        <translation>Channels:</translation>
    </message>
    <message>
        <source>サンプリングレート:</source>
        <translation>Sample rate:</translation>
    </message>
    <message>
        <source>サンプルビット:</source>
        <translation>Bit depth:</translation>
    </message>
    <message>
        <source>ビット</source>
        <translation>bits</translation>
    </message>
    <message>
        <source>出力形式:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>ループ位置(&amp;E)</source>
        <translation>Loo&amp;p points</translation>
    </message>
    <message>
        <source>曲全体かループ回数で出力し、フェードアウトがないとき、ループ開始小節から最後までをループとしてファイルに記録します（WAVE の smpl チャンク、LOOPSTART / LOOPLENGTH）。</source>
        <translation>When the whole tune or a number of loops is converted without a fade-out, marks the part from the loop&apos;s start measure to the end as the file&apos;s loop (WAVE&apos;s smpl chunk, LOOPSTART / LOOPLENGTH).</translation>
    </message>
    <message>
        <source>イントロとループを分ける(&amp;J)</source>
        <translation>Split &amp;intro and loop</translation>
    </message>
    <message>
        <source>曲全体かループ回数で出力し、フェードアウトがなく、曲に繰り返す部分があるとき、<byte value="xd"/>
最初からループ開始小節の前までを「ファイル名 (intro)」に、<byte value="xd"/>
ループ開始小節から最後までを「ファイル名 (loop)」に分けて、2 つのファイルに書き出します。</source>
        <translation>When the whole tune or a number of loops is converted without a fade-out and the tune has a loop,<byte value="xd"/>
writes the start up to the loop&apos;s start measure to &quot;file name (intro)&quot;<byte value="xd"/>
and the loop&apos;s start measure to the end to &quot;file name (loop)&quot;: two files.</translation>
    </message>
    <message>
        <source>WAVEに曲名(&amp;N)</source>
        <translation>Title i&amp;n WAVE</translation>
    </message>
    <message>
        <source>WAVE ファイルに曲名とソフト名（LIST/INFO）を書き込みます。ほかの形式には常に書き込みます。</source>
        <translation>Writes the tune&apos;s title and the program&apos;s name into WAVE files (LIST/INFO). The other formats always get them.</translation>
    </message>
    <message>
        <source>ボリュームレベルを変更する(&amp;V)</source>
        <translation>Change the &amp;volume</translation>
    </message>
    <message>
        <source>プログラムの設定</source>
        <translation>Program Settings</translation>
    </message>
    <message>
        <source>最大バッファサイズ:</source>
        <translation>Buffer size:</translation>
    </message>
    <message>
        <source>？</source>
        <translation>?</translation>
    </message>
    <message>
        <source>サンプル</source>
        <translation>samples</translation>
    </message>
    <message>
        <source>ウェイト:</source>
        <translation>Wait:</translation>
    </message>
    <message>
        <source>ミリ秒</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>並列数:</source>
        <translation>Jobs:</translation>
    </message>
    <message>
        <source>曲</source>
        <translation>tunes</translation>
    </message>
    <message>
        <source>変換終了後、ファイル一覧をクリアする(&amp;C)</source>
        <translation>&amp;Clear the file list after converting</translation>
    </message>
    <message>
        <source>1曲変換、変換を中止した場合はクリアされません。</source>
        <translation>Not after Convert Selected, nor after a stopped conversion.</translation>
    </message>
    <message>
        <source>*.ptcop/*.pttune 以外の拡張子を除外(&amp;P)</source>
        <translation>Only add *.&amp;ptcop/*.pttune files</translation>
    </message>
    <message>
        <source>拡張子が *.ptcop/*.pttune のファイルのみ一覧に追加します。</source>
        <translation>Adds only files ending in *.ptcop/*.pttune to the list.</translation>
    </message>
    <message>
        <source> 変換ログ </source>
        <translation> Conversion Log </translation>
    </message>
    <message>
        <source>ファイルに出力(&amp;F)</source>
        <translation>Write to a &amp;file</translation>
    </message>
    <message>
        <source>変換終了後にウィンドウで表示する(&amp;W)</source>
        <translation>Show in a &amp;window after converting</translation>
    </message>
    <message>
        <source>途中で中止した場合も表示する(&amp;A)</source>
        <translation>&amp;Also after a stopped conversion</translation>
    </message>
    <message>
        <source>バージョン</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>著作者</source>
        <translation>Author</translation>
    </message>
    <message>
        <source>クリックするとURLを開きます。</source>
        <translation>Click to open the address.</translation>
    </message>
    <message>
        <source>DLLのバージョン</source>
        <translation>The library&apos;s version</translation>
    </message>
    <message>
        <source>おまかせ</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>低音質 (モノラル / 11025Hz /  8ビット)</source>
        <translation>Low quality (mono / 11025 Hz / 8-bit)</translation>
    </message>
    <message>
        <source>中音質 (ステレオ / 22050Hz / 16ビット)</source>
        <translation>Medium quality (stereo / 22050 Hz / 16-bit)</translation>
    </message>
    <message>
        <source>高音質 (ステレオ / 44100Hz / 16ビット)</source>
        <translation>High quality (stereo / 44100 Hz / 16-bit)</translation>
    </message>
    <message>
        <source>1回だけ繰り返して、最後はフェードアウト</source>
        <translation>Repeat once, then fade out</translation>
    </message>
    <message>
        <source>30秒のみ、最後の5秒はフェードアウト</source>
        <translation>30 seconds, fading out over the last 5</translation>
    </message>
    <message>
        <source>ここに説明が表示されます。</source>
        <translation>A description shows here.</translation>
    </message>
    <message>
        <source>出力ファイル名に曲名を使用する(&amp;R)</source>
        <translation>&amp;Use the tune&apos;s title as the file name</translation>
    </message>
    <message>
        <source>ファイル名に使用できない文字が曲名に含まれている場合は、<byte value="xd"/>
元のファイル名が使用されます。</source>
        <translation>Where the title has characters that a file name cannot hold,<byte value="xd"/>
the tune&apos;s own file name is used.</translation>
    </message>
    <message>
        <source>次の曲名には元のファイル名を使用する(&amp;O)</source>
        <translation>Use the &amp;original file name for these titles:</translation>
    </message>
    <message>
        <source>セクション</source>
        <translation>Section</translation>
    </message>
    <message>
        <source>ロード(&amp;L)</source>
        <translation>&amp;Load</translation>
    </message>
    <message>
        <source>指定したセクションから設定をロードします。</source>
        <translation>Loads the settings from the chosen section.</translation>
    </message>
    <message>
        <source>セーブ(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>指定したセクションに設定をセーブします。</source>
        <translation>Saves the settings into the chosen section.</translation>
    </message>
    <message>
        <source>初期化(&amp;I)</source>
        <translation>&amp;Reset</translation>
    </message>
    <message>
        <source>現在の設定を初期化します。</source>
        <translation>Resets the current settings to their defaults.</translation>
    </message>
    <message>
        <source>起動時(&amp;T)</source>
        <translation>At s&amp;tart</translation>
    </message>
    <message>
        <source>チェックすると、このセクションを起動時にロードします。</source>
        <translation>When checked, this section is loaded at start.</translation>
    </message>
    <message>
        <source>まとめて追加(&amp;D)</source>
        <translation>Add a &amp;Folder</translation>
    </message>
    <message>
        <source>プロパティ(&amp;P)</source>
        <translation>&amp;Properties</translation>
    </message>
    <message>
        <source>ランダム選択(&amp;X)</source>
        <translation>Select at Rando&amp;m</translation>
    </message>
    <message>
        <source>フォントサイズを一時的に変更(&amp;S)</source>
        <translation>Font &amp;Size for Now</translation>
    </message>
    <message>
        <source>%1個</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>1秒間の最大バッファサイズ: 約%1KB</source>
        <translation>Largest buffer per second: about %1 KB</translation>
    </message>
    <message>
        <source>%1〜%2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>一度にバッファに書き込む最大サンプル数を指定します。<byte value="xd"/>
0にすると、サンプリングレートと同じ値が使用されます。<byte value="xd"/>
<byte value="xd"/>
* よくわからなければ、0のままにしてください。<byte value="xd"/>
* 一部の処理では、一時的にバッファサイズが変更されます。</source>
        <translation>The largest number of samples written into the buffer at a time.<byte value="xd"/>
0 uses the sample rate.<byte value="xd"/>
<byte value="xd"/>
* If unsure, leave it at 0.<byte value="xd"/>
* Some steps change the buffer size for a while.</translation>
    </message>
    <message>
        <source>同時に変換する曲の数を指定します。<byte value="xd"/>
0にすると、CPUのコア数と同じ値が使用されます。<byte value="xd"/>
1にすると、1曲ずつ変換します。<byte value="xd"/>
<byte value="xd"/>
* 変換されるファイルとその名前、ログは変わりません。</source>
        <translation>The number of tunes converted at the same time.<byte value="xd"/>
0 uses the number of CPU cores.<byte value="xd"/>
1 converts one tune at a time.<byte value="xd"/>
<byte value="xd"/>
* The files written, their names and the log stay the same.</translation>
    </message>
    <message>
        <source>サンプルをバッファに書き込んだ後、指定した時間のウェイトを入れます。<byte value="xd"/>
単位はミリ秒で、1秒のウェイトを入れたい場合は1000を指定します。<byte value="xd"/>
<byte value="xd"/>
* 曲の内容には影響しません。</source>
        <translation>Waits this long after each write of samples into the buffer.<byte value="xd"/>
The time is in milliseconds: 1000 waits one second.<byte value="xd"/>
<byte value="xd"/>
* It does not change the converted tune.</translation>
    </message>
    <message>
        <source>音質は劣りますが、ファイルサイズの軽量化と変換速度の向上が期待できます。</source>
        <translation>Lower quality, but smaller files and a faster conversion.</translation>
    </message>
    <message>
        <source>ほどよい音質です。</source>
        <translation>A good balance of quality and size.</translation>
    </message>
    <message>
        <source>マシンの性能に自信があれば、こちらを推奨します。</source>
        <translation>Recommended when your computer is fast enough.</translation>
    </message>
    <message>
        <source>%1<byte value="xd"/>
に設定しました。</source>
        <translation>Set to<byte value="xd"/>
%1.</translation>
    </message>
    <message>
        <source>おまかせ設定</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>そのセクションは存在しません。</source>
        <translation>That section does not exist.</translation>
    </message>
    <message>
        <source>色の変更に失敗しました。</source>
        <translation>Could not change the colours.</translation>
    </message>
    <message>
        <source>セクションが選ばれていないため、セーブしませんでした。</source>
        <translation>No section is chosen, so nothing was saved.</translation>
    </message>
    <message>
        <source>「%1」の値「%2」は数値ではありません。<byte value="xd"/>
セーブしませんでした。</source>
        <translation>The value &quot;%2&quot; of &quot;%1&quot; is not a number.<byte value="xd"/>
Nothing was saved.</translation>
    </message>
    <message>
        <source>DLLが見つかりませんでした。ピストンコラージュまたはピストンプレイヤーが<byte value="xd"/>
インストールされているディレクトリを指定してください。</source>
        <translation>The library (DLL) was not found. Choose the folder where<byte value="xd"/>
pxtone Collage or pxtone Player is installed.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>使い方: puchiporo [曲ファイルまたはフォルダ ...] [/s]

曲 (*.ptcop, *.pttune) を WAVE、FLAC、Ogg Vorbis、Opus、MP3 ファイルに
変換します。引数のファイルとフォルダの曲を変換リストに加えて、ウィンドウを
開きます。同じ設定ファイルのウィンドウが開いていれば、そのリストに加えます。
  /s         ウィンドウを開く前に、リストの全曲を変換します。
  --help     この説明を表示します。
  --version  バージョンを表示します。

変換したファイルは曲と同じフォルダ（または設定した出力先）に書き出します。
設定ファイル: %1
ログファイル: %2
合成ライブラリ: %3
</source>
        <translation>Usage: puchiporo [tune file or folder ...] [/s]

Converts tunes (*.ptcop, *.pttune) into WAVE, FLAC, Ogg Vorbis, Opus and MP3
files. Adds the tunes of the files and folders given to the list and opens the
window. If a window of the same settings file is open, adds them to its list.
  /s         converts every tune of the list before the window opens
  --help     shows this help
  --version  shows the version

The converted files are written beside their tunes (or into the output folder set).
Settings file: %1
Log file: %2
Synthesizer library: %3
</translation>
    </message>
    <message>
        <source>puchiporo: no display available; set DISPLAY to run the program.
</source>
        <translation>puchiporo: no display available; set DISPLAY to run the program.
</translation>
    </message>
</context>
</TS>
