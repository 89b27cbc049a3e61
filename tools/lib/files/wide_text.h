#pragma once

#include <string>

// Windows' longest path, for a program unzipped deep in a user's folders.
constexpr unsigned long kLongestWindowsPath = 32768;

// UTF-8 and the UTF-16 of Windows' wide-character calls. A sequence that is not valid in one
// becomes U+FFFD in the other.
std::wstring Wide(const std::string& text);
std::string Utf8(const wchar_t* text, size_t length);
std::string Utf8(const std::wstring& text);
