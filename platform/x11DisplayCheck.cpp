/*
 * Checks, before a window is opened, that an X display can be reached, named by -display or else
 * DISPLAY. When none can, it prints why, with an xvfb-run command that takes a screenshot without
 * one. The display it opens stays open until endDisplayCheck closes it.
 */
#include "platform/displayCheck.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

Display* checked = nullptr;

}  // namespace

bool explainMissingDisplay(int argc, char** argv)
{
    const char* name = nullptr;
    // The last -display with a value after it wins; one given as the final argument is ignored.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-display") == 0)
            name = argv[i + 1];
    const bool fromOption = name != nullptr;
    if (!fromOption)
        name = std::getenv("DISPLAY");
    std::string why;
    if (name == nullptr || *name == '\0') {
        why = "DISPLAY is unset";
    } else if ((checked = XOpenDisplay(name)) != nullptr) {
        return true;
    } else {
        why = std::string("cannot open ") + (fromOption ? "-display" : "DISPLAY") + " '" + name + "'";
    }
    std::fprintf(stderr,
                 "shaders: no X display (%s); for a picture without one: xvfb-run -a %s --mode 5 "
                 "--screenshot mode5.png\n",
                 why.c_str(), argc > 0 ? argv[0] : "build/shaders");
    std::fflush(stderr);
    return false;
}

void endDisplayCheck()
{
    if (checked != nullptr)
        XCloseDisplay(checked);
    checked = nullptr;
}
