#pragma once

// The ways a learner's frame is shown beside a target picture, in the order T
// steps through them.

#include <string>

enum class TargetView { frame, target, slide, onion, difference };
const int targetViewCount = 5;

// "frame", "target", "slide", "onion", "difference".
const char* targetViewName(TargetView view);
// False when `name` is none of them.
bool parseTargetView(const std::string& name, TargetView* view);
// The names, as the help and the errors list them: "frame, target, ...".
extern const char targetViewNames[];
