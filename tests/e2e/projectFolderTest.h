// A fixture for tests that run the program in a scratch folder holding the
// project's shaders and small valid images, on the test display.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/transcript.h"
#include "tests/e2e/xDriver.h"

class ProjectFolderTest : public testing::Test {
protected:
    ScratchDir dir;

    void SetUp() override
    {
        ASSERT_NE(testDisplay(), nullptr) << "no X display: set DISPLAY (the test script starts Xvfb)";
        copyProjectShaders(dir.path);
        writeAllTextures(dir.path);
    }

    std::string file(const std::string& relative) const { return dir.path + "/" + relative; }
};
