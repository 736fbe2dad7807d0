#pragma once

// The GL entry points the engine calls, as one list used to declare the function table, to load it and to
// build the recording table: X(return type, name, (parameters), (arguments)). A list macro keeps the three in
// step; written out by hand they drift apart with every entry point added.

// Core OpenGL ES 1.1: exported by libGLESv1_CM and linked directly.
#define OXBEL_GLES_CORE_FUNCTIONS(X)                                                                                   \
    X(void, ActiveTexture, (GLenum texture), (texture))                                                                \
    X(void, AlphaFunc, (GLenum func, GLclampf ref), (func, ref))                                                       \
    X(void, BindBuffer, (GLenum target, GLuint buffer), (target, buffer))                                              \
    X(void, BindTexture, (GLenum target, GLuint texture), (target, texture))                                           \
    X(void, BlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor))                                           \
    X(void, BufferData, (GLenum target, GLsizeiptr size, const GLvoid* data, GLenum usage),                            \
      (target, size, data, usage))                                                                                     \
    X(void, BufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const GLvoid* data),                      \
      (target, offset, size, data))                                                                                    \
    X(void, Clear, (GLbitfield mask), (mask))                                                                          \
    X(void, ClearColor, (GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha), (red, green, blue, alpha))      \
    X(void, ClearDepthf, (GLclampf depth), (depth))                                                                    \
    X(void, ClearStencil, (GLint s), (s))                                                                              \
    X(void, ClientActiveTexture, (GLenum texture), (texture))                                                          \
    X(void, Color4f, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha), (red, green, blue, alpha))             \
    X(void, ColorMask, (GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha), (red, green, blue, alpha))   \
    X(void, ColorPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid* pointer),                            \
      (size, type, stride, pointer))                                                                                   \
    X(void, CompressedTexImage2D,                                                                                      \
      (GLenum target, GLint level, GLenum internalformat, GLsizei width, GLsizei height, GLint border,                 \
       GLsizei imageSize, const GLvoid* data),                                                                         \
      (target, level, internalformat, width, height, border, imageSize, data))                                         \
    X(void, CopyTexSubImage2D,                                                                                         \
      (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei width, GLsizei height),     \
      (target, level, xoffset, yoffset, x, y, width, height))                                                          \
    X(void, CullFace, (GLenum mode), (mode))                                                                           \
    X(void, DeleteBuffers, (GLsizei n, const GLuint* buffers), (n, buffers))                                           \
    X(void, DeleteTextures, (GLsizei n, const GLuint* textures), (n, textures))                                        \
    X(void, DepthFunc, (GLenum func), (func))                                                                          \
    X(void, DepthMask, (GLboolean flag), (flag))                                                                       \
    X(void, Disable, (GLenum cap), (cap))                                                                              \
    X(void, DisableClientState, (GLenum array), (array))                                                               \
    X(void, DrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count))                               \
    X(void, DrawElements, (GLenum mode, GLsizei count, GLenum type, const GLvoid* indices),                            \
      (mode, count, type, indices))                                                                                    \
    X(void, Enable, (GLenum cap), (cap))                                                                               \
    X(void, EnableClientState, (GLenum array), (array))                                                                \
    X(void, Finish, (), ())                                                                                            \
    X(void, Flush, (), ())                                                                                             \
    X(void, Fogf, (GLenum pname, GLfloat param), (pname, param))                                                       \
    X(void, Fogfv, (GLenum pname, const GLfloat* params), (pname, params))                                             \
    X(void, FrontFace, (GLenum mode), (mode))                                                                          \
    X(void, GenBuffers, (GLsizei n, GLuint * buffers), (n, buffers))                                                   \
    X(void, GenTextures, (GLsizei n, GLuint * textures), (n, textures))                                                \
    X(GLenum, GetError, (), ())                                                                                        \
    X(void, GetFloatv, (GLenum pname, GLfloat * params), (pname, params))                                              \
    X(void, GetIntegerv, (GLenum pname, GLint * params), (pname, params))                                              \
    X(const GLubyte*, GetString, (GLenum name), (name))                                                                \
    X(void, Hint, (GLenum target, GLenum mode), (target, mode))                                                        \
    X(GLboolean, IsTexture, (GLuint texture), (texture))                                                               \
    X(void, LightModelf, (GLenum pname, GLfloat param), (pname, param))                                                \
    X(void, LightModelfv, (GLenum pname, const GLfloat* params), (pname, params))                                      \
    X(void, Lightf, (GLenum light, GLenum pname, GLfloat param), (light, pname, param))                                \
    X(void, Lightfv, (GLenum light, GLenum pname, const GLfloat* params), (light, pname, params))                      \
    X(void, LoadIdentity, (), ())                                                                                      \
    X(void, LoadMatrixf, (const GLfloat* m), (m))                                                                      \
    X(void, Materialf, (GLenum face, GLenum pname, GLfloat param), (face, pname, param))                               \
    X(void, Materialfv, (GLenum face, GLenum pname, const GLfloat* params), (face, pname, params))                     \
    X(void, MatrixMode, (GLenum mode), (mode))                                                                         \
    X(void, MultMatrixf, (const GLfloat* m), (m))                                                                      \
    X(void, NormalPointer, (GLenum type, GLsizei stride, const GLvoid* pointer), (type, stride, pointer))              \
    X(void, PixelStorei, (GLenum pname, GLint param), (pname, param))                                                  \
    X(void, PolygonOffset, (GLfloat factor, GLfloat units), (factor, units))                                           \
    X(void, ReadPixels,                                                                                                \
      (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid * pixels),                  \
      (x, y, width, height, format, type, pixels))                                                                     \
    X(void, Rotatef, (GLfloat angle, GLfloat x, GLfloat y, GLfloat z), (angle, x, y, z))                               \
    X(void, Scissor, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))                         \
    X(void, TexCoordPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid* pointer),                         \
      (size, type, stride, pointer))                                                                                   \
    X(void, TexEnvf, (GLenum target, GLenum pname, GLfloat param), (target, pname, param))                             \
    X(void, TexEnvfv, (GLenum target, GLenum pname, const GLfloat* params), (target, pname, params))                   \
    X(void, TexEnvi, (GLenum target, GLenum pname, GLint param), (target, pname, param))                               \
    X(void, TexImage2D,                                                                                                \
      (GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border, GLenum format,   \
       GLenum type, const GLvoid* pixels),                                                                             \
      (target, level, internalformat, width, height, border, format, type, pixels))                                    \
    X(void, TexParameterf, (GLenum target, GLenum pname, GLfloat param), (target, pname, param))                       \
    X(void, TexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param))                         \
    X(void, TexSubImage2D,                                                                                             \
      (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format,         \
       GLenum type, const GLvoid* pixels),                                                                             \
      (target, level, xoffset, yoffset, width, height, format, type, pixels))                                          \
    X(void, VertexPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid* pointer),                           \
      (size, type, stride, pointer))                                                                                   \
    X(void, Viewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))

