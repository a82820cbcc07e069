// Names beyond ASCII between the program's UTF-8 and the system: on Windows
// through UTF-16, never the ANSI code page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/directory.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using vexlan::support::TempDir;
using vexlan::support::WriteFile;

TEST(PathFromUtf8, ANameBeyondAsciiReachesTheSystemAsItsCharacters) {
    TempDir dir;
    const std::string name = "Sp\xc3\xa4ter \xe2\x82\xac.GAM";  // a-umlaut, the euro sign
    const std::u8string characters = PathFromUtf8(name).u8string();
    EXPECT_TRUE(characters == u8"Sp\u00e4ter \u20ac.GAM");
    WriteFile(dir.Path() / PathFromUtf8(name), "x");
    EXPECT_EQ(*ListNames(dir.Path()), std::vector<std::string>{name});
    EXPECT_EQ(FindIgnoringCase(dir.Path(), name), dir.Path() / PathFromUtf8(name));
    EXPECT_EQ(EnterDirectory(dir.Path() / PathFromUtf8("no \xc3\xa4 here")).Kind(),
              ErrorKind::kNotFound);
}

}  // namespace
}  // namespace platform
