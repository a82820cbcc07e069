/*
 * Writes UTF-8 text to standard output or standard error, both through WriteHandle. A console gets
 * the text as wide characters, while a file or pipe gets the bytes unchanged. Either loop goes on
 * after a partial write and stops at the first failure, so earlier parts may already be out.
 */
#include "platform/output.h"

#include <algorithm>
#include <string>

#include "platform/windows/win32.h"

namespace platform {
namespace {

// The most one call is asked to write: wide characters on a console, bytes elsewhere. It also
// keeps the count within a DWORD.
constexpr std::size_t kMaxWrite = std::size_t{1} << 20;

Error WriteHandle(DWORD which, std::string_view utf8) {
    HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return Error::FromSystem(ERROR_INVALID_HANDLE);
    DWORD mode = 0;
    // GetConsoleMode succeeds only on a console handle, which makes it the test for one.
    if (GetConsoleMode(handle, &mode)) {
        // A console: its own wide characters, whatever its code page.
        const std::wstring wide = WideFromUtf8(utf8);
        std::size_t done = 0;
        while (done < wide.size()) {
            DWORD written = 0;
            const auto asked = static_cast<DWORD>(std::min(wide.size() - done, kMaxWrite));
            if (!WriteConsoleW(handle, wide.data() + done, asked, &written, nullptr) ||
                written == 0)
                return Error::FromSystem(static_cast<int>(GetLastError()));
            done += written;
        }
        return {};
    }
    std::size_t done = 0;
    while (done < utf8.size()) {
        DWORD written = 0;
        const auto asked = static_cast<DWORD>(std::min(utf8.size() - done, kMaxWrite));
        if (!WriteFile(handle, utf8.data() + done, asked, &written, nullptr) || written == 0)
            return Error::FromSystem(static_cast<int>(GetLastError()));
        done += written;
    }
    return {};
}

}  // namespace

Error WriteStandardOutput(std::string_view utf8) {
    return WriteHandle(STD_OUTPUT_HANDLE, utf8);
}

Error WriteStandardError(std::string_view utf8) {
    return WriteHandle(STD_ERROR_HANDLE, utf8);
}

}  // namespace platform
