#include "toolkit/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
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

}  // namespace

WebBackend::WebBackend() : writer_(PageTerminal()), decoder_(terminal::DecoderOptions{}) {
    MeasurePage();
    ChooseGrid();
    setup_ = terminal::TerminalSequences(PageTerminal()).setup;
}

bool WebBackend::Write(std::string_view bytes) {
    vexlan_page_write(bytes.data(), static_cast<int>(bytes.size()));
    return true;
}

void WebBackend::MeasurePage() {
    SetTerminalSize(std::max(1, vexlan_page_columns()), std::max(1, vexlan_page_rows()));
}

// The frame, with the modes before the first one, in one write.
void WebBackend::ShowFrame(const ScreenBuffer& frame, const Placement& placement) {
    std::string out = std::exchange(setup_, std::string());
    auto send = [&out](std::string_view bytes) {
        out += bytes;
        return true;
    };
    noticeShown_.clear();
    writer_.Show(frame, placement, send);
    if (!out.empty()) Write(out);
}

// The notice goes out again only when it changed.
void WebBackend::ShowNotice(const std::vector<std::string>& lines, const Placement& /*placement*/) {
    std::string out = std::exchange(setup_, std::string());
    auto send = [&out](std::string_view bytes) {
        out += bytes;
        return true;
    };
    if (lines != noticeShown_ && writer_.ShowNotice(lines, send)) noticeShown_ = lines;
    if (!out.empty()) Write(out);
}

void WebBackend::ForgetShown() {
    writer_.Invalidate();
    noticeShown_.clear();
}

void WebBackend::Beep() {
    // The characters a box rejects from one paste beep once, not once each.
    if (currentPaste_ != 0) {
        if (currentPaste_ == beepedPaste_) return;
        beepedPaste_ = currentPaste_;
    }
    Write("\a");
}

void WebBackend::SetTitle(const std::string& title) {
    vexlan_page_title(PrintableTitle(title).c_str());
}

void WebBackend::AcceptDecoded(const std::vector<InputEvent>& events) {
    for (const InputEvent& event : events) Accept(event);
}

void WebBackend::ReadInput(std::optional<Clock::time_point> wake) {
    char bytes[kReadChunk];
    int count = vexlan_page_wait(bytes, kReadChunk, wake ? MillisecondsUntil(*wake) : -1);
    if (count < 0) {
        MeasurePage();
        Resized();
    } else if (count > 0) {
        AcceptDecoded(
            decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(count)), Clock::now()));
    }
}

InputEvent WebBackend::WaitEvent(std::optional<Clock::time_point> deadline) {
    currentPaste_ = 0;
    for (;;) {
        if (std::optional<InputEvent> event = TakeQueued()) {
            currentPaste_ = event->type == InputEvent::kKey ? event->key.paste : 0;
            return *event;
        }
        if (deadline && Clock::now() >= *deadline) return InputEvent::Of(InputEvent::kTimer);
        // The sooner of the caller's deadline and the decoder's (a lone Esc, a paste left open).
        std::optional<Clock::time_point> wake = decoder_.Deadline();
        if (deadline && (!wake || *deadline < *wake)) wake = deadline;
        ReadInput(wake);
        AcceptDecoded(decoder_.Expire(Clock::now()));
    }
}

// The page hands over what was typed since the program last waited in one
// piece: events of it not yet taken are what waits. Asking the page again
// would give it the thread.
bool WebBackend::InputPending() {
    return HasQueued();
}

std::unique_ptr<Backend> Open() {
    return std::make_unique<WebBackend>();
}

void ReportEnd(int status) {
    vexlan_page_ended(status);
}

}  // namespace tk::web
