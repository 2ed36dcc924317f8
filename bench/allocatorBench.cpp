// The program as shipped against the same program on glibc's allocator
// defaults throughout (shadersDefaultAllocator), each run as a whole process:
// frame rate and CPU time per frame, see wholeProgramCost.h. Run from the
// folder that holds shaders/ and textures/, on an X display. Each --try
// NAME=VALUE adds the defaults' build run with that in its environment
// (GLIBC_TUNABLES=glibc.malloc.mmap_threshold=1048576, say).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/wholeProgramCost.h"

int main(int argc, char** argv)
{
    const std::string self = argv[0];
    const std::string dir = self.substr(0, self.find_last_of('/') + 1);
    std::vector<ProgramVariant> variants = {
        {"shipped", dir + "shaders", "", ""},
        {"none", dir + "shadersDefaultAllocator", "", ""},
    };
    ComparisonOptions options;
    options.rounds = 20;
    bool valid = true;
    for (int i = 1; i < argc; ++i) {
        if (takeComparisonOption(argc, argv, i, options))
            continue;
        if (i + 1 < argc && std::strcmp(argv[i], "--try") == 0 && std::strchr(argv[i + 1], '='))
            variants.push_back({"try " + std::to_string(variants.size() - 1), variants[1].path, argv[++i], ""});
        else
            valid = false;
    }
    if (!valid || !validComparison(options)) {
        std::fprintf(stderr, "usage: allocatorBench [--rounds N] [--counts N] [--mode N] [--try NAME=VALUE]...\n");
        return 2;
    }
    reportWholeProgramCost("Allocator settings", variants, options.rounds, options.counts,
                           options.mode);
    return 0;
}
