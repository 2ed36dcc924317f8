/*
 * Turns folder events into rebuilds and reloads. Each event names a watched folder's index and
 * perhaps a file; onDirEvent maps it to bits, one per problem slot (a mode's program, a texture, a
 * cube face or an added texture), and hands them to the quiet-time rule. pollWatch reads events on
 * each call, and once they settle walks the bits in slot order, rebuilding programs for mode slots
 * and rereading images for the rest. Each outcome is recorded with settleProblem. startWatching
 * must open the watch and register its folders before pollWatch runs.
 */
#include "live/watch.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "gfx/addedTextures.h"
#include "gfx/reload.h"
#include "gfx/shadingModes.h"
#include "gfx/textureSet.h"
#include "live/pathParts.h"
#include "live/quietTime.h"
#include "pathSeparator.h"
#include "platform/clock.h"
#include "platform/dirWatch.h"
#include "ui/problems.h"

namespace {

// shaders/ and textures/, then the folders of the added modes.
std::string watchedDirs[maxWatchedDirs];
// One past the highest index watchDir has handed out; the duplicate check in addWatchedDir scans
// this far.
int watchedDirCount = 0;

DirWatch dirWatch;
QuietTime quietTime;

// Every slot has its bit in a watched change.
static_assert(problemSlotCount <= 64, "more problem slots than bits in a change");

// Slots stay below problemSlotCount, at most 64, so the shift stays inside the word.
std::uint64_t bitOf(int slot)
{
    return std::uint64_t{1} << slot;
}

// Slot 0 stands for mode 1, slot 2 for mode 3.
int modeOfSlot(int slot)
{
    return slot + 1;
}

// A name-less event means the folder overflowed: any file in it may have changed.
bool touches(const char* path, int dir, const char* name)
{
    // With no name, any watched file in that folder counts as touched.
    if (name == nullptr)
        return splitPath(path).folder == watchedDirs[dir];
    return sameFile(path, watchedDirs[dir], name);
}

// Which of a mode's files changed since its last rebuild, for the console line.
bool changedFiles[maxModeCount][2];

// Called by readDirEvents for each event; `dir` indexes watchedDirs. One event may touch several
// files and so set several bits. The changedFiles flags build up until rebuildMode clears them. An
// event touching nothing gives 0 bits, which noteEvent ignores, so unrelated files do not hold
// back a settle.
void onDirEvent(int dir, const char* name)
{
    std::uint64_t bits = 0;
    // Mode 0 is skipped, so it never gets a bit.
    for (int mode = 1; mode < modeCount; ++mode) {
        const bool vertex = touches(modeSources[mode].vertex, dir, name);
        const bool fragment = touches(modeSources[mode].fragment, dir, name);
        if (vertex || fragment)
            bits |= bitOf(slotOfMode(mode));
        changedFiles[mode][0] |= vertex;
        changedFiles[mode][1] |= fragment;
    }
    for (int i = 0; i < textureCount; ++i)
        if (touches(texturePaths[i], dir, name))
            bits |= bitOf(firstTextureSlot + i);
    for (int i = 0; i < cubeFaceCount; ++i)
        if (touches(cubeFacePaths[i], dir, name))
            bits |= bitOf(firstFaceSlot + i);
    for (int i = 0; i < addedTextureCount; ++i)
        if (touches(addedTextures[i].file.c_str(), dir, name))
            bits |= bitOf(firstAddedTextureSlot + i);
    noteEvent(quietTime, bits, monotonicMs());
}

// The flags say which of the mode's files to name. An overflow event sets both, so both are named.
void rebuildMode(int slot)
{
    const int mode = modeOfSlot(slot);
    const ShaderSources& sources = modeSources[mode];
    bool* changed = changedFiles[mode];
    if (changed[0] && changed[1])
        std::printf("\nShader files changed: '%s', '%s'", sources.vertex, sources.fragment);
    else
        std::printf("\nShader file changed: '%s'", changed[0] ? sources.vertex : sources.fragment);
    // Cleared before the rebuild, so the next burst starts a fresh list.
    changed[0] = changed[1] = false;
    // rebuildProgram writes its message into the slot. Whether the problem clears follows that
    // text, while modeProgramBuilt runs only for a good build.
    const bool good =
        rebuildProgram(shaderPrograms[mode], sources.vertex, sources.fragment, problems[slot]);
    if (good)
        modeProgramBuilt(mode);
    settleProblem(slot, problems[slot][0] == '\0');
}

// Slots at firstAddedTextureSlot or above are added textures, those below firstFaceSlot are
// start-up textures, and the rest are cube faces, numbered in the order of cubeFacePaths.
void reloadImage(int slot)
{
    if (slot >= firstAddedTextureSlot) {
        const int index = slot - firstAddedTextureSlot;
        const bool read = reloadAddedTexture(index);
        // Copied into the slot's fixed buffer; a longer text is cut to fit.
        std::snprintf(problems[slot], sizeof problems[slot], "%s", addedTextures[index].problem.c_str());
        settleProblem(slot, read);
        return;
    }
    if (slot < firstFaceSlot) {
        Texture& texture = textures[slot - firstTextureSlot];
        // A changed id means reloadTexture created the texture just now.
        const int before = texture.id;
        settleProblem(slot, reloadTexture(texture, texturePaths[slot - firstTextureSlot], problems[slot]));
        // An image missing at start-up has just got its texture: put it on its unit.
        if (texture.id != before)
            bindTextureUnits();
        return;
    }
    const int face = slot - firstFaceSlot;
    settleProblem(slot, reloadCubeFace(cubeMapTexture, face, cubeFacePaths[face], problems[slot]));
}

// A folder is registered once. On failure it is reported and left out. Its name is stored at the
// index watchDir returns, so onDirEvent's `dir` finds it.
void addWatchedDir(const std::string& dir)
{
    for (int i = 0; i < watchedDirCount; ++i)
        if (watchedDirs[i] == dir)
            return;
    const int index = watchDir(dirWatch, dir.c_str());
    if (index < 0) {
        std::printf("\nWatching: there is no folder '%s" PATH_SEPARATOR "' here, so it is not watched",
                    dir.c_str());
        return;
    }
    watchedDirs[index] = dir;
    watchedDirCount = index + 1;
}

}  // namespace

