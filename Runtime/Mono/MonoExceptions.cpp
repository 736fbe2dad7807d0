// Raises managed exceptions from native code and logs managed exceptions that native code has
// caught. Each raise function formats its printf-style message through MakeException into a stack
// buffer, builds the exception from the core library or the engine image, ends its argument list
// and hands the exception to Raise, which does not return. LogMonoException asks managed helpers
// of the scripting manager for the message, the raw stack and a cleaned stack. It then picks the
// file and line to blame with FindFirstUserFrame, which steps through "(at file:line" locations
// one by one with ParseStackTraceLocation.
#define OXBEL_LOG_FILE "Runtime/Mono/MonoExceptions"
#include "Runtime/Mono/MonoExceptions.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const int kLogModeManagedException = 0x20104;

[[noreturn]] void Raise(MonoException* exception)
{
    mono_raise_exception(exception);
    // abort ends the process if the raise call ever returned, so Raise keeps its [[noreturn]]
    // promise.
    abort(); // the runtime never comes back here
}

// Formats into a fixed buffer and makes the exception in one go, so no engine string is alive when the
// exception unwinds past this frame.
MonoException* MakeException(MonoImage* image, const char* nameSpace, const char* className, const char* format,
                             va_list arguments)
{
    char message[kExceptionMessageBufferSize];
    vsnprintf(message, sizeof(message), format, arguments);
    return mono_exception_from_name_msg(image, nameSpace, className, message);
}

bool IsUserScriptPath(const std::string& file)
{
    const std::string& base = GetBasePath();
    bool insideDataFolder = !base.empty() && file.compare(0, base.size(), base) == 0;
    // A path counts as the game's own when it lies under the base path, is empty or is relative.
    // Only an absolute path outside the base path fails, such as "/opt/lib/System.dll" with a base
    // of "/game/Data". With an empty base path, only the last two tests count.
    return insideDataFolder || file.empty() || file[0] != '/';
}
} // namespace

std::string FormatExceptionMessage(const char* format, va_list arguments)
{
    char message[kExceptionMessageBufferSize];
    vsnprintf(message, sizeof(message), format, arguments);
    // Truncates exactly as MakeException does, then copies the buffer into the returned string.
    return message;
}

void RaiseNullReferenceException()
{
    Raise(mono_exception_from_name_msg(mono_get_corlib(), "System", "NullReferenceException", ""));
}

void RaiseManagedException(const char* nameSpace, const char* className, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    MonoException* exception = MakeException(mono_get_corlib(), nameSpace, className, format, arguments);
    // va_end has to run before Raise: Raise never returns, so a va_end placed after it would never
    // run.
    va_end(arguments);
    Raise(exception);
}

void RaiseSystemException(const char* className, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    MonoException* exception = MakeException(mono_get_corlib(), "System", className, format, arguments);
    va_end(arguments);
    Raise(exception);
}

void RaiseNullReferenceExceptionFormat(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    MonoException* exception = MakeException(mono_get_corlib(), "System", "NullReferenceException", format, arguments);
    va_end(arguments);
    Raise(exception);
}

void RaiseIndexOutOfRangeException(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    MonoException* exception =
        MakeException(mono_get_corlib(), "System", "IndexOutOfRangeException", format, arguments);
    va_end(arguments);
    Raise(exception);
}

void RaiseOxbelException(const char* format, ...)
{
    MonoManager* manager = GetMonoManagerPtr();
    // Falls back to System.Exception in three cases: no scripting manager exists, the engine
    // assembly is not loaded, or the engine assembly has no OxbelEngine.OxbelException.
    MonoImage* engineImage = manager ? manager->GetEngineImage() : nullptr;
    bool hasEngineClass = engineImage && mono_class_from_name(engineImage, "OxbelEngine", "OxbelException");
    va_list arguments;
    va_start(arguments, format);
    MonoException* exception = hasEngineClass
                                   ? MakeException(engineImage, "OxbelEngine", "OxbelException", format, arguments)
                                   : MakeException(mono_get_corlib(), "System", "Exception", format, arguments);
    va_end(arguments);
    Raise(exception);
}

