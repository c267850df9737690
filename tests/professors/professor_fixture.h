// A professor asked from a popup of the open instance panel, its panel answered by the
// scripted user, and what the fields hold afterwards.
#pragma once

#include <cstdio>
#include <string>

#include "editor_fixture.h"
#include "lwsim/runtime/event_log.h"

namespace vantrix::test {

class ProfessorTest : public EditorTest {
protected:
    // Queues the answers for the panels the professor opens, then chooses the popup's entry.
    void ask(editor::ControlRef popup, const std::string &entry, const std::string &answers = "") {
        ASSERT_FALSE(vx.host().user().load(answers).has_value()) << answers;
        lwsim::Control &c = control(popup);
        ASSERT_TRUE(ui().set(c.panel(), "#" + std::to_string(c.number()), entry)) << entry;
        EXPECT_TRUE(vx.host().user().empty()) << "answers left over after " << entry;
        vx.host().user().clear();
    }
    // The same from a popup of the variables panel, which the "Variables" button opens and OK
    // closes (storing the variables).
    void askFromVariables(int variable, const std::string &entry, const std::string &answers = "") {
        lwsim::Control &c = control(panel().variablePopup[variable]);
        const std::string script = "set #" + std::to_string(c.number()) + " = " + entry + "\n" + answers + "\nok";
        ASSERT_FALSE(vx.host().user().load(script).has_value()) << script;
        ASSERT_TRUE(ui().press(mainPanel(), "Variables"));
        EXPECT_TRUE(vx.host().user().empty()) << "answers left over after " << entry;
        vx.host().user().clear();
    }
    std::string text(editor::ControlRef field) { return control(field).text; }
    void setText(editor::ControlRef field, const std::string &value) { control(field).text = value; }

    editor::ControlRef channelField(int k) { return panel().c.channel[k]; }
    editor::ControlRef channelPopup(int k) { return panel().c.channelPopup[k]; }
    editor::ControlRef variableField(int k) { return panel().variableField[k]; }
    editor::ControlRef variablePopup(int k) { return panel().variablePopup[k]; }

    // How many times a panel of this title was opened, and what the last one said.
    int opened(const std::string &title) {
        int n = 0;
        for (const lwsim::Event &e : vx.host().log().events())
            if (e.kind == lwsim::EventKind::PanelOpen && e.title == title) ++n;
        return n;
    }
    std::string said(const std::string &title) {
        std::string out;
        for (const lwsim::Event &e : vx.host().log().events())
            if (e.kind == lwsim::EventKind::PanelOpen && e.title == title) out = e.line2;
        return out;
    }
    int panelsTitled(const std::string &title) {
        int n = 0;
        for (lwsim::Panel *p : ui().panels())
            if (p->title() == title) ++n;
        return n;
    }
};

// The template filled as the professors fill it: the test's own printf of the printed template.
template <typename... Args>
std::string filled(const char *pattern, Args... args) {
    char buffer[2048];
    std::snprintf(buffer, sizeof buffer, pattern, args...);
    return buffer;
}

}  // namespace vantrix::test
