// The real vexlan-editor.exe and vexlan-sample-saves.exe run with arguments
// and no console, as Windows starts them: the arguments from the wide
// command line, the listing on standard output as UTF-8, usage and errors
// on standard error, the exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/directory.h"
#include "platform/windows/win32.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "vexlan/version.h"

namespace vexlan {
namespace {

using support::TempDir;

struct ProgramRun {
    DWORD status = static_cast<DWORD>(-1);
    std::string out;
    std::string err;
};

std::filesystem::path Built(const char* name) {
    return std::filesystem::path(VEXLAN_BINARY_DIR) / name;
}

// Quoted as the C runtime and CommandLineToArgvW read a command line.
std::wstring Quoted(const std::wstring& argument) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted.push_back(c);
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

HANDLE Inherited(const std::filesystem::path& file) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Runs `program` with `arguments` in `dir`, both outputs to files, and no
// console at all (a hidden one would leave the editor waiting for keys).
ProgramRun RunProgram(const std::filesystem::path& program,
                      const std::vector<std::wstring>& arguments,
                      const std::filesystem::path& dir) {
    TempDir scratch;
    ProgramRun run;
    std::wstring commandLine = Quoted(program.wstring());
    for (const std::wstring& argument : arguments) commandLine += L" " + Quoted(argument);
    HANDLE out = Inherited(scratch / "out");
    HANDLE err = Inherited(scratch / "err");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = INVALID_HANDLE_VALUE;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                       DETACHED_PROCESS, nullptr, dir.c_str(), &startup, &process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &run.status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(out);
    CloseHandle(err);
    run.out = support::ReadFile(scratch / "out");
    run.err = support::ReadFile(scratch / "err");
    return run;
}

class WindowsProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"vexlan-editor.exe", "tools/vexlan-sample-saves.exe"})
            if (!std::filesystem::exists(Built(name))) GTEST_SKIP() << name << " is not built";
        ProgramRun made =
            RunProgram(Built("tools/vexlan-sample-saves.exe"), {samples_.wstring()}, work_.Path());
        ASSERT_EQ(made.status, 0u) << made.err;
    }
    ProgramRun Editor(const std::vector<std::wstring>& arguments) {
        return RunProgram(Built("vexlan-editor.exe"), arguments, work_.Path());
    }

    TempDir work_;  // the working directory, with no saved games
    // A name beyond ASCII: it reaches the program only through the wide command line.
    std::filesystem::path samples_ = work_ / platform::PathFromUtf8("Sp\xc3\xa4ter game");
};

TEST_F(WindowsProgram, UsageVersionAndErrorsAsOnLinux) {
    support::WriteFile(work_ / "SAVE1.GAM", "not a directory");
    struct Case {
        std::vector<std::wstring> arguments;
        DWORD status;
        std::string out;  // part of standard output
        std::string err;  // the start of standard error
    };
    const Case cases[] = {
        {{L"--help"}, 0, UsageText(platform::HostSystem::kWindows), ""},
        {{L"/?"}, 0, UsageText(platform::HostSystem::kWindows), ""},
        // cmd's "C:\...\game\" arrives with the quote for the backslash: still the folder.
        {{samples_.wstring() + L"\""}, 1, "", "vexlan-editor: there is no console"},
        {{L"--version"}, 0, std::string("vexlan-editor ") + kVersion + "\n", ""},
        {{L"--colour"}, 2, "", "vexlan-editor: unknown option --colour\nUsage: vexlan-editor"},
        {{L"a", L"b"}, 2, "", "vexlan-editor: only one directory may be given\n"},
        {{L"SAVE1.GAM"}, 2, "", "vexlan-editor: SAVE1.GAM: "},
        {{L"--list", L"nowhere"}, 2, "", "vexlan-editor: nowhere: "},
        // A good DIR is taken; then the missing console ends the run.
        {{samples_.wstring()}, 1, "", "vexlan-editor: there is no console"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::Utf8FromWide(c.arguments.front()));
        ProgramRun run = Editor(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
        EXPECT_TRUE(run.err.starts_with(c.err)) << run.err;
    }
}

// The same listings as on Linux, byte for byte: the sample tool made the same
// games, and the listing is UTF-8 with plain line ends.
TEST_F(WindowsProgram, TheSampleSetListsAsKept) {
    const std::filesystem::path kept = std::filesystem::path(VEXLAN_SOURCE_DIR) / "tests" / "app";
    ProgramRun text = Editor({L"--list", samples_.wstring()});
    EXPECT_EQ(text.status, 0u) << text.err;
    EXPECT_EQ(text.out, support::ReadFile(kept / "sample_saves_listing.txt"));
    ProgramRun json = Editor({L"--list", L"--json", samples_.wstring()});
    EXPECT_EQ(json.status, 0u) << json.err;
    EXPECT_EQ(nlohmann::json::parse(json.out),
              nlohmann::json::parse(support::ReadFile(kept / "sample_saves_listing.json")));
}

// What Explorer shows of the exe: its icon, its version information (the
// project's version) and the manifest it runs with.
TEST_F(WindowsProgram, TheExeCarriesItsIconVersionAndManifest) {
    const std::wstring exe = Built("vexlan-editor.exe").wstring();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, info.data()));
    auto text = [&](const wchar_t* name) {
        wchar_t* value = nullptr;
        UINT length = 0;
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        if (!VerQueryValueW(info.data(), query.c_str(), reinterpret_cast<void**>(&value),
                            &length) ||
            value == nullptr)
            return std::string();
        return platform::Utf8FromWide(value);
    };
    EXPECT_EQ(text(L"ProductName"), "Vexlan Editor");
    EXPECT_EQ(text(L"FileVersion"), kVersion);
    EXPECT_EQ(text(L"ProductVersion"), kVersion);
    EXPECT_FALSE(text(L"FileDescription").empty());
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedLength = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedLength));
    const std::string version = kVersion;  // "1.02": file version 1.2
    EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), std::stoul(version.substr(0, version.find('.'))));
    EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), std::stoul(version.substr(version.find('.') + 1)));

    HMODULE module = LoadLibraryExW(exe.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr);
    EXPECT_NE(FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14)),
              nullptr)  // RT_GROUP_ICON
        << "no icon";
    HRSRC manifest =
        FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
    ASSERT_NE(manifest, nullptr);
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, manifest)));
    const std::string xml(bytes, SizeofResource(module, manifest));
    for (const char* part :
         {"level=\"asInvoker\"", ">true</longPathAware>", ">UTF-8</activeCodePage>"})
        EXPECT_NE(xml.find(part), std::string::npos) << part;
    FreeLibrary(module);
}

}  // namespace
}  // namespace vexlan
