#pragma once

// The command line that draws a picture again: the program as it was
// started and the options that give its state, in the order --help lists
// them, each left out where it is the default.

#include <string>
#include <vector>

struct NamedText {
    std::string name;
    std::string text;
};

struct Recipe {
    std::string program = "shaders";
    std::vector<std::string> addedModes;
    int mode = 0;
    bool wireframe = false;
    int width = 800;
    int height = 600;
    bool watch = false;
    std::string model;
    bool info = false;
    bool panel = false;
    // Direction, up and distance, when the camera is not where it starts.
    bool cameraMoved = false;
    float camera[7] = {};
    // The time the picture shows; `timeSpeed` 0 when it stands still.
    float time = 0;
    double timeSpeed = 1;
    // --set NAME=VALUE, the values already written as --set takes them.
    std::vector<NamedText> values;
    // --texture NAME=FILE.
    std::vector<NamedText> textures;
    bool noOverlay = false;
    // --target FILE, its mark in percent and the view shown ("frame" is the default).
    std::string target;
    double passMark = 99;
    std::string targetView = "frame";
};

// The program's arguments, argv[0] first.
std::vector<std::string> commandWords(const Recipe& recipe);
// The same as one line for this system's shell, quoted where needed.
std::string commandLineText(const Recipe& recipe);
