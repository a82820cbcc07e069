// What the player reads when a colony cannot be written: the real cause, in
// the words of the system the editor runs on.

#include <gtest/gtest.h>

#include <string>

#include "editor/main_window_handlers.h"

namespace vexlan::test {
namespace {

using platform::ErrorKind;
using platform::HostSystem;

// The system is an argument, not asked of the host, so the Windows and the Unix wording are both
// checked wherever the test runs.
TEST(WriteMessages, EachCauseIsToldForWhatItIs) {
    struct Case {
        ErrorKind kind;
        // The system's own words, quoted in every expected text but the two for kInUse, where the
        // cause is spelled out instead.
        const char* reason;
        HostSystem system;
        // Shows up in the expected text only for kNoAccess on Windows; the other rows name just
        // the file.
        const char* folder;
        std::string text;
    };
    // Kind and system choose the wording together: kNoAccess gives the advice about folders on
    // Windows but the plain "Cannot write SAVE1.GAM: Permission denied." on Unix, and kReadOnly
    // stays plain even on Windows.
    const Case cases[] = {
        {ErrorKind::kInUse, "The process cannot access the file", HostSystem::kWindows,
         "C:\\Games\\Stars",
         "SAVE1.GAM is in use by another program (the game?). Close it there and write again. "
         "Nothing was written."},
        {ErrorKind::kInUse, "Text file busy", HostSystem::kUnix, "/home/player/stars",
         "SAVE1.GAM is in use by another program (the game?). Close it there and write again. "
         "Nothing was written."},
        {ErrorKind::kNoAccess, "Access is denied", HostSystem::kWindows, "C:\\Program Files\\Stars",
         "Windows does not let this program write in C:\\Program Files\\Stars (Access is "
         "denied). Copy the game's folder to a folder of your own, such as C:\\Games, and edit "
         "it there; or, where Controlled folder access protects this folder, allow "
         "vexlan-editor.exe in Windows Security. Nothing was written."},
        {ErrorKind::kNoAccess, "Permission denied", HostSystem::kUnix, "/srv/stars",
         "Cannot write SAVE1.GAM: Permission denied. Nothing was written."},
        {ErrorKind::kReadOnly, "the file is read-only", HostSystem::kWindows, "C:\\Games",
         "Cannot write SAVE1.GAM: the file is read-only. Nothing was written."},
        {ErrorKind::kReadOnlyDisk, "Read-only file system", HostSystem::kUnix, "/media/cd",
         "Cannot write SAVE1.GAM: Read-only file system (the disk or the folder it is on takes "
         "no writes). Nothing was written."},
        {ErrorKind::kOther, "No space left on device", HostSystem::kUnix, "/home/player",
         "Cannot write SAVE1.GAM: No space left on device. Nothing was written."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // FileError takes the reason before the kind, the reverse of Case.
        const FileError error{"SAVE1.GAM", c.reason, c.kind};
        // The closing sentence is handed in by the caller, so each expected text has to end with
        // this same "Nothing was written."
        EXPECT_EQ(CannotWriteText(error, std::filesystem::path(c.folder), c.system,
                                  "Nothing was written."),
                  c.text);
    }
}

}  // namespace
}  // namespace vexlan::test
