// A stand-in for the synthesizer library inside the test program: it points a
// binding's entry points at functions that record every call with its
// arguments and answer as scripted. Vomit fills frames with a byte pattern
// that runs on over the whole render (byte k of the data is k mod 251), so a
// test can tell a lost, repeated or misplaced chunk from the file alone.
#pragma once

#include <QByteArray>
#include <QStringList>
#include <cstdint>
#include <functional>

class TPxtoneInterface;

class FakeLibrary {
public:
    // One fake at a time; it answers the binding's calls while it lives.
    FakeLibrary();
    ~FakeLibrary();
    FakeLibrary(const FakeLibrary&) = delete;
    FakeLibrary& operator=(const FakeLibrary&) = delete;

    // Points every entry point of `binding` at this fake, with a version that
    // takes the three-argument start.
    void Bind(TPxtoneInterface& binding);

    // Calls as text: "SetLoop(-1)", "Reset(1234,2,44100,16,0,0,0)",
    // "Tune_Start(0,1500,100)", "Vomit(22050)", "Fadeout(2000)@176400" (the
    // frames rendered before the call), "Tune_Load(/path)" ...
    QStringList calls;
    // Only the calls whose text starts with one of `prefixes`.
    QStringList callsStartingWith(const QStringList& prefixes) const;

    // Answers.
    int32_t beatCount = 4;
    float tempo = 120.0f;
    int32_t beatClock = 480;
    int32_t measures = 8;
    int32_t playMeas = 8;
    int32_t repeatMeas = 0;
    QByteArray name; // what GetName returns
    // Runs after each Vomit with the frames rendered so far.
    std::function<void(int64_t framesDone)> afterVomit;

    int64_t framesDone = 0;
    int32_t bytesPerFrame = 4; // from the last Reset
    uint64_t bytesDone = 0;

    // The byte that the fake writes at offset `k` of the sample data.
    static char PatternByte(uint64_t k) { return static_cast<char>(k % 251); }
};
