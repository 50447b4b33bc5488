#include "convert/ConversionOptions.h"

#include <QFileInfo>

BatchRefusal RefuseBatch(const ConversionOptions& options) {
    if (options.naming.useOutputFolder && !QFileInfo(options.naming.outputFolder).isDir())
        return BatchRefusal::OutputFolderMissing;
    if (options.channels == 0 || options.sampleRate == 0 || options.bitsPerSample == 0)
        return BatchRefusal::FormatNotChosen;
    return BatchRefusal::None;
}
