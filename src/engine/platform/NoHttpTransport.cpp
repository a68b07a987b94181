// Where the build has no transport of its own (the browser's fetch comes with the web
// build), requests end with an error naming that.
#include "engine/platform/HttpClient.h"

#if defined(__EMSCRIPTEN__)
namespace eng {
HttpTransport DefaultHttpTransport() {
    return {};
}
}  // namespace eng
#endif
