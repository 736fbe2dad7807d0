/*
 * Starts a program with posix_spawnp, sends its standard output and error to files or to a pipe,
 * and later reaps it to read how it ended. Start and StartWithPipe build the file actions that
 * Spawn passes on. m_Pid, m_Ended and m_Status track the child from spawn to reaping, and m_Pipe
 * holds the read end. Wait or HasEnded must reap the child before Succeeded and DescribeEnd mean
 * anything. Reset, used on every start, on move and on destruction, kills and reaps any child
 * still running and closes the pipe.
 */
#include "Tools/Common/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

// environ is passed to posix_spawnp so the child gets this process's environment.
extern char** environ;

ChildProcess::~ChildProcess()
{
    Reset();
}

// The members start at their defaults (-1, false, 0), so the Reset inside the assignment has
// nothing to end.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
{
    *this = std::move(other);
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept
{
    if (this != &other)
    {
        // Any child this object already holds is killed and its pipe closed before it takes over
        // the other's.
        Reset();
        m_Pid = other.m_Pid;
        m_Ended = other.m_Ended;
        m_Status = other.m_Status;
        m_Pipe = other.m_Pipe;
        // Clearing these means the moved-from object neither kills the child nor closes the pipe;
        // with m_Pid at -1 it also reports the child as ended.
        other.m_Pid = -1;
        other.m_Pipe = -1;
    }
    return *this;
}

void ChildProcess::Reset()
{
    Kill();
    if (m_Pipe >= 0)
        close(m_Pipe);
    m_Pid = -1;
    m_Pipe = -1;
    m_Ended = false;
    m_Status = 0;
}

bool ChildProcess::Spawn(const std::vector<std::string>& arguments, void* fileActions)
{
    // A second start on the same object first kills and reaps the previous child.
    Reset();
    if (arguments.empty())
        return false;
    // The pointers refer into arguments' strings, which outlive the call. posix_spawnp takes char*
    // const[], hence the const_cast, and the list must end with the null added below.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawnp returns an error number rather than -1, so any nonzero value is a failure. A
    // name without a slash is looked up in PATH.
    if (posix_spawnp(&pid, argv[0], static_cast<posix_spawn_file_actions_t*>(fileActions), nullptr, argv.data(),
                     environ) != 0)
        return false;
    m_Pid = pid;
    return true;
}

bool ChildProcess::Start(const std::vector<std::string>& arguments, const std::string& outputPath,
                         const std::string& errorPath)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The addopen on fd 1 must come first: an empty errorPath makes fd 2 a duplicate of that
    // descriptor, so output and errors share one file and one offset.
    if (errorPath.empty())
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const bool started = Spawn(arguments, &actions);
    posix_spawn_file_actions_destroy(&actions);
    return started;
}

bool ChildProcess::StartWithPipe(const std::vector<std::string>& arguments)
{
    int ends[2];
    // Close-on-exec: no other child started meanwhile keeps the pipe open.
    if (pipe2(ends, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 leaves the new descriptors 1 and 2 without close-on-exec, so the child keeps them while
    // both original pipe ends close at exec.
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 2);
    const bool started = Spawn(arguments, &actions);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end in every case. Otherwise the pipe would never report end of
    // file, since this process would still hold a writer.
    close(ends[1]);
    if (!started)
    {
        close(ends[0]);
        return false;
    }
    // This is set only after Spawn, whose Reset would otherwise close it and set it back to -1.
    m_Pipe = ends[0];
    return true;
}

bool ChildProcess::ReadOutput(std::string& text)
{
    if (m_Pipe < 0)
        return false;
    char buffer[4096];
    ssize_t count;
    do
        count = read(m_Pipe, buffer, sizeof(buffer));
    while (count < 0 && errno == EINTR);
    // Zero (end of file) and any error other than EINTR both end reading. Each call appends at
    // most 4096 bytes.
    if (count <= 0)
        return false;
    text.append(buffer, static_cast<size_t>(count));
    return true;
}

bool ChildProcess::HasEnded()
{
    if (m_Pid < 0 || m_Ended)
        return true;
    // WNOHANG returns 0 while the child runs and -1 on error; only a return of the child's own pid
    // marks it ended and fills m_Status.
    m_Ended = waitpid(m_Pid, &m_Status, WNOHANG) == m_Pid;
    return m_Ended;
}

void ChildProcess::Wait()
{
    if (m_Pid < 0 || m_Ended)
        return;
    // The loop retries only on EINTR. Another error also ends it, marking the child ended with
    // m_Status left unchanged.
    while (waitpid(m_Pid, &m_Status, 0) < 0 && errno == EINTR)
    {
    }
    m_Ended = true;
}

void ChildProcess::Kill()
{
    // A reaped pid may already belong to another process, so no signal is sent once the child
    // ended.
    if (HasEnded())
        return;
    kill(m_Pid, SIGKILL);
    Wait();
}

void ChildProcess::Terminate()
{
    if (!HasEnded())
        kill(m_Pid, SIGTERM);
}

bool ChildProcess::Succeeded() const
{
    // m_Status means nothing before the child is reaped, and a child ended by a signal does not
    // count as success.
    return m_Ended && WIFEXITED(m_Status) && WEXITSTATUS(m_Status) == 0;
}

std::string ChildProcess::DescribeEnd() const
{
    // A child that never started also reads "still running", since m_Ended stays false.
    if (!m_Ended)
        return "still running";
    if (WIFSIGNALED(m_Status))
        return "ended by signal " + std::to_string(WTERMSIG(m_Status));
    return "exited with status " + std::to_string(WEXITSTATUS(m_Status));
}
