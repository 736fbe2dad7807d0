/*
 * Open stores the format and callback and starts Run on a thread that pulls one buffer per period,
 * paced by a steady clock. Close sets the stop flag under the lock, wakes the thread and joins it
 * before dropping the callback, so Pull is not called after Close returns.
 */
#include "Platform/SoundKit/NullSoundOutput.h"

#include <chrono>

SoundResult NullSoundOutput::GetDriverChannels(int driver, int* channels)
{
    if (driver != 0)
        return kSoundErrOutputDriver;
    *channels = 2;
    return kSoundOK;
}

SoundResult NullSoundOutput::Open(int driver, SoundOutputFormat& format, Pull pull)
{
    if (driver != 0)
        return kSoundErrOutputDriver;
    Close();
    m_Format = format;
    m_Pull = std::move(pull);
    m_Buffer.assign(static_cast<size_t>(format.bufferFrames) * format.channels, 0.0F);
    m_IsStopping = false;
    m_Thread = std::thread(&NullSoundOutput::Run, this);
    return kSoundOK;
}

void NullSoundOutput::Close()
{
    if (!m_Thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_IsStopping = true;
    }
    m_Wake.notify_all();
    m_Thread.join();
    m_Pull = nullptr;
}

void NullSoundOutput::Run()
{
    using Clock = std::chrono::steady_clock;
    // This is one buffer's duration: 1024 frames at 48000 Hz is about 21.3 ms.
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(m_Format.bufferFrames) / m_Format.sampleRate));
    Clock::time_point next = Clock::now();
    std::unique_lock<std::mutex> lock(m_Lock);
    while (!m_IsStopping)
    {
        // The lock is released around Pull so that Close can set the stop flag while a mix is
        // running.
        lock.unlock();
        m_Pull(m_Buffer.data(), m_Format.bufferFrames);
        lock.lock();
        next += period;
        // After a long stall (a debugger, a suspended process) the clock resumes instead of catching up.
        if (Clock::now() - next > period * 8)
            next = Clock::now();
        m_Wake.wait_until(lock, next, [this] { return m_IsStopping; });
    }
}
