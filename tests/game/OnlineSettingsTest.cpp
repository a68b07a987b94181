// The online-scores choice on disk: off until turned on, the secret made only then, a file
// the player alone reads, and a damaged file that turns nothing on and is kept aside.
#include "game/OnlineSettings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/LogCapture.h"
#include "support/ReadFile.h"

namespace fs = std::filesystem;

namespace {

class OnlineSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = (fs::temp_directory_path() /
                ("velkaro-online-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                   .string();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string File() const { return dir_ + "/online.json"; }
    void Write(const std::string& text) const { std::ofstream(File()) << text; }

    std::string dir_;
    test::LogCapture log;
};

TEST_F(OnlineSettingsTest, OffUntilTurnedOnAndTheSecretIsMadeOnlyThen) {
    OnlineSettings s = OnlineSettings::Load(dir_);
    EXPECT_FALSE(s.enabled);
    EXPECT_TRUE(s.install.empty());
    EXPECT_EQ(s.server, OnlineSettings::DefaultServer);

    s.TurnOn();
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.install.size(), 64u);
    EXPECT_EQ(s.name, OnlineSettings::ProposeCallSign(s.install));
    EXPECT_EQ(OnlineSettings::CheckName(s.name), "");
    std::string error;
    ASSERT_TRUE(s.Save(dir_, error)) << error;
    struct stat info {};
    ASSERT_EQ(::stat(File().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the secret is the player's alone";

    // Off again and on again: the same install, the name the player had.
    OnlineSettings again = OnlineSettings::Load(dir_);
    EXPECT_TRUE(again.enabled);
    EXPECT_EQ(again.install, s.install);
    again.enabled = false;
    again.name = "Ирина ✦";
    ASSERT_TRUE(again.Save(dir_, error));
    OnlineSettings back = OnlineSettings::Load(dir_);
    back.TurnOn();
    EXPECT_EQ(back.install, s.install);
    EXPECT_EQ(back.name, "Ирина ✦");
}

TEST_F(OnlineSettingsTest, ADamagedFileTurnsNothingOnAndIsKeptAside) {
    const std::string secret(64, 'b');
    const std::string cases[] = {
        "not json",
        R"({"enabled": "yes", "install": ")" + secret + R"("})",
        R"({"enabled": true})",  // on without a secret
        R"({"enabled": true, "install": "short"})",
        R"({"enabled": true, "install": ")" + secret + R"(", "server": "file:///etc/passwd"})",
        R"({"enabled": true, "install": ")" + secret + R"(", "name": " Ann"})",
        R"([1, 2])",
    };
    for (const std::string& text : cases) {
        Write(text);
        const OnlineSettings s = OnlineSettings::Load(dir_);
        EXPECT_FALSE(s.enabled) << text;
        EXPECT_TRUE(s.install.empty()) << text;
        EXPECT_EQ(s.server, OnlineSettings::DefaultServer) << text;
        EXPECT_FALSE(fs::exists(File())) << text;
        EXPECT_EQ(test::ReadFile(File() + ".damaged"), text) << "kept as it was";
        fs::remove(File() + ".damaged");
    }
    EXPECT_EQ(log.Count("is damaged"), int(std::size(cases)));
}

TEST(OnlineSettingsCheckTest, AddressesAndNames) {
    struct {
        const char* text;
        bool server;  // checked as an address, else as a name
        bool good;
    } const cases[] = {
        {"https://scores.velkaro.com", true, true},
        {"http://127.0.0.1:8018", true, true},
        {"https://scores.example/v", true, true},
        {"ftp://scores.example", true, false},
        {"file:///etc/passwd", true, false},
        {"https://", true, false},
        {"https://user@evil.example", true, false},
        {"https://a.example/ x", true, false},
        {"https://a.example/\n", true, false},
        {"https://a.example/", true, false},
        {"Ann", false, true},
        {"星际飞行员", false, true},
        {"सितारा-7", false, true},
        {"", false, false},
        {" Ann", false, false},
        {"Ann ", false, false},
        {"A\tB", false, false},
        {"SeventeenLetters!", false, false},
        {"\xff\xfe", false, false},
        // What a board would show as nothing, or as something else: refused as the service
        // refuses it.
        {"A\u200BB", false, false},
        {"A\u00A0B", false, false},
        {"\u202EnaA", false, false},
        {"A\uE000", false, false},
        {"Rene\u0301", false, true},
        {"ABCDEFGHIJKLMNOP", false, true},
    };
    for (const auto& c : cases) {
        const std::string why =
            c.server ? OnlineSettings::CheckServer(c.text) : OnlineSettings::CheckName(c.text);
        EXPECT_EQ(why.empty(), c.good) << c.text << ": " << why;
    }
}

// What the browser build hangs on a save (storing the file in IndexedDB at once) sees the
// file whole and with the settings just saved; a save that wrote nothing calls nothing.
std::vector<std::string> g_savedTexts;
void NoteSaved(const std::string& path) {
    g_savedTexts.push_back(test::ReadFile(path));
}

TEST_F(OnlineSettingsTest, ASaveHandsTheWrittenFileOnAndAFailedOneDoesNot) {
    g_savedTexts.clear();
    OnlineSettings::SetAfterSave(&NoteSaved);
    OnlineSettings s;
    s.TurnOn();
    s.server = "http://127.0.0.1:8018";
    std::string error;
    ASSERT_TRUE(s.Save(dir_, error)) << error;
    EXPECT_FALSE(s.Save("", error));
    const std::string notAFolder = File();
    EXPECT_FALSE(s.Save(notAFolder + "/inside", error));
    OnlineSettings::SetAfterSave(nullptr);

    ASSERT_EQ(g_savedTexts.size(), 1u);
    const OnlineSettings loaded = OnlineSettings::Load(dir_);
    EXPECT_TRUE(loaded.enabled);
    EXPECT_EQ(loaded.install, s.install);
    EXPECT_NE(g_savedTexts[0].find("http://127.0.0.1:8018"), std::string::npos);
    EXPECT_NE(g_savedTexts[0].find(s.install), std::string::npos);
}

}  // namespace
