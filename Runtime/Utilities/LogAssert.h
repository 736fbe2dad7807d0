#pragma once
#include <cstdarg>
#include <cstdio>
#include <string>

#include "Runtime/Utilities/Format.h"

// The one reporting call of the engine, its dispatcher, the console printers and the report macros.
// Any thread may report; a report raised while another is dispatched on the same thread is dropped.

enum LogMode
{
    kLogModeError = 0x1,
    kLogModeAssert = 0x2,
    kLogModeLog = 0x4,
    kLogModeFatal = 0x10,
    kLogModeAssemblyFailed = 0x40,
    kLogModeWarning = 0x80,
    kLogModeScriptError = 0x100,
    kLogModeScriptWarning = 0x200,
    kLogModeScriptLog = 0x400,
    kLogModeBadScriptSignature = 0x800,
    kLogModeFromScript = 0x4000,
    kLogModeFatalFlag = 0x8000,
    kLogModeException = 0x20000,
    kLogModeFatalError = 0x8011,
};

enum LogType
{
    kLogTypeError = 0,
    kLogTypeAssert = 1,
    kLogTypeWarning = 2,
    kLogTypeLog = 3,
    kLogTypeException = 4,
};

typedef void (*LogCallback)(const std::string& message, const std::string& stackTrace, int logType);

void ReportLogMessage(const char* message, int errorNumber, const char* file, int line, int mode, int instanceID = 0,
                      int extra = 0);
void ReportLogMessageString(const std::string& message, int errorNumber, const char* file, int line, int mode,
                            int instanceID = 0, int extra = 0);
// consoleStackText may be null: then the console shows the message alone.
void DispatchLogMessage(const std::string& message, const std::string& stackTrace, const char* consoleStackText,
                        int errorNumber, const char* file, int line, int mode, int instanceID, int extra);
int LogTypeFromMode(int mode);
void SetLogCallback(LogCallback callback, bool threadSafe);

// Console lines go to standard output once the player settings exist. Before that they go to standard error, so
// a start-up that fails early still says why.
void EnableConsoleOutput();
// The console's file once enabled; null before.
FILE* GetConsoleOutputFile();
// Redirects console lines (tests capture them); null restores standard output.
void SetConsoleOutputFile(FILE* file);

void PrintConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintConsoleError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintConsoleAssert(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintConsoleWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintConsoleLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintConsoleV(const char* format, va_list arguments);

// Report macros. The message is an engine string or a C string; the file is the engine path of the caller
// ("Runtime/BaseClasses/BaseObject"), taken from the translation unit's OXBEL_LOG_FILE when defined.
#ifndef OXBEL_LOG_FILE
#define OXBEL_LOG_FILE __FILE__
#endif

// The instance ID a report names; a function, so that passing `this` is not a comparison of `this` with null.
template <class T> int ReportedInstanceID(const T* object)
{
    return object ? object->GetInstanceID() : 0;
}

#define ErrorString(message) ReportLogMessageString((message), 0, OXBEL_LOG_FILE, __LINE__, kLogModeError)
#define ErrorStringObject(message, object)                                                                             \
    ReportLogMessageString((message), 0, OXBEL_LOG_FILE, __LINE__, kLogModeError, ReportedInstanceID(object))
#define WarningString(message) ReportLogMessageString((message), 0, OXBEL_LOG_FILE, __LINE__, kLogModeWarning)
#define WarningStringObject(message, object)                                                                           \
    ReportLogMessageString((message), 0, OXBEL_LOG_FILE, __LINE__, kLogModeWarning, ReportedInstanceID(object))
#define LogString(message) ReportLogMessageString((message), 0, OXBEL_LOG_FILE, __LINE__, kLogModeLog)
#define FatalErrorString(message) ReportLogMessageString((message), 0, OXBEL_LOG_FILE, __LINE__, kLogModeFatalError)

// Check early, report once, return a safe value.
#define RETURN_IF(condition, value, ...)                                                                               \
    do                                                                                                                 \
    {                                                                                                                  \
        if (condition)                                                                                                 \
        {                                                                                                              \
            ErrorString(Format(__VA_ARGS__));                                                                          \
            return value;                                                                                              \
        }                                                                                                              \
    } while (0)
#define RETURN_VOID_IF(condition, ...)                                                                                 \
    do                                                                                                                 \
    {                                                                                                                  \
        if (condition)                                                                                                 \
        {                                                                                                              \
            ErrorString(Format(__VA_ARGS__));                                                                          \
            return;                                                                                                    \
        }                                                                                                              \
    } while (0)
