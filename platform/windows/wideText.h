#pragma once

#include <windows.h>

#include <string>

// Windows names files and arguments in UTF-16; the program keeps all its text
// in UTF-8 and converts at the system's door.

inline std::wstring widened(const char* text)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (length <= 1)
        return std::wstring();
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, &wide[0], length);
    wide.resize(static_cast<std::size_t>(length) - 1);
    return wide;
}

inline std::wstring widened(const std::string& text)
{
    return widened(text.c_str());
}

// `length` in UTF-16 units, or -1 for text that ends with a NUL.
inline std::string narrowed(const wchar_t* text, int length = -1)
{
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return std::string();
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, &utf8[0], bytes, nullptr, nullptr);
    if (length < 0)
        utf8.resize(static_cast<std::size_t>(bytes) - 1);
    return utf8;
}
