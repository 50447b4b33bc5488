// The command line of puchiporo-cli: options named after the window's, read
// into the conversion options of every tune of the batch. A section of the
// settings file gives the starting values; explicit options override it,
// wherever they stand.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "cli/BatchReport.h"
#include "convert/ConversionOptions.h"

struct CliRequest {
    QStringList inputs; // tune files and folders, in order
    // With -o, naming.outputFile is its path (StandardOutputPath for "-"),
    // and naming.outputStreamed is set for a device or a pipe;
    // --existing sets naming.existing.
    ConversionOptions options;
    bool onlyPtfiles = true; // the list's extension rule
    QString logPath;         // empty: no log file
    int jobs = 1;            // processes rendering at once
    Verbosity verbosity = Verbosity::Normal;
    bool help = false;
    bool version = false;
    // For standard error: the section's values that the conversion holds to
    // their ranges; empty when there are none.
    QString warning;
};

struct CliParse {
    std::optional<CliRequest> request;
    QString error; // names the bad option or value; set when request is empty
};

// The open descriptor that `path` names (/dev/stdout, /dev/stderr,
// /dev/fd/N, /proc/self/fd/N), written into as it is; none for other paths.
std::optional<int> DescriptorNamed(const QString& path);

// Reads `arguments` (without the program name). `settingsPath` is the settings
// file that --section reads unless --settings names another; `cores` is the
// default of -j. Decimals on the command line use ".", whatever the locale;
// the log's seconds use `decimalSeparator`, as the window's do.
CliParse ParseCommandLine(const QStringList& arguments, const QString& settingsPath, int cores,
                          QChar decimalSeparator);

// The text of --help: the options of the settings section's table
// (SectionOptionRows), then those of the run.
QString CommandLineHelp();
// The options of the run, which are not in the table, as they are written
// ("-o", "--output", "--existing", ...), in the order of the help.
QStringList RunOptionNames();
