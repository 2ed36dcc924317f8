#pragma once

// The range a control offers for a learner's uniform: the annotation's min=
// and max= where given, and otherwise one that holds the default with room
// on either side, so a slider is useful on first try.

#include "knobs/annotations.h"
#include "knobs/uniformValue.h"

struct ControlRange {
    double low = 0;
    double high = 1;
};

// One range for every component. Without min= and max= a float type's range
// runs from 0 (or twice its most negative default) to 1 (or twice its
// largest default), a colour's from 0 to 1; an int type's the same with 10
// in place of 1. A lone min= or max= beyond the other end moves that end by
// the same 1 or 10.
ControlRange controlRange(const UniformAnnotation& annotation, UniformType type,
                          const UniformValue& defaultValue);
