#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/screen_backend.h"
#include "toolkit/vt/frame_writer.h"
#include "toolkit/vt/input_decoder.h"

namespace tk::web {

// The toolkit's backend on a page: the page's terminal (xterm.js) is sent
// the frames as a terminal's bytes and sends back a terminal's key and mouse
// bytes, which the terminal's own decoder reads. The page's size is the
// terminal's; a page too small for the active window shows the notice.
class WebBackend final : public ScreenBackend {
  public:
    WebBackend();

    InputEvent WaitEvent(std::optional<Clock::time_point> deadline = std::nullopt) override;
    bool InputPending() override;
    void Beep() override;
    void SetTitle(const std::string& title) override;
    // The page's title, which the browser shows on its tab.
    bool ShowsTitle() const override { return true; }

  private:
    void ShowFrame(const ScreenBuffer& frame, const Placement& placement) override;
    void ShowNotice(const std::vector<std::string>& lines, const Placement& placement) override;
    void ForgetShown() override;
    // A page runs no program: the platform finds none, so its screen is
    // never given away.
    bool GiveBack() override { return false; }
    void SayOnGivenScreen(std::string_view /*line*/) override {}
    void TakeBack() override {}
    std::string_view ScreenName() const override { return "browser window"; }

    bool Write(std::string_view bytes);
    void MeasurePage();
    void AcceptDecoded(const std::vector<InputEvent>& events);
    void ReadInput(std::optional<Clock::time_point> wake);

    std::vector<std::string> noticeShown_;  // the notice on the page now; empty when none
    terminal::FrameWriter writer_;
    terminal::InputDecoder decoder_;
    int currentPaste_ = 0;  // the paste of the key handled now; 0 when typed
    int beepedPaste_ = 0;   // the last paste that beeped
    std::string setup_;     // the terminal's modes, sent with the first frame
};

// The backend on the page's terminal.
std::unique_ptr<Backend> Open();

// Tells the page the program ended, with its exit status: a page keeps
// running after main, and main's own return is lost once it has waited.
void ReportEnd(int status);

}  // namespace tk::web
