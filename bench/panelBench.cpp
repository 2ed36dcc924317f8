// What the panel costs a frame: the program with --panel against the same
// program without it, whole process against whole process, mode by mode
// (see wholeProgramCost.h); with the mouse over the window, so the probe
// reads its pixel every frame, and with the mouse away, the panel alone.
// Run from the folder that holds shaders/ and textures/, with xdotool.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/wholeProgramCost.h"

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const std::string program =
        (fs::absolute(argv[0]).lexically_normal().parent_path() / "shaders").string();
    ComparisonOptions options;
    options.rounds = 20;
    bool valid = true;
    for (int i = 1; i < argc; ++i)
        valid = valid && takeComparisonOption(argc, argv, i, options);
    if (!valid || !validComparison(options)) {
        std::fprintf(stderr, "usage: panelBench [--rounds N] [--counts N] [--mode N]\n");
        return 2;
    }
    // Ratios are taken against the second: the program without the panel.
    const std::vector<ProgramVariant> variants = {
        {"probe", program, "", "", "--panel", true},
        {"plain", program, "", "", "", false},
        {"panel", program, "", "", "--panel", false},
    };
    reportWholeProgramCost("The panel", variants, options.rounds, options.counts, options.mode);
    return 0;
}
