/*
 * Turns script text into a time-ordered list of checked actions. Load reads the file and hands its
 * text to Parse, which splits each line into words, checks the time, and asks ScriptVerbs whether
 * the verb exists and accepts its arguments. The first bad line ends the parse with an error.
 */
#include "app/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/ScriptVerbs.h"
#include "engine/core/FloatChars.h"

namespace app {

bool Script::Load(const std::string& path, std::string& error) {
    // A directory opens as a stream on Linux and reads as nothing: it would run as an
    // empty script.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": is a directory, not a script";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the script";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = path + ": cannot read the script";
        return false;
    }
    return Parse(text.str(), path, error);
}

bool Script::Parse(std::string_view text, const std::string& file, std::string& error) {
    std::vector<ScriptLine> lines;
    std::istringstream in{std::string(text)};
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // A script written on Windows reads as if its lines ended in LF alone.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // The cut is made before the words are split, so a '#' inside an argument also starts a
        // comment: "dump a#b.json" is read as "dump a".
        if (size_t hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        std::istringstream words(raw);
        std::vector<std::string> tokens;
        for (std::string w; words >> w;) tokens.push_back(w);
        if (tokens.empty()) continue;

        auto fail = [&](const std::string& what) {
            error = file + ":" + std::to_string(number) + ": " + what;
            return false;
        };
        if (tokens[0] != "at" || tokens.size() < 3)
            return fail("expected 'at <seconds> <verb> [args]', got '" + raw + "'");
        ScriptLine line;
        const std::string& t = tokens[1];
        auto [end, ec] = eng::FloatFromChars(t.data(), t.data() + t.size(), line.at);
        // The number must use up the whole word: "1.5s" stops at the 's' and is refused.
        if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(line.at) ||
            line.at < 0)
            return fail("bad time '" + t + "': expected seconds >= 0");
        line.verb = tokens[2];
        line.args.assign(tokens.begin() + 3, tokens.end());
        line.file = file;
        line.line = number;
        const ScriptVerbs::Verb* verb = ScriptVerbs::Find(line.verb);
        if (!verb) return fail("unknown verb '" + line.verb + "'");
        // A verb registered without a parse function takes its arguments unchecked.
        if (verb->parse) {
            std::string what = verb->parse(line.args);
            if (!what.empty()) return fail(line.verb + ": " + what);
        }
        lines.push_back(std::move(line));
    }
    // With "at 2 quit", "at 1 background" and "at 1 foreground" in the file, the order becomes
    // background, foreground, quit; a plain sort could swap the two at 1.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const ScriptLine& a, const ScriptLine& b) { return a.at < b.at; });
    // Assigned only after every line has passed, so a failed parse leaves the earlier lines in
    // place.
    lines_ = std::move(lines);
    return true;
}

bool Script::HasVerb(std::string_view verb) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const ScriptLine& l) { return l.verb == verb; });
}

}  // namespace app
