#include "app/keys.h"

#include <cstdio>

#include "app/frame.h"
#include "cli/recipe.h"
#include "cli/runOptions.h"
#include "gfx/shadingModes.h"
#include "view/input.h"

namespace {

const int escapeKey = 27;

}  // namespace

void keyboard(unsigned char key, int, int)
{
    switch (key) {
    case escapeKey:
        // With the panel, what was changed is not lost: the line that draws it again.
        if (runOptions.panel && pictureChangedSinceStart())
            std::printf("\n%s\n", commandLineNow().c_str());
        endRun();
    case 's':
    case 'S':
        currentShader = (currentShader + 1) % modeCount;
        break;
    case 'a':
    case 'A':
        togglePolygonMode();
        break;
    default:
        break;
    }
}
