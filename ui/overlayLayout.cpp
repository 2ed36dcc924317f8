/*
 * Makes overlay text fit the bitmap font and the window. foldToAscii copies ASCII bytes, decodes
 * every other sequence with decode and passes the code point to appendFolded, which tries the
 * spellings list, then the latinBase table, then writes '?'; wrapToWidth splits the result
 * greedily by pixel widths from a caller's function.
 */
#include "ui/overlayLayout.h"

namespace {

// U+00C0 to U+017F, the Latin letters of western and central European
// languages, as their base letters; '*' for the few written with two.
const char latinBase[] =
    "AAAAAA*CEEEEIIIIDNOOOOOxOUUUUY**aaaaaa*ceeeeiiiidnooooo/ouuuuy*y"
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi**JjKkkLlLlLlLlLlNnNnNnnNnOoOoOo**"
    "RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
const char32_t firstLatin = 0xC0;

struct Spelling {
    char32_t codePoint;
    const char* ascii;
};

// Searched before latinBase, so an entry here wins even for a code point inside the table's range.
const Spelling spellings[] = {
    {0xA0, " "},     {0xC6, "AE"},    {0xDE, "Th"},    {0xDF, "ss"},    {0xE6, "ae"},
    {0xFE, "th"},    {0x132, "IJ"},   {0x133, "ij"},   {0x152, "OE"},   {0x153, "oe"},
    {0x2010, "-"},   {0x2011, "-"},   {0x2012, "-"},   {0x2013, "-"},   {0x2014, "-"},
    {0x2018, "'"},   {0x2019, "'"},   {0x201C, "\""}, {0x201D, "\""}, {0x2026, "..."},
};

bool continuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The code point at text[at], and its length in bytes; 0 bytes when what is
// there is not UTF-8 (a stray or missing continuation, an overlong form).
char32_t decode(const std::string& text, std::size_t at, std::size_t* length)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    // The lead byte sets the length; bytes below 0xC2, which are continuations or the
    // overlong-only 0xC0 and 0xC1, get 0.
    std::size_t size = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    // 0xF5 and up would pass U+10FFFF, and a sequence cut off by the string's end cannot be read.
    if (lead >= 0xF5 || at + size > text.size())
        size = 0;
    char32_t codePoint = size == 4 ? lead & 0x07u : size == 3 ? lead & 0x0Fu : lead & 0x1Fu;
    for (std::size_t i = 1; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!continuation(byte)) {
            size = 0;
            break;
        }
        // Example: 0xC3 0xA9 gives 0xC3 & 0x1F = 3, then 3 << 6 | 0x29 = 0xE9.
        codePoint = codePoint << 6 | (byte & 0x3Fu);
    }
    // Rejects forms a shorter sequence could hold: 0xE0 0x80 0x80 decodes to 0, under 0x800.
    const char32_t smallest = size == 4 ? 0x10000 : size == 3 ? 0x800 : 0x80;
    if (size == 0 || codePoint < smallest || codePoint > 0x10FFFF)
        size = 0;
    *length = size;
    return codePoint;
}

void appendFolded(char32_t codePoint, std::string& out)
{
    for (const Spelling& spelling : spellings)
        if (spelling.codePoint == codePoint) {
            out += spelling.ascii;
            return;
        }
    // sizeof counts the terminating NUL, so the last table index is sizeof - 2; U+00E9 reads index
    // 0xE9 - 0xC0 = 41.
    const char32_t last = firstLatin + sizeof latinBase - 2;
    out += codePoint >= firstLatin && codePoint <= last ? latinBase[codePoint - firstLatin] : '?';
}

}  // namespace

std::string describeMode(int mode, const char* what, const char* vertex, const char* fragment,
                         const char* modelPath)
{
    std::string line = std::to_string(mode) + ": " + what;
    if (vertex != nullptr)
        line += std::string(" (") + vertex + ", " + fragment + ")";
    else
        line += " (no shader files)";
    if (modelPath != nullptr)
        line += std::string(" on ") + modelPath;
    return line;
}

std::vector<std::string> wrapToWidth(const std::string& text, int width,
                                     int (*charWidth)(unsigned char))
{
    std::vector<std::string> lines;
    std::size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos)
        return lines;
    while (start < text.size()) {
        // The longest run from `start` that fits, at least one character.
        std::size_t end = start;
        int used = 0;
        while (end < text.size()) {
            const int w = charWidth(static_cast<unsigned char>(text[end]));
            // The end > start test always takes the first character, even one wider than the
            // width, so each pass advances.
            if (end > start && used + w > width)
                break;
            used += w;
            ++end;
        }
        std::size_t next = end;
        if (end < text.size()) {
            // Back to the last space inside the run, if there is one.
            const std::size_t space = text.rfind(' ', end);
            // Without a space after `start` the run is one word wider than the line, cut where it
            // stopped fitting.
            if (space != std::string::npos && space > start) {
                end = space;
                next = space + 1;
            }
        }
        while (end > start && text[end - 1] == ' ')
            --end;
        if (end > start)
            lines.push_back(text.substr(start, end - start));
        while (next < text.size() && text[next] == ' ')
            ++next;
        start = next;
    }
    return lines;
}

std::string foldToAscii(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            out += text[at++];
            continue;
        }
        std::size_t length = 0;
        const char32_t codePoint = decode(text, at, &length);
        // Decoding resumes at the next byte, so each stray continuation byte gives its own '?'.
        if (length == 0) {
            out += '?';
            ++at;
            continue;
        }
        appendFolded(codePoint, out);
        at += length;
    }
    return out;
}
