#include "engine/platform/HttpClient.h"

namespace eng {

HttpClient::HttpClient(HttpLimits limits, HttpTransport transport)
    : limits_(limits), transport_(std::move(transport)) {
    thread_ = std::thread(&HttpClient::Run, this);
}

HttpClient::~HttpClient() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

uint64_t HttpClient::Send(HttpRequest request) {
    uint64_t id;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        id = nextId_++;
        queue_.emplace_back(id, std::move(request));
    }
    wake_.notify_one();
    return id;
}

std::vector<std::pair<uint64_t, HttpResponse>> HttpClient::TakeFinished() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(finished_, {});
}

size_t HttpClient::Pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size() + inFlight_;
}

void HttpClient::Run() {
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
        ++inFlight_;
        lock.unlock();
        HttpResponse response;
        if (transport_)
            response = transport_(request, limits_, stop);
        else
            response.error = "no network transport on this platform";
        lock.lock();
        --inFlight_;
        finished_.emplace_back(id, std::move(response));
    }
}

}  // namespace eng
