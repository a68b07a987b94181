#pragma once

namespace app {
// The version the binary reports with --version.
const char* Version();
}  // namespace app
