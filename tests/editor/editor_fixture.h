// The editor opened through the simulated Layout: instances attached to items, the interface
// opened as Layout opens it, the scripted user's answers driving its panels.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor.h"
#include "lwsim/ui/panel_model.h"
#include "lwsim/ui/ui_services.h"
#include "vantrix_session.h"

namespace vantrix::test {

class EditorTest : public ::testing::Test {
protected:
    lwsim::UiServices &ui() { return *lwsim::UiServices::of(vx.host()); }
    editor::InstancePanel &panel() { return *editor::editorState().open; }
    lwsim::Control &control(editor::ControlRef ref) {
        lwsim::Control *c = lwsim::UiServices::liveControl(ref);
        EXPECT_NE(c, nullptr);
        return *c;
    }
    lwsim::Panel &mainPanel() { return *lwsim::UiServices::livePanel(panel().main); }

    lwsim::HandlerAttachment *motion(lwsim::Item &item, std::vector<std::string> lines = {}) {
        lines.insert(lines.begin(), "VER=2");
        return vx.attach(item, lines);
    }
    lwsim::HandlerAttachment *morph(lwsim::Item &item, std::vector<std::string> lines = {}) {
        lines.insert(lines.begin(), "VER=2");
        std::string error;
        auto *h = vx.layout().attachToItem(item, LWDISPLACEMENT_HCLASS, "Vantrix_Morph", lines, error);
        EXPECT_NE(h, nullptr) << error;
        return h;
    }
    lwsim::HandlerAttachment *channel(lwsim::Item &item, std::vector<std::string> lines = {}) {
        lines.insert(lines.begin(), "VER=2");
        std::string error;
        auto *h = vx.layout().attachToChannel(item.motionChannel(CH_Y), "Vtx_Channeler", lines, error);
        EXPECT_NE(h, nullptr) << error;
        return h;
    }

    // Opens the handler's interface and lets the answers act on its panel (which stays open).
    void open(lwsim::HandlerAttachment &h, const std::string &answers = "") {
        ASSERT_FALSE(vx.host().user().load(answers).has_value());
        std::string error;
        ASSERT_EQ(vx.layout().openInterface(h, error), AFUNC_OK) << error;
        ui().runScriptOnOpenPanels();
    }
    // Further answers on the open panel.
    void act(const std::string &answers) {
        ASSERT_FALSE(vx.host().user().load(answers).has_value());
        ui().runScriptOnOpenPanels();
    }
    // The user closes the main panel.
    void closePanel() { ui().close(mainPanel(), true); }

    bool hasMessage(const std::string &text) {
        for (const std::string &m : vx.messages())
            if (m.find(text) != std::string::npos) return true;
        return false;
    }

    VantrixSession vx;
};

inline ExprInstance &instanceOf(lwsim::HandlerAttachment *h) { return VantrixSession::instance(*h); }

}  // namespace vantrix::test
