#include "platform/shellWords.h"

// The rules CommandLineToArgvW and the C runtime split a command line by:
// outside quotes a space or tab ends an argument; backslashes are literal
// except before a quote, where each pair gives one backslash and an odd one
// makes the quote literal.

namespace {

bool needsQuotes(const std::string& argument)
{
    // cmd's own operators lose their meaning inside quotes too.
    return argument.empty() || argument.find_first_of(" \t\"&|<>^()") != std::string::npos;
}

}  // namespace

std::string quotedForShell(const std::string& argument)
{
    if (!needsQuotes(argument))
        return argument;
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped.
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    // Before the closing quote they are doubled too.
    quoted.append(2 * backslashes, '\\');
    return quoted + "\"";
}

std::vector<std::string> splitShellWords(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '\\') {
            std::size_t count = 0;
            while (i < line.size() && line[i] == '\\') {
                ++count;
                ++i;
            }
            if (i < line.size() && line[i] == '"') {
                word.append(count / 2, '\\');
                if (count % 2 == 1)
                    word += '"';
                else
                    quoted = !quoted;
            } else {
                word.append(count, '\\');
                --i;
            }
        } else if (c == '"') {
            quoted = !quoted;
        } else {
            word += c;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}
