#pragma once
// The platform log: one plain-text line per call.
//
// Lines go to standard error and, when a log file is open (the `--log FILE`
// option), to that file as well. Tests install a capture that collects every
// line, so that the game's exact log texts can be checked.
//
// Each line has a level: Write is information, Notice a line the person who started
// the program should see (a windowed game's one start line), Warn a fault the program
// works around (a missing device, a damaged file), Error a thing asked for that failed.
// The threshold (a windowed game: notices; `--quiet`: warnings) keeps the lessers off
// standard error; the log file and the capture still get every line.

#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info = 0, Notice = 1, Warning = 2, Error = 3 };

class Log {
public:
    // Writes one line. The text must not end in a newline; one is added.
    static void Write(std::string_view line) { Write(LogLevel::Info, line); }
    static void Notice(std::string_view line) { Write(LogLevel::Notice, line); }
    static void Warn(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Write(LogLevel level, std::string_view line);
    // Content left unwired: `owner` (a component) lacks `what` (a template, a component
    // it needs), so the step that needed it does nothing. Warns once per owner and
    // missing piece in each game, so a per-frame step does not flood the log. Returns
    // nothing, so it stands where a plain return did:
    //     if (!WeaponBlastBomb) return eng::Log::Unwired("BossS", "WeaponBlastBomb");
    static void Unwired(std::string_view owner, std::string_view what);

    // Lines below this level stay off standard error (default: Info, all of them).
    static void SetThreshold(LogLevel level);
    static LogLevel Threshold();

    // Opens (truncates) a file that receives every following line as well.
    // Returns false when the file cannot be opened; the log then stays on stderr.
    static bool OpenFile(const std::string& path);
    static void CloseFile();
    // The open log file's path ("" when none). It is written in append mode, so a child
    // process may append its own output to it.
    static const std::string& FilePath();

    // While enabled, stderr stays quiet (tests) unless `echo` is set.
    static void SetQuiet(bool quiet);

    // Capture for tests: every line written while capturing is also kept here.
    static void BeginCapture();
    static std::vector<std::string> EndCapture();
    static const std::vector<std::string>& Captured();
    static bool Contains(std::string_view fragment);
};

}  // namespace eng
