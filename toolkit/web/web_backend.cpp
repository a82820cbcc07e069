#include "toolkit/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "toolkit/vt/sequences.h"
#include "toolkit/vt/traits.h"

// The page's side (web/editor.js gives Module.screen): its terminal's
// size, bytes to show, and the next input, waited for without blocking the
// page (the program's stack is set aside meanwhile).
// clang-format off
EM_JS(int, vexlan_page_columns, (), { return Module.screen.columns(); });
EM_JS(int, vexlan_page_rows, (), { return Module.screen.rows(); });
// The program goes on once the page's terminal has taken the bytes: the
// two share one thread, so a frame shows before the work that follows it
// (the slot tests after the first frame), not after.
EM_ASYNC_JS(void, vexlan_page_write, (const char* bytes, int count), {
    await Module.screen.write(HEAPU8.slice(bytes, bytes + count));
});
EM_JS(void, vexlan_page_title, (const char* title), {
    Module.screen.title(UTF8ToString(title));
});
EM_JS(void, vexlan_page_ended, (int status), { Module.screen.ended(status); });
// Up to `capacity` bytes the page's terminal sent, 0 when `timeout` (ms,
// negative: none) passed first, -1 when the page's size changed.
EM_ASYNC_JS(int, vexlan_page_wait, (char* buffer, int capacity, int timeout), {
    const got = await Module.screen.wait(capacity, timeout);
    if (got === null) return -1;
    HEAPU8.set(got, buffer);
    return got.length;
});
// clang-format on

namespace tk::web {
namespace {

constexpr int kReadChunk = 4096;

// What xterm.js takes: true colour, UTF-8, REP, ECH, ICH and DCH.
terminal::TerminalTraits PageTerminal() {
    terminal::TerminalTraits traits;
    traits.utf8 = true;
    traits.colors = terminal::ColorMode::kTrueColor;
    traits.eraseChars = true;
    traits.repeat = terminal::RepeatGlyphs::kAll;
    traits.shiftRows = true;
    traits.metaSendsEscape = false;  // xterm.js sends Alt as Esc already
    return traits;
}

int MillisecondsUntil(Clock::time_point deadline) {
    auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return 0;
    // Round up, so the wait never ends just before the deadline and spins.
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return static_cast<int>(std::min<long long>(ms, 60'000));
}

}  // namespace

WebBackend::WebBackend() : writer_(PageTerminal()), decoder_(terminal::DecoderOptions{}) {
    MeasurePage();
    rows_ = ChooseGridRows(pageRows_);
    last_ = ScreenBuffer(rows_);
    setup_ = terminal::TerminalSequences(PageTerminal()).setup;
    Place();
}

bool WebBackend::Write(std::string_view bytes) {
    vexlan_page_write(bytes.data(), static_cast<int>(bytes.size()));
    return true;
}

void WebBackend::MeasurePage() {
    pageColumns_ = std::max(1, vexlan_page_columns());
    pageRows_ = std::max(1, vexlan_page_rows());
}

void WebBackend::Place() {
    placement_ =
        PlaceView(pageColumns_, pageRows_, rows_, last_.activeArea, last_.wantedArea, placement_);
}

// The last frame, or the notice when its active window does not fit, in one write.
void WebBackend::Show() {
    if (!haveFrame_) return;
    std::string out = std::exchange(setup_, std::string());
    auto send = [&out](std::string_view bytes) {
        out += bytes;
        return true;
    };
    if (!placement_.fits) {
        std::vector<std::string> notice = TooSmallNotice(placement_, "browser window");
        if (notice != noticeShown_ && writer_.ShowNotice(notice, send)) noticeShown_ = notice;
    } else {
        noticeShown_.clear();
        writer_.Show(last_, placement_, send);
    }
    if (!out.empty()) Write(out);
}

void WebBackend::Redraw() {
    writer_.Invalidate();
    noticeShown_.clear();
    Show();
}

void WebBackend::Present(const ScreenBuffer& frame) {
    last_ = frame;
    haveFrame_ = true;
    Place();
    Show();
}

void WebBackend::Beep() {
    // The characters a box rejects from one paste beep once, not once each.
    if (currentPaste_ != 0) {
        if (currentPaste_ == beepedPaste_) return;
        beepedPaste_ = currentPaste_;
    }
    Write("\a");
}

platform::Error WebBackend::RunInteractive(const std::string&) {
    return platform::Error::Of(platform::ErrorKind::kNotFound);
}

void WebBackend::SetTitle(const std::string& title) {
    vexlan_page_title(PrintableTitle(title).c_str());
}

void WebBackend::Accept(const std::vector<InputEvent>& events) {
    for (const InputEvent& event : events) {
        if (event.type == InputEvent::kKey && !placement_.fits) {
            // Only the notice is on the page: a key must not act on windows nobody sees.
        } else if (event.type == InputEvent::kKey && event.key.keyCode == 'L' &&
                   event.key.shift == kCtrl) {
            Redraw();  // Ctrl+L: paint the whole terminal again, as terminal programs do
        } else if (event.type == InputEvent::kMouse) {
            if (auto mouse = MouseOnGrid(event.mouse, placement_)) {
                InputEvent moved = event;
                moved.mouse = *mouse;
                queue_.push_back(moved);
            }
        } else {
            queue_.push_back(event);
        }
    }
}

void WebBackend::ReadInput(std::optional<Clock::time_point> wake) {
    char bytes[kReadChunk];
    int count = vexlan_page_wait(bytes, kReadChunk, wake ? MillisecondsUntil(*wake) : -1);
    if (count < 0) {
        MeasurePage();
        Place();
        Redraw();
        queue_.push_back(InputEvent::Of(InputEvent::kResize));
    } else if (count > 0) {
        Accept(
            decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(count)), Clock::now()));
    }
}

InputEvent WebBackend::WaitEvent(std::optional<Clock::time_point> deadline) {
    currentPaste_ = 0;
    for (;;) {
        if (!queue_.empty()) {
            InputEvent event = queue_.front();
            queue_.pop_front();
            currentPaste_ = event.type == InputEvent::kKey ? event.key.paste : 0;
            return event;
        }
        if (deadline && Clock::now() >= *deadline) return InputEvent::Of(InputEvent::kTimer);
        // The sooner of the caller's deadline and the decoder's (a lone Esc, a paste left open).
        std::optional<Clock::time_point> wake = decoder_.Deadline();
        if (deadline && (!wake || *deadline < *wake)) wake = deadline;
        ReadInput(wake);
        Accept(decoder_.Expire(Clock::now()));
    }
}

std::unique_ptr<Backend> Open() {
    return std::make_unique<WebBackend>();
}

void ReportEnd(int status) {
    vexlan_page_ended(status);
}

}  // namespace tk::web
