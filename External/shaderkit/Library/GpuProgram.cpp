/*
 * Shares device programs by their text through one process-wide map from text to program. On this
 * device no program is ever built, so every text maps to null and `CreateGpuProgram` always
 * returns null. The map entry still serves a purpose: it makes only the first request for a text
 * report its problem. `ReleaseGpuProgram` undoes one `CreateGpuProgram` reference; at the last
 * reference it erases the cache entry named by `cacheKey` and deletes the program.
 */
#include "External/shaderkit/Library/GpuProgram.h"

#include <map>

#include "Runtime/GfxDevice/ShaderErrors.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Program text -> its device program (null when none was made for the text). Entries without a program stay.
std::map<std::string, GpuProgram*>& GetProgramCache()
{
    // A function-local static, so the map exists before its first use and lasts for the whole
    // process.
    static std::map<std::string, GpuProgram*> cache;
    return cache;
}

const char kAtiFragmentShaderPrefix[] = "!!ATIfs1.0";

bool StartsWith(const std::string& text, const char* prefix)
{
    // `rfind` with a start position of 0 can only match at the very beginning, so this is a prefix
    // test that never scans the rest of the text.
    return text.rfind(prefix, 0) == 0;
}

bool HasKnownKindPrefix(const std::string& text)
{
    // Any one match is enough, so the order does not matter. Both "!!ARBvp1.0" and its "3.0-" form
    // are listed because only a match at the start counts.
    static const char* const kPrefixes[] = {
        "!!ARBvp1.0", "3.0-!!ARBvp1.0", "!!ARBfp1.0", "3.0-!!ARBfp1.0", "!!GLSL", "!!GLES",  kAtiFragmentShaderPrefix,
        "vs_1_1",     "vs_2_0",         "vs_3_0",     "ps_2_0",         "ps_3_0", "vs_dx11", "ps_dx11",
        "vs_360",     "ps_360",         "sce_vp_rsx", "sce_fp_rsx"};
    for (const char* prefix : kPrefixes)
        if (StartsWith(text, prefix))
            return true;
    return false;
}

void NoteAtiFragmentShader()
{
    PrintConsole("@TODO: found ATIfs1.0 shader; those are not supported anymore\n");
}

// What the first request of a text reports. A text of a known kind makes no program on this device.
void ReportNewProgramText(const std::string& text, ShaderErrors& errors)
{
    // Known kinds report nothing, except that ATI fragment texts print a console note.
    if (HasKnownKindPrefix(text))
    {
        if (StartsWith(text, kAtiFragmentShaderPrefix))
            NoteAtiFragmentShader();
    }
    else if (text == "!!error")
        PrintConsole("Shader had programs with errors, disabling subshader\n");
    else if (text.empty())
        errors.AddShaderError("Empty program string", -1, false);
    else
        errors.AddShaderError("Unrecognized program string: " + text.substr(0, 10) + " ...", -1, false);
}
} // namespace

bool IsUnrecognizedProgramText(const std::string& text)
{
    // An ATI text prints its console note on every call here, not just the first, because this
    // path bypasses the cache.
    if (!HasKnownKindPrefix(text))
        return true;
    if (StartsWith(text, kAtiFragmentShaderPrefix))
        NoteAtiFragmentShader();
    return false;
}

GpuProgram* CreateGpuProgram(const std::string& text, ShaderErrors& errors)
{
    // `try_emplace` inserts a null entry only when the text is absent, so `isNew` is true exactly
    // once per text.
    auto [entry, isNew] = GetProgramCache().try_emplace(text, nullptr);
    if (isNew)
        ReportNewProgramText(text, errors);
    else if (entry->second)
        ++entry->second->refCount;
    return entry->second;
}

void ReleaseGpuProgram(GpuProgram* program)
{
    // A null pointer, or a release that leaves references behind, does nothing more.
    if (!program || --program->refCount > 0)
        return;
    // The entry is erased before the program is deleted, so the map never holds a pointer to freed
    // memory.
    if (program->cacheKey)
        GetProgramCache().erase(*program->cacheKey);
    delete program;
}

bool DeviceAcceptsGpuPrograms()
{
    return false;
}
