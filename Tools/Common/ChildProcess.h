#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

// A program this one starts and watches, as a user would run it: the level solver and the benchmarks run the
// player and the data builder through it. The child's standard output and error go into files or a pipe of this
// process. A child still running when its ChildProcess goes is killed and reaped.
class ChildProcess
{
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts arguments[0] (a path, or a name looked up in PATH) with the others as its arguments and this process's
    // environment. Its standard output goes to outputPath (created or emptied), its standard error there too or to
    // errorPath when one is given. False when it cannot be started.
    bool Start(const std::vector<std::string>& arguments, const std::string& outputPath,
               const std::string& errorPath = "");
    // The same, with standard output and error both going into a pipe that ReadOutput reads.
    bool StartWithPipe(const std::vector<std::string>& arguments);
    // Waits for the next bytes the child writes into the pipe and appends them to text; false once the pipe is
    // closed (the child and whatever it started ended or closed it).
    bool ReadOutput(std::string& text);

    // True once the child ended (a look, no wait).
    bool HasEnded();
    void Wait();
    // Ends the child at once (SIGKILL) unless it ended already, and waits for it.
    void Kill();
    // Asks the child to end (SIGTERM), as a user's kill does, unless it ended already; does not wait.
    void Terminate();

    // Once ended: exited with status 0.
    bool Succeeded() const;
    // Once ended: "exited with status N" or "ended by signal N".
    std::string DescribeEnd() const;

private:
    bool Spawn(const std::vector<std::string>& arguments, void* fileActions);
    void Reset();

    pid_t m_Pid = -1;
    bool m_Ended = false;
    int m_Status = 0;
    int m_Pipe = -1;
};
