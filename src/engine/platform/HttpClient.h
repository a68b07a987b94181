#pragma once
// HTTP requests for the game's online parts, sent on a thread of their own so that play
// never waits for the network: Send queues a request and returns at once; TakeFinished,
// called once a frame, hands back the answers that have come in.
//
// Every request is bounded: a connection in `connectSeconds`, the whole exchange in
// `totalSeconds`, an answer of at most `maxAnswerBytes` (a longer one is cut off and
// reported as an error). Only http and https are spoken, TLS certificates and host names
// are verified, and a redirect is never followed (it comes back as its 3xx answer). The
// desktop's transport is libcurl (backend/curl); the browser's is fetch.
//
// Where the platform's transport is asynchronous (the browser's fetch, in a build without
// threads) the client needs no thread: Send hands the request to the transport at once and
// TakeFinished picks up what it has finished. Either way an address that is not http or
// https is refused before anything is sent, with the same answer as any other failure
// (status 0 and the reason in `error`).
//
// The destructor stops the thread: a request in flight is given up at once, queued ones
// are dropped. Not copyable; one thread per client.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace eng {

struct HttpRequest {
    std::string method = "GET";  // GET, POST or DELETE
    std::string url;
    std::string body;  // sent as application/json when not empty
    std::vector<std::pair<std::string, std::string>> headers;
};

struct HttpResponse {
    int status = 0;     // the HTTP status; 0 when no answer came (see error)
    std::string body;   // the answer's body
    std::string error;  // empty when an answer came; else why none did, in one line
    bool Ok() const { return error.empty() && status >= 200 && status < 300; }
};

struct HttpLimits {
    double connectSeconds = 5;
    double totalSeconds = 20;
    uint64_t maxAnswerBytes = 16u << 20;
};

// Carries one request to its answer. `stop` reads true when the client is going: the
// transport gives up as soon as it can.
using HttpTransport = std::function<HttpResponse(const HttpRequest&, const HttpLimits&,
                                                 const std::function<bool()>& stop)>;

// The platform's transport (libcurl on the desktop), or null where there is none.
HttpTransport DefaultHttpTransport();

// A transport that carries requests without a thread of the client's: Start hands one over
// and returns at once; Poll, called once a frame, returns the answers finished since (each
// id once). CancelAll gives up everything in flight: no answer comes for it.
class HttpAsyncTransport {
public:
    virtual ~HttpAsyncTransport() = default;
    virtual void Start(uint64_t id, const HttpRequest& request, const HttpLimits& limits) = 0;
    virtual std::vector<std::pair<uint64_t, HttpResponse>> Poll() = 0;
    virtual void CancelAll() = 0;
};

// The platform's asynchronous transport (fetch in the browser), or null where its
// transport is a blocking one run on the client's thread (DefaultHttpTransport).
std::unique_ptr<HttpAsyncTransport> DefaultAsyncHttpTransport();

// "" when `url` is one the client may send to (http:// or https://, any case); else why not.
std::string CheckHttpScheme(const std::string& url);

class HttpClient {
public:
    // The platform's own transport.
    explicit HttpClient(HttpLimits limits = {});
    // A blocking transport, run on the client's thread (without threads: run from
    // TakeFinished, one request after another).
    HttpClient(HttpLimits limits, HttpTransport transport);
    // An asynchronous transport; no thread.
    HttpClient(HttpLimits limits, std::unique_ptr<HttpAsyncTransport> transport);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Queues a request; its id comes back with its answer. Never blocks.
    uint64_t Send(HttpRequest request);
    // The answers that have come in since the last call, in the order they came.
    std::vector<std::pair<uint64_t, HttpResponse>> TakeFinished();
    // Requests queued or in flight.
    size_t Pending() const;

private:
    void Run();
    HttpResponse Carry(const HttpRequest& request, const std::function<bool()>& stop);

    HttpLimits limits_;
    HttpTransport transport_;
    std::unique_ptr<HttpAsyncTransport> async_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<uint64_t, HttpRequest>> queue_;
    std::vector<std::pair<uint64_t, HttpResponse>> finished_;
    uint64_t nextId_ = 1;
    size_t inFlight_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace eng
