// Only web addresses leave the game: anything else is refused before the platform sees it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/LinkOpener.h"
#include "support/LogCapture.h"

namespace eng {
namespace {

TEST(LinkOpenerTest, OnlyHttpAndHttpsAddressesAreOpened) {
    struct Case {
        const char* url;
        bool opened;
    };
    // The scheme matches in either case, but it needs something after it, and a space or a line
    // break in the address refuses the whole of it.
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=x", true},
        {"http://example.org/", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"https://", false},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"ftp://example.org/", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--flag", false},
        {" https://example.org/", false},
    };
    test::LogCapture log;
    std::vector<std::string> handed;
    LinkOpener::SetOpener([&handed](const std::string& url) {
        handed.push_back(url);
        return LinkOpener::Opened("test opener");
    });
    for (const Case& c : cases) {
        handed.clear();
        EXPECT_EQ(LinkOpener::Open(c.url), c.opened) << c.url;
        EXPECT_EQ(handed.size(), c.opened ? 1u : 0u) << c.url;
    }
    EXPECT_TRUE(log.Contains("not an http or https address"));

    // A platform that fails says so, and the caller hears it.
    LinkOpener::SetOpener(
        [](const std::string&) { return LinkOpener::Failed("test opener", "refused"); });
    EXPECT_FALSE(LinkOpener::Open("https://example.org/"));
    EXPECT_TRUE(log.Contains("the platform could not open https://example.org/"));
    // The opener is set on the class, not on an object, so the failing one would otherwise stay in
    // place for later tests in this process.
    LinkOpener::SetOpener(nullptr);
}

}  // namespace
}  // namespace eng
