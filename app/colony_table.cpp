/*
 * Lays out colonies as text rows for a given line length. The constructor walks every colony of
 * the listing to measure the columns, then picks the gap and trims the widest columns until a line
 * fits or no column can shrink further. After that the widths stay fixed: Headings and Row cut and
 * pad their cells to them and join them through Line. Rows must therefore come from the listing
 * the table was measured on.
 */
#include "app/colony_table.h"

#include <algorithm>
#include <numeric>
#include <string_view>

namespace vexlan::listing {
namespace {

constexpr std::string_view kIndent = "    ";
constexpr std::size_t kNameColumn = 0;
constexpr std::size_t kRecordColumn = 1;
constexpr std::size_t kFirstField = 2;
// A name keeps at least this much of itself, the mark included.
constexpr std::size_t kShortestName = 4;

// `text` in at most `width` bytes, the cut marked.
std::string Cut(std::string text, std::size_t width) {
    if (text.size() <= width) return text;
    // There is no room even for the mark, and width - 1 below would wrap around.
    if (width == 0) return "";
    // One byte is given up for the mark: "Colony" in a width of 5 becomes "Colo~".
    text.resize(width - 1);
    return text + kCutMark;
}

std::string Padded(const std::string& text, std::size_t width, bool right) {
    // The min keeps the unsigned subtraction from wrapping; text wider than `width` comes back
    // whole, so callers cut first where they must.
    const std::string padding(width - std::min(width, text.size()), ' ');
    return right ? padding + text : text + padding;
}

std::string CodeOf(const ListedColony& colony, const ColonyField& field) {
    return std::to_string(colony.values.*field.value);
}

const char* TextOf(const ListedColony& colony, const ColonyField& field) {
    return CodeText(colony.values.*field.value, field);
}

template <typename Visit>
void ForEachColony(const std::vector<ListedSlot>& slots, Visit visit) {
    for (const ListedSlot& slot : slots)
        for (const ListedLeader& leader : slot.leaders)
            for (const ListedColony& colony : leader.colonies) visit(colony);
}

}  // namespace

ColonyTable::ColonyTable(const std::vector<ListedSlot>& slots, std::size_t lineWidth) {
    // Widths start at the headings' own, so a listing without colonies still gets a usable table.
    columns_[kNameColumn].width = std::string_view("Colony").size();
    columns_[kRecordColumn].width = std::string_view("Rec").size();
    std::array<std::size_t, kColumnCount> textWidths{};
    for (std::size_t i = 0; i < kListedFields.size(); ++i)
        columns_[kFirstField + i].width = kListedFields[i]->heading.size();
    ForEachColony(slots, [&](const ListedColony& colony) {
        Column& name = columns_[kNameColumn];
        name.width = std::max(name.width, colony.name.size());
        Column& record = columns_[kRecordColumn];
        record.width = std::max(record.width, std::to_string(colony.record).size());
        for (std::size_t i = 0; i < kListedFields.size(); ++i) {
            const ColonyField& field = *kListedFields[i];
            Column& column = columns_[kFirstField + i];
            column.codeWidth = std::max(column.codeWidth, CodeOf(colony, field).size());
            if (const char* text = TextOf(colony, field); text != nullptr) {
                textWidths[kFirstField + i] =
                    std::max(textWidths[kFirstField + i], std::string_view(text).size());
            }
        }
    });
    for (std::size_t i = kFirstField; i < kColumnCount; ++i) {
        // Code and text are measured apart because the widest of each may belong to different
        // colonies: codes up to 2 wide and texts up to 9 need 2 + 1 + 9 = 12.
        const std::size_t cell =
            columns_[i].codeWidth + (textWidths[i] > 0 ? 1 + textWidths[i] : 0);
        columns_[i].width = std::max(columns_[i].width, cell);
    }

    // The gap is a parameter so that a line can be measured with two blanks before gap_ is
    // settled.
    auto total = [this](std::size_t gap) {
        return std::accumulate(columns_.begin(), columns_.end(),
                               kIndent.size() + gap * (kColumnCount - 1),
                               [](std::size_t sum, const Column& c) { return sum + c.width; });
    };
    // Giving up a blank between columns comes before cutting any text.
    gap_ = total(2) <= lineWidth ? 2 : 1;
    // Too wide still: the widest of the names and the code texts loses a byte, again and again.
    auto shortest = [this](std::size_t i) {
        if (i == kNameColumn) return kShortestName;
        return columns_[i].codeWidth + 3;  // the code, a blank, a letter and the mark
    };
    while (total(gap_) > lineWidth) {
        std::size_t widest = kColumnCount;
        for (std::size_t i = 0; i < kColumnCount; ++i) {
            // The record and the plain numbers are left whole, since a number with digits cut off
            // would read as another number.
            const bool cuttable =
                i == kNameColumn || (i >= kFirstField && kListedFields[i - kFirstField]->Coded());
            if (!cuttable || columns_[i].width <= shortest(i)) continue;
            // On a tie the leftmost column is kept: a name column of 12 and a coded one of 10 with
            // 3 bytes to lose end as 9 and 10.
            if (widest == kColumnCount || columns_[i].width > columns_[widest].width) widest = i;
        }
        // Lines then stay longer than lineWidth; without this exit the loop would not end.
        if (widest == kColumnCount) break;  // as narrow as it goes
        --columns_[widest].width;
    }
}

std::string ColonyTable::Headings() const {
    std::array<std::string, kColumnCount> cells{"Colony", "Rec"};
    for (std::size_t i = 0; i < kListedFields.size(); ++i)
        cells[kFirstField + i] = std::string(kListedFields[i]->heading);
    for (std::size_t i = 0; i < kColumnCount; ++i) {
        // Mirrors the alignment in Row: numbers to the right, names and coded fields to the left.
        const bool right =
            i == kRecordColumn || (i >= kFirstField && !kListedFields[i - kFirstField]->Coded());
        cells[i] = Padded(Cut(cells[i], columns_[i].width), columns_[i].width, right);
    }
    return Line(cells);
}

std::string ColonyTable::Row(const ListedColony& colony, const tk::GlyphTable& glyphs) const {
    std::array<std::string, kColumnCount> cells;
    // Cut as bytes, then shown as glyphs: one column per byte either way.
    const Column& name = columns_[kNameColumn];
    std::string bytes = colony.name;
    const bool cut = bytes.size() > name.width;
    // This cannot wrap: the name column starts at 6 or more and is trimmed to no less than
    // kShortestName.
    if (cut) bytes.resize(name.width - 1);
    // The blanks are counted from the raw name, because a glyph may take several bytes in UTF-8
    // and Padded would count those as columns.
    cells[kNameColumn] = Shown(bytes, glyphs) + (cut ? std::string(1, kCutMark) : "") +
                         std::string(name.width - std::min(name.width, colony.name.size()), ' ');
    cells[kRecordColumn] =
        Padded(std::to_string(colony.record), columns_[kRecordColumn].width, true);
    for (std::size_t i = 0; i < kListedFields.size(); ++i) {
        const ColonyField& field = *kListedFields[i];
        const Column& column = columns_[kFirstField + i];
        const std::string code = CodeOf(colony, field);
        if (!field.Coded()) {
            cells[kFirstField + i] = Padded(code, column.width, true);
            continue;
        }
        // The codes right-aligned, so their texts start in one column.
        std::string cell = Padded(code, column.codeWidth, true);
        // The text gets what the code and one blank leave. The subtraction does not wrap, as a
        // column with any text was measured to hold all three and trimming stops at codeWidth + 3.
        if (const char* text = TextOf(colony, field); text != nullptr)
            cell += " " + Cut(text, column.width - column.codeWidth - 1);
        cells[kFirstField + i] = Padded(cell, column.width, false);
    }
    return Line(cells);
}

std::string ColonyTable::Line(const std::array<std::string, kColumnCount>& cells) const {
    std::string line(kIndent);
    for (std::size_t i = 0; i < kColumnCount; ++i) {
        if (i > 0) line.append(gap_, ' ');
        line += cells[i];
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line + "\n";
}

}  // namespace vexlan::listing
