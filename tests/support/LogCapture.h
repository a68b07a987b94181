#pragma once
// Collects the platform log while alive, keeping stderr quiet.

#include <string>
#include <string_view>
#include <vector>

namespace test {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const;
    bool Contains(std::string_view fragment) const;
    // How many lines contain the fragment.
    int Count(std::string_view fragment) const;
    void Clear();
};

}  // namespace test
