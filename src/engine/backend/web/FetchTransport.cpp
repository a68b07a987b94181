// The browser's HTTP transport: fetch, answered between frames and picked up once a frame.
// The same limits as the desktop's: no answer's headers within the connection time or no
// whole answer within the total time gives the request up (an AbortController), an answer
// longer than the cap is cut off, only http and https are spoken, a redirect is never
// followed, no cookie or other credential of the page goes with a request, and nothing is
// taken from or kept in the browser's HTTP cache. Every failure is status 0 with the reason.
//
// fetch cannot tell the connection apart from the wait for the answer, so the connection
// time bounds the time until the answer's headers. A redirect comes back from fetch with
// neither its status nor its address, so it is reported as a failure rather than as its
// 3xx answer.
#include "engine/platform/HttpClient.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <nlohmann/json.hpp>

namespace eng {
namespace {

// clang-format off
// Each transport has a channel of its own in Module.velkaroFetches (so that two clients
// never take each other's answers): its requests in flight, and the ones done and not yet
// picked up. A channel given up (CancelJs) aborts what is in flight and drops the rest.
//
// Starts one request; its end goes to the channel's done list.
EM_JS(void, StartJs, (double channel, double id, const char* method, const char* url, const char* body,
                      int bodyBytes, const char* headers, double connectMs, double totalMs,
                      double maxBytes), {
    var channels = Module.velkaroFetches || (Module.velkaroFetches = {});
    var fetches = channels[channel] || (channels[channel] = {active: {}, done: []});
    var done = function(status, bytes, error) {
        var entry = fetches.active[id];
        if (!entry) return;
        delete fetches.active[id];
        clearTimeout(entry.connect);
        clearTimeout(entry.total);
        fetches.done.push({id: id, status: status, body: bytes, error: error});
    };
    if (typeof fetch !== "function" || typeof AbortController !== "function") {
        fetches.active[id] = {};
        done(0, null, "this browser cannot send requests (no fetch)");
        return;
    }
    var controller = new AbortController();
    var entry = {controller: controller, why: ""};
    fetches.active[id] = entry;
    var giveUp = function(why) { if (!entry.why) entry.why = why; controller.abort(); };
    entry.connect = setTimeout(function() {
        giveUp("no answer within " + connectMs / 1000 + " s");
    }, connectMs);
    entry.total = setTimeout(function() {
        giveUp("the exchange took longer than " + totalMs / 1000 + " s");
    }, totalMs);
    var tooLarge = "the answer is larger than " + maxBytes + " bytes";
    var init = {
        method: UTF8ToString(method), headers: JSON.parse(UTF8ToString(headers)),
        redirect: "manual", signal: controller.signal, credentials: "omit", cache: "no-store",
        mode: "cors", referrerPolicy: "no-referrer"
    };
    if (bodyBytes > 0) init.body = HEAPU8.slice(body, body + bodyBytes);
    fetch(UTF8ToString(url), init).then(function(response) {
        clearTimeout(entry.connect);
        if (response.type === "opaqueredirect" || (response.status >= 300 && response.status < 400)) {
            giveUp("the service answered with a redirect, which is not followed");
            return done(0, null, entry.why);
        }
        var declared = Number(response.headers.get("Content-Length"));
        if (declared > maxBytes) { giveUp(tooLarge); return done(0, null, entry.why); }
        var chunks = [], length = 0;
        var finish = function() {
            var bytes = new Uint8Array(length), at = 0;
            chunks.forEach(function(chunk) { bytes.set(chunk, at); at += chunk.length; });
            done(response.status, bytes, "");
        };
        if (!response.body || !response.body.getReader) {
            return response.arrayBuffer().then(function(buffer) {
                if (buffer.byteLength > maxBytes) { giveUp(tooLarge); return done(0, null, entry.why); }
                chunks.push(new Uint8Array(buffer));
                length = buffer.byteLength;
                finish();
            });
        }
        var reader = response.body.getReader();
        var next = function() {
            return reader.read().then(function(part) {
                if (part.done) return finish();
                length += part.value.length;
                if (length > maxBytes) { giveUp(tooLarge); return done(0, null, entry.why); }
                chunks.push(part.value);
                return next();
            });
        };
        return next();
    }).catch(function(e) {
        done(0, null, entry.why || "no answer (" + ((e && e.message) || e) + ")");
    });
});

// Moves the channel's next finished request to Module.velkaroFetchCurrent; its id, or -1.
EM_JS(double, NextJs, (double channel), {
    var fetches = Module.velkaroFetches && Module.velkaroFetches[channel];
    if (!fetches || fetches.done.length === 0) return -1;
    Module.velkaroFetchCurrent = fetches.done.shift();
    return Module.velkaroFetchCurrent.id;
});
EM_JS(int, CurrentStatusJs, (), { return Module.velkaroFetchCurrent.status; });
EM_JS(int, CurrentBodyBytesJs, (), {
    var body = Module.velkaroFetchCurrent.body;
    return body ? body.length : 0;
});
EM_JS(void, CopyBodyJs, (char* to), { HEAPU8.set(Module.velkaroFetchCurrent.body, to); });
EM_JS(int, CurrentErrorBytesJs, (), { return lengthBytesUTF8(Module.velkaroFetchCurrent.error); });
EM_JS(void, CopyErrorJs, (char* to, int size), {
    stringToUTF8(Module.velkaroFetchCurrent.error, to, size);
    Module.velkaroFetchCurrent = null;
});
EM_JS(void, CancelJs, (double channel), {
    var fetches = Module.velkaroFetches && Module.velkaroFetches[channel];
    if (!fetches) return;
    delete Module.velkaroFetches[channel];
    Object.keys(fetches.active).forEach(function(id) {
        var entry = fetches.active[id];
        clearTimeout(entry.connect);
        clearTimeout(entry.total);
        if (entry.controller) entry.controller.abort();
    });
});
// clang-format on

class FetchTransport final : public HttpAsyncTransport {
public:
    void Start(uint64_t id, const HttpRequest& request, const HttpLimits& limits) override {
        nlohmann::json headers = nlohmann::json::object();
        if (!request.body.empty()) headers["Content-Type"] = "application/json";
        for (const auto& [name, value] : request.headers) headers[name] = value;
        const std::string headerText = headers.dump();
        StartJs(double(channel_), double(id), request.method.c_str(), request.url.c_str(),
                request.body.data(), int(request.body.size()), headerText.c_str(),
                limits.connectSeconds * 1000, limits.totalSeconds * 1000,
                double(limits.maxAnswerBytes));
    }

    std::vector<std::pair<uint64_t, HttpResponse>> Poll() override {
        std::vector<std::pair<uint64_t, HttpResponse>> answers;
        for (double id = NextJs(double(channel_)); id >= 0; id = NextJs(double(channel_))) {
            HttpResponse response;
            response.status = CurrentStatusJs();
            response.body.resize(size_t(CurrentBodyBytesJs()));
            if (!response.body.empty()) CopyBodyJs(response.body.data());
            std::string error(size_t(CurrentErrorBytesJs()) + 1, '\0');
            CopyErrorJs(error.data(), int(error.size()));
            error.resize(error.size() - 1);
            response.error = std::move(error);
            answers.emplace_back(uint64_t(id), std::move(response));
        }
        return answers;
    }

    void CancelAll() override { CancelJs(double(channel_)); }

private:
    static inline uint64_t channels_ = 0;
    const uint64_t channel_ = ++channels_;
};

}  // namespace

std::unique_ptr<HttpAsyncTransport> DefaultAsyncHttpTransport() {
    return std::make_unique<FetchTransport>();
}

}  // namespace eng
#endif
