/*
 * Converts text between UTF-8 and UTF-16, each way with one call to measure and a second to fill a
 * string of that size.
 */
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace talvek::os {

// Windows speaks UTF-16; the game speaks UTF-8.
inline std::wstring Wide(std::string_view text) {
  // The system call treats a length of 0 as an error.
  if (text.empty()) return {};
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  // The length is passed explicitly, so n counts no closing null: the two bytes of "é" give 1.
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

inline std::string Narrow(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                    0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), n,
                      nullptr, nullptr);
  return text;
}

}  // namespace talvek::os
