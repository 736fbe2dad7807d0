// Runs the thread-local probe as a separate process, so that its leak check at exit is seen from outside.
#include <gtest/gtest.h>

#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
struct ProbeRun
{
    int status = -1;    // exit status, or -1 when the probe did not exit normally
    std::string output; // standard output and standard error
};

// The environment holds only the sanitizer settings given: 16-byte redzones put the probe library's
// thread-local block 16 bytes past a page boundary, the case that once crashed the leak check at exit.
ProbeRun RunProbe(bool dropABlock)
{
    ProbeRun run;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<std::string> arguments{THREAD_LOCAL_PROBE_PATH, THREAD_LOCAL_MODULE_PATH};
    if (dropABlock)
        arguments.emplace_back("leak");
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::string sanitizerOptions = "ASAN_OPTIONS=detect_leaks=1:redzone=16:max_redzone=16";
    char* envp[] = {sanitizerOptions.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned == 0)
    {
        char buffer[4096];
        ssize_t count = 0;
        while ((count = read(pipeEnds[0], buffer, sizeof(buffer))) > 0)
            run.output.append(buffer, static_cast<size_t>(count));
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFEXITED(status))
            run.status = WEXITSTATUS(status);
    }
    close(pipeEnds[0]);
    return run;
}

TEST(SanitizerDefaultsTest, ALibrarysThreadLocalBlockAtTheStartOfAPageDoesNotCrashTheLeakCheck)
{
    ProbeRun run = RunProbe(false);
    EXPECT_NE(run.output.find("thread-locals at page offset 16\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("LeakSanitizer"), std::string::npos) << run.output;
}

// The block the library's thread-local points to was not reported above; a block that nothing points to is.
TEST(SanitizerDefaultsTest, TheLeakCheckStillReportsADroppedBlock)
{
    ProbeRun run = RunProbe(true);
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("detected memory leaks"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("48 byte(s)"), std::string::npos) << run.output;
}
} // namespace
