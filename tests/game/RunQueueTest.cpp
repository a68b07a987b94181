// The runs that wait to be sent: bounded by count and bytes with the oldest dropped first,
// never written onto a nearly full disk, files of the player's alone, and nothing but the
// queue's own files taken from its folder.
#include "game/RunQueue.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

class RunQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = (fs::temp_directory_path() /
                ("velkaro-runqueue-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                   .string();
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Folder() const { return dir_ + "/outbox"; }

    std::vector<std::string> Texts(const RunQueue& q) const {
        std::vector<std::string> texts;
        for (const std::string& f : q.Waiting()) texts.push_back(q.Read(f));
        return texts;
    }

    std::string dir_;
    test::LogCapture log;
};

TEST_F(RunQueueTest, TheOldestRunsGoFirstWhenACountOrTheBytesWouldPassTheBound) {
    struct {
        size_t maxRuns;
        uint64_t maxBytes;
        std::vector<std::string> added;
        std::vector<std::string> waiting;
    } const cases[] = {
        {3, 1000, {"a", "b", "c", "d", "e"}, {"c", "d", "e"}},
        {10, 10, {"aaaa", "bbbb", "cccc"}, {"bbbb", "cccc"}},
        {10, 10, {"aaaa", "bbbbbbbbbb"}, {"bbbbbbbbbb"}},
        {10, 1000, {"x", "y"}, {"x", "y"}},
    };
    for (const auto& c : cases) {
        fs::remove_all(dir_);
        RunQueue q(Folder(), {c.maxRuns, c.maxBytes, 0});
        for (const std::string& run : c.added) {
            std::string error;
            EXPECT_TRUE(q.Add(run, error)) << error;
        }
        EXPECT_EQ(Texts(q), c.waiting) << c.added.size() << " added";
    }
}

TEST_F(RunQueueTest, ARunIsRefusedWhenItIsTooLargeOrTheDiskNearlyFull) {
    std::string error;
    RunQueue small(Folder(), {5, 8, 0});
    EXPECT_FALSE(small.Add(std::string(9, 'z'), error));
    EXPECT_NE(error.find("larger"), std::string::npos) << error;
    // A disk that keeps less free than asked: nothing is written, nothing waiting is lost.
    RunQueue q(Folder(), {5, 1000, 0});
    ASSERT_TRUE(q.Add("kept", error)) << error;
    RunQueue full(Folder(), {5, 1000, uint64_t(1) << 62});
    EXPECT_FALSE(full.Add("new", error));
    EXPECT_NE(error.find("disk"), std::string::npos) << error;
    EXPECT_EQ(Texts(q), std::vector<std::string>{"kept"});
}

TEST_F(RunQueueTest, TheFilesAreThePlayersAndOnlyTheQueuesOwnAreTaken) {
    RunQueue q(Folder(), {5, 1000, 0});
    std::string error;
    ASSERT_TRUE(q.Add("one", error)) << error;
    const std::vector<std::string> files = q.Waiting();
    ASSERT_EQ(files.size(), 1u);
    struct stat info {};
    ASSERT_EQ(::stat(files[0].c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Whatever else lies in the folder, a planted link among it, is not a waiting run.
    std::ofstream(Folder() + "/notes.txt") << "x";
    std::ofstream(Folder() + "/12.run") << "x";
    fs::create_symlink("/etc/passwd", Folder() + "/000000000099.run");
    ASSERT_TRUE(q.Add("two", error)) << error;
    EXPECT_EQ(Texts(q), (std::vector<std::string>{"one", "two"}));
    q.Remove(q.Waiting()[0]);
    EXPECT_EQ(Texts(q), std::vector<std::string>{"two"});
    EXPECT_TRUE(fs::exists(Folder() + "/notes.txt"));
}

}  // namespace
