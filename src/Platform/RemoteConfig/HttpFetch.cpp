/*
 * Performs a single blocking GET and condenses its outcome into one HttpResult. HttpGet hands
 * libcurl a Transfer, which points at the result, the size limit and the cancel flag; the
 * callbacks get it as their user pointer while curl_easy_perform runs. A callback that stops the
 * transfer first sets a flag in the result, and HttpGet reads those flags afterwards to replace
 * curl's generic error text.
 */
#include "Platform/RemoteConfig/HttpFetch.h"

#include <curl/curl.h>

#include <cctype>
#include <charconv>
#include <ctime>
#include <memory>
#include <mutex>
#include <string_view>

namespace Platform {

namespace {

struct Transfer {
    HttpResult* Result;
    std::size_t MaxBody;
    const std::atomic<bool>* Cancel;
};

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// Tries a count of seconds, which must use up the whole trimmed value, then an HTTP date. "120"
// gives 120, a date 30 seconds ahead gives 30 and a past one 0. Text that is neither gives
// nullopt, so the caller can tell it from 0.
std::optional<long long> ParseRetryAfter(std::string_view value) {
    value = Trim(value);
    long long seconds = 0;
    const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    if (ec == std::errc() && ptr == value.data() + value.size() && seconds >= 0)
        return seconds;
    const std::string date(value);
    const time_t when = curl_getdate(date.c_str(), nullptr);
    if (when < 0)
        return std::nullopt;
    const long long delta =
        static_cast<long long>(when) - static_cast<long long>(std::time(nullptr));
    return delta > 0 ? delta : 0;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Checked before appending, so Body stays within MaxBody: with a limit of 100 and 90 bytes
    // held, a chunk of 10 is kept and one of 11 aborts. This also bounds responses that announce
    // no length.
    if (t.Result->Body.size() + bytes > t.MaxBody) {
        t.Result->TooLarge = true;
        return 0;  // aborts the transfer
    }
    t.Result->Body.append(data, bytes);
    return bytes;
}

// libcurl passes one header line per call, not null-terminated and with its line end, which
// ParseRetryAfter trims off. Returning less than the full size would abort the transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::string_view line(data, size * count);
    constexpr std::string_view name = "retry-after:";
    if (line.size() > name.size()) {
        bool match = true;
        for (std::size_t i = 0; i < name.size() && match; ++i)
            match = std::tolower(static_cast<unsigned char>(line[i])) == name[i];
        if (match)
            t.Result->RetryAfterSeconds = ParseRetryAfter(line.substr(name.size()));
    }
    return size * count;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& t = *static_cast<Transfer*>(user);
    if (t.Cancel->load()) {
        t.Result->Cancelled = true;
        return 1;  // aborts the transfer
    }
    return 0;
}

void InitCurlOnce() {
    static std::once_flag once;
    // Workers that arrive together wait here until the first has finished the global set-up.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpResult HttpGet(const std::string& url, std::chrono::milliseconds timeout, std::size_t maxBody,
                   const std::atomic<bool>& cancel) {
    InitCurlOnce();
    HttpResult result;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        result.Error = "the HTTP client could not be created";
        return result;
    }
    Transfer transfer{&result, maxBody, &cancel};
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");  // never file:// or others
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // worker threads: no alarm signals
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBody));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
    // libcurl calls the progress function only when this option is 0; without it cancel would not
    // be noticed.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode code = curl_easy_perform(c);
    // Read even after a failure: a response cut off midway still has its status.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.Status);
    if (code == CURLE_FILESIZE_EXCEEDED)
        result.TooLarge = true;
    if (code != CURLE_OK) {
        // curl may leave the buffer empty, hence the fallback text.
        result.Error = errorText[0] ? errorText : curl_easy_strerror(code);
        if (result.TooLarge)
            result.Error = "the response is larger than " + std::to_string(maxBody) + " bytes";
        if (result.Cancelled)
            result.Error = "cancelled";
    }
    return result;
}

}  // namespace Platform
