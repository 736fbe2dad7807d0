// Implements the shared part of a script download. Reference counting lets the last Release delete
// the request. StartWebStream watches incoming data for a web-stream header and feeds it to an
// OxbelWebStream. GetTexture caches a texture by instance ID. A coroutine wait is a per-frame
// delayed call that resumes the coroutine once the request is done. CreateWWW chooses a local-file
// or network request from the URL.
#define OXBEL_LOG_FILE "Runtime/Network/WWW"
#include "Runtime/Network/WWW.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Graphics/Image/ImageDecoding.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Network/LocalFileWWW.h"
#include "Runtime/Network/iPhoneWWW.h"
#include "Runtime/Serialize/OxbelWebHeader.h"
#include "Runtime/Serialize/OxbelWebStream.h"
#include "Runtime/Utilities/FileUtilities.h"

namespace
{
// The record of a coroutine waiting for a download.
struct CoroutineWait
{
    // A reference to the request is held for the life of the wait (retained when scheduled,
    // released in EndCoroutineWait).
    WWW* request;
    WWW::ResumeFunction* resume;
    void* coroutine;
    WWW::CleanupFunction* cleanup;
};

// Every frame update, not in the frame that scheduled it.
const int kEveryFrameMode = DelayedCallManager::kRunDynamicFrame | DelayedCallManager::kWaitForNextFrame;

void EndCoroutineWait(void* userData)
{
    CoroutineWait* wait = static_cast<CoroutineWait*>(userData);
    // The request is released before cleanup runs and is not touched afterwards, since this may
    // have been the last reference.
    wait->request->Release();
    if (wait->cleanup)
        wait->cleanup(wait->coroutine);
    delete wait;
}

bool IsWaitOf(void* callUserData, void* wait)
{
    // Matches only this wait's call, so cancelling leaves the behaviour's other delayed calls in
    // place.
    return callUserData == wait;
}
} // namespace

WWW::~WWW()
{
    // Drops the reference taken when the stream was created.
    if (m_Stream)
        m_Stream->Release();
}

void WWW::Retain()
{
    Mutex::AutoLock lock(m_RefCountMutex);
    ++m_RefCount;
}

void WWW::Release()
{
    {
        Mutex::AutoLock lock(m_RefCountMutex);
        if (--m_RefCount > 0)
            return;
    }
    // The lock's scope ends first, because deleting the object destroys its mutex.
    delete this;
}

void WWW::SetThreadPriority(int kind)
{
    // The priority is kept so that a stream created later starts with it.
    m_ThreadPriority = kind;
    if (m_Stream)
        m_Stream->SetThreadPriority(kind);
}

void WWW::StopStreamThread()
{
    if (m_Stream)
        m_Stream->StopThread();
}

void WWW::StartWebStream(bool final)
{
    // The header is parsed on each call until it has been decided. While it is incomplete, parsing
    // is retried with more data, unless the download is final.
    if (!m_IsStreamStarted)
    {
        OxbelWebHeader header;
        int result = ParseOxbelWebHeader(header, GetData(), GetData() + GetSize());
        if (result == kOxbelWebParsed)
        {
            m_Stream = OxbelWebStream::Create(nullptr, 0);
            m_Stream->SetThreadPriority(m_ThreadPriority);
            m_Stream->Retain();
        }
        // Data too short to tell by the end of the download is plain data too.
        m_IsStreamStarted = result != kOxbelWebIncomplete || final;
    }
    if (!m_Stream)
        return;
    // The stream takes int lengths.
    const size_t kMaxFeed = 1 << 30;
    // Data is fed in 1 GiB pieces. For example, 2.5 GiB unfed goes as 1 GiB, 1 GiB, then 0.5 GiB
    // carrying the final flag.
    while (GetSize() - m_BytesFed > kMaxFeed)
    {
        m_Stream->Feed(GetData() + m_BytesFed, static_cast<int>(kMaxFeed), false);
        m_BytesFed += kMaxFeed;
    }
    // This runs even with no new bytes, so the final flag always reaches the stream.
    m_Stream->Feed(GetData() + m_BytesFed, static_cast<int>(GetSize() - m_BytesFed), final);
    m_BytesFed = GetSize();
}

Texture2D* WWW::GetTexture()
{
    Texture2D* texture = DynamicCastByClassID<Texture2D>(InstanceIDToObject(m_TextureID));
    if (!texture)
    {
        texture = static_cast<Texture2D*>(Produce(ClassID(Texture2D), 0, nullptr, kCreateObjectDefault));
        texture->Reset();
        texture->DidLoad(kDidLoadCreated);
        m_TextureID = texture->GetInstanceID();
        // A replacement texture (made when scripts destroyed the old one) has to be filled again.
        m_IsTextureComplete = false;
    }
    if (m_IsTextureComplete)
        return texture;
    if (IsDone())
        LoadImageIntoTexture(*texture, GetData(), GetSize());
    else
        LoadErrorImageIntoTexture(*texture);
    // Until the download is done, each call reloads the error picture; once done, the image is
    // decoded once and later calls return at once.
    m_IsTextureComplete = IsDone();
    return texture;
}

void WWW::ScheduleCoroutineResume(WWW* request, ResumeFunction* resume, Object* behaviour, void* coroutine,
                                  CleanupFunction* cleanup)
{
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    if (!calls)
    {
        // With no delayed-call manager the coroutine never resumes; only its cleanup runs.
        if (cleanup)
            cleanup(coroutine);
        return;
    }
    request->Retain();
    CoroutineWait* wait = new CoroutineWait{request, resume, coroutine, cleanup};
    calls->CallDelayed(&CoroutineResumePoll, behaviour, -1.0F, wait, -1.0F, &EndCoroutineWait, kEveryFrameMode);
}

void WWW::CoroutineResumePoll(Object* behaviour, void* userData)
{
    CoroutineWait* wait = static_cast<CoroutineWait*>(userData);
    // Polled each frame, returning while the download is still running.
    if (!wait->request->IsDone())
        return;
    wait->resume(behaviour, wait->coroutine);
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCallDelayed(behaviour, &CoroutineResumePoll, &IsWaitOf, wait);
}

WWW* CreateWWW(const std::string& url, const unsigned char* postData, int postLength,
               const std::map<std::string, std::string>& headers)
{
    if (!LocalFileWWW::LocalPathOfURL(url).empty())
        return new LocalFileWWW(url);
    return new iPhoneWWW(url, postData, postLength, headers);
}