// OES and EXT entry points: the ES 1 library exports only core functions, so these come from eglGetProcAddress
// and may be null when the driver lacks the extension.
#define OXBEL_GLES_EXTENSION_FUNCTIONS(X)                                                                              \
    X(void, BindFramebufferOES, (GLenum target, GLuint framebuffer), (target, framebuffer))                            \
    X(void, BindRenderbufferOES, (GLenum target, GLuint renderbuffer), (target, renderbuffer))                         \
    X(GLenum, CheckFramebufferStatusOES, (GLenum target), (target))                                                    \
    X(void, DeleteFramebuffersOES, (GLsizei n, const GLuint* framebuffers), (n, framebuffers))                         \
    X(void, DeleteRenderbuffersOES, (GLsizei n, const GLuint* renderbuffers), (n, renderbuffers))                      \
    X(void, FramebufferRenderbufferOES,                                                                                \
      (GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer),                              \
      (target, attachment, renderbuffertarget, renderbuffer))                                                          \
    X(void, FramebufferTexture2DOES,                                                                                   \
      (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level),                               \
      (target, attachment, textarget, texture, level))                                                                 \
    X(void, GenFramebuffersOES, (GLsizei n, GLuint * framebuffers), (n, framebuffers))                                 \
    X(void, GenRenderbuffersOES, (GLsizei n, GLuint * renderbuffers), (n, renderbuffers))                              \
    X(void, GenerateMipmapOES, (GLenum target), (target))                                                              \
    X(void, GetRenderbufferParameterivOES, (GLenum target, GLenum pname, GLint * params), (target, pname, params))     \
    X(void, RenderbufferStorageOES, (GLenum target, GLenum internalformat, GLsizei width, GLsizei height),             \
      (target, internalformat, width, height))                                                                         \
    X(void, BindVertexArrayOES, (GLuint array), (array))                                                               \
    X(void, DeleteVertexArraysOES, (GLsizei n, const GLuint* arrays), (n, arrays))                                     \
    X(void, GenVertexArraysOES, (GLsizei n, GLuint * arrays), (n, arrays))                                             \
    X(void, DiscardFramebufferEXT, (GLenum target, GLsizei numAttachments, const GLenum* attachments),                 \
      (target, numAttachments, attachments))                                                                           \
    X(void, RenderbufferStorageMultisampleAPPLE,                                                                       \
      (GLenum target, GLsizei samples, GLenum internalformat, GLsizei width, GLsizei height),                          \
      (target, samples, internalformat, width, height))                                                                \
    X(void, ResolveMultisampleFramebufferAPPLE, (), ())
