/*
 * Post returns a cancel token at once; a detached thread sleeps out the delay, then queues the
 * work on the main run loop, which skips it if the token was cancelled.
 */
#include "Platform/Services/DelayedWork.h"

#include <chrono>
#include <thread>

#include "Platform/AppKit/RunLoop.h"

std::shared_ptr<DelayedWork> DelayedWork::Post(double delaySeconds, std::function<void()> work)
{
    // Held by both lambdas, so it outlives Post and the timer thread.
    auto token = std::make_shared<DelayedWork>();
    std::thread timer(
        [token, delaySeconds, work = std::move(work)]() mutable
        {
            if (delaySeconds > 0.0)
                std::this_thread::sleep_for(std::chrono::duration<double>(delaySeconds));
            // Checked again on the loop thread: a cancel between posting and running must win.
            RunLoop::Main().Perform(
                [token, work = std::move(work)]
                {
                    if (!token->IsCancelled())
                        work();
                },
                false);
        });
    timer.detach();
    return token;
}
