#pragma once
#include <memory>
#include <string>

#include "Runtime/Threads/Thread.h"

class OxbelWebStream;

// Runs the player from a web stream file instead of a data folder: the file is fed to a web stream from a
// feeder thread, in pieces as a download would arrive, and the stream registers every published file with the
// persistent manager, so levels load from the decompressed data as their share of the stream completes.
// Created once the persistent manager exists; deleted before it goes. Main thread.
class StreamedDataFile
{
public:
    StreamedDataFile();
    ~StreamedDataFile();
    StreamedDataFile(const StreamedDataFile&) = delete;
    StreamedDataFile& operator=(const StreamedDataFile&) = delete;

    // Starts reading path; false (reported) when it cannot be opened.
    bool Open(const std::string& path);
    // Publishes levels until the first one (the global managers and the first scene) is ready. False, with the
    // stream's error reported, when the stream fails first.
    bool WaitForFirstLevel();
    // Once per frame: reports the stream's error the first time it is seen, so a stream that fails after its
    // first level does not end silently.
    void ReportError();

private:
    static void* FeedThread(void* self);
    void Feed();

    std::string m_Path;
    OxbelWebStream* m_Stream = nullptr;
    bool m_IsErrorReported = false;
    Thread m_FeedThread;
};
