/*
 * Performs one blocking GET with a curl handle that is created and released inside the call. Curl
 * passes the body piece by piece to Collect, which appends it to the response and enforces the
 * size limit. Failures come back as words in `error`, and the body is emptied on a failed transfer
 * or a status outside 2xx, so partial data or an error page is not mistaken for content.
 */
#include "sdk/remoteconfig/HttpClient.h"

#include <mutex>

#include <curl/curl.h>

namespace sdk {

namespace {

// 4 x 1,048,576 = 4,194,304 bytes; a body of exactly this size still passes.
constexpr size_t MAX_BODY = 4u << 20;

size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    size_t n = size * count;
    if (body->size() + n > MAX_BODY)
        return 0; // makes curl stop with a write error
    body->append(data, n);
    return n;
}

void InitialiseCurlOnce() {
    // The library's own start-up must run once before any thread uses it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

bool HttpClient::IsHttpUrl(const std::string& source) {
    return source.starts_with("http://") || source.starts_with("https://");
}

HttpResponse HttpClient::Get(const std::string& url, double connectTimeoutSeconds, double totalTimeoutSeconds) {
    HttpResponse response;
    if (!IsHttpUrl(url)) {
        response.error = "only http and https addresses can be fetched";
        return response;
    }
    InitialiseCurlOnce();
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        response.error = "the HTTP client cannot start";
        return response;
    }
    // Zeroed so that an empty first character after the transfer means curl left no detail, and
    // the general text for the code is used instead.
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // IsHttpUrl saw only the first address; this applies the same rule to those reached by
    // redirects.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L); // timeouts without signals: safe on worker threads
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeoutSeconds * 1000.0));
    // Curl takes whole milliseconds, so 2.5 s becomes 2500. A total under 0.001 s becomes 0, which
    // curl reads as no limit.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(totalTimeoutSeconds * 1000.0));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    CURLcode rc = curl_easy_perform(curl);
    // Must come before the cleanup, which ends the handle's life.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    curl_easy_cleanup(curl);
    if (rc != CURLE_OK) {
        response.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(rc);
        response.body.clear();
        return response;
    }
    // Curl counts a completed exchange as success whatever its status, so a 404 gets this far.
    if (response.status < 200 || response.status >= 300) {
        response.error = "the server answered HTTP " + std::to_string(response.status);
        response.body.clear();
        return response;
    }
    response.ok = true;
    return response;
}

} // namespace sdk
