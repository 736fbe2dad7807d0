/*
 * Tests the string-level path helpers: joining with a single slash, stripping and adding
 * extensions, parent and last component, backslash conversion, and splitting on a separator.
 */
#include <gtest/gtest.h>

#include "Runtime/Utilities/PathNameUtility.h"

TEST(PathNameUtility, JoinPathPutsOneSeparatorAtTheSeam)
{
    struct Case
    {
        const char* a;
        const char* b;
        const char* joined;
    };
    const Case kCases[] = {{"a/", "/b", "a/b"}, {"a", "b", "a/b"}, {"a/", "b", "a/b"},
                           {"a", "/b", "a/b"},  {"", "b", "b"},    {"a", "", "a"}};
    for (const Case& c : kCases)
        EXPECT_EQ(JoinPath(c.a, c.b), c.joined) << c.a << " + " << c.b;
}

TEST(PathNameUtility, ExtensionsAndComponents)
{
    // A dot in a directory name is not an extension, and only the last extension is removed.
    EXPECT_EQ(StripPathExtension("dir.x/file"), "dir.x/file");
    EXPECT_EQ(StripPathExtension("dir/file.txt"), "dir/file");
    EXPECT_EQ(StripPathExtension("file.tar.gz"), "file.tar");
    EXPECT_EQ(AddPathExtension("x", ""), "x");
    EXPECT_EQ(AddPathExtension("level0", "resourceImage"), "level0.resourceImage");
    EXPECT_EQ(GetPathParent("file"), "");
    EXPECT_EQ(GetPathParent("a/b/c"), "a/b");
    // A trailing slash gives an empty last component.
    EXPECT_EQ(GetPathLastComponent("a/b/"), "");
    EXPECT_EQ(GetPathLastComponent("a/b/level3"), "level3");
    std::string path = "a\\b\\c";
    ConvertBackslashesToSlashes(path);
    EXPECT_EQ(path, "a/b/c");
}

TEST(PathNameUtility, SplitStringDropsEmptyParts)
{
    // Leading, doubled and trailing separators produce no empty parts.
    EXPECT_EQ(SplitString("/a//b/", '/'), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(SplitString("", '/').empty());
    EXPECT_EQ(SplitString("abc", '/'), (std::vector<std::string>{"abc"}));
}
