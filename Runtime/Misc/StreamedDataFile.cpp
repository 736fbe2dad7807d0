// Plays data from a web stream file. Open starts a feeder thread that reads the file in 64 KB
// pieces into the stream and then signals its end. Meanwhile the main thread polls the stream in
// WaitForFirstLevel and reports any stream error once. The stream is retained in Open and released
// in the destructor, after the feeder thread has been waited for.
#define OXBEL_LOG_FILE "Runtime/Misc/StreamedDataFile"
#include "Runtime/Misc/StreamedDataFile.h"

#include <vector>

#include "Runtime/Serialize/OxbelWebStream.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const int kFeedPieceSize = 64 * 1024;
const double kWaitInterval = 0.005;
} // namespace

StreamedDataFile::StreamedDataFile() = default;

StreamedDataFile::~StreamedDataFile()
{
    if (!m_Stream)
        return;
    // The feeder thread still writes to m_Stream, so it must end before the stream is released.
    m_FeedThread.WaitForExit(true);
    m_Stream->Release();
}

bool StreamedDataFile::Open(const std::string& path)
{
    RETURN_IF(!IsRegularFile(path), false, "The data stream \"%s\" was not found.", path.c_str());
    m_Path = path;
    m_Stream = OxbelWebStream::Create(nullptr, 0);
    m_Stream->Retain();
    m_Stream->SetRegisterFiles(true);
    // The thread starts only after m_Stream exists, because Feed uses it at once.
    m_FeedThread.Run(&FeedThread, this);
    return true;
}

void* StreamedDataFile::FeedThread(void* self)
{
    static_cast<StreamedDataFile*>(self)->Feed();
    return nullptr;
}

void StreamedDataFile::Feed()
{
    File file;
    std::vector<unsigned char> piece(kFeedPieceSize);
    int position = 0;
    if (file.Open(m_Path, File::kReadPermission))
    {
        while (!m_FeedThread.IsQuitSignaled())
        {
            // Reads continue from the byte offset reached so far. Only a zero or negative read, or
            // a quit signal, ends the loop; the end-of-stream feed follows either way.
            int read = file.Read(position, piece.data(), kFeedPieceSize);
            if (read <= 0)
                break;
            m_Stream->Feed(piece.data(), read, false);
            position += read;
        }
    }
    // A file that ends early or cannot be read ends the stream with its length error.
    m_Stream->Feed(nullptr, 0, true);
}

bool StreamedDataFile::WaitForFirstLevel()
{
    // IsDone is read before Update, so a stream that was already complete gets one last Update to
    // publish a level before the loop gives up.
    while (m_Stream->GetLevelsReady() == 0 && !m_Stream->GetError())
    {
        bool done = m_Stream->IsDone();
        m_Stream->Update();
        if (done && m_Stream->GetLevelsReady() == 0)
            break;
        Thread::Sleep(kWaitInterval);
    }
    ReportError();
    return m_Stream->GetLevelsReady() > 0;
}

void StreamedDataFile::ReportError()
{
    const char* error = m_Stream ? m_Stream->GetError() : nullptr;
    // m_IsErrorReported limits the message to one per stream, even though this runs every frame.
    if (!error || m_IsErrorReported)
        return;
    m_IsErrorReported = true;
    ErrorString(Format("The data stream \"%s\" cannot be played: %s", m_Path.c_str(), error));
}
