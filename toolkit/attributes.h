#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace tk {

// The 18 screen attributes that colour the interface. A pair is background
// then foreground.
enum Attribute : int {
    kAttrAccessKeyFore = 0,
    kAttrBorderBack = 1,
    kAttrBorderFore = 2,
    kAttrShadow = 3,  // flag
    kAttrButtonFore = 4,
    kAttrDesktopBack = 5,
    kAttrDesktopFore = 6,
    kAttrDesktopChar = 7,  // 0-255; 0 keeps the bare screen's picture as the desktop
    kAttrDisabledFore = 8,
    kAttrMenuBack = 9,
    kAttrMenuFore = 10,
    kAttrMenuSelectedBack = 11,
    kAttrMenuSelectedFore = 12,
    kAttrScrollBack = 13,
    kAttrScrollFore = 14,
    kAttrThreeD = 15,  // flag
    kAttrTitleBack = 16,
    kAttrTitleFore = 17,
};

constexpr int kAttributeCount = 18;

using AttributeValues = std::array<std::int16_t, kAttributeCount>;

constexpr AttributeValues kInitialAttributes = {15, 7, 0, -1, 0, 0, 7,  176, 8,
                                                7,  0, 0, 7,  7, 0, -1, 0,   15};

class ScreenAttributes {
  public:
    // A flag reads -1 or 0.
    int Get(int index) const;
    // Throws RuntimeError for an index outside 0-17, a colour outside 0-15 or
    // a fill character outside 0-255; a flag takes any non-zero value as on.
    void Set(int index, int value);
    const AttributeValues& Values() const { return values_; }

    static bool IsFlag(int index) { return index == kAttrShadow || index == kAttrThreeD; }

    // Called after every change that was accepted (the toolkit repaints).
    std::function<void(int index)> onChange;

  private:
    AttributeValues values_ = kInitialAttributes;
};

}  // namespace tk
