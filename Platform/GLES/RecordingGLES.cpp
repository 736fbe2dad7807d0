/*
 * Stands in for the GL driver in tests: every entry point in the table is replaced by a function
 * that logs the call into the current RecordingGLES. The constructor installs the table and makes
 * the instance current, and the destructor restores both, so recorders nest like a stack. Generic
 * recorders log scalar arguments and return zero. The hand-written ones also copy vector or pixel
 * data, hand out object names and answer queries from the recorder's configured state. Tests then
 * inspect the log through Count, Has, Find and Dump.
 */
#include "Platform/GLES/RecordingGLES.h"

#include <cstdint>
#include <cstdio>
#include <type_traits>

namespace
{
// With no recorder current, every recorder function does nothing and returns zero or null.
RecordingGLES* gCurrent = nullptr;

// Pointers are logged as their address, so a test can tell a null argument (0) from a real one.
template <class T> double ToArgument(T value)
{
    if constexpr (std::is_pointer_v<T>)
        return static_cast<double>(reinterpret_cast<uintptr_t>(value));
    else
        return static_cast<double>(value);
}

// Ret() value-initialises, so a generic entry point with a result answers 0; GetError, for one,
// reports no error.
template <class Ret, class... Args> Ret RecordAndAnswer(const char* name, Args... args)
{
    if (gCurrent)
        gCurrent->Record(name, {ToArgument(args)...});
    if constexpr (!std::is_void_v<Ret>)
        return Ret();
}

// Generic recorders: every entry point logs its name and scalar arguments and returns zero.
#define OXBEL_GLES_RECORD(ret, name, params, args)                                                                     \
    ret Record##name params                                                                                            \
    {                                                                                                                  \
        return RecordAndAnswer<ret>(#name OXBEL_GLES_PREPEND_COMMA args);                                              \
    }
// __VA_OPT__ keeps an empty argument list such as Finish's () from leaving a trailing comma:
// (mode) becomes ", mode" and () becomes nothing.
#define OXBEL_GLES_PREPEND_COMMA(...) __VA_OPT__(, ) __VA_ARGS__
// This defines a Record-prefixed function for each entry point in both lists; the hand-written
// recorders below have other names, so they coexist, and the constructor installs them over these.
OXBEL_GLES_CORE_FUNCTIONS(OXBEL_GLES_RECORD)
OXBEL_GLES_EXTENSION_FUNCTIONS(OXBEL_GLES_RECORD)
#undef OXBEL_GLES_RECORD

size_t VectorCount(GLenum pname)
{
    // The count of floats to copy for a parameter: SPOT_DIRECTION is 3, the listed scalar
    // parameters are 1, and everything else (colours, positions) is 4.
    if (pname == gl::SPOT_DIRECTION)
        return 3;
    if (pname == gl::SHININESS || pname == gl::SPOT_EXPONENT || pname == gl::SPOT_CUTOFF ||
        pname == gl::CONSTANT_ATTENUATION || pname == gl::LINEAR_ATTENUATION || pname == gl::QUADRATIC_ATTENUATION ||
        pname == gl::FOG_DENSITY || pname == gl::FOG_START || pname == gl::FOG_END || pname == gl::FOG_MODE)
        return 1;
    return 4;
}

// Entry points whose answers or vector arguments matter to tests.
void RecordVector(const char* name, std::vector<double> args, const float* values, size_t count)
{
    if (!gCurrent)
        return;
    // AttachData adds to the call recorded last, so Record must come first.
    gCurrent->Record(name, std::move(args));
    if (values)
        gCurrent->AttachData(values, count);
}
void Lightfv(GLenum light, GLenum pname, const GLfloat* p)
{
    RecordVector("Lightfv", {double(light), double(pname)}, p, VectorCount(pname));
}
void Materialfv(GLenum face, GLenum pname, const GLfloat* p)
{
    RecordVector("Materialfv", {double(face), double(pname)}, p, VectorCount(pname));
}
void Fogfv(GLenum pname, const GLfloat* p)
{
    RecordVector("Fogfv", {double(pname)}, p, VectorCount(pname));
}
void LightModelfv(GLenum pname, const GLfloat* p)
{
    RecordVector("LightModelfv", {double(pname)}, p, 4);
}
void TexEnvfv(GLenum target, GLenum pname, const GLfloat* p)
{
    RecordVector("TexEnvfv", {double(target), double(pname)}, p, 4);
}
// Texture uploads keep a copy of the pixels they were given, which is freed by the caller right after.
size_t PixelBytes(GLsizei width, GLsizei height, GLenum format, GLenum type)
{
    // The packed 16-bit types give 2 bytes whatever the format; otherwise the format decides, for
    // example 64x32 RGB with UNSIGNED_BYTE is 64 * 32 * 3 = 6144 bytes.
    size_t perPixel = 4;
    if (type == gl::UNSIGNED_SHORT_4_4_4_4 || type == gl::UNSIGNED_SHORT_5_6_5 || type == gl::UNSIGNED_SHORT_5_5_5_1)
        perPixel = 2;
    else if (format == gl::RGB)
        perPixel = 3;
    else if (format == gl::ALPHA || format == gl::LUMINANCE)
        perPixel = 1;
    else if (format == gl::LUMINANCE_ALPHA)
        perPixel = 2;
    // Widening before the multiply keeps large sizes from overflowing int arithmetic.
    return static_cast<size_t>(width) * static_cast<size_t>(height) * perPixel;
}

void RecordPixels(const char* name, std::vector<double> args, const void* pixels, size_t byteCount)
{
    if (!gCurrent)
        return;
    // The pixel pointer goes last in the arguments, so a null upload is visible as 0 while the
    // bytes are copied only when it is set.
    args.push_back(ToArgument(pixels));
    gCurrent->Record(name, std::move(args));
    if (pixels)
        gCurrent->AttachBytes(pixels, byteCount);
}

void TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                GLenum format, GLenum type, const GLvoid* pixels)
{
    RecordPixels("TexImage2D",
                 {double(target), double(level), double(internalFormat), double(width), double(height), double(border),
                  double(format), double(type)},
                 pixels, PixelBytes(width, height, format, type));
}

void TexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                   GLenum type, const GLvoid* pixels)
{
    RecordPixels("TexSubImage2D",
                 {double(target), double(level), double(x), double(y), double(width), double(height), double(format),
                  double(type)},
                 pixels, PixelBytes(width, height, format, type));
}

void CompressedTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLsizei width, GLsizei height,
                          GLint border, GLsizei imageSize, const GLvoid* data)
{
    // Compressed data has no per-pixel size, so the caller's imageSize is the byte count copied.
    RecordPixels("CompressedTexImage2D",
                 {double(target), double(level), double(internalFormat), double(width), double(height), double(border),
                  double(imageSize)},
                 data, static_cast<size_t>(imageSize));
}

void LoadMatrixf(const GLfloat* m)
{
    RecordVector("LoadMatrixf", {}, m, 16);
}
void MultMatrixf(const GLfloat* m)
{
    RecordVector("MultMatrixf", {}, m, 16);
}

// One instantiation per name gives each Gen entry point its own plain function pointer; the names
// are arrays because a string literal cannot be a template argument.
template <const char* Name> void GenerateNames(GLsizei count, GLuint* names)
{
    if (!gCurrent)
        return;
    gCurrent->Record(Name, {double(count)});
    gCurrent->Generate(count, names);
}
constexpr char kGenBuffers[] = "GenBuffers";
constexpr char kGenTextures[] = "GenTextures";
constexpr char kGenFramebuffers[] = "GenFramebuffersOES";
constexpr char kGenRenderbuffers[] = "GenRenderbuffersOES";
constexpr char kGenVertexArrays[] = "GenVertexArraysOES";

const GLubyte* AnswerGetString(GLenum name)
{
    if (!gCurrent)
        return nullptr;
    gCurrent->Record("GetString", {double(name)});
    return gCurrent->GetString(name);
}
void AnswerGetIntegerv(GLenum pname, GLint* value)
{
    if (!gCurrent)
        return;
    gCurrent->Record("GetIntegerv", {double(pname)});
    // An integer the test did not configure leaves *value untouched, so the caller's initial value
    // stands; TryCreate's maxSize stays 0 and skips its upper bound.
    gCurrent->GetInteger(pname, value);
}
void GetRenderbufferParameteriv(GLenum target, GLenum pname, GLint* value)
{
    if (!gCurrent)
        return;
    gCurrent->Record("GetRenderbufferParameterivOES", {double(target), double(pname)});
    // Answers come from the same map keyed by pname alone; the target does not change the result.
    gCurrent->GetInteger(pname, value);
}
GLenum CheckFramebufferStatus(GLenum target)
{
    if (!gCurrent)
        return 0;
    gCurrent->Record("CheckFramebufferStatusOES", {double(target)});
    return gCurrent->GetFramebufferStatus();
}
GLboolean AnswerIsTexture(GLuint texture)
{
    if (gCurrent)
        gCurrent->Record("IsTexture", {double(texture)});
    // Any nonzero name counts as a texture, whether or not it was generated or deleted.
    return texture != 0;
}
} // namespace

