/*
 * Checks three text helpers for the overlay against fixed tables of cases. wrapToWidth splits text
 * into lines no wider than a pixel width, measuring each byte with a function the caller passes.
 * describeMode builds the one-line description of a shading mode. foldToAscii rewrites text into
 * characters the bitmap font can draw. The wrap test measures with tenEach, so every expected
 * break can be worked out by hand.
 */
#include "ui/overlayLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every character 10 pixels wide but 'W', 25 wide and wider than some tests' windows.
int tenEach(unsigned char c)
{
    // With 'W' at 25, the case "aWb" in a 20-pixel window forces a one-character line that is
    // wider than the window.
    return c == 'W' ? 25 : 10;
}

// Sums the same measure over the bytes of a finished line, so the loop below can check each line
// against the width.
int widthOf(const std::string& line)
{
    int width = 0;
    for (char c : line)
        width += tenEach(static_cast<unsigned char>(c));
    return width;
}

}  // namespace

TEST(OverlayLayout, WrapsAtSpacesWithinTheWidthAndBreaksWordsOnlyWhenTheyAreWider)
{
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
    // Worked breaks: "one two" at 70 is 30 + 10 + 30 = 70 and fits, but at 69 it must break.
    // "abcdefghij" at 40 takes four letters a line. In "ab cdefghijkl" at 50, the 100-pixel word
    // starts a new line before it is cut into five-letter pieces.
    const Case cases[] = {
        {"", 100, {}},
        {"fits", 40, {"fits"}},
        {"one two", 70, {"one two"}},
        {"one two", 69, {"one", "two"}},
        // The break's spaces go; the next line starts with the word.
        {"one   two three", 90, {"one   two", "three"}},
        {"one   two three", 80, {"one", "two", "three"}},
        {"shaders/a.frag: 0:5(54): error: `tint' undeclared", 200,
         {"shaders/a.frag:", "0:5(54): error:", "`tint' undeclared"}},
        {"abcdefghij", 40, {"abcd", "efgh", "ij"}},
        {"ab cdefghijkl", 50, {"ab", "cdefg", "hijkl"}},
        // Narrower than one character: one a line, and no endless loop.
        {"abc", 5, {"a", "b", "c"}},
        {"aWb", 20, {"a", "W", "b"}},
        {"  lead and trail  ", 1000, {"lead and trail"}},
        {"x     ", 10, {"x"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = wrapToWidth(c.text, c.width, tenEach);
        EXPECT_EQ(lines, c.lines) << "'" << c.text << "' in " << c.width;
        for (const std::string& line : lines) {
            // A single character may be wider than the window, as in the 5-pixel and 'W' cases, so
            // one-character lines are exempt from the width check.
            if (line.size() > 1) {
                EXPECT_LE(widthOf(line), c.width) << "'" << line << "'";
            }
        }
    }
}

TEST(OverlayLayout, ModeLineNamesNumberWhatAndFiles)
{
    // A null vertex and fragment path gives "(no shader files)". A non-null last argument adds "
    // on " and that path.
    EXPECT_EQ(describeMode(3, "multiple texturing", "shaders/multitexturing.vert",
                           "shaders/multitexturing.frag", nullptr),
              "3: multiple texturing (shaders/multitexturing.vert, shaders/multitexturing.frag)");
    EXPECT_EQ(describeMode(0, "fixed-function pipeline", nullptr, nullptr, nullptr),
              "0: fixed-function pipeline (no shader files)");
    EXPECT_EQ(describeMode(7, "added mode", "/tmp/x/toon.vert", "/tmp/x/toon.frag", "models/sphere.obj"),
              "7: added mode (/tmp/x/toon.vert, /tmp/x/toon.frag) on models/sphere.obj");
}

TEST(OverlayLayout, FoldsWhatTheBitmapFontLacksIntoAscii)
{
    struct Case {
        const char* text;
        const char* drawn;
    };
    const Case cases[] = {
        {"S - promjena programa za sjencanje", "S - promjena programa za sjencanje"},
        {"moji/čaša.frag", "moji/casa.frag"},
        {"ČĆŠŽĐ čćšžđ", "CCSZD ccszd"},
        {"Učenik\\Desktop\\Učim shadere", "Ucenik\\Desktop\\Ucim shadere"},
        {"Größe Œuvre Ærø ĳs", "Grosse OEuvre AEro ijs"},
        {"àéîõü ÀÉÎÕÜ ÿ Ÿ ſ", "aeiou AEIOU y Y s"},
        {"a\xC2\xA0" "b \xE2\x80\x93 \xE2\x80\x9Cq\xE2\x80\x9D \xE2\x80\x99 \xE2\x80\xA6", "a b - \"q\" ' ..."},
        // No base letter: one '?' a character, whatever its length.
        {"шейдер", "??????"},
        {"a\xE4\xB8\xAD" "b\xF0\x9F\x98\x80" "c", "a?b?c"},
        // Not UTF-8: a '?' a byte, and what follows is read afresh.
        {"\xC4" "x", "?x"},
        {"\x8D" "\xBF", "??"},
        {"\xE4\xB8", "??"},
        {"\xC0\xAF \xE0\x80\xAF \xF8\x88\x80\x80\x80", "?? ??? ?????"},
        {"\xF4\x90\x80\x80", "????"},
    };
    // The streamed text names the input whose folding differs.
    for (const Case& c : cases)
        EXPECT_EQ(foldToAscii(c.text), c.drawn) << c.text;
}
