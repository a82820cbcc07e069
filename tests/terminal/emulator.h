#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

struct VTerm;
struct VTermScreen;

namespace tk::terminal::testing {

// A terminal emulator (libvterm) to read back what was sent to a terminal.
class Emulator {
  public:
    // Without an alternate screen, everything is drawn on the one screen there is.
    Emulator(int rows, int columns, bool alternateScreen = true);
    ~Emulator();
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    void Feed(std::string_view bytes);
    void Resize(int rows, int columns);

    // A cell as it shows, reverse video applied to the colours.
    struct Shown {
        char32_t glyph = U' ';
        int fore = -1;  // palette index 0-255, -1 the terminal's default, -2 an RGB colour
        int back = -1;
        std::uint32_t foreRgb = 0;  // 0xRRGGBB of an RGB colour
        std::uint32_t backRgb = 0;
        bool bold = false;
        bool blink = false;
        bool reverse = false;
        bool underline = false;
    };
    Shown At(int col, int row) const;
    // A row's glyphs as UTF-8, trailing blanks kept.
    std::string Row(int row) const;
    // Every row joined by '\n'.
    std::string Text() const;
    // Where a text (Latin-1 or ASCII bytes) stands first, as (column, row); (-1, -1) when nowhere.
    std::pair<int, int> Find(std::string_view text) const;

    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    bool CursorVisible() const { return cursorVisible_; }
    bool AltScreen() const { return altScreen_; }
    int MouseMode() const { return mouseMode_; }  // libvterm's VTERM_PROP_MOUSE_*
    int Bells() const { return bells_; }
    // The window title (and icon name) as last set, and how often either was set.
    const std::string& Title() const { return title_; }
    int TitleChanges() const { return titleChanges_; }
    int CursorCol() const;
    int CursorRow() const;

  private:
    static int OnProp(int prop, const void* value, void* self);
    static int OnBell(void* self);

    VTerm* vt_;
    VTermScreen* screen_;
    int rows_;
    int columns_;
    bool cursorVisible_ = true;
    bool altScreen_ = false;
    int mouseMode_ = 0;
    int bells_ = 0;
    std::string title_;
    int titleChanges_ = 0;
};

}  // namespace tk::terminal::testing
