// The real game, killed with SIGKILL at random moments while it saves, alone and
// with a second copy saving into the same folder: after every round,
// preferences.json must parse and hold values that one of the runs wrote (or the
// values from before), nothing may have been moved aside as damaged, and
// temporary files must not pile up.
//
// The rounds are few by default, so the suite stays quick; for a long run:
//
//     VELKARO_DURABILITY_ROUNDS=500 build-test/velkaro_tests --gtest_filter='PreferenceDur*'
//
// VELKARO_DURABILITY_BINARY runs another build of the game instead of this one.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

std::string Binary() {
    const char* other = std::getenv("VELKARO_DURABILITY_BINARY");
    return other && *other ? other : VELKARO_BINARY;
}

int Rounds(int fallback) {
    const char* text = std::getenv("VELKARO_DURABILITY_ROUNDS");
    return text && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

// Starts the game headless on `folder` with `script`; its output goes to `log`.
pid_t Start(const fs::path& folder, const fs::path& script, const fs::path& log) {
    const std::string binary = Binary();
    std::vector<std::string> args = {binary,       "--headless", "--seed",         "1",
                                     "--data-dir", folder,       "--script",       script,
                                     "--log",      log,          "--skip-ad-video"};
    pid_t pid = ::fork();
    if (pid == 0) {
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(binary.c_str(), argv.data());
        ::_exit(127);
    }
    return pid;
}

void SleepSeconds(double seconds) {
    timespec t{time_t(seconds), long((seconds - std::floor(seconds)) * 1e9)};
    while (::nanosleep(&t, &t) != 0) {
    }
}

class PreferenceDurabilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("velkaro-durability-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A script that saves `saves` times, each with its own music volume
    // (first + i/1000), through the settings slider and a trip to the background.
    fs::path Script(const std::string& name, int first, int saves) {
        std::ostringstream text;
        // Opened once: the open settings panel covers the menu's own button.
        text << "at 0.1 press btnSettings\n";
        for (int i = 0; i < saves; ++i) {
            const int milli = first + i;
            written_.insert(milli);
            text << "at 0.1 slider SliderMusic " << milli / 1000.0 << "\n"
                 << "at 0.1 background\nat 0.1 foreground\n";
        }
        text << "at 0.2 quit\n";
        const fs::path path = dir_ / name;
        std::ofstream(path) << text.str();
        return path;
    }

    // Checks the folder after a round; `round` names it in messages.
    void CheckFolder(const std::string& round) {
        SCOPED_TRACE(round);
        int temporary = 0;
        for (const auto& e : fs::directory_iterator(dir_ / "data")) {
            const std::string name = e.path().filename().string();
            EXPECT_EQ(name.find(".damaged-"), std::string::npos) << name;
            if (name.find(".tmp") != std::string::npos) ++temporary;
        }
        // At most the one a killed writer was filling; the next start removes it.
        EXPECT_LE(temporary, 1);

        const fs::path file = dir_ / "data" / "preferences.json";
        if (!fs::exists(file)) {
            EXPECT_FALSE(saved_) << "a saved file is gone";
            return;
        }
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
        ASSERT_TRUE(doc.is_object()) << "'" << text.str() << "'";
        saved_ = true;
        // The first save may be of the volume the game started with (0.3).
        ASSERT_TRUE(doc.contains("MusicVolume")) << text.str();
        const int milli = int(std::lround(doc["MusicVolume"].get<double>() * 1000));
        EXPECT_TRUE(milli == 300 || written_.count(milli)) << text.str();
        EXPECT_EQ(doc.value("SoundVolume", 0.0), 0.9) << text.str();
    }

    // Reads preferences.json for `seconds`; how many reads found it there but not
    // an object (empty, or half written).
    int UnreadableReadsFor(double seconds) {
        const fs::path file = dir_ / "data" / "preferences.json";
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int unreadable = 0;
        while (std::chrono::steady_clock::now() < end) {
            std::ifstream in(file);
            if (!in) continue;
            std::stringstream text;
            text << in.rdbuf();
            if (!nlohmann::json::parse(text.str(), nullptr, false).is_object()) ++unreadable;
        }
        return unreadable;
    }

    fs::path dir_;
    std::set<int> written_;  // every music volume a script saves, in thousandths
    bool saved_ = false;
};

TEST_F(PreferenceDurabilityTest, KilledWhileSavingAloneOrBesideASecondCopy) {
    const fs::path data = dir_ / "data";
    const fs::path first = Script("first.txt", 1, 150);
    const fs::path second = Script("second.txt", 501, 150);

    // One run to the end, to learn how long a run takes on this machine (kills are
    // spread over that time) and to check that a clean end leaves a clean folder.
    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = Start(data, first, dir_ / "calibrate.log");
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double runSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    CheckFolder("a run to the end");
    for (const auto& e : fs::directory_iterator(data))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos);

    std::mt19937 random(12);
    std::uniform_real_distribution<double> moment(0.0, runSeconds * 1.1);
    const int rounds = Rounds(3);
    for (int round = 0; round < rounds; ++round) {
        // Alone, killed at a random moment.
        pid = Start(data, first, dir_ / "alone.log");
        SleepSeconds(moment(random));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        CheckFolder("alone, round " + std::to_string(round));

        // Two copies on one folder, killed together at a random moment; until then
        // the file is read again and again, as a third copy starting up would.
        pid_t a = Start(data, first, dir_ / "a.log");
        pid_t b = Start(data, second, dir_ / "b.log");
        const int unreadable = UnreadableReadsFor(moment(random));
        ::kill(a, SIGKILL);
        ::kill(b, SIGKILL);
        ::waitpid(a, &status, 0);
        ::waitpid(b, &status, 0);
        EXPECT_EQ(unreadable, 0) << "round " << round;
        CheckFolder("two copies, round " + std::to_string(round));
    }
}

}  // namespace