// A watch that opens but watches no folder still returns false.
bool startWatching()
{
    if (!openDirWatch(dirWatch)) {
        std::printf("\nWatching is not available: the system refused to watch folders");
        std::fflush(stdout);
        return false;
    }
    addWatchedDir("shaders");
    addWatchedDir("textures");
    // The built-in shading modes add no folders of their own here.
    for (int mode = shadingModeCount; mode < modeCount; ++mode) {
        addWatchedDir(splitPath(modeSources[mode].vertex).folder);
        addWatchedDir(splitPath(modeSources[mode].fragment).folder);
    }
    for (int i = 0; i < addedTextureCount; ++i)
        addWatchedDir(splitPath(addedTextures[i].file).folder);
    std::fflush(stdout);
    return dirWatch.dirCount > 0;
}

void pollWatch()
{
    readDirEvents(dirWatch, onDirEvent);
    // Nothing pending: no clock read, nothing to settle.
    if (quietTime.pending == 0)
        return;
    const std::uint64_t settled = takeSettled(quietTime, monotonicMs());
    if (settled == 0)
        return;
    for (int slot = 0; slot < problemSlotCount; ++slot) {
        if ((settled & bitOf(slot)) == 0)
            continue;
        // Mode slots come first, below firstTextureSlot.
        if (slot < firstTextureSlot)
            rebuildMode(slot);
        else
            reloadImage(slot);
    }
    // The console is often a pipe: show each reload as it happens.
    std::fflush(stdout);
}
