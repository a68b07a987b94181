// The desktop's HTTP transport: one libcurl easy handle per request, bounded in time and
// size, https certificates verified, no redirect followed, only http and https spoken.
#include <curl/curl.h>

#include <mutex>

#include "engine/platform/HttpClient.h"

namespace eng {
namespace {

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

HttpResponse Perform(const HttpRequest& request, const HttpLimits& limits,
                     const std::function<bool()>& stop) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    HttpResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "the HTTP library could not start";
        return response;
    }
    Transfer transfer;
    transfer.max = limits.maxAnswerBytes;
    transfer.stop = &stop;
    curl_slist* headers = nullptr;
    if (!request.body.empty())
        headers = curl_slist_append(headers, "Content-Type: application/json");
    for (const auto& [name, value] : request.headers)
        headers = curl_slist_append(headers, (name + ": " + value).c_str());

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(limits.connectSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(limits.totalSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxAnswerBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (request.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    } else if (request.method != "GET") {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        response.error =
            "the answer is larger than " + std::to_string(limits.maxAnswerBytes) + " bytes";
    else if (code == CURLE_ABORTED_BY_CALLBACK)
        response.error = "stopped";
    else if (code != CURLE_OK)
        response.error = curl_easy_strerror(code);
    else
        response.status = int(status);
    if (response.error.empty()) response.body = std::move(transfer.body);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}

}  // namespace

HttpTransport DefaultHttpTransport() {
    return &Perform;
}

}  // namespace eng
