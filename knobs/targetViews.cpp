#include "knobs/targetViews.h"

namespace {

// The names sit in enum order, since both functions go from position to view and back.
const char* const names[targetViewCount] = {"frame", "target", "slide", "onion", "difference"};

}  // namespace

const char targetViewNames[] = "frame, target, slide, onion or difference";

const char* targetViewName(TargetView view)
{
    return names[static_cast<int>(view)];
}

bool parseTargetView(const std::string& name, TargetView* view)
{
    // The match is exact and case-sensitive; *view is untouched when nothing matches.
    for (int i = 0; i < targetViewCount; ++i)
        if (name == names[i]) {
            *view = static_cast<TargetView>(i);
            return true;
        }
    return false;
}
