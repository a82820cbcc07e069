/*
 * Keeps ownership apart from order: loaded_ and overlays_ own their objects, while zOrder_ and
 * modalStack_ only point into loaded_ and must drop a window when it leaves. What is removed moves
 * to unloadedForms_ or closedOverlays_, tagged with the current dispatch depth. LeaveDispatch
 * compares that tag with the new depth to decide what to destroy, so EnterDispatch and
 * LeaveDispatch must be called in pairs.
 */
#include "toolkit/window_stack.h"

#include <algorithm>

#include "toolkit/error.h"

namespace tk {

WindowStack::~WindowStack() {
    ReleaseAll();
}

void WindowStack::Register(std::string name, std::function<WindowDescription()> describe) {
    // Without this check emplace would silently keep the first registration.
    if (registry_.count(name) != 0) throw RuntimeError("Window " + name + " is registered twice");
    registry_.emplace(std::move(name), std::move(describe));
}

WindowDescription WindowStack::Describe(std::string_view name) const {
    auto found = registry_.find(name);
    if (found == registry_.end())
        throw RuntimeError("There is no window named " + std::string(name));
    WindowDescription description = found->second();
    if (description.name != found->first)
        throw RuntimeError("The window registered as " + found->first + " is described as " +
                           description.name);
    return description;
}

Form& WindowStack::Add(std::unique_ptr<Form> form) {
    // The reference is taken before the move empties the pointer; it stays good when loaded_
    // grows, since only the owning pointers are relocated.
    Form& added = *form;
    loaded_.push_back(std::move(form));
    zOrder_.push_back(&added);
    return added;
}

void WindowStack::Remove(Form& form) {
    auto found = std::find_if(loaded_.begin(), loaded_.end(),
                              [&](const auto& loaded) { return loaded.get() == &form; });
    if (found == loaded_.end()) return;
    // Ownership is taken out first, because erasing the entry would otherwise destroy the window
    // that the next lines still refer to.
    std::unique_ptr<Form> owned = std::move(*found);
    loaded_.erase(found);
    std::erase(zOrder_, &form);
    std::erase(modalStack_, &form);
    // Open menus and lists belong to the windows that are left; none may outlive its window.
    CloseOverlays();
    unloadedForms_.push_back({dispatchDepth_, std::move(owned)});
}

Form* WindowStack::Find(std::string_view name) const {
    for (const auto& form : loaded_)
        if (form->Name() == name) return form.get();
    return nullptr;
}

bool WindowStack::BringToFront(Form& form) {
    auto found = std::find(zOrder_.begin(), zOrder_.end(), &form);
    // A window that is not loaded or is already on top changes nothing.
    if (found == zOrder_.end() || found + 1 == zOrder_.end()) return false;
    zOrder_.erase(found);
    zOrder_.push_back(&form);
    return true;
}

Form* WindowStack::WindowAt(int col, int row) const {
    for (auto it = zOrder_.rbegin(); it != zOrder_.rend(); ++it) {
        Form* form = *it;
        Rect window{form->Left(), form->Top(), form->Width(), form->Height()};
        if (form->Visible() && window.Contains(col, row)) return form;
    }
    return nullptr;
}

Form* WindowStack::Active() const {
    for (auto it = modalStack_.rbegin(); it != modalStack_.rend(); ++it)
        if ((*it)->Visible()) return *it;
    for (auto it = zOrder_.rbegin(); it != zOrder_.rend(); ++it)
        if ((*it)->Visible()) return *it;
    return nullptr;
}

void WindowStack::PushModal(Form& form) {
    modalStack_.push_back(&form);
}

void WindowStack::PopModal(Form& form) {
    auto found = std::find(modalStack_.rbegin(), modalStack_.rend(), &form);
    // The search runs from the innermost end, and next(found).base() is the forward iterator to
    // the same element. Popping A from A, B, A leaves A, B.
    if (found != modalStack_.rend()) modalStack_.erase(std::next(found).base());
}

bool WindowStack::IsModal(const Form& form) const {
    return std::find(modalStack_.begin(), modalStack_.end(), &form) != modalStack_.end();
}

void WindowStack::OpenOverlay(std::unique_ptr<Overlay> overlay) {
    overlays_.push_back(std::move(overlay));
}

bool WindowStack::CloseOverlay(const Overlay* overlay) {
    auto found = std::find_if(overlays_.begin(), overlays_.end(),
                              [&](const auto& open) { return open.get() == overlay; });
    if (found == overlays_.end()) return false;
    // The overlay leaves the list before Closed() runs, so a nested call for the same overlay
    // finds nothing and returns false.
    std::unique_ptr<Overlay> closed = std::move(*found);
    overlays_.erase(found);
    closed->Closed();
    closedOverlays_.push_back({dispatchDepth_, std::move(closed)});
    return true;
}

void WindowStack::CloseOverlays() {
    while (!overlays_.empty()) CloseOverlay(overlays_.back().get());
}

// Something let go at depth 2 is destroyed when the depth falls to 1; something let go at depth 1
// survives that and waits for 0. A form that is still Busy() stays for a later call.
void WindowStack::LeaveDispatch() {
    --dispatchDepth_;
    std::erase_if(closedOverlays_,
                  [this](const ClosedOverlay& closed) { return closed.depth > dispatchDepth_; });
    std::erase_if(unloadedForms_, [this](const UnloadedForm& unloaded) {
        return unloaded.depth > dispatchDepth_ && !unloaded.form->Busy();
    });
}

// CloseOverlays fills closedOverlays_, so that list is cleared after it. The plain pointers go
// before the windows they point to.
void WindowStack::ReleaseAll() {
    CloseOverlays();
    closedOverlays_.clear();
    modalStack_.clear();
    zOrder_.clear();
    unloadedForms_.clear();
    loaded_.clear();
}

}  // namespace tk
