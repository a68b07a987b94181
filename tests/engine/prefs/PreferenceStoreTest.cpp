/*
 * Drives eng::PreferenceStore against real files in a scratch folder and checks both what the
 * store returns and what it leaves on disk. A typical case plants a preferences.json, opens a
 * store, then looks at its getters, the captured log lines and the names in the folder, and often
 * opens another store to prove that a save can be read back. Situations that would stick to the
 * process, such as another user or a private mount, run in a forked child whose exit code carries
 * the verdict. The fixture gives each case an empty folder, while the last two tests work on the
 * environment and the password database instead.
 */
#include "engine/prefs/PreferenceStore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/LogCapture.h"
#include "support/ReadFile.h"

namespace fs = std::filesystem;

namespace {

using test::ReadFile;

// Binary mode keeps the bytes as given, so tests can compare them exactly later. The unnamed
// stream closes at the end of the statement, so the text is out before a store opens the file. A
// failed write is not reported, which the full-device test relies on.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Runs `body` in a child process (for what a test cannot undo in its own: another
// user, a mount namespace) and returns its exit code. The body reports through the
// code, since assertions in the child do not reach the test.
int InChild(const std::function<int()>& body) {
    // fork copies unwritten stdio buffers, so text still held in them could come out twice.
    std::fflush(nullptr);
    pid_t pid = ::fork();
    // _exit skips atexit handlers and unwinding, so the child never reaches TearDown, which would
    // delete the folder that the parent still has to inspect.
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A signal gives 128 plus its number, as in a shell: a segmentation fault, 11 on Linux, reads
    // as 139. That is neither 0 nor kChildSkipped, so a crash fails the test.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
// Distinct from 0 (passed), 1 (a CHILD_CHECK failed) and the range from 128 up (signals), so a
// missing privilege is not mistaken for a failure.
constexpr int kChildSkipped = 77;
// Returns 1 from the enclosing function, so it fits only in a body that returns int.
#define CHILD_CHECK(condition)                                                            \
    if (!(condition)) {                                                                   \
        std::fprintf(stderr, "child: line %d: %s does not hold\n", __LINE__, #condition); \
        return 1;                                                                         \
    }

// The user nobody, to make a file unreadable even when the tests run as root.
constexpr uid_t kNobody = 65534;
// The group goes first: once setuid has given up root, setgid to another group would be refused.
// The process cannot go back afterwards, so call this only in a child.
bool BecomeNobody() {
    return ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

// Stores are local to the test bodies, so their destructors have run by the time TearDown removes
// the folder.
class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        // The process id keeps parallel runs apart and the counter keeps the tests of one process
        // apart: the second test in process 812 gets velkaro-prefs-812-2.
        dir_ = fs::temp_directory_path() /
               ("velkaro-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // Process ids come round again, so a run that crashed may have left a folder of this name.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path File() const { return dir_ / "preferences.json"; }
    // Every name in the folder but the lock file, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename() != "preferences.json.lock")
                names.push_back(e.path().filename().string());
        // directory_iterator promises no order, and callers compare with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Matches by prefix, as the rest of the name is not fixed. Tests that reuse the folder delete
    // earlier matches first, so that a count of one means the current round's file.
    std::vector<fs::path> DamagedFiles() const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().starts_with("preferences.json.damaged-"))
                found.push_back(e.path());
        return found;
    }

    fs::path dir_;
};

TEST_F(PreferenceStoreTest, ValuesComeBackWithTheirTypesAfterARestart) {
    {
        // The block ends this store before the next one opens, so the values below can come only
        // from the file.
        eng::PreferenceStore store;
        store.Open(dir_.string());
        store.SetInt("Level", 7);
        store.SetInt("Negative", -12);
        store.SetFloat("Whole", 1.0f);
        store.SetFloat("Volume", 0.3f);
        ASSERT_TRUE(store.Save());
    }
    eng::PreferenceStore store;
    store.Open(dir_.string());
    EXPECT_EQ(store.GetInt("Level"), 7);
    EXPECT_EQ(store.GetInt("Negative"), -12);
    EXPECT_EQ(store.GetFloat("Whole"), 1.0f);
    // Exact equality is intended: the text written for 0.3f has to parse back to the very same
    // float.
    EXPECT_EQ(store.GetFloat("Volume"), 0.3f);
    EXPECT_FALSE(store.HasKey("Missing"));
    EXPECT_EQ(store.GetInt("Missing", 5), 5);
}

// The spelling carries the type: written as plain 1, the float 1.0f would come back as an integer.
// Digits stop once they identify the float, so 0.3f gives 0.3 and not 0.300000012.
TEST_F(PreferenceStoreTest, FloatsAreWrittenWithAFractionOrAnExponent) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {{1.0f, "1.0"},   {0.3f, "0.3"},    {0.9f, "0.9"}, {100.0f, "100.0"},
                          {-2.0f, "-2.0"}, {1e20f, "1e+20"}, {0.0f, "0.0"}, {1e-7f, "1e-07"}};
    eng::PreferenceStore store;
    store.Open(dir_.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(eng::PreferenceStore::FormatFloat(c.value), c.text);
        store.SetFloat("v", c.value);
        ASSERT_TRUE(store.Save());
        std::string text = ReadFile(File());
        EXPECT_NE(text.find(std::string("\"v\": ") + c.text), std::string::npos) << text;

        eng::PreferenceStore again;
        again.Open(dir_.string());
        // The fallback 123 is none of the case values, so a lost key shows even in the round for
        // 0.0.
        EXPECT_EQ(again.GetFloat("v", 123.0f), c.value);
    }
    // The same key now holds an integer. The text searched for ends its line right after the 1, so
    // a leftover fraction would not match.
    store.SetInt("v", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_NE(ReadFile(File()).find("\"v\": 1\n"), std::string::npos) << ReadFile(File());
}

TEST_F(PreferenceStoreTest, TheFileIsOneFlatJsonObject) {
    eng::PreferenceStore store;
    store.Open(dir_.string());
    store.SetInt("A \"quoted\" key", 3);
    store.SetFloat("B", 0.5f);
    ASSERT_TRUE(store.Save());
    nlohmann::json doc = nlohmann::json::parse(ReadFile(File()));
    EXPECT_EQ(doc, nlohmann::json({{"A \"quoted\" key", 3}, {"B", 0.5}}));
    // The JSON library treats 3 and 3.0 as equal, so the comparison above says nothing about the
    // types.
    EXPECT_TRUE(doc["A \"quoted\" key"].is_number_integer());
    EXPECT_TRUE(doc["B"].is_number_float());
}

TEST_F(PreferenceStoreTest, ADamagedFileIsMovedAsideAndTheGameStartsFromDefaults) {
    // The limits are met one at a time. The padded text is over 1100 KiB. The 200000 bracket pairs
    // take 400000 bytes, about 391 KiB, so they pass the size limit and fail on depth alone. In
    // the last row 65 arrays inside the object make 66 levels.
    const struct {
        std::string text;
        const char* reason;
    } damaged[] = {
        {"{\"Level\": 3,", "does not parse"},  // cut short
        {"not json at all", "does not parse"},
        {"", "does not parse"},
        {"[1, 2, 3]", "not a JSON object"},
        {"{\"Level\": 3, \"Huge\": 1e400}", "does not parse"},  // beyond even a double
        // Far beyond any real file: never read whole, never parsed.
        {"{\"Level\": 3" + std::string(1100 * 1024, ' ') + "}", "larger than 1024 KiB"},
        {std::string(200000, '[') + std::string(200000, ']'), "nested deeper than 64 levels"},
        {"{\"Level\": " + std::string(65, '[') + std::string(65, ']') + "}",
         "nested deeper than 64 levels"},
    };
    for (const auto& [text, reason] : damaged) {
        // One text is over a million characters long, so the trace shows just its start.
        SCOPED_TRACE(text.substr(0, 40));
        // The rounds share one folder, and the copy from the round before would spoil the count
        // below.
        for (const fs::path& p : DamagedFiles()) fs::remove(p);
        WriteFile(File(), text);

        test::LogCapture log;
        eng::PreferenceStore store;
        store.Open(dir_.string());

        // Level stands readable at the start of some of these texts, yet nothing may be salvaged
        // from a file that is damaged as a whole.
        EXPECT_FALSE(store.HasKey("Level"));
        EXPECT_EQ(store.GetInt("Level", 1), 1);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(reason)) << log.Lines()[0];
        EXPECT_TRUE(log.Contains("moved aside as preferences.json.damaged-")) << log.Lines()[0];
        EXPECT_FALSE(fs::exists(File()));
        std::vector<fs::path> aside = DamagedFiles();
        ASSERT_EQ(aside.size(), 1u);
        // EXPECT_EQ would print both texts on a mismatch, and they can exceed a megabyte.
        EXPECT_TRUE(ReadFile(aside[0]) == text);

        // The game goes on and its next save makes a good file.
        store.SetInt("Level", 4);
        ASSERT_TRUE(store.Save());
        // The first store still holds the folder, so this one only reads and logs a line saying
        // so. That is why the log lines are counted before this point.
        eng::PreferenceStore again;
        again.Open(dir_.string());
        EXPECT_EQ(again.GetInt("Level"), 4);
    }
}

TEST_F(PreferenceStoreTest, OneBadValueResetsOnlyItsKeyAndTheOriginalIsKeptAside) {
    // The 32-bit range runs from -2147483648 to 2147483647, so two rows miss it by exactly one.
    // 1e39 is above the largest float, about 3.4e38, but fits a double: it parses and costs one
    // key, where 1e400 costs the whole file.
    const struct {
        const char* value;
        const char* reason;
    } bad[] = {
        {"\"three\"", "a string, not a number"},
        {"true", "a boolean, not a number"},
        {"null", "holds null, not a number"},
        {"{\"nested\": 1}", "an object, not a number"},
        {"[1]", "an array, not a number"},
        {"2147483648", "out of the 32-bit range"},  // 2^31
        {"-2147483649", "out of the 32-bit range"},
        {"3000000000", "out of the 32-bit range"},
        {"1e39", "out of the float range"},
        {"-1e39", "out of the float range"},
    };
    for (const auto& [value, reason] : bad) {
        SCOPED_TRACE(value);
        for (const fs::path& p : DamagedFiles()) fs::remove(p);
        // Good values stand on both sides of the bad one, to show that reading goes on after it.
        const std::string text = std::string("{\"HighscoreRelax\": 5000, \"LastLevel\": ") + value +
                                 ", \"MusicVolume\": 0.5}";
        WriteFile(File(), text);

        test::LogCapture log;
        eng::PreferenceStore store;
        store.Open(dir_.string());

        EXPECT_EQ(store.GetInt("HighscoreRelax"), 5000);
        EXPECT_EQ(store.GetFloat("MusicVolume"), 0.5f);
        EXPECT_FALSE(store.HasKey("LastLevel"));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("\"LastLevel\"")) << log.Lines()[0];
        EXPECT_TRUE(log.Contains(reason)) << log.Lines()[0];
        EXPECT_TRUE(log.Contains("reset to its default")) << log.Lines()[0];
        std::vector<fs::path> aside = DamagedFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), text);
        // The line has to name the very file found in the folder, besides the key and the reason.
        EXPECT_TRUE(log.Contains(aside[0].filename().string())) << log.Lines()[0];

        // The next save writes the good values back; the copy stays.
        store.SetInt("LastLevel", 2);
        ASSERT_TRUE(store.Save());
        // Compared as parsed JSON, so layout and key order do not matter, but a fourth key would
        // fail.
        EXPECT_EQ(
            nlohmann::json::parse(ReadFile(File())),
            nlohmann::json({{"HighscoreRelax", 5000}, {"LastLevel", 2}, {"MusicVolume", 0.5}}));
        EXPECT_EQ(DamagedFiles().size(), 1u);
    }
}

