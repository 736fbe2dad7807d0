#pragma once
#include <string>

#include "Runtime/Mono/MonoTypes.h"

// Managed exceptions in both directions: internal calls raise them into the calling script, and exceptions
// caught by native-to-managed calls are logged with their stack trace.

// The raise functions do not return: control goes back to the script that made the internal call, skipping
// the native frames in between, so callers must not hold anything that needs a destructor.
[[noreturn]] void RaiseNullReferenceException();
[[noreturn]] void RaiseManagedException(const char* nameSpace, const char* className, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
[[noreturn]] void RaiseSystemException(const char* className, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
[[noreturn]] void RaiseNullReferenceExceptionFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseIndexOutOfRangeException(const char* format, ...) __attribute__((format(printf, 1, 2)));
// OxbelEngine.OxbelException of the engine assembly (System.Exception while no engine assembly is loaded).
[[noreturn]] void RaiseOxbelException(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The message buffer of raised exceptions; longer messages are cut to one byte less.
const int kExceptionMessageBufferSize = 5120;
// Formats into the exception message buffer size (exposed for tests).
std::string FormatExceptionMessage(const char* format, va_list arguments);

// Logs an exception with mode 0x20104: message, stack trace and the first frame of the game's own scripts.
void LogMonoException(MonoException* exception, int contextInstanceID = 0, const char* prefix = "");

// Runs the stack text through the managed clean-up; processed is unchanged when that fails.
void PostprocessStacktrace(const char* rawStackTrace, std::string& processed);
// The frame to blame: the first location, unless it is an absolute path outside the data folder, in which case
// the first later location with a relative path. False when the first location is already a user script.
bool FindFirstUserFrame(const std::string& stackTrace, int& line, std::string& file);
// The next "(at file:line" after position; position moves to the colon.
bool ParseStackTraceLocation(const std::string& text, size_t& position, int& line, std::string& file);
