#pragma once

#include <string>

#include "gfx/shaderProgram.h"
#include "knobs/modeTime.h"

// 0 fixed function, 1 basic texturing, 2 texture and lighting,
// 3 multiple texturing, 4 sphere mapping, 5 cube mapping.
const int shadingModeCount = 6;
// Modes added from the command line follow the built-in ones: 6, 7, ...
const int maxAddedModes = 10;
const int maxModeCount = shadingModeCount + maxAddedModes;

struct ShaderSources {
    const char* vertex;
    const char* fragment;
};
// Null for mode 0, which has no program.
extern ShaderSources modeSources[maxModeCount];
// What each built-in mode shows, in a few words.
extern const char* const modeDescriptions[shadingModeCount];

extern ShaderProgram shaderPrograms[maxModeCount];
extern int currentShader;
// Built-in and added modes together; S cycles through them all.
extern int modeCount;

// Frame number that drives the `time` uniform when frames are counted
// (1/60 s each, so a picture is reproducible); -1 uses the clock.
extern int steppedFrame;
// The `time` added modes receive, against modeClock().
extern ModeTime modeTime;
// Seconds: the counted frames at 60 a second, else the toolkit's clock.
double modeClock();
// The time the last frame sent, before it was rounded to a float; -1
// before any frame sent one.
extern double frameTimeSent;

// The uniforms the program itself sends an added mode, by name.
const int sentUniformCount = 7;
extern const char* const sentUniformNames[sentUniformCount];

// A mode built from STEM.vert and STEM.frag; false when all are taken.
bool addMode(const std::string& stem);

// Builds the programs of modes 1 to 5, then the added ones, in mode order.
void buildShaderPrograms();
// After a mode's program is (re)built: finds where its uniforms live, and
// points its samplers of the added textures at their units.
void modeProgramBuilt(int mode);
// Makes the current mode's program current and sends its uniforms.
void applyShader();
