#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/screen_backend.h"
#include "toolkit/windows/console_image.h"
#include "toolkit/windows/console_mouse.h"

namespace tk::windows {

// The toolkit's backend on the Windows console: frames out as cells through
// WriteConsoleOutputW (no escape sequences, which Wine does not draw), keys
// and mouse in through ReadConsoleInputW, the console's life (its window's
// size, the interpreter, the way out) through the session.
class ConsoleBackend final : public ScreenBackend {
  public:
    ConsoleBackend() = default;
    ~ConsoleBackend() override;
    ConsoleBackend(const ConsoleBackend&) = delete;
    ConsoleBackend& operator=(const ConsoleBackend&) = delete;

    // Takes the console; false with the reason when it cannot.
    bool Start(std::string& whyNot);

    InputEvent WaitEvent(std::optional<Clock::time_point> deadline = std::nullopt) override;
    bool InputPending() override;
    void Beep() override;
    void SetTitle(const std::string& title) override;
    // The console window's title bar shows it.
    bool ShowsTitle() const override { return true; }

  private:
    void ShowFrame(const ScreenBuffer& frame, const Placement& placement) override;
    void ShowNotice(const std::vector<std::string>& lines, const Placement& placement) override;
    void ForgetShown() override;
    // The console given back to the interpreter, and taken again.
    bool GiveBack() override;
    void SayOnGivenScreen(std::string_view line) override;
    void TakeBack() override;

    bool MeasureWindow();
    void Write(ConsoleImage next, const ConsoleCursor& cursor);
    void ReadInput();
    void CheckSize();

    int windowLeft_ = 0;  // the window's top-left cell in the buffer
    int windowTop_ = 0;
    ConsoleImage shown_;
    bool shownValid_ = false;
    ConsoleCursor cursorShown_;
    bool cursorKnown_ = false;
    MouseTranslator mouse_;
    bool started_ = false;
    bool closed_ = false;
};

}  // namespace tk::windows
