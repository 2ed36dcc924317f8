#include "app/keys.h"

#include "app/frame.h"
#include "gfx/shadingModes.h"
#include "view/input.h"

namespace {

const int escapeKey = 27;

}  // namespace

void keyboard(unsigned char key, int, int)
{
    switch (key) {
    case escapeKey:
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