TEST_F(PreferenceStoreTest, EachBadKeyGetsItsOwnEscapedLogLine) {
    // A key from the file may hold escape codes and line breaks that would forge lines.
    WriteFile(File(),
              "{\"A\": \"x\", \"\\u001b[31mRED\\nPreferenceStore: forged\": [], \"Kept\": 7}");
    test::LogCapture log;
    eng::PreferenceStore store;
    store.Open(dir_.string());
    EXPECT_EQ(store.GetInt("Kept"), 7);
    // Two bad keys give two lines; the line break inside the second key must not add a third.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Count("reset to its default"), 2);
    // Printable ASCII runs from 0x20 to 0x7e; a raw escape (0x1b) or line feed (0x0a) lies below
    // it.
    for (const std::string& line : log.Lines())
        for (char c : line) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << line;
    EXPECT_TRUE(log.Contains("\"\\x1b[31mRED\\x0aPreferenceStore: forged\"")) << log.Lines()[1];
}

TEST_F(PreferenceStoreTest, ANumberOfTheOtherTypeReadsAsItsValue) {
    WriteFile(File(),
              "{\"MusicVolume\": 1, \"LastLevel\": 2.0, \"LastScore\": 2.5, \"Big\": 3e9, "
              "\"Low\": -2147483648.0}");
    eng::PreferenceStore store;
    store.Open(dir_.string());
    EXPECT_EQ(store.GetFloat("MusicVolume", -1.0f), 1.0f);
    EXPECT_EQ(store.GetInt("LastLevel", -1), 2);
    // -2147483648.0 is exactly the lowest int, so the end of the range itself still converts.
    EXPECT_EQ(store.GetInt("Low", -1), std::numeric_limits<int>::min());
    // A float with a fraction, or one beyond 32 bits, is no integer.
    EXPECT_EQ(store.GetInt("LastScore", -1), -1);
    // 3e9 is above 2147483647, so the fallback comes back and not a wrapped number.
    EXPECT_EQ(store.GetInt("Big", -1), -1);
    // Set back as its own type, the value keeps its meaning on disk.
    store.SetFloat("MusicVolume", store.GetFloat("MusicVolume"));
    ASSERT_TRUE(store.Save());
    // There is no comma in the text searched for, so MusicVolume has to be the last key written
    // although it came first in the input.
    EXPECT_NE(ReadFile(File()).find("\"MusicVolume\": 1.0\n"), std::string::npos);
}

