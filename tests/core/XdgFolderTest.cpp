#include "core/XdgFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FolderCase {
    const char* value;  // the variable's value, or nullptr when unset
    const char* home;
    std::string folder;
};

}  // namespace

// The three homes follow one rule: an absolute variable wins, else the fallback below HOME, else nowhere.
TEST(XdgFolder, EachBaseFollowsTheXdgRules) {
    struct BaseCase {
        XdgFolder::Base base;
        std::string belowHome;
    };
    const BaseCase bases[] = {
        {XdgFolder::kConfig, "/home/pem/.config/pellimor"},
        {XdgFolder::kData, "/home/pem/.local/share/pellimor"},
        {XdgFolder::kState, "/home/pem/.local/state/pellimor"},
    };
    for (const BaseCase& b : bases) {
        const FolderCase cases[] = {
            {"/xdg", "/home/pem", "/xdg/pellimor"},
            {nullptr, "/home/pem", b.belowHome},
            {"", "/home/pem", b.belowHome},
            {"relative", "/home/pem", b.belowHome},  // the XDG rules ignore a relative value
            {"/xdg", nullptr, "/xdg/pellimor"},
            {nullptr, nullptr, ""},
            {"relative", "", ""},
        };
        for (const FolderCase& c : cases) {
            EXPECT_EQ(XdgFolder::gameFolder(b.base, c.value, c.home), c.folder)
                << b.base.variable << " " << (c.value ? c.value : "(unset)") << " " << (c.home ? c.home : "(unset)");
        }
    }
}

TEST(XdgFolder, TheStateHomeIsNamedForTheHelp) {
    EXPECT_EQ(XdgFolder::variableForm(XdgFolder::kState), "$XDG_STATE_HOME/pellimor");
    EXPECT_EQ(XdgFolder::homeForm(XdgFolder::kState), "~/.local/state/pellimor");
    EXPECT_EQ(XdgFolder::homeForm(XdgFolder::kData), "~/.local/share/pellimor");
}
