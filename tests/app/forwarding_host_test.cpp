// A forwarding host is the inner host to the driver: every switch a script sets reaches the
// inner host's device.
#include <gtest/gtest.h>

#include <sstream>

#include "app/driver.h"
#include "app/headless_host.h"

namespace {

// Runs one-line scripts through a ForwardingHost and then reads the inner host's device, where the
// switch must have arrived. Each row carries its own check as a lambda without captures, which
// converts to the plain function pointer the table holds.
TEST(ForwardingHost, ScriptSwitchesReachTheInnerHost) {
    struct Case {
        const char* script;
        bool (*reached)(const headless::ScriptedDevice&);
        const char* why;
    } cases[] = {
        {"clipboard \"A1B2\"", [](const headless::ScriptedDevice& d) { return d.clipboard == "A1B2"; }, "clipboard text"},
        {"clipboard none", [](const headless::ScriptedDevice& d) { return !d.clipboard.has_value(); }, "no clipboard"},
        {"network off", [](const headless::ScriptedDevice& d) { return !d.network; }, "network"},
        {"lang ja", [](const headless::ScriptedDevice& d) { return d.language == engine::Language::Japanese; }, "language"},
        {"device phone on", [](const headless::ScriptedDevice& d) { return d.phone; }, "phone"},
    };
    for (const auto& c : cases) {
        app::Options options;
        options.headless = true;
        std::string error;
        auto inner = app::HeadlessHost::Create(options, error);
        // The next line dereferences the pointer, so a failed creation has to end the test here.
        ASSERT_NE(inner, nullptr) << error;
        // Declared after the inner host and therefore destroyed before it.
        app::ForwardingHost host(*inner);
        std::ostringstream out;
        EXPECT_EQ(app::RunScriptText(host, c.script, "t.play", out), 0) << c.why << "\n" << out.str();
        EXPECT_TRUE(c.reached(inner->Device())) << c.why;
    }
}

}  // namespace
