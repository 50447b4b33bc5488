// Writes the project's own tune files: the built-in test tune and the example.
// Run after a change of the tune format:
//     cmake --build <build> --target update_tunes
#include "tools/TuneWriter.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <source folder>\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);

    // Four measures of 4/4 at 120 BPM (8 seconds), looping from measure 1.
    TuneWriter test;
    test.tag = "PTTUNE--20071119";
    test.version = 915;
    test.resolution = 480;
    test.beats = 4;
    test.tempo = 120.0f;
    test.repeat = 1 * 4 * 480;
    test.last = 4 * 4 * 480;
    test.name = "Sound Check";

    // Eight measures of 3/4 at 150 BPM (9.6 seconds), looping from measure 2.
    TuneWriter demo;
    demo.tag = "PTCOLLAGE-071119";
    demo.version = 918;
    demo.resolution = 96;
    demo.beats = 3;
    demo.tempo = 150.0f;
    demo.repeat = 2 * 3 * 96;
    demo.last = 8 * 3 * 96;
    demo.name = "Demo Waltz";

    const bool ok = test.writeTo(root + "/resources/test.pttune") &&
                    demo.writeTo(root + "/examples/demo.ptcop");
    if (!ok) {
        std::fprintf(stderr, "%s: could not write the tunes\n", argv[0]);
    }
    return ok ? 0 : 1;
}
