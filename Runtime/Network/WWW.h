#pragma once
#include <cstddef>
#include <map>
#include <string>

#include "Runtime/Threads/Mutex.h"

class Object;
class OxbelWebStream;
class Texture2D;

// A download that scripts start with the managed WWW class: reference counted (the managed object holds one
// reference, each waiting coroutine another), its bytes arriving on the main thread. Data that turns out to be a
// web stream is handed to an OxbelWebStream as it arrives. A coroutine that yields the download resumes in the
// first frame after it is done. The request kind decides where the bytes come from (CreateWWW).
class WWW
{
public:
    typedef void ResumeFunction(Object* behaviour, void* coroutine);
    typedef void CleanupFunction(void* data);

    // Request kinds.
    enum
    {
        kPlainDownload = 1,
        kCachedDownload = 2,
    };

    virtual ~WWW();
    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

    // The count is kept under a lock, but the last release deletes the request, which must happen on the main
    // thread (the managed finalizer's release is queued there).
    void Retain();
    void Release();

    // Main thread. The data received so far; complete once IsDone.
    virtual const unsigned char* GetData() const = 0;
    virtual size_t GetSize() const = 0;
    virtual bool IsDone() const = 0;
    // 0 to 1.
    virtual float GetProgress() const = 0;
    // 1 once the request is sent and its answer began, else 0.
    virtual float GetUploadProgress() const = 0;
    // Estimated seconds until the download is complete; 0 once done.
    virtual double GetTimeLeft() const = 0;
    // Null while all is well.
    virtual const char* GetError() const = 0;
    // Gives the download up: it is done, with an error, and its transfer stops.
    virtual void Cancel() = 0;
    const std::string& GetUrl() const { return m_Url; }
    int GetRequestKind() const { return kPlainDownload; }

    // Main thread. The downloaded image as a texture, made on the first call and the same one on every call (a
    // new one only when scripts destroyed it): the 8x8 error picture until the download is done, then the image
    // decoded from the data (the error picture again, reported, when it is no PNG or JPEG image).
    Texture2D* GetTexture();

    // The stream reading the data, when it is a web stream.
    OxbelWebStream* GetStream() const { return m_Stream; }
    void SetThreadPriority(int kind);
    // Waits until the stream's decompression thread has used up the data.
    void StopStreamThread();

    // Makes the coroutine resume (resume(behaviour, coroutine)) at the first frame update after the download is
    // done, never in the frame that asked; cleanup(coroutine) runs when the wait ends or is cancelled.
    static void ScheduleCoroutineResume(WWW* request, ResumeFunction* resume, Object* behaviour, void* coroutine,
                                        CleanupFunction* cleanup);
    // The per-frame poll of such a wait (behaviours cancel it with their coroutines).
    static void CoroutineResumePoll(Object* behaviour, void* userData);

protected:
    explicit WWW(const std::string& url) : m_Url(url) {}
    // Called by the request kind when data arrived (final false) and when the download completed (final true).
    void StartWebStream(bool final);

private:
    Mutex m_RefCountMutex;
    int m_RefCount = 0;
    OxbelWebStream* m_Stream = nullptr;
    bool m_IsStreamStarted = false;
    size_t m_BytesFed = 0;
    int m_TextureID = 0;
    bool m_IsTextureComplete = false;
    int m_ThreadPriority = 2;
    std::string m_Url;
};

// Starts a download of url: a "file:" URL or an absolute path reads that local file; any other URL is requested
// over HTTP or HTTPS, as a POST when postLength is above 0 (-1 when there is no post data), with the headers.
// The caller retains the request.
WWW* CreateWWW(const std::string& url, const unsigned char* postData, int postLength,
               const std::map<std::string, std::string>& headers);
