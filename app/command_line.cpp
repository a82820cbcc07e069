/*
 * Turns the program's arguments into a CommandLine, builds the help text and makes names fit to
 * show on a terminal. ParseCommandLine judges the arguments alone and opens nothing; a refusal
 * comes back as kBadUsage with its reason in usageError. EnterDirectory is the step that touches
 * the file system, and it reports a failure as one line of text. Unknown options and directory
 * names pass through PrintableName before a message quotes them. UsageText and ParseCommandLine
 * take the system as a parameter, so the wording and rules of either system can be had on any
 * host.
 */
#include "app/command_line.h"

#include <algorithm>
#include <cstdio>

#include "platform/directory.h"
#include "toolkit/utf8.h"

namespace vexlan {

std::string UsageText(platform::HostSystem system) {
    const bool windows = system == platform::HostSystem::kWindows;
    std::string text =
        "Usage: vexlan-editor [--no-backup] [--] [DIR]\n"
        "       vexlan-editor --list [--json] [--] [DIR | FILE...]\n";
    text += windows ? "       vexlan-editor --help | /? | --version\n"
                    : "       vexlan-editor --help | --version\n";
    text += "Edits the colonies of the saved games SAVE1.GAM ... SAVE7.GAM in DIR (the\n";
    text += windows ? "current folder by default). Colours are kept in VXLN2.INI there; before\n"
                      "the first write to a saved game a copy goes into VXLNBAK\\SAVEn.NNN.\n"
                    : "current directory by default). Colours are kept in VXLN2.INI there; before\n"
                      "the first write to a saved game a copy goes into VXLNBAK/SAVEn.NNN.\n";
    if (windows) {
        text +=
            "Without DIR and without saved games there, the editor offers Choose Folder;\n"
            "dragging the game's folder onto vexlan-editor.exe gives it as DIR.\n";
    }
    text +=
        "\n"
        "  --no-backup  make no copy into VXLNBAK before writing\n"
        "  --list       print what each saved game holds, as a table; writes nothing;\n"
        "               given files (SAVE3.GAM VXLNBAK/SAVE3.002), what each of them holds\n"
        "  --json       with --list: the same as JSON, one object per slot\n";
    text += windows ? "  --help, /?   show this text\n" : "  --help       show this text\n";
    text +=
        "  --version    show the version\n"
        "  --           end of options: what follows is DIR\n"
        "\n";
    if (windows) {
        return text +
               "--list writes UTF-8. In a console window every name shows as it is; sent to a\n"
               "file or a pipe, read it as UTF-8 (in cmd, chcp 65001 first).\n"
               "\n"
               "Exit status: 0 done, 1 failed (no console; with --list, a slot that could\n"
               "not be read), 2 bad usage or DIR not a folder.\n";
    }
    return text +
           "Exit status: 0 done, 1 failed (no usable terminal; with --list, a slot\n"
           "that could not be read), 2 bad usage or DIR not a directory.\n"
           "See vexlan-editor(1).\n";
}

namespace {

// Controls (C0, DEL, C1), and the characters a terminal draws as nothing
// that break, join or turn the text around them.
bool ShownAsIs(char32_t ch) {
    // The soft hyphen, 0xAD, lies past the C1 range and needs its own test: 0x9F is refused, 0xA0
    // shown, 0xAD refused, 0xAE shown.
    if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0) || ch == 0xAD) return false;
    if ((ch >= 0x200B && ch <= 0x200F) || (ch >= 0x2028 && ch <= 0x202E)) return false;
    return !(ch >= 0x2060 && ch <= 0x206F) && ch != 0xFEFF;
}

