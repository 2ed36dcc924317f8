/*
 * Turns a Recipe back into the argument list that would reproduce it, and into one shell line.
 * commandWords writes options in a fixed order and skips any that equal their defaults. Those
 * defaults are the local constants, which hold the same values as Recipe's own initialisers.
 */
#include "knobs/commandLine.h"

#include "knobs/uniformValue.h"
#include "platform/shellWords.h"

namespace {

const int defaultWidth = 800;
const int defaultHeight = 600;
const double defaultPassMark = 99;

// A double in the fewest digits that read back to it.
std::string formatNumber(double number)
{
    // A one-component, non-word TypedValue makes formatTypedValue print the shortest %g text, up
    // to 17 digits, that reads back to exactly this double.
    TypedValue value;
    value.count = 1;
    value.numbers[0] = number;
    return formatTypedValue(value);
}

void add(std::vector<std::string>& words, const char* option, const std::string& value)
{
    // A value that begins with -- would be read as the next option.
    if (value.compare(0, 2, "--") == 0) {
        // With option --model and value --x.obj this gives the single word --model=--x.obj; a
        // value such as '-1' stays a separate word, as only a leading '--' triggers this.
        words.push_back(std::string(option) + "=" + value);
        return;
    }
    words.emplace_back(option);
    words.push_back(value);
}

}  // namespace

std::vector<std::string> commandWords(const Recipe& recipe)
{
    std::vector<std::string> words = {recipe.program};
    for (const std::string& stem : recipe.addedModes)
        add(words, "--add-mode", stem);
    if (recipe.mode != 0)
        add(words, "--mode", std::to_string(recipe.mode));
    if (recipe.wireframe)
        words.emplace_back("--wireframe");
    // Width and height go together: changing either one writes both, for example --size 800x480.
    if (recipe.width != defaultWidth || recipe.height != defaultHeight)
        add(words, "--size", std::to_string(recipe.width) + "x" + std::to_string(recipe.height));
    if (recipe.watch)
        words.emplace_back("--watch");
    if (!recipe.model.empty())
        add(words, "--model", recipe.model);
    if (recipe.info)
        words.emplace_back("--info");
    if (recipe.panel)
        words.emplace_back("--panel");
    if (recipe.cameraMoved) {
        std::string numbers;
        // All seven camera floats are written, comma-joined, each in formatFloat's shortest form.
        for (int k = 0; k < 7; ++k)
            numbers += (k > 0 ? "," : "") + formatFloat(recipe.camera[k]);
        add(words, "--camera", numbers);
    }
    // time is a float and goes through formatFloat; timeSpeed and passMark are doubles and go
    // through formatNumber.
    if (recipe.time != 0)
        add(words, "--time", formatFloat(recipe.time));
    if (recipe.timeSpeed != 1)
        add(words, "--time-speed", formatNumber(recipe.timeSpeed));
    for (const NamedText& value : recipe.values)
        add(words, "--set", value.name + "=" + value.text);
    for (const NamedText& texture : recipe.textures)
        add(words, "--texture", texture.name + "=" + texture.text);
    if (recipe.noOverlay)
        words.emplace_back("--no-overlay");
    if (!recipe.target.empty())
        add(words, "--target", recipe.target);
    if (recipe.passMark != defaultPassMark)
        add(words, "--pass-mark", formatNumber(recipe.passMark));
    if (recipe.targetView != "frame")
        add(words, "--target-view", recipe.targetView);
    return words;
}

std::string commandLineText(const Recipe& recipe)
{
    std::string line;
    // Each word is quoted on its own by quotedForShell, and the words are joined with single
    // spaces.
    for (const std::string& word : commandWords(recipe))
        line += (line.empty() ? "" : " ") + quotedForShell(word);
    return line;
}
