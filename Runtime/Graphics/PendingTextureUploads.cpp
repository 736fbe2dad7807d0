/*
 * Keeps a mutex-guarded queue of textures waiting for upload. The loading thread appends to
 * gQueued, and UploadPendingTextures moves the whole queue into gTaken and uploads the textures
 * one at a time through TakeNext. ForgetTextureUpload removes a texture from both lists, so a
 * destroyed texture is not reached later.
 */
#include "Runtime/Graphics/PendingTextureUploads.h"

#include <algorithm>
#include <deque>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Threads/Mutex.h"

namespace
{
// The batch size of 512 KiB above which the lock is held for the whole batch.
constexpr long kKeepLockedAboveBytes = 524288;

Mutex& GetUploadMutex()
{
    static Mutex mutex;
    return mutex;
}

// Queued by the loading thread, and taken by the main thread for the batch it is uploading.
std::deque<Texture2D*> gQueued;
std::deque<Texture2D*> gTaken;

void Erase(std::deque<Texture2D*>& list, Texture2D* texture)
{
    list.erase(std::remove(list.begin(), list.end(), texture), list.end());
}

// The next texture of the batch, or null when it is done.
Texture2D* TakeNext()
{
    Mutex::AutoLock lock(GetUploadMutex());
    if (gTaken.empty())
        return nullptr;
    Texture2D* texture = gTaken.front();
    gTaken.pop_front();
    return texture;
}
} // namespace

void QueueTextureUpload(Texture2D* texture)
{
    Mutex::AutoLock lock(GetUploadMutex());
    gQueued.push_back(texture);
}

void ForgetTextureUpload(Texture2D* texture)
{
    Mutex::AutoLock lock(GetUploadMutex());
    Erase(gQueued, texture);
    Erase(gTaken, texture);
}

void UploadPendingTextures()
{
    Mutex& mutex = GetUploadMutex();
    mutex.Lock();
    // Moving the whole queue under the lock makes it one batch; textures queued later wait for the
    // next call.
    gTaken.insert(gTaken.end(), gQueued.begin(), gQueued.end());
    gQueued.clear();
    long batchBytes = 0;
    for (const Texture2D* texture : gTaken)
        batchBytes += texture->GetCompleteImageSize();
    // For example, three 256 KiB textures total 786432 bytes, which is above the limit, so the
    // lock stays held.
    const bool keepsLocked = batchBytes > kKeepLockedAboveBytes;
    if (!keepsLocked)
        mutex.Unlock();
    while (Texture2D* texture = TakeNext())
        if (texture->HasImageData() && !texture->IsUploaded())
            texture->UploadTexture(false);
    if (keepsLocked)
        mutex.Unlock();
}

int GetPendingTextureUploadCount()
{
    Mutex::AutoLock lock(GetUploadMutex());
    return static_cast<int>(gQueued.size() + gTaken.size());
}
