#include "toolkit/vt/sequences.h"

#include "toolkit/backend.h"

namespace tk::terminal {

std::string WindowTitleSequence(std::string_view title) {
    return "\x1b]2;" + PrintableTitle(title) + "\x1b\\";
}

// Ended by BEL, one byte shorter than ST: xterm, kitty and foot, the only
// terminals sent one, take both.
std::string PointerShapeSequence(std::string_view name) {
    std::string sequence = "\x1b]22;";
    sequence += name;
    sequence += '\a';
    return sequence;
}

Sequences TerminalSequences(const TerminalTraits& traits) {
    Sequences sequences;
    sequences.setup =
        "\x1b[?1049h"                        // alternate screen
        "\x1b[H\x1b[2J"                      // cleared, where there is no alternate screen
        "\x1b[?25l"                          // cursor hidden until a caret shows
        "\x1b[?1000h\x1b[?1002h\x1b[?1006h"  // clicks, drags, SGR reports
        "\x1b[?2004h";                       // bracketed paste
    if (traits.metaSendsEscape) {
        // Alt+letter as Esc and the letter, not as a character with the eighth
        // bit set; the user's own setting is saved first and put back at the end.
        sequences.save += "\x1b[?1036s\x1b[?1039s";
        sequences.setup += "\x1b[?1036h\x1b[?1039h";
    }
    // The user's window title, saved on the terminal's stack and put back.
    // Ours is emptied first: GNU screen keeps no stack and ignores the pop,
    // and would otherwise go on naming the editor after it ended.
    if (traits.windowTitle) {
        sequences.save += "\x1b[22;0t";
        sequences.restore += WindowTitleSequence("") + "\x1b[23;0t";
    }
    // Answered, if at all, among the keys; nothing waits for it.
    if (traits.askSynchronizedOutput) sequences.setup += "\x1b[?2026$p";
    // A busy pointer must not outlive the program.
    if (!traits.busyPointer.empty()) {
        sequences.busyPointer = PointerShapeSequence(traits.busyPointer);
        sequences.restore += PointerShapeSequence(traits.normalPointer);
    }
    if (traits.metaSendsEscape) sequences.restore += "\x1b[?1039r\x1b[?1036r";
    sequences.restore +=
        "\x1b[?1006l\x1b[?1002l\x1b[?1000l"  // mouse modes off
        "\x1b[?2004l"                        // bracketed paste off
        "\x1b[0m"                            // SGR reset
        "\x1b[H\x1b[2J"                      // cleared, for want of an alternate screen
        "\x1b[?25h"                          // cursor shown
        "\x1b[?1049l";                       // alternate screen left
    return sequences;
}

}  // namespace tk::terminal
