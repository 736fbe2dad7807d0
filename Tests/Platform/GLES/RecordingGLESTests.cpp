/*
 * Checks that a live RecordingGLES swaps the GL table GetGLES returns, logs each call with its
 * arguments, answers queries from values set on it, and restores the real table once destroyed.
 */
#include <gtest/gtest.h>

#include "Platform/GLES/RecordingGLES.h"

TEST(RecordingGLES, RecordsCallsAndAnswersQueriesWhileActive)
{
    GLESFunctions* real = &GetGLES();
    {
        RecordingGLES recorder;
        EXPECT_NE(&GetGLES(), real);
        recorder.SetExtensions("GL_A GL_B");
        recorder.SetInteger(gl::MAX_TEXTURE_UNITS, 4);

        GetGLES().BlendFunc(gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA);
        const float position[4] = {0, 1, 0, 0};
        GetGLES().Lightfv(gl::LIGHT0, gl::POSITION, position);
        GLint units = -1, unknown = -7;
        GetGLES().GetIntegerv(gl::MAX_TEXTURE_UNITS, &units);
        // A query with no value set leaves its output alone, so unknown stays -7.
        GetGLES().GetIntegerv(gl::MAX_TEXTURE_SIZE, &unknown);
        GLuint names[2] = {};
        // Texture names handed out count from 1.
        GetGLES().GenTextures(2, names);

        EXPECT_TRUE(recorder.Has("BlendFunc", {gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA}));
        // Listed arguments are compared from the first, so {ONE} misses a call whose first
        // argument is SRC_ALPHA.
        EXPECT_FALSE(recorder.Has("BlendFunc", {gl::ONE}));
        ASSERT_NE(recorder.Find("Lightfv", {gl::LIGHT0, gl::POSITION}), nullptr);
        // The pointed-to floats are copied into the record's data.
        EXPECT_EQ(recorder.Find("Lightfv")->data, (std::vector<float>{0, 1, 0, 0}));
        EXPECT_EQ(units, 4);
        EXPECT_EQ(unknown, -7);
        EXPECT_EQ(names[0], 1u);
        EXPECT_EQ(names[1], 2u);
        EXPECT_STREQ(reinterpret_cast<const char*>(GetGLES().GetString(gl::EXTENSIONS)), "GL_A GL_B");
        // Dump prints enum arguments as decimal numbers.
        EXPECT_NE(recorder.Dump().find("BlendFunc(770, 771)"), std::string::npos) << recorder.Dump();
    }
    EXPECT_EQ(&GetGLES(), real);
}
