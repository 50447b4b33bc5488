// Where a render's file goes and what it is called: the tune's own name
// when wanted and usable, otherwise the source file's base name, plus the
// format's extension (".wav" and so on), with " (n)" added when a file of
// that name already exists.
#pragma once

#include <QString>

#include "convert/ConversionOptions.h"

// The tune name as the library returns it, zero-terminated bytes, decoded by
// the rule of text files (UTF-8 when valid, else CP932); null gives the empty
// name.
QString DecodeTuneName(const char* name);

// False for the empty name, for a name holding any of < > : / ? * " \ |
// as a character of its own (a double-byte character is one character once
// decoded, whatever its second byte), for a name that begins with "." (".",
// "..", a hidden file), and for one whose file name with `extension` is
// longer than a file name can be (NAME_MAX bytes in the file system's
// encoding); true otherwise. `extension` is the output format's.
bool IsUsableTuneName(const QString& name, const QString& extension = QStringLiteral(".wav"));

// Whether the name of a tune's file depends on the tune's own name, which
// only a load of the tune tells: named after the tune, with no output path.
bool NameNeedsTuneName(const NamingOptions& options);

// The tune's name as its title: none when it is the "no name" text that the
// options do not take for a name.
QString TuneTitle(const QString& tuneName, const NamingOptions& options);

// The folder of the output file, ending in "/": the folder of the output
// path when one is given, else the chosen output folder, or the source file's
// own folder. A path without a folder gives the empty folder, the current one.
QString OutputFolderFor(const QString& sourcePath, const NamingOptions& options);

// The output file's name without its extension: the tune's name when the
// options ask for it, it is usable and (with ifNoname) differs from
// nonameText exactly, its control characters and direction marks each made
// "_"; otherwise the source file's name without its folder and its last
// extension.
QString OutputBaseName(const QString& sourcePath, const QString& tuneName,
                       const NamingOptions& options);

// True when anything has the name `path`: a file, a folder, or a link, also
// one that leads nowhere. None of them can be created over.
bool IsTakenName(const QString& path);

// The parts of an output file's name that "(n)" goes between.
struct OutputName {
    QString folder; // as OutputFolderFor gives it
    QString baseName;
    // The format's (".wav" ...), or that of the output path (from its last
    // "." on).
    QString extension;
};

// The name of the output of `sourcePath`: the output path, when the options
// give one, split before the extension of its file name (a leading "." starts
// none); else the folder and base name above, with the format's extension.
OutputName OutputNameFor(const QString& sourcePath, const QString& tuneName,
                         const NamingOptions& options);

// Which file of a tune a name is for: the whole render, or, when the intro
// and the loop are written apart, one of those two.
enum class OutputPart { Whole, Intro, Loop };

// The name of `part` of the output named `whole`: the same folder and
// extension, the base name followed by " (intro)" or " (loop)"
// ("song.wav" gives "song (intro).wav"); `whole` itself for Whole. The
// counter then numbers each part's name on its own ("song (intro) (1).wav").
OutputName PartOutputName(const OutputName& whole, OutputPart part);

// "base.wav" for `number` 0, else "base (number).wav", with `extension` in
// place of ".wav". Where that would be longer than a file name can be
// (NAME_MAX bytes in the file system's encoding), the base name is shortened
// at the end, between two characters as the user sees them, until the number
// and the extension fit: a long name still has a free name to take.
QString NumberedName(const QString& baseName, int number, const QString& extension);

// The first of "base.wav", "base (1).wav", "base (2).wav" ... that no file in
// `folder` (ending in "/", or empty for the current folder) has. With
// `nextNumber`, numbers below it are not tried again (a batch that named
// "base (n).wav" before knows they are taken), and it is set past the number
// given; every name given is still checked on the disk. `extension` takes the
// place of ".wav".
QString FreeOutputFileName(const QString& folder, const QString& baseName,
                           int* nextNumber = nullptr,
                           const QString& extension = QStringLiteral(".wav"));
