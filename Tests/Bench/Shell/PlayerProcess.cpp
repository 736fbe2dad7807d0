#include "Tests/Bench/Shell/PlayerProcess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

extern char** environ;

namespace
{
// Spawns program with arguments, its standard output and error going to the returned descriptor.
pid_t Spawn(const std::vector<std::string>& arguments, int& output)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        child = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    output = pipeEnds[0];
    return child;
}
} // namespace

BenchClock::time_point RunAndTimeLines(const std::vector<std::string>& arguments,
                                       const std::function<void(const std::string&, BenchClock::time_point)>& onLine)
{
    int output = -1;
    pid_t child = Spawn(arguments, output);
    if (child < 0)
        return {};
    std::string pending, text;
    char buffer[4096];
    ssize_t count;
    while ((count = read(output, buffer, sizeof(buffer))) > 0)
    {
        BenchClock::time_point now = BenchClock::now();
        pending.append(buffer, static_cast<size_t>(count));
        size_t end;
        while ((end = pending.find('\n')) != std::string::npos)
        {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            text += line + "\n";
            onLine(line, now);
        }
    }
    close(output);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return BenchClock::now();
    fprintf(stderr, "%s failed:\n%s\n", arguments[0].c_str(), text.c_str());
    return {};
}

double MillisecondsBetween(BenchClock::time_point from, BenchClock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void ReportMedian(const char* what, const char* unit, const std::vector<double>& values)
{
    if (values.empty())
        return;
    auto [low, high] = std::minmax_element(values.begin(), values.end());
    printf("%-52s median %8.2f %s  (min %.2f, max %.2f, %zu runs)\n", what, Median(values), unit, *low, *high,
           values.size());
}
