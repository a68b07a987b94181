// What a build has no transport of its own for. The browser's blocking transport: none
// (fetch is asynchronous, backend/web/FetchTransport.cpp). Elsewhere the asynchronous one:
// none (the desktop's libcurl runs on the client's thread).
#include "engine/platform/HttpClient.h"

namespace eng {
#if defined(__EMSCRIPTEN__)
HttpTransport DefaultHttpTransport() {
    return {};
}
#else
std::unique_ptr<HttpAsyncTransport> DefaultAsyncHttpTransport() {
    return nullptr;
}
#endif
}  // namespace eng
