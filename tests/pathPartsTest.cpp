/*
 * Checks splitPath, which cuts a path at its last slash of either kind into folder and name, and
 * sameFile, which compares a path against a folder and name. A bare name gets the folder ".", a
 * leading slash gets "/", and "./" collapses to "."; mixed slashes split at whichever comes last.
 */
#include "live/pathParts.h"

#include <gtest/gtest.h>

TEST(PathParts, SplitAtTheLastSlashOfEitherKind)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    };
    const Case cases[] = {
        {"shaders/cubeMapping.frag", "shaders", "cubeMapping.frag"},
        {"examples/toon.vert", "examples", "toon.vert"},
        {"/tmp/a/b/mine.frag", "/tmp/a/b", "mine.frag"},
        {"shaders\\cubeMapping.frag", "shaders", "cubeMapping.frag"},
        {"C:\\work\\x/y\\mine.frag", "C:\\work\\x/y", "mine.frag"},
        {"mine.frag", ".", "mine.frag"},
        {"/mine.frag", "/", "mine.frag"},
        {"./mine.frag", ".", "mine.frag"},
    };
    for (const Case& c : cases) {
        const PathParts parts = splitPath(c.path);
        EXPECT_EQ(parts.folder, c.folder) << c.path;
        EXPECT_EQ(parts.name, c.name) << c.path;
    }
}

TEST(PathParts, SameFileNeedsBothTheFolderAndTheName)
{
    EXPECT_TRUE(sameFile("shaders/a.frag", "shaders", "a.frag"));
    EXPECT_TRUE(sameFile("shaders\\a.frag", "shaders", "a.frag"));
    EXPECT_TRUE(sameFile("a.frag", ".", "a.frag"));
    EXPECT_FALSE(sameFile("shaders/a.frag", "textures", "a.frag"));
    EXPECT_FALSE(sameFile("shaders/a.frag", "shaders", "a.vert"));
    // The name is matched whole, so "a.fra" fails even though it begins "a.frag".
    EXPECT_FALSE(sameFile("shaders/a.frag", "shaders", "a.fra"));
    // The same name in another folder that merely starts the same way.
    EXPECT_FALSE(sameFile("my/shaders/a.frag", "shaders", "a.frag"));
    // The folder is matched whole too: "shaders2" is not "shaders" with more after it.
    EXPECT_FALSE(sameFile("shaders2/a.frag", "shaders", "a.frag"));
}
