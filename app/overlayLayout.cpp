/*
 * Builds the overlay's text: one line that names a shading mode, and a greedy word wrap that
 * breaks text into lines no wider than a pixel width, using a per-character width function the
 * caller supplies.
 */
#include "app/overlayLayout.h"

std::string describeMode(int mode, const char* what, const char* vertex, const char* fragment,
                         const char* modelPath)
{
    std::string line = std::to_string(mode) + ": " + what;
    // The fragment name is read only when a vertex name is given, so the two come as a pair.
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
            // Requiring end > start keeps at least one character per line, so a glyph wider than
            // the whole width still moves the loop on instead of stalling it.
            if (end > start && used + w > width)
                break;
            used += w;
            ++end;
        }
        std::size_t next = end;
        if (end < text.size()) {
            // Back to the last space inside the run, if there is one.
            const std::size_t space = text.rfind(' ', end);
            // A run with no space after start is cut in the middle of a word rather than returned
            // empty.
            if (space != std::string::npos && space > start) {
                end = space;
                next = space + 1;
            }
        }
        // Trailing spaces are dropped, so a line made only of spaces adds nothing.
        while (end > start && text[end - 1] == ' ')
            --end;
        if (end > start)
            lines.push_back(text.substr(start, end - start));
        // Skipping the spaces at the break keeps them from starting the next line.
        while (next < text.size() && text[next] == ' ')
            ++next;
        start = next;
    }
    return lines;
}
