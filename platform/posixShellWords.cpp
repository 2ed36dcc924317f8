/*
 * Quotes single arguments for sh and splits a line back into words by sh's quoting rules, with no
 * expansion of variables or patterns. quotedForShell leaves plain words bare and wraps the rest in
 * single quotes. splitShellWords handles single quotes, double quotes with their four escapable
 * characters, and backslashes outside quotes.
 */
#include "platform/shellWords.h"

#include <cstring>

namespace {

// Characters sh takes literally anywhere in a word.
bool isPlain(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::strchr("_-./:,+=@%", c) != nullptr;
}

}  // namespace

std::string quotedForShell(const std::string& argument)
{
    // An empty argument counts as not plain, so it becomes '' and still reaches the program as a
    // word.
    bool plain = !argument.empty();
    for (char c : argument)
        plain = plain && isPlain(c);
    if (plain)
        return argument;
    // Inside single quotes everything is literal but the quote itself,
    // written as: close, escaped quote, open.
    std::string quoted = "'";
    for (char c : argument)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::vector<std::string> splitShellWords(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    // inWord, not an empty word, marks a word in progress, so '' or "" yields an empty word.
    bool inWord = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '\'') {
            const std::size_t end = line.find('\'', i + 1);
            // An unclosed single quote takes the rest of the line into the word.
            word += line.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            i = end == std::string::npos ? line.size() : end;
        } else if (c == '"') {
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                // Inside double quotes a backslash escapes only ", \, $ and `; before any other
                // character it stays, so "a\b" gives a\b.
                if (line[i] == '\\' && i + 1 < line.size() && std::strchr("\"\\$`", line[i + 1]) != nullptr)
                    ++i;
                word += line[i];
            }
        } else if (c == '\\' && i + 1 < line.size()) {
            // Outside quotes a backslash makes the next character literal, a space included; a
            // backslash at the very end is kept by the last branch.
            word += line[++i];
        } else {
            word += c;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}