TEST_F(PreferenceStoreTest, AMissingFileIsAFirstStartWithoutComplaint) {
    test::LogCapture log;
    eng::PreferenceStore store;
    store.Open(dir_.string());
    EXPECT_FALSE(store.HasKey("Level"));
    // An absent file must be told apart from an unreadable one, which logs a line and stops
    // saving.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PreferenceStoreTest, ADirectoryThatCannotBeMadeCostsOneLogLine) {
    // Tests run as root, so permissions stop nothing: put the directory under a file.
    WriteFile(dir_ / "blocker", "a regular file");
    const fs::path unwritable = dir_ / "blocker" / "velkaro";

    // Capturing starts before Open, so the single line expected below covers Open and Save
    // together.
    test::LogCapture log;
    eng::PreferenceStore store;
    store.Open(unwritable.string());
    store.SetInt("Level", 2);
    EXPECT_FALSE(store.Save());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("cannot create the directory")) << log.Lines()[0];
    // The game goes on: values stay readable, and a run of failures logs once.
    EXPECT_EQ(store.GetInt("Level"), 2);
    store.SetInt("Level", 3);
    // Going from 2 to 3 is a real change, so this call does try to write and fails again, without
    // a second line.
    EXPECT_FALSE(store.SaveIfChanged());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(ReadFile(dir_ / "blocker"), "a regular file");
}

