#pragma once
// One HTTP GET with libcurl, for the remote-configuration stand-in. Blocking: run it on a worker
// thread. Only http and https URLs are followed (no redirects); the body is bounded.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace Platform {

struct HttpResult {
    long Status = 0;  // 0 when no response arrived
    std::string Body;
    // "Retry-After" as seconds from now (a number of seconds or an HTTP date).
    std::optional<long long> RetryAfterSeconds;
    std::string Error;  // why no complete response arrived; empty otherwise
    bool TooLarge = false;
    bool Cancelled = false;
};

// Gives up after timeout, when the body grows beyond maxBody bytes, or soon after cancel is set.
HttpResult HttpGet(const std::string& url, std::chrono::milliseconds timeout, std::size_t maxBody,
                   const std::atomic<bool>& cancel);

}  // namespace Platform
