/*
 * Turns a cell's look into an SGR pen and finds a cheap way to get the terminal there. Choose
 * takes the exact pen from For, adds pens that would show the same, and prices each with Cost.
 * Between builds the sequence both for measuring and for sending, so the sizes compared are the
 * sizes written. No current pen is kept here: the caller passes it as `from`.
 */
#include "toolkit/vt/pen.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tk::terminal {
namespace {

// The colours cells written with a pen show, reverse video applied.
int ShownFore(const Pen& pen) {
    return pen.reverse ? pen.back : pen.fore;
}

int ShownBack(const Pen& pen) {
    return pen.reverse ? pen.fore : pen.back;
}

// Shows the same colours by the other route: 7 on 1 becomes fore 1, back 7 with reverse on, still
// seen as 7 on 1.
Pen Swapped(const Pen& pen) {
    Pen swapped = pen;
    swapped.fore = pen.back;
    swapped.back = pen.fore;
    swapped.reverse = !pen.reverse;
    return swapped;
}

// Whether SGR can set the pen's colours from `from`: none can give a colour
// back to the terminal's own but SGR 0.
bool Reachable(const Pen* from, const Pen& pen) {
    // Without a known pen Between begins with a reset, so default colours are the right start and
    // every pen is reachable.
    Pen was = from != nullptr ? *from : Pen{};
    return (pen.fore != Pen::kOwn || was.fore == Pen::kOwn) &&
           (pen.back != Pen::kOwn || was.back == Pen::kOwn);
}

}  // namespace

PenRules::PenRules(const TerminalTraits& traits)
    : mode_(traits.colors),
      boldForBright_(traits.boldForBright),
      blinkForBrightBackground_(traits.blinkForBrightBackground),
      palette_(traits.palette),
      table_(ColorTableFor(traits.colors)) {}

Pen PenRules::For(Look look) const {
    std::uint8_t attr = look.attr;
    Pen pen;
    if (Monochrome()) {
        // Both colours stay kOwn on this path, so Between looks up no table entry for these pens.
        int shown = MonochromeLook(attr, look.relief);
        pen.reverse = (shown & kLookReverse) != 0;
        pen.bold = (shown & kLookBold) != 0;
        pen.underline = (shown & kLookUnderline) != 0;
        return pen;
    }
    pen.fore = attr & 0x0F;
    pen.back = attr >> 4;
    pen.underline = look.underlined;
    // Has to come before the bright bits are split off below, while both colours still range over
    // 0 to 15.
    if (look.underlined) pen.fore = ReadableFore(pen.fore, pen.back, palette_);
    if (boldForBright_) {
        // For attr 0x1E, fore 14 becomes bold with colour 6.
        pen.bold = (pen.fore & 8) != 0;
        pen.fore &= 7;
    }
    if (blinkForBrightBackground_) {
        pen.blink = (pen.back & 8) != 0;
        pen.back &= 7;
    }
    return pen;
}

bool PenRules::Shows(const Pen& pen, Look look) const {
    Pen wanted = For(look);
    if (pen.underline != wanted.underline || pen.blink != wanted.blink) return false;
    if (Monochrome())
        return pen.reverse == wanted.reverse && (look.blank || pen.bold == wanted.bold);
    if (ShownBack(pen) != wanted.back) return false;
    return look.blank || (ShownFore(pen) == wanted.fore && pen.bold == wanted.bold);
}

std::size_t PenRules::Cost(const Pen* from, const Pen& pen, const Look* next) const {
    std::size_t cost = ChangeSize(from, pen);
    if (next != nullptr && !Shows(pen, *next)) {
        // The next cell takes its own pen or that pen swapped, whichever is nearer.
        Pen wanted = For(*next);
        std::size_t step = ChangeSize(&pen, wanted);
        if (MaySwap() && Reachable(&pen, Swapped(wanted)))
            step = std::min(step, ChangeSize(&pen, Swapped(wanted)));
        cost += step;
    }
    return cost;
}

Pen PenRules::Choose(const Pen* from, Look look, const Look* next, bool plain) const {
    Pen exact = For(look);
    // A blank may keep the foreground and boldness it finds.
    Pen behind = from != nullptr ? *from : Pen{};
    behind.reverse = false;
    behind.back = exact.back;
    behind.blink = exact.blink;
    behind.underline = exact.underline;
    std::array<Pen, 4> candidates{};
    std::size_t count = 0;
    auto offer = [&](const Pen& pen) {
        if (Reachable(from, pen)) candidates[count++] = pen;
    };
    // Offered first, so it takes slot 0 and the loop below can start at 1.
    offer(exact);
    if (look.blank && !Monochrome()) offer(behind);
    if (MaySwap() && !plain) {
        // Going from 7 on 1 to 1 on 7, the exact pen sends two colour codes, the swapped one just
        // ESC [ 7 m, four bytes.
        offer(Swapped(exact));
        if (look.blank) offer(Swapped(behind));
    }
    // The first of the cheapest: the exact pen where it costs no more.
    Pen best = exact;
    std::size_t bestCost = Cost(from, exact, next);
    for (std::size_t i = 1; i < count; ++i) {
        std::size_t cost = Cost(from, candidates[i], next);
        if (cost < bestCost) {
            best = candidates[i];
            bestCost = cost;
        }
    }
    return best;
}

// The SGR sequence from one pen to another, built without allocating.
class PenRules::Sequence {
  public:
    void Add(std::string_view value) {
        // ESC [ fills the first two bytes, so the first parameter gets no separator, while one
        // after the reset's 0 does.
        if (size_ > 2) text_[size_++] = ';';
        Append(value);
    }
    void Append(std::string_view value) {
        value.copy(text_.data() + size_, value.size());
        size_ += value.size();
    }
    std::string_view View() const { return {text_.data(), size_}; }

  private:
    // "\x1b[0;7;1;4;5;38;2;255;255;255;48;2;255;255;255m" at the longest
    std::array<char, 64> text_{};
    std::size_t size_ = 0;
};

PenRules::Sequence PenRules::Between(const Pen* from, const Pen& to) const {
    Sequence sgr;
    if (from != nullptr && *from == to) return sgr;
    sgr.Append("\x1b[");
    // A monochrome look is sent whole, after a reset.
    if (from == nullptr || Monochrome()) sgr.Append("0");
    // After a reset the comparison starts from the default pen, so only attributes to switch on
    // are sent.
    Pen was = Monochrome() || from == nullptr ? Pen{} : *from;
    if (to.reverse != was.reverse) sgr.Add(to.reverse ? "7" : "27");
    if (to.bold != was.bold) sgr.Add(to.bold ? "1" : "22");
    if (to.underline != was.underline) sgr.Add(to.underline ? "4" : "24");
    if (to.blink != was.blink) sgr.Add(to.blink ? "5" : "25");
    // A change to kOwn has no table entry, as -1 is no index; Reachable keeps such pens out of
    // Choose's candidates.
    if (to.fore != was.fore) sgr.Add(table_.fore[static_cast<std::size_t>(to.fore)]);
    if (to.back != was.back) sgr.Add(table_.back[static_cast<std::size_t>(to.back)]);
    sgr.Append("m");
    return sgr;
}

void PenRules::AppendChange(std::string& out, const Pen* from, const Pen& to) const {
    // The view points into a temporary Sequence, which lives until this statement ends.
    out += Between(from, to).View();
}

std::size_t PenRules::ChangeSize(const Pen* from, const Pen& to) const {
    return Between(from, to).View().size();
}

}  // namespace tk::terminal
