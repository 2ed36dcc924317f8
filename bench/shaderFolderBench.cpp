// One build of the program on two folders of shaders, whole process against
// whole process, mode by mode: see wholeProgramCost.h. Each folder holds a
// shaders/ and a textures/; the modes whose sources are the same in both
// show the method's own noise.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/wholeProgramCost.h"

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    std::vector<std::string> folders;
    // The program beside this one; both run in folders of their own.
    const std::string program =
        (fs::absolute(argv[0]).lexically_normal().parent_path() / "shaders").string();
    int rounds = 40;
    int counts = 5;
    int mode = -1;
    bool valid = true;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (hasValue && std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::atoi(argv[++i]);
        else if (hasValue && std::strcmp(argv[i], "--counts") == 0)
            counts = std::atoi(argv[++i]);
        else if (hasValue && std::strcmp(argv[i], "--mode") == 0)
            mode = std::atoi(argv[++i]);
        else if (argv[i][0] != '-')
            folders.push_back(fs::absolute(argv[i]).string());
        else
            valid = false;
    }
    if (!valid || folders.size() != 2 || rounds < 1 || counts < 1 || mode < -1 || mode > 5) {
        std::fprintf(stderr, "usage: shaderFolderBench AFTER BEFORE [--rounds N] [--counts N] "
                             "[--mode N]\n");
        return 2;
    }
    // Ratios are taken against the second: the folder as it was.
    const std::vector<ProgramVariant> variants = {
        {"after", program, "", folders[0]},
        {"before", program, "", folders[1]},
    };
    reportWholeProgramCost("Shader folders", variants, rounds, counts, mode);
    return 0;
}
