#include "toolkit/application.h"

#include <algorithm>

#include "toolkit/error.h"
#include "toolkit/window_paint.h"

namespace tk {

App::App(Backend& backend)
    : backend_(backend), frame_(backend.Rows()), bare_(backend.Rows()), picture_(backend.Rows()) {
    attributes_.onChange = [this](int index) { OnAttributeChanged(index); };
}

App::~App() {
    attributes_.onChange = nullptr;
    ReleaseAll();
}

void App::Register(std::string name, std::function<WindowDescription()> describe) {
    if (registry_.count(name) != 0) throw RuntimeError("Window " + name + " is registered twice");
    registry_.emplace(std::move(name), std::move(describe));
}

Form& App::Load(std::string_view name) {
    if (Form* loaded = Find(name)) return *loaded;
    auto found = registry_.find(name);
    if (found == registry_.end())
        throw RuntimeError("There is no window named " + std::string(name));
    WindowDescription description = found->second();
    if (description.name != found->first)
        throw RuntimeError("The window registered as " + found->first + " is described as " +
                           description.name);
    return LoadDescribed(std::move(description));
}

Form& App::LoadDescribed(WindowDescription description) {
    if (Find(description.name) != nullptr)
        throw RuntimeError(description.name + " is already loaded");
    if (description.frameKind < 0 || description.frameKind > 6)
        throw RuntimeError("Frame kind " + std::to_string(description.frameKind) + " of " +
                           description.name + " is outside 0-6");
    auto form = std::make_unique<Form>(*this, std::move(description));
    Form& loaded = *form;
    loaded_.push_back(std::move(form));
    zOrder_.push_back(&loaded);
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

Form* App::Find(std::string_view name) const {
    for (const auto& form : loaded_)
        if (form->Name() == name) return form.get();
    return nullptr;
}

Form* App::ActiveForm() const {
    for (auto it = modalStack_.rbegin(); it != modalStack_.rend(); ++it)
        if ((*it)->Visible()) return *it;
    for (auto it = zOrder_.rbegin(); it != zOrder_.rend(); ++it)
        if ((*it)->Visible()) return *it;
    return nullptr;
}

void App::PushModal(Form& form) {
    modalStack_.push_back(&form);
    Invalidate();
}

void App::PopModal(Form& form) {
    auto found = std::find(modalStack_.rbegin(), modalStack_.rend(), &form);
    if (found != modalStack_.rend()) modalStack_.erase(std::next(found).base());
    Invalidate();
}

bool App::IsModal(const Form& form) const {
    return std::find(modalStack_.begin(), modalStack_.end(), &form) != modalStack_.end();
}

void App::RunModal(Form& form) {
    PushModal(form);
    struct Pop {
        App& app;
        Form& form;
        Pop(App& a, Form& f) : app(a), form(f) {}
        ~Pop() { app.PopModal(form); }
        Pop(const Pop&) = delete;
        Pop& operator=(const Pop&) = delete;
    } pop(*this, form);
    RunUntil([&form] { return !form.IsLoaded() || !form.Visible(); });
}

void App::BringToFront(Form& form) {
    auto found = std::find(zOrder_.begin(), zOrder_.end(), &form);
    if (found == zOrder_.end() || found + 1 == zOrder_.end()) return;
    zOrder_.erase(found);
    zOrder_.push_back(&form);
    Invalidate();
}

void App::Run() {
    if (ended_) return;
    running_ = true;
    try {
        RunUntil([this] { return loaded_.empty(); });
    } catch (const ProgramEnd&) {
    }
    running_ = false;
    ReleaseAll();
}

void App::RunUntil(const std::function<bool()>& done) {
    while (!done()) {
        Present();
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
    overlays_.push_back(std::move(overlay));
    Invalidate();
}

void App::CloseOverlay(const Overlay* overlay) {
    auto found = std::find_if(overlays_.begin(), overlays_.end(),
                              [&](const auto& open) { return open.get() == overlay; });
    if (found == overlays_.end()) return;
    closedOverlays_.push_back({dispatchDepth_, std::move(*found)});
    overlays_.erase(found);
    Invalidate();
}

void App::CloseOverlays() {
    while (!overlays_.empty()) CloseOverlay(overlays_.back().get());
}

const ScreenBuffer& App::Compose() {
    if (frame_.Rows() != ScreenHeight()) frame_ = ScreenBuffer(ScreenHeight());
    PaintDesktop(frame_);
    frame_.cursorVisible = false;
    frame_.activeArea = frame_.wantedArea = Rect{};
    frame_.cursorCol = frame_.cursorRow = 0;  // where nothing has the focus
    if (allHidden_) return frame_;
    Form* active = ActiveForm();
    for (Form* form : zOrder_)
        if (form->Visible()) PaintWindow(*form, frame_, attributes_, form == active);
    if (active != nullptr) {
        Rect window{active->Left(), active->Top(), active->Width(), active->Height()};
        frame_.activeArea = window;
        frame_.wantedArea = attributes_.Get(kAttrShadow) != 0 ? ShadowedArea(window) : window;
    }
    if (!overlays_.empty()) {
        // An open menu or list reaches wherever it painted, and puts the
        // cursor on its highlighted item as it paints.
        ScreenBuffer below = frame_;
        for (const auto& overlay : overlays_) overlay->Paint(frame_, attributes_);
        frame_.wantedArea = frame_.wantedArea.Union(ChangedArea(below, frame_));
    }
    if (active != nullptr && overlays_.empty()) PlaceCursor(*active, frame_);
    return frame_;
}

void App::Present() {
    if (!dirty_) return;
    dirty_ = false;
    backend_.Present(Compose());
}

void App::Dispatch(const InputEvent& event) {
    struct Depth {
        App& app;
        explicit Depth(App& a) : app(a) { ++app.dispatchDepth_; }
        ~Depth() {
            --app.dispatchDepth_;
            app.ReleaseFinished();
        }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
    } depth(*this);
    dirty_ = true;
    switch (event.type) {
        case InputEvent::kKey:
            DispatchKey(event.key);
            break;
        case InputEvent::kMouse:
            FollowButton(event.mouse);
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
    Present();
}

void App::Remove(Form& form) {
    auto found = std::find_if(loaded_.begin(), loaded_.end(),
                              [&](const auto& loaded) { return loaded.get() == &form; });
    if (found == loaded_.end()) return;
    std::unique_ptr<Form> owned = std::move(*found);
    loaded_.erase(found);
    std::erase(zOrder_, &form);
    std::erase(modalStack_, &form);
    DropMouse(&form);
    // Open menus and lists belong to the windows that are left; none may outlive its window.
    CloseOverlays();
    unloadedForms_.push_back({dispatchDepth_, std::move(owned)});
    Invalidate();
}

void App::ReleaseFinished() {
    std::erase_if(closedOverlays_,
                  [this](const ClosedOverlay& closed) { return closed.depth > dispatchDepth_; });
    std::erase_if(unloadedForms_, [this](const UnloadedForm& unloaded) {
        return unloaded.depth > dispatchDepth_ && unloaded.form->busy_ == 0;
    });
}

void App::DropMouse(const Form* form) {
    if (mouseCapture_ != nullptr && (form == nullptr || &mouseCapture_->Parent() == form)) {
        mouseCapture_->MouseDropped();
        mouseCapture_ = nullptr;
    }
    if (dragged_ != nullptr && (form == nullptr || dragged_ == form)) dragged_ = nullptr;
}

void App::ReleaseAll() {
    DropMouse(nullptr);
    overlays_.clear();
    closedOverlays_.clear();
    for (auto& form : loaded_) {
        form->unloaded_ = true;
        form->visible_ = false;
    }
    modalStack_.clear();
    zOrder_.clear();
    unloadedForms_.clear();
    loaded_.clear();
    Invalidate();
}

}  // namespace tk
