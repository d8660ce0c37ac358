#pragma once
// A plain HTTP(S) GET through libcurl, for the remote configuration stand-in's fetch.

#include <string>

namespace sdk {

struct HttpResponse {
    bool ok = false;     ///< a 2xx answer arrived in time
    long status = 0;     ///< the HTTP status, 0 when no answer came
    std::string body;
    std::string error;   ///< why not ok, in words
};

/// Blocking; call it from a worker thread. Only http and https are followed (also on
/// redirects, at most 3); a body over 4 MiB is refused.
class HttpClient {
public:
    static HttpResponse Get(const std::string& url, double connectTimeoutSeconds, double totalTimeoutSeconds);
    /// Whether `source` names an http(s) URL rather than a file.
    static bool IsHttpUrl(const std::string& source);
};

} // namespace sdk