TEST_F(PreferenceStoreTest, AFullDeviceIsReportedAsSuchAndLeavesThePreviousFileWhole) {
    // A small file system of its own, filled up, in a private mount namespace.
    const fs::path mount = dir_ / "device";
    fs::create_directories(mount);
    int code = InChild([&]() -> int {
        // A mount namespace needs privilege. An ordinary user can still get one by making a user
        // namespace in the same call, where the system allows it.
        if (::unshare(CLONE_NEWNS) != 0 && (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0))
            return kChildSkipped;
        // Mounts may be shared between namespaces, so the whole tree is made private first;
        // otherwise the tmpfs could also appear outside the child. Its 64 KiB hold a small
        // settings file but not the 256 KiB filler.
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=64k") != 0)
            return kChildSkipped;
        eng::PreferenceStore store;
        store.Open(mount.string());
        store.SetInt("HighscoreRelax", 5000);
        CHILD_CHECK(store.Save());
        const std::string before = ReadFile(mount / "preferences.json");
        WriteFile(mount / "filler", std::string(256 * 1024, 'x'));  // as much as fits

        test::LogCapture log;
        store.SetInt("HighscoreRelax", 6000);
        store.SetInt("Pad", 1);
        CHILD_CHECK(!store.Save());
        CHILD_CHECK(log.Lines().size() == 1u);
        CHILD_CHECK(log.Contains("No space left on device"));
        // Writing over the old file in place could have left it cut short or empty here.
        CHILD_CHECK(ReadFile(mount / "preferences.json") == before);
        for (const auto& e : fs::directory_iterator(mount))  // no temporary file left
            CHILD_CHECK(e.path().filename().string().find(".tmp") == std::string::npos);

        // Once there is room again, the next save goes through.
        fs::remove(mount / "filler");
        // One failed save must not switch saving off for the rest of the run.
        store.SetInt("HighscoreRelax", 7000);
        CHILD_CHECK(store.Save());
        eng::PreferenceStore again;
        again.Open(mount.string());
        CHILD_CHECK(again.GetInt("HighscoreRelax") == 7000);
        return 0;
    });
    // The child can only report the skip by its code; GTEST_SKIP has to run in the parent.
    if (code == kChildSkipped) GTEST_SKIP() << "no mount namespace here";
    EXPECT_EQ(code, 0);
}

