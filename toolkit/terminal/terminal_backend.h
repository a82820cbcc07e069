#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/screen_backend.h"
#include "toolkit/terminal/gpm_mouse.h"
#include "toolkit/vt/console_font.h"
#include "toolkit/vt/frame_writer.h"
#include "toolkit/vt/input_decoder.h"
#include "toolkit/vt/traits.h"

namespace tk::terminal {

// The toolkit's backend on a real terminal: frames out through the writer,
// keys and mouse in through the decoder, and the terminal's life (resize,
// suspend, give-back) through the session.
class TerminalBackend final : public ScreenBackend {
  public:
    TerminalBackend(int inFd, int outFd, TerminalTraits traits);
    ~TerminalBackend() override;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    // Takes the terminal; false with the reason when it cannot.
    bool Start(std::string& whyNot);

    InputEvent WaitEvent(std::optional<Clock::time_point> deadline = std::nullopt) override;
    bool InputPending() override;
    void Beep() override;
    void SetPointerShape(int shape) override;
    void SetTitle(const std::string& title) override;
    bool ShowsTitle() const override { return traits_.windowTitle; }

  private:
    void ShowFrame(const ScreenBuffer& frame, const Placement& placement) override;
    void ShowNotice(const std::vector<std::string>& lines, const Placement& placement) override;
    void ForgetShown() override;
    // The terminal given back around an interactive program, and taken again.
    bool GiveBack() override;
    void SayOnGivenScreen(std::string_view line) override;
    void TakeBack() override;

    bool Write(std::string_view bytes);
    void MeasureTerminal();
    void ReadInput();
    void ReadNotices();
    void AcceptDecoded(const std::vector<InputEvent>& events);
    void StopAndContinue();
    void ReturnToTerminal();
    void ReadConsoleFont();
    void SendTitle();
    void ShowPointerShape();

    int in_;
    int out_;
    TerminalTraits traits_;
    std::vector<std::string> noticeShown_;  // the notice on the terminal now; empty when none
    FrameWriter writer_;
    InputDecoder decoder_;
    std::optional<ConsoleLook> console_;  // on a virtual console whose font could be read
    GpmMouse gpm_;                        // the console's mouse, where gpm runs
    bool started_ = false;
    bool closed_ = false;
    int pointerShape_ = 0;  // as the toolkit last set it
    int currentPaste_ = 0;  // the paste of the key handled now; 0 when typed
    int beepedPaste_ = 0;   // the last paste that beeped
    std::string title_;     // the window title asked for; empty: the user's own
    // Bytes kept for the next write: the setup and the title, until the first frame.
    std::string held_;
    bool holding_ = false;
};

}  // namespace tk::terminal
