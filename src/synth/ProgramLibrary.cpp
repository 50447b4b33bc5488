/*
 * Locates the library in a folder, creates the binding to it and turns the binding's load status
 * into text for the user.
 */
#include "synth/ProgramLibrary.h"

#include "common/ResString.h"

QString ProgramLibraryFileIn(const QString& folder) {
    return (folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')) +
           QLatin1String(ResString::DllFileName);
}

std::unique_ptr<TPxtoneInterface> OpenProgramLibrary(void* ownerWindow, const QString& libraryPath,
                                                     const QString& programFolder) {
    auto binding = std::make_unique<TPxtoneInterface>(ownerWindow, libraryPath, programFolder);
    // Runs whatever the load status is; the caller asks LibraryStatusMessage about that.
    binding->ReadVersion();
    return binding;
}

QString LibraryStatusMessage(const TPxtoneInterface& binding) {
    switch (binding.GetLoadStatus()) {
    case LoadStatus::Ready:
        return QString();
    case LoadStatus::MissingEntryPoint:
        return ResString::DllUnsupportedMessage();
    case LoadStatus::NotLoaded:
        break;
    }
    QString message = ResString::DllNotFoundMessage();
    // Only this message carries the load's own reason, set off by a blank line when there is one.
    if (!binding.LoadFailure.isEmpty())
        message += QStringLiteral("\r\n\r\n") + binding.LoadFailure;
    return message;
}