// The store cannot know what an unreadable file holds, so a save could replace a score of 5000
// with 10. It therefore gives up saving for the whole run.
TEST_F(PreferenceStoreTest, AFileThatExistsButCannotBeReadIsNeverReplaced) {
    const std::string best = "{\"HighscoreRelax\": 5000}";
    struct Case {
        const char* name;
        // Puts the unreadable thing at the given path, in the parent, before the child starts.
        std::function<void(const fs::path&)> plant;
        bool asNobody;  // root reads any file: only another user meets the permissions
    };
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so a store that
    // opened it plainly would hang.
    const Case cases[] = {
        {"no read permission",
         [&](const fs::path& file) {
             WriteFile(file, best);
             fs::permissions(file, fs::perms::none);
         },
         true},
        {"a FIFO, which must not hold the start-up",
         [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, false},
        {"a folder", [](const fs::path& file) { fs::create_directory(file); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Replacing a file takes permission on its folder, not on the file. With the folder open
        // to all, only the store's own restraint keeps the file in place.
        fs::permissions(dir_, fs::perms::all);  // writable by anyone, as /tmp is
        c.plant(File());
        // Looks at the entry without opening it, which matters for the FIFO.
        const auto type = fs::symlink_status(File()).type();

        int code = InChild([&]() -> int {
            // A user other than root already meets the missing permission, so only root has to
            // switch.
            if (c.asNobody && ::getuid() == 0 && !BecomeNobody()) return kChildSkipped;
            test::LogCapture log;
            eng::PreferenceStore store;
            store.Open(dir_.string());
            CHILD_CHECK(log.Lines().size() == 1u);
            CHILD_CHECK(log.Contains("cannot read"));
            CHILD_CHECK(log.Contains("this run saves no settings"));
            CHILD_CHECK(!store.CanSave());
            CHILD_CHECK(store.GetInt("HighscoreRelax") == 0);
            store.SetInt("HighscoreRelax", 10);
            CHILD_CHECK(store.Save());  // nothing to write is no failure
            store.SetInt("HighscoreRelax", 20);
            store.Save();
            CHILD_CHECK(log.Lines().size() == 1u);  // said once
            return 0;
        });
        // Gives up this round alone; the FIFO and the folder need no other user.
        if (code == kChildSkipped) continue;
        EXPECT_EQ(code, 0);
        EXPECT_EQ(fs::symlink_status(File()).type(), type);
        // Reading the FIFO would block the parent, so contents are compared for a regular file
        // only.
        if (type == fs::file_type::regular) {
            EXPECT_EQ(ReadFile(File()), best);
        }
        // Unreadable is not damaged: nothing is moved aside, and no temporary file remains.
        EXPECT_EQ(Names(), std::vector<std::string>{"preferences.json"});
    }
}

// Both stores live in one process, so the lock must also tell two holders in the same process
// apart. A lock owned by the process as a whole, such as a classic fcntl record lock, would let
// the second one write.
TEST_F(PreferenceStoreTest, ASecondStoreOnTheSameFolderReadsButDoesNotWrite) {
    eng::PreferenceStore first;
    first.Open(dir_.string());
    first.SetInt("HighscoreRelax", 100);
    ASSERT_TRUE(first.Save());

    test::LogCapture log;
    eng::PreferenceStore second;
    second.Open(dir_.string());
    EXPECT_EQ(second.GetInt("HighscoreRelax"), 100);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("another copy of the game is using")) << log.Lines()[0];
    EXPECT_FALSE(second.CanSave());
    second.SetInt("HighscoreRelax", 1);
    // A store that may not write reports success, so callers do not take it for a failed save.
    EXPECT_TRUE(second.Save());
    EXPECT_EQ(log.Lines().size(), 1u);

    first.SetInt("HighscoreRelax", 200);
    ASSERT_TRUE(first.Save());
    EXPECT_EQ(nlohmann::json::parse(ReadFile(File()))["HighscoreRelax"], 200);
    EXPECT_EQ(Names(), std::vector<std::string>{"preferences.json"});

    // Once the first copy is gone, the next one to start writes.
    first.Close();
    second.Close();
    eng::PreferenceStore third;
    third.Open(dir_.string());
    EXPECT_TRUE(third.CanSave());
    third.SetInt("HighscoreRelax", 300);
    ASSERT_TRUE(third.Save());
    // Counts this store's own writes, not the two that the first one made in the same folder.
    EXPECT_EQ(third.WriteCount(), 1);
}

TEST_F(PreferenceStoreTest, PlantedSymlinksAreNeverFollowed) {
    // Any write that went through a planted link would change this file's text.
    const fs::path victim = dir_ / "victim";
    struct Case {
        const char* name;  // planted beside preferences.json
        bool stopsSaving;  // a planted lock file leaves no writer for the folder
    };
    const Case cases[] = {
        {"preferences.json.tmp", false},         // the fixed name of older versions
        {"preferences.json.tmp-abcdef", false},  // a temporary name, as a killed writer leaves
        {"preferences.json.lock", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        WriteFile(victim, "not yours");
        fs::create_symlink(victim, dir_ / c.name);
        fs::create_symlink("/dev/full", dir_ / "full");

        test::LogCapture log;
        eng::PreferenceStore store;
        store.Open(dir_.string());
        store.SetInt("Level", 3);
        // True in the lock round as well, where nothing is written.
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(ReadFile(victim), "not yours");
        if (c.stopsSaving) {
            EXPECT_FALSE(fs::exists(File()));
            EXPECT_TRUE(log.Contains("this run saves no settings"));
        } else {
            EXPECT_EQ(nlohmann::json::parse(ReadFile(File()))["Level"], 3);
            // The message is built only when the check fails, which is when a first line exists.
            EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
        }
    }
}

TEST_F(PreferenceStoreTest, TheWriterRemovesTemporaryFilesThatAKilledWriterLeft) {
    WriteFile(File(), "{\"Level\": 2}");
    {
        eng::PreferenceStore writer;  // holds the folder while a save of its own is under way
        writer.Open(dir_.string());
        // Planted after the writer's Open, which would otherwise have removed it.
        WriteFile(dir_ / "preferences.json.tmp-a1B2c3", "{\"Level\": 3}");
        test::LogCapture log;
        eng::PreferenceStore second;
        second.Open(dir_.string());
        // Only the store that holds the folder may clean up; to any other, this file could be a
        // save still in progress.
        EXPECT_TRUE(fs::exists(dir_ / "preferences.json.tmp-a1B2c3"));
    }
    WriteFile(dir_ / "preferences.json.tmp-notmine-at-all", "kept");  // not a name we make
    eng::PreferenceStore store;
    store.Open(dir_.string());
    // The leftover said 3: it is deleted, not taken for newer settings.
    EXPECT_EQ(store.GetInt("Level"), 2);
    EXPECT_EQ(Names(), (std::vector<std::string>{"preferences.json",
                                                 "preferences.json.tmp-notmine-at-all"}));
}

// The browser build copies the folder to persistent storage from this hook, so it must
// run after each write that succeeded, with the new file in place and no temporary
// file beside it, and never after a failed one.
TEST_F(PreferenceStoreTest, TheAfterWriteHookSeesOnlyWholeWrittenFiles) {
    auto temporaries = [&] {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().find(".tmp") != std::string::npos) ++n;
        return n;
    };
    eng::PreferenceStore store;
    store.Open(dir_.string());
    std::vector<std::string> seen;
    // Runs in the middle of a save, so the folder is checked at that very moment and the contents
    // are kept for the checks below.
    store.SetAfterWrite([&] {
        EXPECT_EQ(temporaries(), 0) << "the file is renamed into place first";
        seen.push_back(ReadFile(File()));
    });

    store.SetInt("Level", 1);
    ASSERT_TRUE(store.Save());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(seen[0])["Level"], 1);

    store.SetInt("Level", 3);
    EXPECT_TRUE(store.SaveIfChanged());
    EXPECT_TRUE(store.SaveIfChanged());  // nothing changed: no write, no call
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(seen[1])["Level"], 3);

    // A write that fails (the folder cannot be made) calls nothing.
    WriteFile(dir_ / "blocker", "a regular file");
    eng::PreferenceStore failing;
    failing.Open((dir_ / "blocker" / "velkaro").string());
    int calls = 0;
    failing.SetAfterWrite([&] { ++calls; });
    test::LogCapture log;
    failing.SetInt("Level", 2);
    EXPECT_FALSE(failing.Save());
    EXPECT_EQ(calls, 0);
}

