<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="ja">
<context>
    <name>BatchController</name>
    <message>
        <source>（%1）</source>
        <translation>（%1）</translation>
    </message>
    <message>
        <source>%1を変換中..</source>
        <translation>%1を変換中..</translation>
    </message>
</context>
<context>
    <name>FolderChooserTitle</name>
    <message>
        <source>さあ、</source>
        <translation>さあ、</translation>
    </message>
    <message>
        <source>もし、</source>
        <translation>もし、</translation>
    </message>
    <message>
        <source>・・・</source>
        <translation>・・・</translation>
    </message>
    <message>
        <source>選択</source>
        <translation>選択</translation>
    </message>
    <message>
        <source>選択したら [ OK ] ボタン を押</source>
        <translation>選択したら [ OK ] ボタン を押</translation>
    </message>
    <message>
        <source>してください</source>
        <translation>してください</translation>
    </message>
    <message>
        <source>します</source>
        <translation>します</translation>
    </message>
    <message>
        <source>してみましょう</source>
        <translation>してみましょう</translation>
    </message>
    <message>
        <source>%1%2%3。</source>
        <translation>%1%2%3。</translation>
    </message>
</context>
<context>
    <name>StartUp</name>
    <message>
        <source>新しいバージョンの設定ファイルを読み込みました。<byte value="xd"/>
正常に動作しない可能性があります。</source>
        <translation>新しいバージョンの設定ファイルを読み込みました。<byte value="xd"/>
正常に動作しない可能性があります。</translation>
    </message>
    <message>
        <source>お知らせ</source>
        <translation>お知らせ</translation>
    </message>
    <message>
        <source>ぷちぽろ</source>
        <translation>ぷちぽろ</translation>
    </message>
</context>
<context>
    <name>TfrmCalc</name>
    <message>
        <source>時間計算マシ～ン</source>
        <translation>時間計算マシ～ン</translation>
    </message>
    <message>
        <source>合計小節:</source>
        <translation>合計小節:</translation>
    </message>
    <message>
        <source>ループ開始小節:</source>
        <translation>ループ開始小節:</translation>
    </message>
    <message>
        <source>ループ回数:</source>
        <translation>ループ回数:</translation>
    </message>
    <message>
        <source>拍子:</source>
        <translation>拍子:</translation>
    </message>
    <message>
        <source>テンポ:</source>
        <translation>テンポ:</translation>
    </message>
    <message>
        <source>フェードアウト秒:</source>
        <translation>フェードアウト秒:</translation>
    </message>
    <message>
        <source>* 値を入力して Enter で確定</source>
        <translation>* 値を入力して Enter で確定</translation>
    </message>
    <message>
        <source>閉じる(&amp;C)</source>
        <translation>閉じる(&amp;C)</translation>
    </message>
    <message>
        <source>リセット(&amp;R)</source>
        <translation>リセット(&amp;R)</translation>
    </message>
    <message>
        <source>ここに計算結果が表示されます。</source>
        <translation>ここに計算結果が表示されます。</translation>
    </message>
    <message>
        <source>%1秒（約%2分）</source>
        <translation>%1秒（約%2分）</translation>
    </message>
</context>
<context>
    <name>TfrmLog</name>
    <message>
        <source>ログ</source>
        <translation>ログ</translation>
    </message>
</context>
<context>
    <name>TfrmSorvMain</name>
    <message>
        <source>なし</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>設定ファイル</source>
        <translation>設定ファイル</translation>
    </message>
    <message>
        <source>ログファイル</source>
        <translation>ログファイル</translation>
    </message>
    <message>
        <source>変換を中止しました。</source>
        <translation>変換を中止しました。</translation>
    </message>
    <message>
        <source>変換しなかった曲があります。</source>
        <translation>変換しなかった曲があります。</translation>
    </message>
    <message>
        <source>ログを出力できませんでした。<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