// Starts from a fresh CommandLine, so options read before the mistake do not reach the caller.
CommandLine BadUsage(std::string why) {
    CommandLine line;
    line.command = Command::kBadUsage;
    line.usageError = std::move(why);
    return line;
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> arguments,
                             platform::HostSystem system) {
    // The loop below takes each argument by itself, and the checks after it judge the combination.
    // So --json --list and --list --json give the same result.
    const bool windows = system == platform::HostSystem::kWindows;
    // --help and --version stand alone, as they always have; /? is help the Windows way.
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "--version" ||
                                  (windows && arguments[0] == "/?"))) {
        CommandLine line;
        line.command = arguments[0] == "--version" ? Command::kVersion : Command::kHelp;
        return line;
    }
    CommandLine line;
    bool list = false;
    bool optionsEnded = false;
    bool haveDirectory = false;
    for (std::string_view argument : arguments) {
        // A lone - has size 1 and counts as a name, as does whatever follows --: after -- the
        // argument -saves is a directory.
        if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
            if (argument == "--") {
                optionsEnded = true;
            } else if (argument == "--list") {
                list = true;
            } else if (argument == "--json") {
                line.json = true;
            } else if (argument == "--no-backup") {
                line.backups = false;
            } else if (argument == "--help" || argument == "--version") {
                // Reached only when something else was given too, since the single-argument form
                // has returned above.
                return BadUsage(std::string(argument) + " takes no other argument");
            } else {
                return BadUsage("unknown option " + PrintableName(argument));
            }
            continue;
        }
        // RunProgram takes an empty directory as none given, so an empty argument let through
        // would quietly mean the current directory.
        if (argument.empty()) return BadUsage("the directory name is empty");
        std::string name(argument);
        // "C:\Games\x y\" reaches a program as C:\Games\x y": the backslash
        // escaped the closing quote. No Windows name holds a quote, so it was
        // the folder's own trailing backslash.
        if (windows && name.ends_with('"')) name.back() = '\\';
        line.files.push_back(std::move(name));
    }
    // One name is the directory; with --list, several are saved games' files.
    if (line.files.size() > 1 && !list) return BadUsage("only one directory may be given");
    // A single name moves to directory even with --list, and RunProgram then finds out whether it
    // is a directory or a file. Two names with --list stay in files, in the order given.
    if (line.files.size() == 1) {
        line.directory = line.files[0];
        line.files.clear();
        haveDirectory = true;
    }
    if (line.json && !list) return BadUsage("--json goes with --list");
    if (!line.backups && list)
        return BadUsage("--no-backup goes with editing, --list writes nothing");
    if (haveDirectory && line.directory.empty()) return BadUsage("the directory name is empty");
    line.command = list ? Command::kList : Command::kEdit;
    return line;
}

std::optional<std::string> EnterDirectory(const std::string& directory) {
    if (const platform::Error error = platform::EnterDirectory(platform::PathFromUtf8(directory));
        error.Failed())
        return PrintableName(directory) + ": " + error.Reason();
    return std::nullopt;
}

std::string PrintableName(std::string_view name) {
    std::string shown;
    // Each turn takes one decoded character off the front, so the loop relies on a length of at
    // least 1 for text that is not empty.
    while (!name.empty()) {
        const tk::Utf8Char next = tk::DecodeUtf8(name);
        // Held to the bytes that are left, because remove_prefix past the end is undefined.
        const std::size_t length = std::min(next.length, name.size());
        if (next.status == tk::Utf8Char::kValid && ShownAsIs(next.ch)) {
            shown.append(name.substr(0, length));
        } else {
            // Escapes the bytes, not the character: U+200B, stored as E2 80 8B, shows as
            // \xe2\x80\x8b.
            for (char c : name.substr(0, length)) {
                // Four characters and the closing null. Without the cast below, a signed char such
                // as 0xE2 would widen to a negative int and print more than two digits.
                char escaped[5];
                (void)std::snprintf(escaped, sizeof escaped, "\\x%02x",
                                    static_cast<unsigned char>(c));
                shown += escaped;
            }
        }
        name.remove_prefix(length);
    }
    return shown;
}

}  // namespace vexlan
