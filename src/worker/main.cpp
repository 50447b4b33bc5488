// puchiporo-worker: a worker process of a batch, started by the window or
// puchiporo-cli with the batch's process number and the library's path; see
// ConversionWorker.h. Not meant to be run by hand.
#include <QFile>
#include <cstdlib>
#include <unistd.h>

#include "common/ProcessSetup.h"
#include "common/Translation.h"
#include "convert/ConversionWorker.h"
#include "convert/StaleFiles.h"

int main(int argc, char** argv) {
    SetUpProcess(RemoveOwnTemporaryFilesNow);
    // The log lines of its tunes in the language of the batch, whose
    // environment it has.
    InstallProgramTranslation();
    if (argc != 3)
        return 2;
    // What the library leaves at exit is no concern of a worker's.
    ::_exit(
        RunConversionWorker(static_cast<pid_t>(std::atol(argv[1])), QFile::decodeName(argv[2])));
}
