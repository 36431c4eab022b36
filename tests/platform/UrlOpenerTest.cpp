/*
 * Checks which addresses UrlOpener accepts, and that Open hands an accepted one unchanged to the
 * launcher and returns false for another without calling it.
 */
#include "platform/UrlOpener.h"

#include <gtest/gtest.h>

namespace {

TEST(UrlOpener, OnlyHttpAndHttpsAddressesAreWebAddresses) {
    struct Case {
        const char* url;
        bool web;
    };
    for (const Case& c : {Case{"http://store.example/game", true}, Case{"https://store.example", true},
                          Case{"HTTPS://Store.Example/A?b=c&d=e", true}, Case{"https://", false},
                          Case{"market://details?id=game", false}, Case{"javascript:alert(1)", false},
                          Case{"file:///etc/passwd", false}, Case{"", false}, Case{"store.example", false},
                          Case{"https://a.example/ x", false}, Case{"https://a.example/\nrm -rf", false},
                          Case{"https://a.example/$(reboot);`id`", true}}) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(UrlOpener::IsWebAddress(c.url), c.web);
    }
}

TEST(UrlOpener, TheAddressReachesTheLauncherWholeAndOthersNeverDo) {
    std::vector<std::string> launched;
    UrlOpener::SetLauncherForTests([&](const std::string& url) {
        launched.push_back(url);
        return true;
    });
    // Shell characters mean nothing here: the address is one argument, never a command line.
    EXPECT_TRUE(UrlOpener::Open("https://a.example/$(reboot);`id`"));
    EXPECT_FALSE(UrlOpener::Open("ftp://a.example/"));
    EXPECT_EQ(launched, std::vector<std::string>{"https://a.example/$(reboot);`id`"});
    // The launcher refers to the local vector, so it is removed before that goes out of scope.
    UrlOpener::SetLauncherForTests(nullptr);
}

}  // namespace
