/*
 * Carries requests by one of two routes fixed at construction: an asynchronous transport that is
 * polled, or a blocking one fed from queue_ by the worker thread (by TakeFinished where there are
 * no threads). Both routes end in finished_, which TakeFinished empties. mutex_ guards the queue,
 * the answers, the counters and stopping_. The transport and limits_ are set before the thread
 * starts and not reassigned afterwards, so Carry reads them without the lock.
 */
#include "engine/platform/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace eng {
namespace {

// A build without threads (the browser's, which then needs no cross-origin isolation)
// runs a blocking transport from TakeFinished instead of on a thread.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

HttpResponse Failure(std::string why) {
    HttpResponse response;
    response.error = std::move(why);
    return response;
}

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    return text.size() > prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(b)) == a;
           });
}

}  // namespace

std::string CheckHttpScheme(const std::string& url) {
    if (StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://")) return "";
    return "only http and https addresses are spoken";
}

HttpClient::HttpClient(HttpLimits limits) : limits_(limits), async_(DefaultAsyncHttpTransport()) {
    if (async_) return;
    transport_ = DefaultHttpTransport();
    if (kThreads) thread_ = std::thread(&HttpClient::Run, this);
}

HttpClient::HttpClient(HttpLimits limits, HttpTransport transport)
    : limits_(limits), transport_(std::move(transport)) {
    if (kThreads) thread_ = std::thread(&HttpClient::Run, this);
}

HttpClient::HttpClient(HttpLimits limits, std::unique_ptr<HttpAsyncTransport> transport)
    : limits_(limits), async_(std::move(transport)) {
    if (!async_ && kThreads) thread_ = std::thread(&HttpClient::Run, this);
}

HttpClient::~HttpClient() {
    {
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    // Joined with the lock released, since the worker needs mutex_ to see stopping_ and return.
    if (thread_.joinable()) thread_.join();
    if (async_) async_->CancelAll();
}

uint64_t HttpClient::Send(HttpRequest request) {
    uint64_t id;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        id = nextId_++;
        // Refused before any transport sees it, whichever transport it is.
        if (std::string bad = CheckHttpScheme(request.url); !bad.empty()) {
            finished_.emplace_back(id, Failure(std::move(bad)));
            return id;
        }
        if (async_) {
            ++inFlight_;
            // Start runs with mutex_ held, so a transport must not call back into this client from
            // it.
            async_->Start(id, request, limits_);
            return id;
        }
        queue_.emplace_back(id, std::move(request));
    }
    wake_.notify_one();
    return id;
}

std::vector<std::pair<uint64_t, HttpResponse>> HttpClient::TakeFinished() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (async_) {
        for (auto& answer : async_->Poll()) {
            if (inFlight_ > 0) --inFlight_;
            finished_.push_back(std::move(answer));
        }
    } else if (!kThreads) {
        const std::function<bool()> never = [] { return false; };
        while (!queue_.empty()) {
            auto [id, request] = std::move(queue_.front());
            queue_.pop_front();
            finished_.emplace_back(id, Carry(request, never));
        }
    }
    return std::exchange(finished_, {});
}

size_t HttpClient::Pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Answers already waiting in finished_ are not counted.
    return queue_.size() + inFlight_;
}

HttpResponse HttpClient::Carry(const HttpRequest& request, const std::function<bool()>& stop) {
    if (!transport_) return Failure("no network transport on this platform");
    return transport_(request, limits_, stop);
}

void HttpClient::Run() {
    // Takes mutex_ itself, which is why Run releases the lock around Carry: std::mutex is not
    // recursive, and a transport asking with the lock held would deadlock.
    const std::function<bool()> stop = [this] {
        std::lock_guard<std::mutex> lock(mutex_);
        return stopping_;
    };
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        auto [id, request] = std::move(queue_.front());
        queue_.pop_front();
        // Counted before the lock is released, so Pending cannot find the request in neither
        // place.
        ++inFlight_;
        lock.unlock();
        HttpResponse response = Carry(request, stop);
        lock.lock();
        --inFlight_;
        finished_.emplace_back(id, std::move(response));
    }
}

}  // namespace eng
