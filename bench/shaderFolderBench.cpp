// One build of the program on two folders of shaders, whole process against
// whole process, mode by mode: see wholeProgramCost.h. Each folder holds a
// shaders/ and a textures/; the modes whose sources are the same in both
// show the method's own noise.
#include <cstdio>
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
    ComparisonOptions options;
    bool valid = true;
    for (int i = 1; i < argc; ++i) {
        if (takeComparisonOption(argc, argv, i, options))
            continue;
        if (argv[i][0] != '-')
            folders.push_back(fs::absolute(argv[i]).string());
        else
            valid = false;
    }
    if (!valid || folders.size() != 2 || !validComparison(options)) {
        std::fprintf(stderr, "usage: shaderFolderBench AFTER BEFORE [--rounds N] [--counts N] "
                             "[--mode N]\n");
        return 2;
    }
    // Ratios are taken against the second: the folder as it was.
    const std::vector<ProgramVariant> variants = {
        {"after", program, "", folders[0]},
        {"before", program, "", folders[1]},
    };
    reportWholeProgramCost("Shader folders", variants, options.rounds, options.counts,
                           options.mode);
    return 0;
}
