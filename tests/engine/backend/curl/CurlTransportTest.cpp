// libcurl is opened by the first request, not at start, and a library that cannot serve
// ends each request with an error naming it instead of stopping the game.
#include <gtest/gtest.h>
#include <link.h>

#include <cstring>
#include <string>

#include "engine/backend/curl/CurlLibrary.h"

namespace eng {
namespace {

bool CurlIsLoaded() {
    bool found = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "libcurl.so"))
                *static_cast<bool*>(data) = true;
            return 0;
        },
        &found);
    return found;
}

// Taken before main(), so before any test of this program has made a request.
const bool curlLoadedAtStart = CurlIsLoaded();

HttpResponse Ask(const HttpTransport& transport, const std::string& url) {
    HttpRequest request;
    request.url = url;
    HttpLimits limits;
    limits.connectSeconds = 2;
    limits.totalSeconds = 2;
    return transport(request, limits, [] { return false; });
}

TEST(CurlTransportTest, TheLibraryIsOpenedByTheFirstRequestNotAtStart) {
    EXPECT_FALSE(curlLoadedAtStart);
    // Nothing listens on port 1: the request fails, but only after libcurl has tried it.
    const HttpResponse response = Ask(DefaultHttpTransport(), "http://127.0.0.1:1/");
    EXPECT_EQ(response.status, 0);
    EXPECT_FALSE(response.error.empty());
    EXPECT_EQ(response.error.find("could not be loaded"), std::string::npos) << response.error;
    EXPECT_TRUE(CurlIsLoaded());
}

TEST(CurlTransportTest, ALibraryThatCannotServeIsAnErrorNamingIt) {
    struct Case {
        const char* library;
        const char* why;
    };
    const Case cases[] = {
        {"libvelkaro-no-such-curl.so.4", "could not be loaded"},
        {"/nonexistent/libcurl.so.4", "could not be loaded"},
        {"libm.so.6", "lacks a function"},  // opens, but is not libcurl
    };
    for (const Case& c : cases) {
        const HttpTransport transport = CurlTransport(c.library);
        // Asked twice: the second request gets the same answer without opening it again.
        for (int round = 0; round < 2; ++round) {
            const HttpResponse response = Ask(transport, "http://127.0.0.1:1/");
            EXPECT_EQ(response.status, 0) << c.library;
            EXPECT_FALSE(response.Ok()) << c.library;
            EXPECT_TRUE(response.body.empty()) << c.library;
            EXPECT_NE(response.error.find(c.library), std::string::npos) << response.error;
            EXPECT_NE(response.error.find(c.why), std::string::npos) << response.error;
        }
    }
}

}  // namespace
}  // namespace eng
