#pragma once

#include <cstdint>
#include <string>

#include "toolkit/vt/color_tables.h"
#include "toolkit/vt/traits.h"

namespace tk::terminal {

// The SGR state the cells written next take.
struct Pen {
    static constexpr int kOwn = -1;  // the terminal's own colour, as SGR 0 leaves it
    // Entries of the colour table: PC colours, less the bright half a quirk carries.
    int fore = kOwn;
    int back = kOwn;
    bool reverse = false;
    bool bold = false;
    bool blink = false;
    bool underline = false;
    friend bool operator==(const Pen&, const Pen&) = default;
};

// A cell as the pen sees it: a blank shows only what lies behind text.
struct Look {
    std::uint8_t attr = 0;
    bool blank = false;
    bool underlined = false;  // an access key, where its colour may not show
    bool relief = false;      // an edge of the three-dimensional look
};

// What pens a terminal of one colour mode and its bold and blink quirks
// takes, what they show, and the SGR that changes one into another.
class PenRules {
  public:
    explicit PenRules(const TerminalTraits& traits);

    // The pen that shows a look as it is.
    Pen For(Look look) const;
    // Whether cells written with `pen` look as `look` asks: a blank's
    // foreground and boldness cannot be seen.
    bool Shows(const Pen& pen, Look look) const;
    // The same number for two looks exactly when they show the same.
    int Key(Look look) const {
        constexpr int kBlank = 0x100;
        constexpr int kUnderlined = 0x200;
        int underlined = look.underlined ? kUnderlined : 0;
        if (Monochrome()) {
            int shown = MonochromeLook(look.attr, look.relief);
            return look.blank ? kBlank | (shown & (kLookReverse | kLookUnderline)) : shown;
        }
        return underlined | (look.blank ? kBlank | (look.attr >> 4) : look.attr);
    }
    // The pen for `look` that costs the fewest bytes from `from` (null: the
    // terminal's state is unknown), counting the change on to `next`, the
    // cell written after it, when known (not null). `plain`: not in reverse video, so
    // that an erase takes the background shown.
    Pen Choose(const Pen* from, Look look, const Look* next, bool plain = false) const;
    // The SGR sequence from `from` to `to`, and its length; none when nothing changes.
    void AppendChange(std::string& out, const Pen* from, const Pen& to) const;
    std::size_t ChangeSize(const Pen* from, const Pen& to) const;

  private:
    bool Monochrome() const { return mode_ == ColorMode::kMonochrome; }
    // Whether reverse video may swap the colours: not with the quirks, as
    // reverse video leaves bold and blink on their own side.
    bool MaySwap() const { return !Monochrome() && !boldForBright_ && !blinkForBrightBackground_; }
    std::size_t Cost(const Pen* from, const Pen& pen, const Look* next) const;
    class Sequence;
    Sequence Between(const Pen* from, const Pen& to) const;

    ColorMode mode_;
    bool boldForBright_;
    bool blinkForBrightBackground_;
    Palette palette_;
    const ColorTable& table_;
};

}  // namespace tk::terminal
