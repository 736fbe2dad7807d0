/*
 * Routes every report through DispatchLogMessage, which maps the mode bits to a LogType for the
 * optional callback, then builds a console line with the file and line and prints it. The
 * callback, its thread flag and the console target are atomics, so any thread may report or change
 * them. A thread-local flag drops reports raised during a dispatch. Console lines go to standard
 * error until EnableConsoleOutput, then to the redirect file or standard output.
 */
#include "Runtime/Utilities/LogAssert.h"

#include <atomic>

#include "Runtime/Threads/Thread.h"

namespace
{
std::atomic<LogCallback> gLogCallback{nullptr};
std::atomic<bool> gLogCallbackThreadSafe{false};
std::atomic<bool> gConsoleEnabled{false};
std::atomic<FILE*> gConsoleRedirect{nullptr};
// Set while this thread dispatches a report, so a report raised meanwhile (from the callback) is dropped.
thread_local bool tDispatching = false;

// Every printer defined below forwards here unchanged, so all of them write the same way to the
// same file.
void PrintConsoleLine(const char* format, va_list arguments)
{
    PrintConsoleV(format, arguments);
}
} // namespace

int LogTypeFromMode(int mode)
{
    // The checks run in order, so the exception bit wins over every other bit, and a mode matching
    // none of the masks is a plain log.
    if (mode & kLogModeException)
        return kLogTypeException;
    if (mode & 0x2951)
        return kLogTypeError;
    if (mode & kLogModeAssert)
        return kLogTypeAssert;
    if (mode & 0x1280)
        return kLogTypeWarning;
    return kLogTypeLog;
}

void SetLogCallback(LogCallback callback, bool threadSafe)
{
    // The flag is stored before the callback, and dispatch loads the callback before the flag, so
    // a thread that sees the new callback also sees its flag.
    gLogCallbackThreadSafe = threadSafe;
    gLogCallback = callback;
}

void EnableConsoleOutput()
{
    gConsoleEnabled = true;
}

void SetConsoleOutputFile(FILE* file)
{
    gConsoleRedirect = file;
}

FILE* GetConsoleOutputFile()
{
    if (!gConsoleEnabled)
        return nullptr;
    FILE* redirect = gConsoleRedirect;
    return redirect ? redirect : stdout;
}

void PrintConsoleV(const char* format, va_list arguments)
{
    FILE* file = GetConsoleOutputFile();
    if (file == nullptr)
        file = stderr;
    vfprintf(file, format, arguments);
    // Flushed after each line so it is written out at once, even when the stream is buffered.
    fflush(file);
}

#define DEFINE_CONSOLE_PRINTER(name)                                                                                   \
    void name(const char* format, ...)                                                                                 \
    {                                                                                                                  \
        va_list arguments;                                                                                             \
        va_start(arguments, format);                                                                                   \
        PrintConsoleLine(format, arguments);                                                                           \
        va_end(arguments);                                                                                             \
    }
DEFINE_CONSOLE_PRINTER(PrintConsole)
DEFINE_CONSOLE_PRINTER(PrintConsoleError)
DEFINE_CONSOLE_PRINTER(PrintConsoleAssert)
DEFINE_CONSOLE_PRINTER(PrintConsoleWarning)
DEFINE_CONSOLE_PRINTER(PrintConsoleLog)
#undef DEFINE_CONSOLE_PRINTER

void DispatchLogMessage(const std::string& message, const std::string& stackTrace, const char* consoleStackText,
                        int errorNumber, const char* file, int line, int mode, int /*instanceID*/, int /*extra*/)
{
    if (tDispatching)
        return;
    int type = LogTypeFromMode(mode);
    tDispatching = true;

    LogCallback callback = gLogCallback;
    // A callback not marked thread-safe runs only when Thread::IsMainThread() holds; reports from
    // other threads still reach the console.
    if (callback != nullptr && (gLogCallbackThreadSafe || Thread::IsMainThread()))
        callback(message, stackTrace, type);

    std::string text = message;
    if (consoleStackText != nullptr)
    {
        text += "\n";
        text += consoleStackText;
    }
    bool hasNewline = text.find('\n') != std::string::npos;
    const char* format;
    if (errorNumber == 0)
        format = hasNewline ? "%s \n(Filename: %s Line: %li)\n\n" : "%s (Filename: %s Line: %li)\n";
    else
        format =
            hasNewline ? "%s \n(Error: %li Filename: %s Line: %li)\n\n" : "%s (Error: %li Filename: %s Line: %li)\n";

    // The first matching mask picks the printer; error is the default.
    void (*printer)(const char*, ...) = PrintConsoleError;
    if (mode & 0x404)
        printer = PrintConsoleLog;
    else if (mode & 0x280)
        printer = PrintConsoleWarning;
    else if (mode & kLogModeAssert)
        printer = PrintConsoleAssert;

    if (errorNumber == 0)
        printer(format, text.c_str(), file, static_cast<long>(line));
    else
        printer(format, text.c_str(), static_cast<long>(errorNumber), file, static_cast<long>(line));

    // Cleared so that this thread's next report is dispatched again.
    tDispatching = false;
}

void ReportLogMessage(const char* message, int errorNumber, const char* file, int line, int mode, int instanceID,
                      int extra)
{
    DispatchLogMessage(message ? message : "", std::string(), "", errorNumber, file, line, mode, instanceID, extra);
}

void ReportLogMessageString(const std::string& message, int errorNumber, const char* file, int line, int mode,
                            int instanceID, int extra)
{
    DispatchLogMessage(message, std::string(), "", errorNumber, file, line, mode, instanceID, extra);
}
