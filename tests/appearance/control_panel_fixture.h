#pragma once

// The real frmColors on a headless screen: registered with a test state whose
// settings directory is a fresh temporary one.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "appearance/control_panel.h"
#include "appearance/settings_file.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/headless/headless.h"

namespace vexlan::testing {

// The scheme the toolkit starts with, as the settings file documents it.
constexpr tk::AttributeValues kStartScheme = {15, 7, 0, -1, 0, 0, 7,  176, 8,
                                              7,  0, 0, 7,  7, 0, -1, 0,   15};

// A stored scheme unlike the start one in every colour, 3D off, shadow on.
constexpr tk::AttributeValues kStoredScheme = {14, 1, 15, -1, 4, 3, 11, 177, 7,
                                               2,  9, 5,  13, 8, 6, 0,  12,  10};

class ControlPanelTest : public ::testing::Test {
  protected:
    void Start(int rows = 25) {
        app_.reset();  // its windows' handlers hold the state
        state_ = ControlPanelState{};
        state_.settingsDir = dir_.Path();
        backend_ = std::make_unique<tk::HeadlessBackend>(rows);
        app_ = std::make_unique<tk::App>(*backend_);
        app_->Register("frmColors", [this] { return DescribeControlPanel(state_); });
    }
    void SetUp() override { Start(); }

    // The start-up load: hidden, which reads the settings file.
    tk::Form& LoadHidden() { return app_->Load("frmColors"); }
    // Shows the panel modally; the queued script runs until the panel closes or it ends.
    void ShowModal() { app_->Show("frmColors", tk::ShowMode::kModal); }
    bool PanelLoaded() const { return app_->IsLoaded("frmColors"); }
    tk::Form& Panel() {
        tk::Form* form = app_->Find("frmColors");
        if (form == nullptr) throw std::logic_error("frmColors is not loaded");
        return *form;
    }
    tk::Control& Cell(bool foreground, int index) {
        return Panel()(foreground ? "picFColor" : "picBColor", index);
    }

    tk::HeadlessBackend& Script() { return *backend_; }
    void Then(std::function<void()> step) { backend_->Then(std::move(step)); }
    void ClickOn(const tk::Control& control) {
        backend_->Click(control.ScreenCol(), control.ScreenRow());
    }
    void AltKey(char letter) { backend_->Key(letter, tk::kAlt); }

    tk::App& App() { return *app_; }
    tk::AttributeValues Attrs() const { return app_->Attributes().Values(); }
    void SetAttrs(const tk::AttributeValues& values) {
        for (int i = 0; i < tk::kAttributeCount; ++i) app_->SetAttr(i, values[std::size_t(i)]);
    }

    // The message box on top, or nullptr; and its text, lines joined by blanks.
    tk::Form* MessageBox() const {
        tk::Form* active = app_->ActiveForm();
        return active != nullptr && active->Name().rfind("MsgBox", 0) == 0 ? active : nullptr;
    }
    std::string MessageText() const {
        std::string text;
        if (tk::Form* box = MessageBox()) {
            for (int i = 0; box->Has("lblText", i); ++i)
                text += (i > 0 ? " " : "") + (*box)("lblText", i).Caption().Bytes();
        }
        return text;
    }

    std::filesystem::path SettingsFile() const { return dir_ / kSettingsFileName; }
    void StoreSettings(const tk::AttributeValues& values, int wallpaper) {
        support::WriteFile(SettingsFile(), FormatSettingsText(values, wallpaper));
    }

    support::TempDir dir_;
    ControlPanelState state_;
    std::unique_ptr<tk::HeadlessBackend> backend_;
    std::unique_ptr<tk::App> app_;
};

}  // namespace vexlan::testing
