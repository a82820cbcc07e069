#pragma once

// The colony table of --list: a row per colony, its columns as wide as the
// widest cell of the whole listing, so slots line up for comparing, and
// narrowed where they must be to fit a terminal's line.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "app/listed_fields.h"
#include "app/save_listing.h"

namespace vexlan::listing {

// Wide enough for a terminal of 80 columns without wrapping.
constexpr std::size_t kLineWidth = 80;
// Cut names and code texts end in this mark.
constexpr char kCutMark = '~';

class ColonyTable {
  public:
    explicit ColonyTable(const std::vector<ListedSlot>& slots, std::size_t lineWidth = kLineWidth);

    std::string Headings() const;
    std::string Row(const ListedColony& colony, const tk::GlyphTable& glyphs) const;

  private:
    // The colony's name, its record, then one column per listed field.
    static constexpr std::size_t kColumnCount = 2 + kListedFields.size();
    struct Column {
        std::size_t width = 0;
        std::size_t codeWidth = 0;  // a coded field's: the widest code
    };
    std::string Line(const std::array<std::string, kColumnCount>& cells) const;
    std::array<Column, kColumnCount> columns_{};
    std::size_t gap_ = 2;  // blanks between columns
};

}  // namespace vexlan::listing
