#pragma once
// The desktop's HTTP transport over libcurl, which it opens by name at the first request
// (see CurlTransport.cpp). DefaultHttpTransport() is this with Debian's libcurl4.
#include <string>

#include "engine/platform/HttpClient.h"

namespace eng {

// A transport over the libcurl found as `library` (a soname or a path). When it cannot
// be opened or lacks a function, every request ends with an error that names it.
HttpTransport CurlTransport(std::string library);

}  // namespace eng
