#pragma once

// <windows.h> for the Windows implementations and the console backend,
// without the macros that break the standard library (min, max) and the
// parts nobody here uses; and text between the program (UTF-8) and the
// system's wide calls (UTF-16), never through the ANSI code page.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <string_view>

namespace platform {

// Bytes that are no UTF-8 become U+FFFD.
std::wstring WideFromUtf8(std::string_view utf8);
// A lone surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace platform