RecordingGLES::RecordingGLES()
{
#define OXBEL_GLES_SET_RECORDER(ret, name, params, args) m_Table.name = &Record##name;
    OXBEL_GLES_CORE_FUNCTIONS(OXBEL_GLES_SET_RECORDER)
    OXBEL_GLES_EXTENSION_FUNCTIONS(OXBEL_GLES_SET_RECORDER)
#undef OXBEL_GLES_SET_RECORDER
    m_Table.Lightfv = &Lightfv;
    m_Table.Materialfv = &Materialfv;
    m_Table.Fogfv = &Fogfv;
    m_Table.LightModelfv = &LightModelfv;
    m_Table.TexEnvfv = &TexEnvfv;
    m_Table.TexImage2D = &TexImage2D;
    m_Table.TexSubImage2D = &TexSubImage2D;
    m_Table.CompressedTexImage2D = &CompressedTexImage2D;
    m_Table.LoadMatrixf = &LoadMatrixf;
    m_Table.MultMatrixf = &MultMatrixf;
    m_Table.GenBuffers = &GenerateNames<kGenBuffers>;
    m_Table.GenTextures = &GenerateNames<kGenTextures>;
    m_Table.GenFramebuffersOES = &GenerateNames<kGenFramebuffers>;
    m_Table.GenRenderbuffersOES = &GenerateNames<kGenRenderbuffers>;
    m_Table.GenVertexArraysOES = &GenerateNames<kGenVertexArrays>;
    m_Table.GetString = &AnswerGetString;
    m_Table.GetIntegerv = &AnswerGetIntegerv;
    m_Table.GetRenderbufferParameterivOES = &GetRenderbufferParameteriv;
    m_Table.CheckFramebufferStatusOES = &CheckFramebufferStatus;
    m_Table.IsTexture = &AnswerIsTexture;
    // The previous recorder and table are kept for the destructor, so nested recorders must be
    // destroyed in reverse order of creation.
    m_PreviousRecorder = gCurrent;
    gCurrent = this;
    m_Previous = SetActiveGLES(&m_Table);
}

RecordingGLES::~RecordingGLES()
{
    SetActiveGLES(m_Previous);
    gCurrent = m_PreviousRecorder;
}

RecordingGLES* RecordingGLES::Current()
{
    return gCurrent;
}

void RecordingGLES::Record(const char* name, std::vector<double> args)
{
    // Data and bytes start empty; AttachData and AttachBytes fill them for the call just added.
    m_Calls.push_back({name, std::move(args), {}, {}});
}

void RecordingGLES::AttachData(const float* values, size_t count)
{
    m_Calls.back().data.assign(values, values + count);
}

void RecordingGLES::AttachBytes(const void* bytes, size_t count)
{
    const uint8_t* first = static_cast<const uint8_t*>(bytes);
    m_Calls.back().bytes.assign(first, first + count);
}

void RecordingGLES::Generate(GLsizei count, GLuint* names)
{
    for (GLsizei i = 0; i < count; ++i)
        names[i] = m_GenerateFails ? 0 : m_NextName++;
}

const GLubyte* RecordingGLES::GetString(GLenum name) const
{
    // EXTENSIONS answers null unless extensions were set; the pointer stays valid only while
    // m_Extensions is unchanged.
    if (name == gl::EXTENSIONS)
        return m_HasExtensions ? reinterpret_cast<const GLubyte*>(m_Extensions.c_str()) : nullptr;
    static const char kName[] = "Recording GL";
    return reinterpret_cast<const GLubyte*>(kName);
}

bool RecordingGLES::GetInteger(GLenum pname, GLint* value) const
{
    auto it = m_Integers.find(pname);
    if (it == m_Integers.end())
        return false;
    *value = it->second;
    return true;
}

static bool Matches(const RecordingGLES::Call& call, const std::string& name, const std::vector<double>& args)
{
    // The expected arguments are a prefix: Has("Enable", {}) matches any Enable call, and extra
    // recorded arguments are ignored.
    if (call.name != name || call.args.size() < args.size())
        return false;
    for (size_t i = 0; i < args.size(); ++i)
        if (call.args[i] != args[i])
            return false;
    return true;
}

size_t RecordingGLES::Count(const std::string& name) const
{
    size_t count = 0;
    for (const Call& call : m_Calls)
        count += call.name == name;
    return count;
}

bool RecordingGLES::Has(const std::string& name, const std::vector<double>& args) const
{
    return Find(name, args) != nullptr;
}

const RecordingGLES::Call* RecordingGLES::Find(const std::string& name, const std::vector<double>& args) const
{
    // The search runs from the newest call, so Find returns the latest match.
    for (auto it = m_Calls.rbegin(); it != m_Calls.rend(); ++it)
        if (Matches(*it, name, args))
            return &*it;
    return nullptr;
}

static std::string Number(double value)
{
    char text[32];
    // %g prints 3553 as 3553 and 0.5 as 0.5, but past six significant digits it switches to
    // exponent form, so 1234567 prints as 1.23457e+06.
    snprintf(text, sizeof(text), "%g", value);
    return text;
}

std::string RecordingGLES::Dump() const
{
    std::string text;
    for (const Call& call : m_Calls)
    {
        // Each call becomes one line such as "Enable(3042)", with vector data after it in
        // brackets; copied bytes are not printed.
        text += call.name + "(";
        for (size_t i = 0; i < call.args.size(); ++i)
            text += (i ? ", " : "") + Number(call.args[i]);
        text += ")";
        for (size_t i = 0; i < call.data.size(); ++i)
            text += (i ? " " : " [") + Number(call.data[i]);
        text += call.data.empty() ? "\n" : "]\n";
    }
    return text;
}
