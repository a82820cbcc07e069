#pragma once

#include "toolkit/attributes.h"
#include "toolkit/cp437.h"
#include "toolkit/screen.h"

namespace tk {

// The screen behind every window: what the whole-screen drawing calls
// write, and the desktop the windows stand on (the fill character of
// attribute 7 in the desktop colours, or while that is 0 the picture the
// desktop showed when it was set to 0).
class BareScreen {
  public:
    explicit BareScreen(int rows);

    // The desktop, or the bare screen itself while every window is hidden.
    void PaintDesktop(ScreenBuffer& screen, const ScreenAttributes& attrs) const;
    // Attribute 7 changed: a fill character of 0 keeps what the desktop shows now.
    void FillCharChanged(const ScreenAttributes& attrs);

    void HideAll(const ScreenAttributes& attrs);  // the bare screen shows
    void ShowAll() { allHidden_ = false; }
    bool AllHidden() const { return allHidden_; }

    void Cls();  // in the current colours, the print position to row 1, column 1
    void SetColor(int fore, int back);
    void Locate(int row, int col);  // from 1
    // At the print position; never scrolls.
    void Print(const Cp437Text& text, bool lineEnd);

  private:
    void KeepDesktopAsPicture(const ScreenAttributes& attrs);

    int rows_;
    ScreenBuffer bare_;
    ScreenBuffer picture_;
    int desktopChar_ = kInitialAttributes[kAttrDesktopChar];  // the fill character shown last
    bool allHidden_ = false;
    int drawFore_ = 7;
    int drawBack_ = 0;
    int drawRow_ = 0;  // 0-based
    int drawCol_ = 0;
};

}  // namespace tk