TEST_F(PreferenceStoreTest, OnlyARealChangeMakesSaveIfChangedWrite) {
    eng::PreferenceStore store;
    store.Open(dir_.string());
    store.SetInt("Level", 1);
    store.SetFloat("Volume", 0.25f);
    ASSERT_TRUE(store.Save());
    // Deleted behind the store's back, so that its return proves a write and its absence proves
    // none.
    fs::remove(File());

    store.SetInt("Level", 1);
    store.SetFloat("Volume", 0.25f);
    EXPECT_FALSE(store.Changed());
    store.SaveIfChanged();
    EXPECT_FALSE(fs::exists(File()));

    store.SetFloat("Level", 1.0f);  // the same number, another type: a change
    EXPECT_TRUE(store.Changed());
    store.SaveIfChanged();
    EXPECT_TRUE(fs::exists(File()));
    EXPECT_FALSE(store.Changed());

    store.DeleteAll();
    store.SaveIfChanged();
    // Clearing the keys counts as a change, and the result is a file with an empty object, not a
    // missing file.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(File())), nlohmann::json::object());
}

// JSON has no spelling for NaN or infinity, so writing one would cost the player the whole file at
// the next start.
TEST_F(PreferenceStoreTest, ANonFiniteFloatIsRefusedSoTheFileStaysReadable) {
    eng::PreferenceStore store;
    store.Open(dir_.string());
    store.SetFloat("Volume", 0.5f);
    test::LogCapture log;
    // Each refusal logs its own line and leaves the earlier 0.5 in place.
    store.SetFloat("Volume", std::numeric_limits<float>::quiet_NaN());
    store.SetFloat("Volume", std::numeric_limits<float>::infinity());
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(store.GetFloat("Volume"), 0.5f);
    ASSERT_TRUE(store.Save());
    eng::PreferenceStore again;
    again.Open(dir_.string());
    EXPECT_EQ(again.GetFloat("Volume"), 0.5f);
}

