#pragma once

#include <string>
#include <vector>

// A build of the program, what to add to its environment (may be empty) and
// the folder it runs in (empty: this one), which holds the shaders/ and
// textures/ it reads; an option to add to its command line (may be empty),
// and whether the mouse is moved over its window once it draws.
struct ProgramVariant {
    std::string label;
    std::string path;
    std::string environment;
    std::string workDir;
    std::string option;
    bool mouseOverWindow = false;
};

// Programs, or one program on different resources, compared whole process
// against whole process, mode by mode, under `title`: all running at
// once, each on an X server of its own, they take turns drawing while the
// others are stopped; the frame rate is freeglut's own count (GLUT_FPS), the
// CPU time per frame comes from /proc. Ratios are against the second
// variant; `counts` is how many 100 ms counts one turn measures; `onlyMode`
// picks one mode, -1 all six.
void reportWholeProgramCost(const char* title, const std::vector<ProgramVariant>& variants,
                            int rounds, int counts, int onlyMode);

// What every such comparison takes: --rounds N, --counts N and --mode N.
struct ComparisonOptions {
    int rounds = 40;
    int counts = 5;
    int mode = -1;
};
// Takes argv[i], and its value after it, when it is one of those; false for
// anything else, leaving `i` as it was.
bool takeComparisonOption(int argc, char** argv, int& i, ComparisonOptions& options);
// At least one round and one count; the mode -1 (all six) or 0 to 5.
bool validComparison(const ComparisonOptions& options);
