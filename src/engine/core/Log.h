#pragma once
// The platform log: one plain-text line per call.
//
// Lines go to standard error and, when a log file is open (the `--log FILE`
// option), to that file as well. Tests install a capture that collects every
// line, so that the game's exact log texts can be checked.

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Log {
public:
    // Writes one line. The text must not end in a newline; one is added.
    static void Write(std::string_view line);

    // Opens (truncates) a file that receives every following line as well.
    // Returns false when the file cannot be opened; the log then stays on stderr.
    static bool OpenFile(const std::string& path);
    static void CloseFile();

    // While enabled, stderr stays quiet (tests) unless `echo` is set.
    static void SetQuiet(bool quiet);

    // Capture for tests: every line written while capturing is also kept here.
    static void BeginCapture();
    static std::vector<std::string> EndCapture();
    static const std::vector<std::string>& Captured();
    static bool Contains(std::string_view fragment);
};

}  // namespace eng
