#include "toolkit/application.h"

#include <utility>

#include "toolkit/error.h"
#include "toolkit/status_line.h"
#include "toolkit/window_paint.h"

namespace tk {

App::App(Backend& backend)
    : backend_(backend), bareScreen_(backend.Rows()), frame_(backend.Rows()) {
    attributes_.onChange = [this](int index) {
        if (index == kAttrDesktopChar) bareScreen_.FillCharChanged(attributes_);
        Invalidate();
    };
}

App::~App() {
    attributes_.onChange = nullptr;
    ReleaseAll();
}

void App::Register(std::string name, std::function<WindowDescription()> describe) {
    windows_.Register(std::move(name), std::move(describe));
}

Form& App::Load(std::string_view name) {
    if (Form* loaded = Find(name)) return *loaded;
    return LoadDescribed(windows_.Describe(name));
}

Form& App::LoadDescribed(WindowDescription description) {
    if (Find(description.name) != nullptr)
        throw RuntimeError(description.name + " is already loaded");
    if (description.frameKind < 0 || description.frameKind > 6)
        throw RuntimeError("Frame kind " + std::to_string(description.frameKind) + " of " +
                           description.name + " is outside 0-6");
    WindowHost& host = *this;
    Form& loaded = windows_.Add(std::make_unique<Form>(*this, host, std::move(description)));
    Invalidate();
    EventArgs args;
    loaded.RaiseForm(Event::kLoad, args);
    return loaded;
}

void App::Show(std::string_view name, ShowMode mode) {
    Form& form = Load(name);
    if (!form.IsLoaded()) return;  // its load handler unloaded it again
    if (mode == ShowMode::kModal)
        form.ShowModal();
    else
        form.Show();
}

void App::Unload(std::string_view name) {
    if (Form* form = Find(name)) form->Unload();
}

void App::BringToFront(Form& form) {
    if (windows_.BringToFront(form)) Invalidate();
}

void App::RunModal(Form& form) {
    windows_.PushModal(form);
    Invalidate();
    struct Pop {
        App& app;
        Form& form;
        Pop(App& a, Form& f) : app(a), form(f) {}
        ~Pop() {
            app.windows_.PopModal(form);
            app.Invalidate();
        }
        Pop(const Pop&) = delete;
        Pop& operator=(const Pop&) = delete;
    } pop(*this, form);
    RunUntil([&form] { return !form.IsLoaded() || !form.Visible(); });
}

void App::WindowHidden(const Form& form) {
    mouse_.Drop(&form);
    windows_.CloseOverlays();
    Invalidate();
}

void App::WindowUnloaded(Form& form) {
    mouse_.Drop(&form);
    windows_.Remove(form);
    Invalidate();
}

void App::Run() {
    if (ended_) return;
    running_ = true;
    try {
        RunUntil([this] { return windows_.Empty(); });
    } catch (const ProgramEnd&) {
    }
    running_ = false;
    ReleaseAll();
}

void App::RunUntil(const std::function<bool()>& done) {
    while (!done()) {
        PresentUnlessInputWaits();
        // What it ran may have changed the windows, or ended the wait.
        if (RunAfterFrame()) continue;
        InputEvent event = backend_.WaitEvent(Deadline());
        if (event.type == InputEvent::kClosed) {
            if (running_) End();
            return;  // a modal loop run on its own (a test) just returns
        }
        Dispatch(event);
    }
}

void App::End() {
    ended_ = true;
    throw ProgramEnd{};
}

void App::OpenOverlay(std::unique_ptr<Overlay> overlay) {
    windows_.OpenOverlay(std::move(overlay));
    Invalidate();
}

void App::CloseOverlay(const Overlay* overlay) {
    if (windows_.CloseOverlay(overlay)) Invalidate();
}

void App::CloseOverlays() {
    if (!HasOverlay()) return;
    windows_.CloseOverlays();
    Invalidate();
}

const ScreenBuffer& App::Compose() {
    if (frame_.Rows() != ScreenHeight()) frame_ = ScreenBuffer(ScreenHeight());
    bareScreen_.PaintDesktop(frame_, attributes_);
    frame_.cursorVisible = false;
    frame_.activeArea = frame_.wantedArea = Rect{};
    frame_.cursorCol = frame_.cursorRow = 0;  // where nothing has the focus
    if (AllHidden()) return frame_;
    // Over the desktop, under every window.
    if (statusLine_) PaintStatusLine(frame_, attributes_, statusLine_());
    Form* active = ActiveForm();
    for (Form* form : ZOrder())
        if (form->Visible()) PaintWindow(*form, frame_, attributes_, form == active);
    if (active != nullptr) {
        Rect window{active->Left(), active->Top(), active->Width(), active->Height()};
        frame_.activeArea = window;
        frame_.wantedArea = attributes_.Get(kAttrShadow) != 0 ? ShadowedArea(window) : window;
    }
    const auto& overlays = windows_.Overlays();
    if (!overlays.empty()) {
        // An open menu or list reaches wherever it painted, and puts the
        // cursor on its highlighted item as it paints.
        ScreenBuffer below = frame_;
        for (const auto& overlay : overlays) overlay->Paint(frame_, attributes_);
        frame_.wantedArea = frame_.wantedArea.Union(ChangedArea(below, frame_));
    }
    if (active != nullptr && overlays.empty()) PlaceCursor(*active, frame_);
    return frame_;
}

void App::Present() {
    if (!dirty_) return;
    dirty_ = false;
    unshownSince_.reset();
    backend_.Present(Compose());
}

void App::PresentUnlessInputWaits() {
    // What waits for a frame waits for this one: it shows at once.
    if (dirty_ && afterFrame_.empty() && backend_.InputPending()) {
        Clock::time_point now = backend_.Now();
        if (!unshownSince_) unshownSince_ = now;
        if (now - *unshownSince_ < kLongestUnshownInput) return;
    }
    Present();
}

bool App::RunAfterFrame() {
    if (afterFrame_.empty()) return false;
    // A task may add others (for the frame after), or open a modal window
    // whose loop comes back here.
    std::vector<std::function<void()>> tasks = std::exchange(afterFrame_, {});
    for (const std::function<void()>& task : tasks) task();
    return true;
}

void App::Dispatch(const InputEvent& event) {
    RunAfterFrame();
    struct Depth {
        WindowStack& windows;
        explicit Depth(WindowStack& w) : windows(w) { windows.EnterDispatch(); }
        ~Depth() { windows.LeaveDispatch(); }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
    } depth(windows_);
    dirty_ = true;
    switch (event.type) {
        case InputEvent::kKey:
            DispatchKey(event.key);
            break;
        case InputEvent::kMouse:
            mouse_.Follow(event.mouse, backend_.Now());
            DispatchMouse(event.mouse);
            break;
        case InputEvent::kTimer:
            RepeatHeldButton();
            break;
        case InputEvent::kResize:
        case InputEvent::kRedraw:
            break;
        case InputEvent::kClosed:
            if (running_) End();
            return;
    }
    PresentUnlessInputWaits();
}

void App::ReleaseAll() {
    mouse_.Drop(nullptr);
    windows_.ReleaseAll();
    Invalidate();
}

// The whole-screen drawing: the bare screen does the work, the frame follows.

void App::HideAll() {
    if (AllHidden()) return;
    bareScreen_.HideAll(attributes_);
    Invalidate();
}

void App::ShowAll() {
    if (!AllHidden()) return;
    bareScreen_.ShowAll();
    Invalidate();
}

void App::DoEvents() {
    // While every window is hidden the bare screen is being drawn: showing it
    // half done only makes the windows blink. It shows once they are back.
    // What waited for a frame may change the screen again, as in the loop.
    do {
        if (AllHidden()) return;
        dirty_ = false;  // this frame is the one the loop would have shown next
        unshownSince_.reset();
        backend_.Present(Compose());
    } while (RunAfterFrame());
}

void App::Cls() {
    bareScreen_.Cls();
    Invalidate();
}

void App::Print(const Cp437Text& text, bool lineEnd) {
    bareScreen_.Print(text, lineEnd);
    Invalidate();
}

}  // namespace tk
