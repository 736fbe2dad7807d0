#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Platform/GLES/GLESFunctions.h"

// A GL table that draws nothing and records every call, the null GL of headless unit tests. While it lives it is
// the active table (GetGLES()); the destructor puts the previous one back. Queries answer from the values set on it
// (GL_EXTENSIONS, integers, framebuffer status); generated names count up from 1. Recorders nest: the newest
// one records until it is destroyed.
class RecordingGLES
{
public:
    struct Call
    {
        std::string name;           // entry point without the "gl" prefix: "BlendFunc", "TexEnvi"
        std::vector<double> args;   // scalar arguments in order; pointers as their address
        std::vector<float> data;    // floats behind a vector argument (matrix: 16, light position: 4 ...)
        std::vector<uint8_t> bytes; // pixels of a texture upload
    };

    RecordingGLES();
    ~RecordingGLES();
    RecordingGLES(const RecordingGLES&) = delete;
    RecordingGLES& operator=(const RecordingGLES&) = delete;

    const std::vector<Call>& Calls() const { return m_Calls; }
    void Clear() { m_Calls.clear(); }
    size_t Count(const std::string& name) const;
    // True when some call of that name had these leading arguments.
    bool Has(const std::string& name, const std::vector<double>& args = {}) const;
    // The last call of that name with these leading arguments, or null.
    const Call* Find(const std::string& name, const std::vector<double>& args = {}) const;
    // All calls, one a line ("BlendFunc(770, 771)"), for failure messages.
    std::string Dump() const;

    // Answers of the queries. An integer without a value leaves the caller's variable unchanged, as a driver
    // does for a query it does not know.
    void SetExtensions(const char* extensions)
    {
        m_HasExtensions = extensions != nullptr;
        m_Extensions = extensions ? extensions : "";
    }
    void SetInteger(GLenum pname, GLint value) { m_Integers[pname] = value; }
    void SetFramebufferStatus(GLenum status) { m_FramebufferStatus = status; }
    // Makes the next glGen* calls produce 0 (the driver is out of names).
    void SetGenerateFails(bool fails) { m_GenerateFails = fails; }

    static RecordingGLES* Current();

    // Used by the recording entry points.
    void Record(const char* name, std::vector<double> args);
    void AttachData(const float* values, size_t count);
    void AttachBytes(const void* bytes, size_t count);
    void Generate(GLsizei count, GLuint* names);
    const GLubyte* GetString(GLenum name) const;
    bool GetInteger(GLenum pname, GLint* value) const;
    GLenum GetFramebufferStatus() const { return m_FramebufferStatus; }

private:
    GLESFunctions m_Table;
    GLESFunctions* m_Previous = nullptr;
    RecordingGLES* m_PreviousRecorder = nullptr;
    std::vector<Call> m_Calls;
    std::string m_Extensions;
    bool m_HasExtensions = true;
    std::map<GLenum, GLint> m_Integers;
    GLenum m_FramebufferStatus = gl::FRAMEBUFFER_COMPLETE_OES;
    bool m_GenerateFails = false;
    GLuint m_NextName = 1;
};