%2</source>
        <translation>ログを出力できませんでした。<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>名前を読み取れないファイルが%1個あったため、一覧に追加しませんでした。</source>
        <translation>名前を読み取れないファイルが%1個あったため、一覧に追加しませんでした。</translation>
    </message>
    <message>
        <source>ピストンコラージュ ファイル (*.ptcop/*.pttune)|*.ptcop;*.pttune;</source>
        <translation>ピストンコラージュ ファイル (*.ptcop/*.pttune)|*.ptcop;*.pttune;</translation>
    </message>
    <message>
        <source>プレイリストを保存できませんでした。<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
%2</source>
        <translation>プレイリストを保存できませんでした。<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>ファイル一覧をクリアしてもよろしいですか？</source>
        <translation>ファイル一覧をクリアしてもよろしいですか？</translation>
    </message>
    <message>
        <source>確認</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>パスとして長すぎる行が%1行あったため、一覧に追加しませんでした。</source>
        <translation>パスとして長すぎる行が%1行あったため、一覧に追加しませんでした。</translation>
    </message>
    <message>
        <source>「%1」を削除(&amp;R)</source>
        <translation>「%1」を削除(&amp;R)</translation>
    </message>
    <message>
        <source>「%1」を変換(&amp;O)</source>
        <translation>「%1」を変換(&amp;O)</translation>
    </message>
    <message>
        <source>変換</source>
        <translation>変換</translation>
    </message>
    <message>
        <source>演奏時間</source>
        <translation>演奏時間</translation>
    </message>
    <message>
        <source>出力先 / 音質</source>
        <translation>出力先 / 音質</translation>
    </message>
    <message>
        <source>プログラム</source>
        <translation>プログラム</translation>
    </message>
    <message>
        <source>ファイル名</source>
        <translation>ファイル名</translation>
    </message>
    <message>
        <source>バージョン情報</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>追加(&amp;A)</source>
        <translation>追加(&amp;A)</translation>
    </message>
    <message>
        <source>削除(&amp;R)</source>
        <translation>削除(&amp;R)</translation>
    </message>
    <message>
        <source>クリア(&amp;C)</source>
        <translation>クリア(&amp;C)</translation>
    </message>
    <message>
        <source>プレイリストを読み込みます。</source>
        <translation>プレイリストを読み込みます。</translation>
    </message>
    <message>
        <source>プレイリストを保存します。</source>
        <translation>プレイリストを保存します。</translation>
    </message>
    <message>
        <source>全曲変換(&amp;G)</source>
        <translation>全曲変換(&amp;G)</translation>
    </message>
    <message>
        <source>ファイル一覧に登録されているファイルをすべて変換します。</source>
        <translation>ファイル一覧に登録されているファイルをすべて変換します。</translation>
    </message>
    <message>
        <source>1曲変換(&amp;O)</source>
        <translation>1曲変換(&amp;O)</translation>
    </message>
    <message>
        <source>ファイル一覧で選択中のファイルのみ変換します。</source>
        <translation>ファイル一覧で選択中のファイルのみ変換します。</translation>
    </message>
    <message>
        <source>中止(&amp;X)</source>
        <translation>中止(&amp;X)</translation>
    </message>
    <message>
        <source>変換処理を中止します。</source>
        <translation>変換処理を中止します。</translation>
    </message>
    <message>
        <source>一覧に登録されているファイルの個数です。</source>
        <translation>一覧に登録されているファイルの個数です。</translation>
    </message>
    <message>
        <source>0000000個</source>
        <translation>0000000個</translation>
    </message>
    <message>
        <source>完了</source>
        <translation>完了</translation>
    </message>
    <message>
        <source> 演奏時間 </source>
        <translation> 演奏時間 </translation>
    </message>
    <message>
        <source>最初から最後まで</source>
        <translation>最初から最後まで</translation>
    </message>
    <message>
        <source>ループ回数で指定する</source>
        <translation>ループ回数で指定する</translation>
    </message>
    <message>
        <source>回</source>
        <translation>回</translation>
    </message>
    <message>
        <source>直接指定する</source>
        <translation>直接指定する</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>フェードイン時間:</source>
        <translation>フェードイン時間:</translation>
    </message>
    <message>
        <source> フェードアウト </source>
        <translation> フェードアウト </translation>
    </message>
    <message>
        <source>しない</source>
        <translation>しない</translation>
    </message>
    <message>
        <source>直前</source>
        <translation>直前</translation>
    </message>
    <message>
        <source>追加</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>秒後に</source>
        <translation>秒後に</translation>
    </message>
    <message>
        <source>秒間</source>
        <translation>秒間</translation>
    </message>
    <message>
        <source>「時間計算マシ～ン」を開く(&amp;C)</source>
        <translation>「時間計算マシ～ン」を開く(&amp;C)</translation>
    </message>
    <message>
        <source>出力先を指定する(&amp;O)</source>
        <translation>出力先を指定する(&amp;O)</translation>
    </message>
    <message>
        <source>オフの場合は、変換元と同じディレクトリに出力します。</source>
        <translation>オフの場合は、変換元と同じディレクトリに出力します。</translation>
    </message>
    <message>
        <source>参照(&amp;D)</source>
        <translation>参照(&amp;D)</translation>
    </message>
    <message>
        <source>チャンネル:</source>
        <translation>チャンネル:</translation>
    </message>
    <message>
        <source>サンプリングレート:</source>
        <translation>サンプリングレート:</translation>
    </message>
    <message>
        <source>サンプルビット:</source>
        <translation>サンプルビット:</translation>
    </message>
    <message>
        <source>ビット</source>
        <translation>ビット</translation>
    </message>
    <message>
        <source>出力形式:</source>
        <translation>出力形式:</translation>
    </message>
    <message>
        <source>ループ位置(&amp;E)</source>
        <translation>ループ位置(&amp;E)</translation>
    </message>
    <message>
        <source>曲全体かループ回数で出力し、フェードアウトがないとき、ループ開始小節から最後までをループとしてファイルに記録します（WAVE の smpl チャンク、LOOPSTART / LOOPLENGTH）。</source>
        <translation>曲全体かループ回数で出力し、フェードアウトがないとき、ループ開始小節から最後までをループとしてファイルに記録します（WAVE の smpl チャンク、LOOPSTART / LOOPLENGTH）。</translation>
    </message>
    <message>
        <source>イントロとループを分ける(&amp;J)</source>
        <translation>イントロとループを分ける(&amp;J)</translation>
    </message>
    <message>
        <source>曲全体かループ回数で出力し、フェードアウトがなく、曲に繰り返す部分があるとき、<byte value="xd"/>
最初からループ開始小節の前までを「ファイル名 (intro)」に、<byte value="xd"/>
ループ開始小節から最後までを「ファイル名 (loop)」に分けて、2 つのファイルに書き出します。</source>
        <translation>曲全体かループ回数で出力し、フェードアウトがなく、曲に繰り返す部分があるとき、<byte value="xd"/>
最初からループ開始小節の前までを「ファイル名 (intro)」に、<byte value="xd"/>
ループ開始小節から最後までを「ファイル名 (loop)」に分けて、2 つのファイルに書き出します。</translation>
    </message>
    <message>
        <source>WAVEに曲名(&amp;N)</source>
        <translation>WAVEに曲名(&amp;N)</translation>
    </message>
    <message>
        <source>WAVE ファイルに曲名とソフト名（LIST/INFO）を書き込みます。ほかの形式には常に書き込みます。</source>
        <translation>WAVE ファイルに曲名とソフト名（LIST/INFO）を書き込みます。ほかの形式には常に書き込みます。</translation>
    </message>
    <message>
        <source>ボリュームレベルを変更する(&amp;V)</source>
        <translation>ボリュームレベルを変更する(&amp;V)</translation>
    </message>
    <message>
        <source>プログラムの設定</source>
        <translation>プログラムの設定</translation>
    </message>
    <message>
        <source>最大バッファサイズ:</source>
        <translation>最大バッファサイズ:</translation>
    </message>
    <message>
        <source>？</source>
        <translation>？</translation>
    </message>
    <message>
        <source>サンプル</source>
        <translation>サンプル</translation>
    </message>
    <message>
        <source>ウェイト:</source>
        <translation>ウェイト:</translation>
    </message>
    <message>
        <source>ミリ秒</source>
        <translation>ミリ秒</translation>
    </message>
    <message>
        <source>並列数:</source>
        <translation>並列数:</translation>
    </message>
    <message>
        <source>曲</source>
        <translation>曲</translation>
    </message>
    <message>
        <source>変換終了後、ファイル一覧をクリアする(&amp;C)</source>
        <translation>変換終了後、ファイル一覧をクリアする(&amp;C)</translation>
    </message>
    <message>
        <source>1曲変換、変換を中止した場合はクリアされません。</source>
        <translation>1曲変換、変換を中止した場合はクリアされません。</translation>
    </message>
    <message>
        <source>*.ptcop/*.pttune 以外の拡張子を除外(&amp;P)</source>
        <translation>*.ptcop/*.pttune 以外の拡張子を除外(&amp;P)</translation>
    </message>
    <message>
        <source>拡張子が *.ptcop/*.pttune のファイルのみ一覧に追加します。</source>
        <translation>拡張子が *.ptcop/*.pttune のファイルのみ一覧に追加します。</translation>
    </message>
    <message>
        <source> 変換ログ </source>
        <translation> 変換ログ </translation>
    </message>
    <message>
        <source>ファイルに出力(&amp;F)</source>
        <translation>ファイルに出力(&amp;F)</translation>
    </message>
    <message>
        <source>変換終了後にウィンドウで表示する(&amp;W)</source>
        <translation>変換終了後にウィンドウで表示する(&amp;W)</translation>
    </message>
    <message>
        <source>途中で中止した場合も表示する(&amp;A)</source>
        <translation>途中で中止した場合も表示する(&amp;A)</translation>
    </message>
    <message>
        <source>バージョン</source>
        <translation>バージョン</translation>
    </message>
    <message>
        <source>著作者</source>
        <translation>著作者</translation>
    </message>
    <message>
        <source>クリックするとURLを開きます。</source>
        <translation>クリックするとURLを開きます。</translation>
    </message>
    <message>
        <source>DLLのバージョン</source>
        <translation>DLLのバージョン</translation>
    </message>
    <message>
        <source>おまかせ</source>
        <translation>おまかせ</translation>
    </message>
    <message>
        <source>低音質 (モノラル / 11025Hz /  8ビット)</source>
        <translation>低音質 (モノラル / 11025Hz /  8ビット)</translation>
    </message>
    <message>
        <source>中音質 (ステレオ / 22050Hz / 16ビット)</source>
        <translation>中音質 (ステレオ / 22050Hz / 16ビット)</translation>
    </message>
    <message>
        <source>高音質 (ステレオ / 44100Hz / 16ビット)</source>
        <translation>高音質 (ステレオ / 44100Hz / 16ビット)</translation>
    </message>
    <message>
        <source>1回だけ繰り返して、最後はフェードアウト</source>
        <translation>1回だけ繰り返して、最後はフェードアウト</translation>
    </message>
    <message>
        <source>30秒のみ、最後の5秒はフェードアウト</source>
        <translation>30秒のみ、最後の5秒はフェードアウト</translation>
    </message>
    <message>
        <source>ここに説明が表示されます。</source>
        <translation>ここに説明が表示されます。</translation>
    </message>
    <message>
        <source>出力ファイル名に曲名を使用する(&amp;R)</source>
        <translation>出力ファイル名に曲名を使用する(&amp;R)</translation>
    </message>
    <message>
        <source>ファイル名に使用できない文字が曲名に含まれている場合は、<byte value="xd"/>
元のファイル名が使用されます。</source>
        <translation>ファイル名に使用できない文字が曲名に含まれている場合は、<byte value="xd"/>
元のファイル名が使用されます。</translation>
    </message>
    <message>
        <source>次の曲名には元のファイル名を使用する(&amp;O)</source>
        <translation>次の曲名には元のファイル名を使用する(&amp;O)</translation>
    </message>
    <message>
        <source>セクション</source>
        <translation>セクション</translation>
    </message>
    <message>
        <source>ロード(&amp;L)</source>
        <translation>ロード(&amp;L)</translation>
    </message>
    <message>
        <source>指定したセクションから設定をロードします。</source>
        <translation>指定したセクションから設定をロードします。</translation>
    </message>
    <message>
        <source>セーブ(&amp;S)</source>
        <translation>セーブ(&amp;S)</translation>
    </message>
    <message>
        <source>指定したセクションに設定をセーブします。</source>
        <translation>指定したセクションに設定をセーブします。</translation>
    </message>
    <message>
        <source>初期化(&amp;I)</source>
        <translation>初期化(&amp;I)</translation>
    </message>
    <message>
        <source>現在の設定を初期化します。</source>
        <translation>現在の設定を初期化します。</translation>
    </message>
    <message>
        <source>起動時(&amp;T)</source>
        <translation>起動時(&amp;T)</translation>
    </message>
    <message>
        <source>チェックすると、このセクションを起動時にロードします。</source>
        <translation>チェックすると、このセクションを起動時にロードします。</translation>
    </message>
    <message>
        <source>まとめて追加(&amp;D)</source>
        <translation>まとめて追加(&amp;D)</translation>
    </message>
    <message>
        <source>プロパティ(&amp;P)</source>
        <translation>プロパティ(&amp;P)</translation>
    </message>
    <message>
        <source>ランダム選択(&amp;X)</source>
        <translation>ランダム選択(&amp;X)</translation>
    </message>
    <message>
        <source>フォントサイズを一時的に変更(&amp;S)</source>
        <translation>フォントサイズを一時的に変更(&amp;S)</translation>
    </message>
    <message>
        <source>%1個</source>
        <translation>%1個</translation>
    </message>
    <message>
        <source>1秒間の最大バッファサイズ: 約%1KB</source>
        <translation>1秒間の最大バッファサイズ: 約%1KB</translation>
    </message>
    <message>
        <source>%1〜%2</source>
        <translation>%1〜%2</translation>
    </message>
    <message>
        <source>一度にバッファに書き込む最大サンプル数を指定します。<byte value="xd"/>
0にすると、サンプリングレートと同じ値が使用されます。<byte value="xd"/>
<byte value="xd"/>
* よくわからなければ、0のままにしてください。<byte value="xd"/>
* 一部の処理では、一時的にバッファサイズが変更されます。</source>
        <translation>一度にバッファに書き込む最大サンプル数を指定します。<byte value="xd"/>
0にすると、サンプリングレートと同じ値が使用されます。<byte value="xd"/>
<byte value="xd"/>
* よくわからなければ、0のままにしてください。<byte value="xd"/>
* 一部の処理では、一時的にバッファサイズが変更されます。</translation>
    </message>
    <message>
        <source>同時に変換する曲の数を指定します。<byte value="xd"/>
0にすると、CPUのコア数と同じ値が使用されます。<byte value="xd"/>
1にすると、1曲ずつ変換します。<byte value="xd"/>
<byte value="xd"/>
* 変換されるファイルとその名前、ログは変わりません。</source>
        <translation>同時に変換する曲の数を指定します。<byte value="xd"/>
0にすると、CPUのコア数と同じ値が使用されます。<byte value="xd"/>
1にすると、1曲ずつ変換します。<byte value="xd"/>
<byte value="xd"/>
* 変換されるファイルとその名前、ログは変わりません。</translation>
    </message>
    <message>
        <source>サンプルをバッファに書き込んだ後、指定した時間のウェイトを入れます。<byte value="xd"/>
単位はミリ秒で、1秒のウェイトを入れたい場合は1000を指定します。<byte value="xd"/>
<byte value="xd"/>
* 曲の内容には影響しません。</source>
        <translation>サンプルをバッファに書き込んだ後、指定した時間のウェイトを入れます。<byte value="xd"/>
単位はミリ秒で、1秒のウェイトを入れたい場合は1000を指定します。<byte value="xd"/>
<byte value="xd"/>
* 曲の内容には影響しません。</translation>
    </message>
    <message>
        <source>音質は劣りますが、ファイルサイズの軽量化と変換速度の向上が期待できます。</source>
        <translation>音質は劣りますが、ファイルサイズの軽量化と変換速度の向上が期待できます。</translation>
    </message>
    <message>
        <source>ほどよい音質です。</source>
        <translation>ほどよい音質です。</translation>
    </message>
    <message>
        <source>マシンの性能に自信があれば、こちらを推奨します。</source>
        <translation>マシンの性能に自信があれば、こちらを推奨します。</translation>
    </message>
    <message>
        <source>%1<byte value="xd"/>
に設定しました。</source>
        <translation>%1<byte value="xd"/>
に設定しました。</translation>
    </message>
    <message>
        <source>おまかせ設定</source>
        <translation>おまかせ設定</translation>
    </message>
    <message>
        <source>そのセクションは存在しません。</source>
        <translation>そのセクションは存在しません。</translation>
    </message>
    <message>
        <source>色の変更に失敗しました。</source>
        <translation>色の変更に失敗しました。</translation>
    </message>
    <message>
        <source>セクションが選ばれていないため、セーブしませんでした。</source>
        <translation>セクションが選ばれていないため、セーブしませんでした。</translation>
    </message>
    <message>
        <source>「%1」の値「%2」は数値ではありません。<byte value="xd"/>
セーブしませんでした。</source>
        <translation>「%1」の値「%2」は数値ではありません。<byte value="xd"/>
セーブしませんでした。</translation>
    </message>
    <message>
        <source>DLLが見つかりませんでした。ピストンコラージュまたはピストンプレイヤーが<byte value="xd"/>
インストールされているディレクトリを指定してください。</source>
        <translation>DLLが見つかりませんでした。ピストンコラージュまたはピストンプレイヤーが<byte value="xd"/>
インストールされているディレクトリを指定してください。</translation>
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
        <translation>使い方: puchiporo [曲ファイルまたはフォルダ ...] [/s]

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
</translation>
    </message>
    <message>
        <source>puchiporo: no display available; set DISPLAY to run the program.
</source>
        <translation>puchiporo: ディスプレイがありません。DISPLAY を設定してから起動してください。
</translation>
    </message>
</context>
</TS>
