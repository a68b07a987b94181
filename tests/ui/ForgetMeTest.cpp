// "Forget me" on the online page: only while online scores are on, a question first and no
// request before its yes, one DELETE with the secret as a bearer token (never in the
// address), a fresh secret once the service forgot the install and the old one kept when
// it did not; and its texts fitted in eight languages.
#include "ui/ForgetMeS.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/sdl/TextRasterizer.h"
#include "engine/input/Input.h"
#include "engine/platform/HttpClient.h"
#include "game/OnlineSettings.h"
#include "support/LogCapture.h"
#include "ui/ForgetMeTexts.h"
#include "ui/OnlinePanelS.h"
#include "ui/TextFit.h"
#include "ui/UIScript.h"
#include "ui/UiScene.h"

namespace {

using Languages = SettingsManager::Languages;
using State = ForgetMeS::State;

// A service that answers each request with `answer`, and remembers what it was asked.
struct FakeService {
    // Set this before a request goes out: the test writes it without the lock, while the transport
    // reads it on the client's thread.
    eng::HttpResponse answer;
    std::mutex mutex;
    std::vector<eng::HttpRequest> asked;

    // The transport keeps a pointer to this object, so the object has to be alive whenever the
    // returned service sends a request. The server and the install secret are taken from
    // `settings` as they stand at this call.
    std::unique_ptr<ScoreService> Make(const OnlineSettings& settings) {
        auto transport = [this](const eng::HttpRequest& r, const eng::HttpLimits&,
                                const std::function<bool()>&) {
            std::lock_guard lock(mutex);
            asked.push_back(r);
            return answer;
        };
        return std::make_unique<ScoreService>(
            settings.Server(), settings.install,
            std::make_unique<eng::HttpClient>(eng::HttpLimits{}, transport));
    }
    // Takes the lock because the client's thread may be appending to `asked` at the same moment.
    size_t Count() {
        std::lock_guard lock(mutex);
        return asked.size();
    }
};

// False for a name the scene lacks as well as for a hidden object, so a check that something is
// not shown says more when the same name is also seen shown.
bool Shown(const test::UiScene& s, const std::string& name) {
    const eng::Object* o = s.Find(name);
    return o && o->ActiveInHierarchy();
}

class ForgetMeTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UiScene::FreshInstall();
        SettingsManager::SetLanguage(Languages::English);
    }
    // Frames until the answer is in (the client's thread answers at once; at most 2,000).
    static void StepUntilAnswered(test::UiScene& s, ForgetMeS& forget) {
        // Each frame lets the state move on, and the sleep gives the client's thread time to run.
        // If no answer comes, the loop still ends, and the caller's check of the state fails
        // instead of the test hanging. A state other than Working on entry returns without a
        // single frame.
        for (int i = 0; i < 2000 && forget.GetState() == State::Working; ++i) {
            s.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    test::LogCapture log;
};

TEST_F(ForgetMeTest, AskedFirstThenOneDeleteWithTheSecretAsBearerAndThenAFreshSecret) {
    struct Case {
        const char* what;
        eng::HttpResponse answer;
        State state;
        const char* line;
        // Whether the install secret must differ afterwards; true only where the service confirmed
        // the removal.
        bool renewed;
    };
    // The last case has status 200 as the first does, but its body is not the expected JSON: the
    // status alone must not count as forgotten, or the secret would be replaced while the runs
    // stay on the boards.
    const Case cases[] = {
        {"forgotten",
         {200, R"({"forgotten":"k","runs":3})", ""},
         State::Done,
         "Done: this install's runs are removed",
         true},
        {"unreachable",
         {0, "", "Couldn't connect to server"},
         State::Unreachable,
         "The service cannot be reached; nothing was removed",
         false},
        {"refused",
         {403, R"({"error":"the install's secret is needed"})", ""},
         State::Refused,
         "The service refused; nothing was removed",
         false},
        {"not the API's answer",
         {200, "<html>", ""},
         State::Refused,
         "The service refused; nothing was removed",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once for the whole test, so each case resets the install itself; otherwise
        // the online switch turned on by one case would carry over into the next. The scene is
        // built after the reset.
        test::UiScene::FreshInstall();
        SettingsManager::SetLanguage(Languages::English);
        test::UiScene s;
        OnlinePanelS* online = s.root->Get<OnlinePanelS>();
        ForgetMeS* forget = s.root->Get<ForgetMeS>();
        ASSERT_NE(forget, nullptr);
        s.Press("btnSettings");
        s.Press("ButtonOnline");
        s.Step();
        EXPECT_FALSE(Shown(s, "ButtonForgetMe")) << "off: nothing to forget, nothing is sent";
        s.Tap("ToggleOnline", true);
        s.Step();
        ASSERT_TRUE(Shown(s, "ButtonForgetMe"));
        // A copy taken before the request, because a successful removal replaces the stored secret
        // and the checks below need the one that was sent.
        const std::string secret = online->Settings().install;
        FakeService service;
        service.answer = c.answer;
        forget->SetService(service.Make(online->Settings()));

        s.Press("ButtonForgetMe");
        s.Step();
        EXPECT_EQ(s.Label("TextForgetMe"), "Remove this install's runs and name from the boards?");
        EXPECT_TRUE(Shown(s, "ButtonForgetYes"));
        EXPECT_FALSE(Shown(s, "ButtonForgetMe"));
        s.Press("ButtonForgetNo");
        s.Step();
        EXPECT_TRUE(Shown(s, "ButtonForgetMe"));
        EXPECT_EQ(service.Count(), 0u) << "no request before the yes";

        s.Press("ButtonForgetMe");
        s.Press("ButtonForgetYes");
        StepUntilAnswered(s, *forget);
        EXPECT_EQ(forget->GetState(), c.state);
        EXPECT_EQ(s.Label("TextForgetMe"), c.line);
        // An assert, since the next line reads the first element. Exactly one also means that a
        // failed request is not repeated.
        ASSERT_EQ(service.Count(), 1u);
        const eng::HttpRequest& r = service.asked[0];
        EXPECT_EQ(r.method, "DELETE");
        EXPECT_EQ(r.url, OnlineSettings::DefaultServer + std::string("/v1/installs/") +
                             OnlineSettings::InstallKeyOf(secret));
        EXPECT_EQ(r.url.find(secret), std::string::npos) << "the secret never in the address";
        ASSERT_EQ(r.headers.size(), 1u);
        EXPECT_EQ(r.headers[0].first, "Authorization");
        EXPECT_EQ(r.headers[0].second, "Bearer " + secret);
        // Checks both directions at once: after "forgotten" the secrets differ and true is
        // expected, after "refused" they are equal and false is expected.
        EXPECT_EQ(online->Settings().install != secret, c.renewed);
        EXPECT_EQ(online->Settings().install.size(), 64u);
        EXPECT_TRUE(online->Settings().enabled);
    }
}

TEST(ForgetMeTextsTest, EveryTextIsDrawnWholeAndFitsItsLabelInEveryLanguage) {
    test::ExpectEveryLanguageFits(
        [](Languages language) {
            const ForgetMeTexts& t = ForgetMeTexts::Of(language);
            // Five texts share the one label TextForgetMe, so its rectangle has to hold the
            // longest of them in each language.
            return test::ShownTexts{
                {"TextForgetMe", {t.question, t.working, t.done, t.unreachable, t.refused}},
                {"TextButtonForgetMe", {t.button}},
                {"TextButtonForgetYes", {t.yes}},
                {"TextButtonForgetNo", {t.no}},
            };
        },
        true);
}

}  // namespace
