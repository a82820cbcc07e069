/*
 * Holds drawing and text measuring for controls to share. WrapCaption walks the caption once,
 * building a line from whole words and closing it at a line break, when the next word does not
 * fit, or at the end. Widths count shown cells, not bytes, so "&" markers do not shorten a line.
 */
#include "toolkit/controls/look.h"

#include "toolkit/form.h"

namespace tk {

void PaintFieldEdges(const Control& field, const Painter& painter) {
    bool threeD = painter.attrs.Get(kAttrThreeD) != 0;
    int plain = field.Enabled() ? field.ForeColor() : painter.attrs.Get(kAttrDisabledFore);
    // A disabled field drops the relief, so its brackets take the disabled colour.
    bool relief = threeD && field.Enabled();
    int left = relief ? kGrey : plain;
    int right = relief ? kBrightWhite : plain;
    int outside = ContainerBack(field);
    CellRole role = relief ? CellRole::kRelief : CellRole::kPlain;
    painter.Put(0, 0, '[', left, outside, role);
    painter.Put(field.Width() - 1, 0, ']', right, outside, role);
}

int ContainerBack(const Control& control) {
    return control.Container() != nullptr ? control.Container()->BackColor()
                                          : control.Parent().BackColor();
}

int ShownWidth(std::string_view caption) {
    return static_cast<int>(ShownCaption(caption).size());
}

std::vector<std::string> WrapCaption(std::string_view caption, int width, int maxLines) {
    std::vector<std::string> lines;
    if (width <= 0 || maxLines <= 0) return lines;
    std::string line;
    int lineWidth = 0;
    auto endLine = [&] {
        lines.push_back(line);
        line.clear();
        lineWidth = 0;
    };
    std::size_t i = 0;
    while (i < caption.size() && static_cast<int>(lines.size()) < maxLines) {
        if (caption[i] == '\n' || caption[i] == '\r') {
            // A carriage return and line feed pair ends one line, not two.
            if (caption[i] == '\r' && i + 1 < caption.size() && caption[i + 1] == '\n') ++i;
            ++i;
            endLine();
            continue;
        }
        if (caption[i] == ' ') {
            // Blanks that would lead a line or overrun it are dropped.
            if (lineWidth > 0 && lineWidth < width) {
                line += ' ';
                ++lineWidth;
            }
            ++i;
            continue;
        }
        std::size_t end = caption.find_first_of(" \r\n", i);
        if (end == std::string_view::npos) end = caption.size();
        std::string_view word = caption.substr(i, end - i);
        int wordWidth = ShownWidth(word);
        if (lineWidth + wordWidth <= width) {
            line += word;
            lineWidth += wordWidth;
            i = end;
            continue;
        }
        if (lineWidth > 0) {
            // Trailing blanks of a broken line show nothing.
            while (!line.empty() && line.back() == ' ') line.pop_back();
            // The position stays put, so the same word is tried again on the empty line: "one two
            // three" in 10 cells gives "one two", then "three".
            endLine();
            continue;
        }
        // A word longer than the line is cut where the line ends.
        std::size_t cut = i;
        while (cut < end && lineWidth < width) {
            // A marker and the character after it make one cell and stay together: "&abcdef" cut
            // at 4 cells gives "&abcd" and leaves "ef".
            if (caption[cut] == '&' && cut + 1 < end) ++cut;
            ++cut;
            ++lineWidth;
        }
        line += caption.substr(i, cut - i);
        i = cut;
        endLine();
    }
    if (!line.empty() && static_cast<int>(lines.size()) < maxLines) lines.push_back(line);
    return lines;
}

}  // namespace tk
