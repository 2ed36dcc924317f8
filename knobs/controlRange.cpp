/*
 * Picks a uniform's slider range from its annotation and its default, one range for all
 * components.
 */
#include "knobs/controlRange.h"

#include <algorithm>

ControlRange controlRange(const UniformAnnotation& annotation, UniformType type,
                          const UniformValue& defaultValue)
{
    const bool whole = takesWholeNumbers(type);
    const double span = whole ? 10 : 1;
    // Both start at 0, so a range without min= or max= always holds 0.
    double smallest = 0;
    double largest = 0;
    for (int k = 0; k < componentCount(type); ++k) {
        const double v = whole ? defaultValue.i[k] : defaultValue.f[k];
        smallest = std::min(smallest, v);
        largest = std::max(largest, v);
    }
    // A colour's components run from 0 to 1.
    if (annotation.colour) {
        smallest = 0;
        largest = 0.5;
    }
    ControlRange range;
    range.low = annotation.hasMin ? annotation.min : 2 * smallest;
    range.high = annotation.hasMax ? annotation.max : std::max(2 * largest, span);
    // A lone min=20 on a float with default 0.3 gives low 20 and high 1, so high becomes 21; a
    // lone max=-5 gives low -6.
    if (range.high <= range.low && annotation.hasMin && !annotation.hasMax)
        range.high = range.low + span;
    if (range.high <= range.low && annotation.hasMax && !annotation.hasMin)
        range.low = range.high - span;
    return range;
}
