#pragma once

#include <deque>
#include <string>

#include "toolkit/backend.h"
#include "toolkit/placement.h"
#include "toolkit/windows/console_image.h"
#include "toolkit/windows/console_mouse.h"

namespace tk::windows {

// The toolkit's backend on the Windows console: frames out as cells through
// WriteConsoleOutputW (no escape sequences, which Wine does not draw), keys
// and mouse in through ReadConsoleInputW, the console's life (its window's
// size, the interpreter, the way out) through the session.
class ConsoleBackend final : public Backend {
  public:
    ConsoleBackend() = default;
    ~ConsoleBackend() override;
    ConsoleBackend(const ConsoleBackend&) = delete;
    ConsoleBackend& operator=(const ConsoleBackend&) = delete;

    // Takes the console; false with the reason when it cannot.
    bool Start(std::string& whyNot);

    int Rows() const override { return rows_; }
    void Present(const ScreenBuffer& frame) override;
    InputEvent WaitEvent(std::optional<Clock::time_point> deadline = std::nullopt) override;
    void Beep() override;
    platform::Error RunInteractive(const std::string& program) override;
    void SetTitle(const std::string& title) override;
    // The console window's title bar shows it.
    bool ShowsTitle() const override { return true; }

  private:
    bool MeasureWindow();
    void Place();
    void Show();
    void Redraw();
    void ReadInput();
    void AcceptKey(const KeyEvent& key, int repeats);
    void AcceptMouse(const ConsoleMouse& mouse);
    void CheckSize();
    void ReturnToConsole();

    int rows_ = 25;
    int windowColumns_ = kScreenColumns;
    int windowRows_ = 25;
    int windowLeft_ = 0;  // the window's top-left cell in the buffer
    int windowTop_ = 0;
    Placement placement_;
    ScreenBuffer last_;
    bool haveFrame_ = false;
    ConsoleImage shown_;
    bool shownValid_ = false;
    ConsoleCursor cursorShown_;
    bool cursorKnown_ = false;
    MouseTranslator mouse_;
    std::deque<InputEvent> queue_;
    bool started_ = false;
    bool suspended_ = false;
    bool closed_ = false;
};

}  // namespace tk::windows