TEST(PreferenceStoreDirectoryTest, FollowsAnAbsoluteXdgDataHomeElseTheHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Later setenv calls may invalidate what getenv returned, so the values are copied now. After
    // this the two pointers only tell an unset variable from an empty one.
    std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    const passwd* entry = ::getpwuid(::getuid());
    const std::string passwdData =
        entry && entry->pw_dir ? std::string(entry->pw_dir) + "/.local/share/velkaro" : "";

    struct Case {
        const char* xdg;   // null: unset
        const char* home;  // null: unset
        std::string expected;
    };
    const Case cases[] = {
        {"/data/here", "/home/player", "/data/here/velkaro"},
        {nullptr, "/home/player", "/home/player/.local/share/velkaro"},
        {"", "/home/player", "/home/player/.local/share/velkaro"},
        {"relative/data", "/home/player", "/home/player/.local/share/velkaro"},  // ignored
        {nullptr, nullptr, passwdData},  // the password database's home
        {nullptr, "", passwdData},
        {nullptr, "relative-home", passwdData},
    };
    for (const Case& c : cases) {
        // A std::string cannot be made from a null pointer, hence the words for unset.
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        c.xdg ? ::setenv("XDG_DATA_HOME", c.xdg, 1) : ::unsetenv("XDG_DATA_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        EXPECT_EQ(eng::PreferenceStore::DefaultDirectory("velkaro"), c.expected);
    }

    // The environment belongs to the whole process, so later tests would see the last case's
    // values.
    oldXdg ? ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    oldHome ? ::setenv("HOME", savedHome.c_str(), 1) : ::unsetenv("HOME");
}

TEST(PreferenceStoreDirectoryTest, WithNoHomeAtAllNothingIsWrittenAnywhere) {
    // Becomes the child's working directory, where a file would land if the empty folder name were
    // used as a relative path.
    const fs::path cwd =
        fs::temp_directory_path() / ("velkaro-nohome-" + std::to_string(::getpid()));
    fs::remove_all(cwd);
    fs::create_directories(cwd);
    // The child's user must be able to write here, or finding the folder empty would prove
    // nothing.
    fs::permissions(cwd, fs::perms::all);
    int code = InChild([&]() -> int {
        // A user without an entry in the password database, and no HOME.
        constexpr uid_t kNoSuchUser = 54321;
        if (::getpwuid(kNoSuchUser)) return kChildSkipped;
        if (::getuid() == 0 && (::setgid(kNoSuchUser) != 0 || ::setuid(kNoSuchUser) != 0))
            return kChildSkipped;
        // Without root the switch is not possible, so the test goes on only if it already runs as
        // this user.
        if (::getuid() != kNoSuchUser) return kChildSkipped;
        ::unsetenv("XDG_DATA_HOME");
        ::unsetenv("HOME");
        CHILD_CHECK(::chdir(cwd.c_str()) == 0);
        CHILD_CHECK(eng::PreferenceStore::DefaultDirectory("velkaro").empty());
        test::LogCapture log;
        eng::PreferenceStore store;
        store.Open(eng::PreferenceStore::DefaultDirectory("velkaro"));
        CHILD_CHECK(log.Lines().size() == 1u);
        CHILD_CHECK(log.Contains("no data folder"));
        store.SetInt("Level", 2);
        // Having nowhere to write is no failure, and the value stays readable in memory.
        CHILD_CHECK(store.Save());
        CHILD_CHECK(store.GetInt("Level") == 2);
        return 0;
    });
    // Looked at before the folder goes, and both happen before the skip, which returns from the
    // test.
    const bool empty = fs::is_empty(cwd);
    fs::remove_all(cwd);
    if (code == kChildSkipped) GTEST_SKIP() << "cannot become a user without a home here";
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(empty);
}

}  // namespace
