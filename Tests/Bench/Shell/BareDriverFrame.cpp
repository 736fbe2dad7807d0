// The floor under the player's start-up on this machine: a bare process that starts the headless driver the
// player uses, makes a surface of the demo's size, clears it, draws one triangle and presents, announcing the
// present on standard error as the player does. StartupBench times it from launch to that line.
#include <cstdio>
#include <memory>
#include <string>

#include "Platform/GLES/GLESConstants.h"
#include "Platform/GLES/GLESContext.h"
#include "Platform/GLES/GLESFunctions.h"

int main()
{
    const int kWidth = 640, kHeight = 960;
    std::string error;
    std::unique_ptr<GLESContext> context = GLESContext::CreateHeadless(kWidth, kHeight, &error);
    if (!context)
    {
        fprintf(stderr, "bare driver frame: %s\n", error.c_str());
        return 1;
    }
    GLESFunctions& gl = GetGLES();
    gl.ClearColor(0.2F, 0.3F, 0.4F, 1.0F);
    gl.Clear(gl::COLOR_BUFFER_BIT | gl::DEPTH_BUFFER_BIT);
    static const float kCorners[] = {-1.0F, -1.0F, 1.0F, -1.0F, 0.0F, 1.0F};
    gl.EnableClientState(gl::VERTEX_ARRAY);
    gl.VertexPointer(2, gl::FLOAT, 0, kCorners);
    gl.DrawArrays(gl::TRIANGLES, 0, 3);
    context->Present();
    fputs("bare driver frame: first frame presented\n", stderr);
    return 0;
}
