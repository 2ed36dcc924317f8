#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/transcript.h"

// What the PNG tests write into and check.

// A scratch folder and the names of the files in it.
struct TempFolder {
    ScratchDir dir;
    std::string path = dir.path;
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

// Every pixel different, so a swapped row or channel shows.
inline std::vector<unsigned char> pattern(int width, int height)
{
    std::vector<unsigned char> rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                rgb.push_back(static_cast<unsigned char>(y * 61 + x * 7 + c * 90));
    return rgb;
}

inline std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
