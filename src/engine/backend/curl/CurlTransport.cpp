// The desktop's HTTP transport: one libcurl easy handle per request, bounded in time and
// size, https certificates verified, no redirect followed, only http and https spoken.
//
// libcurl (with TLS, Kerberos, LDAP and the rest it brings, about thirty libraries) is
// opened with dlopen at the first request, not linked: a game that never goes online
// neither loads nor keeps those pages, and starts sooner. Where it cannot be opened,
// every request ends with an error naming it and the game plays on offline.
#include "engine/backend/curl/CurlLibrary.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <memory>
#include <mutex>
#include <string>

namespace eng {
namespace {

// The few entry points used, looked up once in the opened library.
struct CurlApi {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
    std::string error;  // why the library is not usable; empty when it is
};

template <typename F>
bool Find(void* handle, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(handle, name));
    return out != nullptr;
}

CurlApi OpenApi(const std::string& library) {
    CurlApi api;
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        api.error = "the HTTP library " + library + " could not be loaded";
        return api;
    }
    const bool all = Find(handle, "curl_global_init", api.globalInit) &&
                     Find(handle, "curl_easy_init", api.easyInit) &&
                     Find(handle, "curl_easy_setopt", api.easySetopt) &&
                     Find(handle, "curl_easy_perform", api.easyPerform) &&
                     Find(handle, "curl_easy_getinfo", api.easyGetinfo) &&
                     Find(handle, "curl_easy_strerror", api.easyStrerror) &&
                     Find(handle, "curl_easy_cleanup", api.easyCleanup) &&
                     Find(handle, "curl_slist_append", api.slistAppend) &&
                     Find(handle, "curl_slist_free_all", api.slistFreeAll);
    if (!all) {
        api.error = "the HTTP library " + library + " lacks a function the game needs";
        dlclose(handle);
        return api;
    }
    // The library stays open for the rest of the process: its global state is set up once.
    if (api.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        api.error = "the HTTP library " + library + " could not start";
    return api;
}

struct Transfer {
    std::string body;
    uint64_t max = 0;
    bool tooLarge = false;
    const std::function<bool()>* stop = nullptr;
};

size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->body.size() + n > t->max) {
        t->tooLarge = true;
        return 0;  // curl stops with a write error
    }
    t->body.append(data, n);
    return n;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return (*t->stop)() ? 1 : 0;  // non-zero aborts the transfer
}

HttpResponse Perform(const CurlApi& api, const HttpRequest& request, const HttpLimits& limits,
                     const std::function<bool()>& stop) {
    HttpResponse response;
    if (!api.error.empty()) {
        response.error = api.error;
        return response;
    }
    CURL* curl = api.easyInit();
    if (!curl) {
        response.error = "the HTTP library could not start";
        return response;
    }
    Transfer transfer;
    transfer.max = limits.maxAnswerBytes;
    transfer.stop = &stop;
    curl_slist* headers = nullptr;
    if (!request.body.empty()) headers = api.slistAppend(headers, "Content-Type: application/json");
    for (const auto& [name, value] : request.headers)
        headers = api.slistAppend(headers, (name + ": " + value).c_str());

    const auto set = api.easySetopt;
    set(curl, CURLOPT_URL, request.url.c_str());
    set(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    set(curl, CURLOPT_FOLLOWLOCATION, 0L);
    set(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    set(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    set(curl, CURLOPT_NOSIGNAL, 1L);
    set(curl, CURLOPT_CONNECTTIMEOUT_MS, long(limits.connectSeconds * 1000));
    set(curl, CURLOPT_TIMEOUT_MS, long(limits.totalSeconds * 1000));
    set(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxAnswerBytes));
    set(curl, CURLOPT_WRITEFUNCTION, &Write);
    set(curl, CURLOPT_WRITEDATA, &transfer);
    set(curl, CURLOPT_NOPROGRESS, 0L);
    set(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    set(curl, CURLOPT_XFERINFODATA, &transfer);
    set(curl, CURLOPT_HTTPHEADER, headers);
    if (request.method == "POST") {
        set(curl, CURLOPT_POST, 1L);
        set(curl, CURLOPT_POSTFIELDS, request.body.data());
        set(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    } else if (request.method != "GET") {
        set(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }

    const CURLcode code = api.easyPerform(curl);
    long status = 0;
    api.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        response.error =
            "the answer is larger than " + std::to_string(limits.maxAnswerBytes) + " bytes";
    else if (code == CURLE_ABORTED_BY_CALLBACK)
        response.error = "stopped";
    else if (code != CURLE_OK)
        response.error = api.easyStrerror(code);
    else
        response.status = int(status);
    if (response.error.empty()) response.body = std::move(transfer.body);
    api.slistFreeAll(headers);
    api.easyCleanup(curl);
    return response;
}

// One library opened at most once, by the first request that needs it.
struct OpenedLibrary {
    std::string name;
    std::once_flag once;
    CurlApi api;
};

HttpTransport TransportOver(std::shared_ptr<OpenedLibrary> library) {
    return [library](const HttpRequest& request, const HttpLimits& limits,
                     const std::function<bool()>& stop) {
        std::call_once(library->once, [&] { library->api = OpenApi(library->name); });
        return Perform(library->api, request, limits, stop);
    };
}

}  // namespace

HttpTransport CurlTransport(std::string library) {
    auto opened = std::make_shared<OpenedLibrary>();
    opened->name = std::move(library);
    return TransportOver(std::move(opened));
}

HttpTransport DefaultHttpTransport() {
    // Every client shares one opening of Debian's libcurl4 (its soname; the OpenSSL
    // flavour the game is built against).
    static const auto shared = [] {
        auto opened = std::make_shared<OpenedLibrary>();
        opened->name = "libcurl.so.4";
        return opened;
    }();
    return TransportOver(shared);
}

}  // namespace eng
