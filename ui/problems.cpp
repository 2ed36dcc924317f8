/*
 * Keeps one failure text per slot and picks which one the overlay shows. settleProblem clears a
 * good slot or stamps a failed one with a rising number, and bumps problemVersion so cached
 * layouts look again; problemToShow prefers the current mode's slot, otherwise the highest stamp
 * among slots with text.
 */
#include "ui/problems.h"

#include <cstdio>

char problems[problemSlotCount][problemSize];
int problemVersion = 0;

namespace {

long long problemOrder[problemSlotCount];
long long failures = 0;

}  // namespace

void settleProblem(int slot, bool good)
{
    if (good)
        problems[slot][0] = '\0';
    else
        problemOrder[slot] = ++failures;
    ++problemVersion;
}

const char* problemToShow(int mode)
{
    // Mode 0 has no slot, since slotOfMode(0) would be -1.
    if (mode > 0 && problems[slotOfMode(mode)][0] != '\0')
        return problems[slotOfMode(mode)];
    int latest = -1;
    for (int slot = 0; slot < problemSlotCount; ++slot)
        if (problems[slot][0] != '\0' && (latest < 0 || problemOrder[slot] > problemOrder[latest]))
            latest = slot;
    return latest < 0 ? nullptr : problems[latest];
}

void noteStartupProblems()
{
    for (int mode = 1; mode < modeCount; ++mode) {
        const ShaderSources& sources = modeSources[mode];
        const int slot = slotOfMode(mode);
        builtCleanly(shaderPrograms[mode], sources.vertex, sources.fragment, problems[slot]);
        // A program that links can still have a line to show.
        settleProblem(slot, problems[slot][0] == '\0');
    }
    for (int i = 0; i < addedTextureCount; ++i) {
        const int slot = firstAddedTextureSlot + i;
        // %s copies the texture's text, cut to fit the slot.
        std::snprintf(problems[slot], sizeof problems[slot], "%s", addedTextures[i].problem.c_str());
        settleProblem(slot, problems[slot][0] == '\0');
    }
}
