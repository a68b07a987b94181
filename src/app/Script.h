#pragma once
// A harness script: timed actions, one per line.
//
//     # comments run from '#' to the end of the line
//     at 0.5 pointer down 270 700
//     at 1   dump state-1s.json
//     at 3   quit
//
// `at <seconds> <verb> [args]`: the action runs between frames, before the first
// frame that would start once the scene clock has reached <seconds> (so `at 0`
// runs before the first frame, and `at 1` after 60 frames of 1/60 s). Lines run in
// the order of their times; lines with equal times in file order. Verbs and their
// arguments are checked against ScriptVerbs when the script is read, so a bad line
// stops the run before anything happens.

#include <string>
#include <string_view>
#include <vector>

namespace app {

struct ScriptLine {
    double at = 0;  // seconds of scene time, >= 0
    std::string verb;
    std::vector<std::string> args;
    std::string file;
    int line = 0;  // 1-based line number in `file`
};

class Script {
public:
    // Reads and checks a script file. On a bad line (or an unreadable file) returns
    // false with `error` naming the file and line: "FILE:LINE: what is wrong".
    bool Load(const std::string& path, std::string& error);
    // The same, for text already read; `file` names it in messages.
    bool Parse(std::string_view text, const std::string& file, std::string& error);

    // Sorted by time, equal times in file order.
    const std::vector<ScriptLine>& Lines() const { return lines_; }
    bool HasVerb(std::string_view verb) const;

private:
    std::vector<ScriptLine> lines_;
};

}  // namespace app
