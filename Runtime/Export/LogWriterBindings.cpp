// Internal calls of the class-library console writer that feeds the engine log.
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Writes the text unchanged (it may hold percent signs) as a plain console line; null writes nothing.
void OxbelLogWriter_WriteStringToOxbelLog(MonoString* text)
{
    if (!text)
        return;
    PrintConsole("%s", MonoStringToStdString(text).c_str());
}

const InternalCallEntry kOxbelLogWriterEntries[] = {
    {"OxbelEngine.OxbelLogWriter::WriteStringToOxbelLog", OXBEL_INTERNAL_CALL(OxbelLogWriter_WriteStringToOxbelLog)},
};
} // namespace

extern const InternalCallClass kOxbelLogWriterInternalCalls = {"OxbelLogWriter", kOxbelLogWriterEntries, 1};
