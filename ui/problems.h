#pragma once

#include "gfx/addedTextures.h"
#include "gfx/reload.h"
#include "gfx/shadingModes.h"
#include "gfx/textureSet.h"

// Failures still standing, one slot per mode's program, image, cube face and
// added texture, for the overlay to show. Bit i of a watched change stands
// for slot i.
const int firstTextureSlot = maxModeCount - 1;
const int firstFaceSlot = firstTextureSlot + textureCount;
const int firstAddedTextureSlot = firstFaceSlot + cubeFaceCount;
const int problemSlotCount = firstAddedTextureSlot + maxAddedTextures;

inline int slotOfMode(int mode)
{
    return mode - 1;
}

extern char problems[problemSlotCount][problemSize];
// Goes up whenever a slot is settled, so a layout knows to look again.
extern int problemVersion;

// A slot's outcome: cleared when good, otherwise its text, which is now the latest.
void settleProblem(int slot, bool good);
// The mode's own failure if it has one, else the latest still standing; null for none.
const char* problemToShow(int mode);
// Every mode's program as start-up built it: the failed ones, and those with
// attributes the program does not feed, get their line; so do the added
// textures whose image could not be used.
void noteStartupProblems();