void LogMonoException(MonoException* exception, int contextInstanceID, const char* prefix)
{
    // A null exception logs nothing.
    if (!exception)
        return;
    MonoString* managedMessage = nullptr;
    MonoString* managedStack = nullptr;
    MonoManager* manager = GetMonoManagerPtr();
    MonoMethod* extract = manager ? manager->GetCommonMethod(kCommonExtractStringFromExceptionInternal) : nullptr;
    if (extract)
    {
        // The managed helper receives the exception as a reference and fills the message and the
        // stack through the two out arguments.
        void* arguments[] = {exception, &managedMessage, &managedStack};
        MonoObject* thrown = nullptr;
        mono_runtime_invoke(extract, nullptr, arguments, &thrown);
        // When the helper itself throws, only that failure is reported and the original exception
        // is not logged at all.
        if (thrown)
        {
            ReportLogMessageString(std::string("Couldn't extract exception string from exception (another exception of "
                                               "class '") +
                                       mono_class_get_name(mono_object_get_class(thrown)) +
                                       "' was thrown while processing the stack trace)",
                                   0, OXBEL_LOG_FILE, __LINE__, kLogModeError);
            return;
        }
    }

    std::string message = MonoStringToStdString(managedMessage);
    // The UTF-8 copy belongs to this function and is released with mono_free at the end.
    char* rawStack = managedStack ? mono_string_to_utf8(managedStack) : nullptr;
    if (prefix && *prefix)
        message = prefix + message;

    std::string file;
    // Line -1 and an empty file reach the log when there is no stack or no location in it.
    int line = -1;
    std::string processed;
    if (rawStack && *rawStack)
    {
        PostprocessStacktrace(rawStack, processed);
        // The return value is ignored. When the first frame is already a user script,
        // FindFirstUserFrame has still written its file and line, so that frame is reported.
        FindFirstUserFrame(processed, line, file);
    }
    DispatchLogMessage(message, processed, rawStack, 0, file.c_str(), line, kLogModeManagedException, contextInstanceID,
                       0);
    mono_free(rawStack);
}

void PostprocessStacktrace(const char* rawStackTrace, std::string& processed)
{
    MonoManager* manager = GetMonoManagerPtr();
    MonoMethod* method = manager ? manager->GetCommonMethod(kCommonPostprocessStacktrace) : nullptr;
    if (!method)
        return;
    // Value-type arguments of mono_runtime_invoke go in by address, so the flag needs its own
    // variable.
    mono_bool strip = 1;
    void* arguments[] = {MonoStringFromUTF8(rawStackTrace), &strip};
    MonoObject* thrown = nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, &thrown);
    if (thrown)
    {
        PrintConsole("Failed to postprocess stacktrace\n");
        return;
    }
    processed = MonoStringToStdString(reinterpret_cast<MonoString*>(result));
}

bool FindFirstUserFrame(const std::string& stackTrace, int& line, std::string& file)
{
    size_t position = 0;
    // The first location is written straight into line and file. On a false return for a user
    // script they hold that location; when no location is found they stay as the caller gave them.
    if (!ParseStackTraceLocation(stackTrace, position, line, file))
        return false;
    if (IsUserScriptPath(file))
        return false;
    int laterLine = -1;
    std::string laterFile;
    while (ParseStackTraceLocation(stackTrace, position, laterLine, laterFile))
    {
        // Later frames only need a relative path, so a later absolute path inside the data folder
        // is passed over. When no later frame qualifies, the first location stays.
        if (laterFile.empty() || laterFile[0] != '/')
        {
            line = laterLine;
            file = laterFile;
            break;
        }
    }
    return true;
}

bool ParseStackTraceLocation(const std::string& text, size_t& position, int& line, std::string& file)
{
    static const char kMarker[] = "(at ";
    size_t marker = text.find(kMarker, position);
    if (marker == std::string::npos)
        return false;
    // Worked example: in "Foo () (at Assets/A.cs:12)", sizeof minus one skips the four marker
    // characters without the terminator. The colon after "A.cs" ends the file, and atoi reads 12
    // and stops at ")".
    size_t fileStart = marker + sizeof(kMarker) - 1;
    size_t colon = text.find(':', fileStart);
    if (colon == std::string::npos)
        return false;
    file = text.substr(fileStart, colon - fileStart);
    line = atoi(text.c_str() + colon + 1);
    // Leaving position on the colon makes the next search start past this marker.
    position = colon;
    return true;
}
