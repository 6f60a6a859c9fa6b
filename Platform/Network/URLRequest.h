#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

typedef std::vector<std::pair<std::string, std::string>> HTTPHeaderList;

// What a connection asks for. The user and password answer the first Basic challenge of the
// URL's own scheme, host and port, and are never sent before one.
struct URLRequest
{
    std::string method = "GET";
    std::string url;
    HTTPHeaderList headers;  // as given; "Content-Length" is the layer's
    std::string body;
    std::string user;
    std::string password;
    bool hasCredentials = false;
    // A request that receives nothing for this long fails with a timeout error.
    double timeoutSeconds = 60.0;
    // Redirects followed (http and https only) before the transfer fails.
    int maxRedirects = 10;
};

// The final response of a transfer; redirects and answered challenges never show.
struct URLResponse
{
    bool isHTTP = false;
    int status = 0;             // 0 for a response that is not HTTP
    HTTPHeaderList headers;     // in the order the server sent them
    int64_t expectedLength = -1;  // the announced body length, -1 when none is announced
    std::string url;            // where the response came from
};

// The value of the first header of that name (case-insensitive), or null.
const std::string* FindHTTPHeader(const HTTPHeaderList& headers, const std::string& name);
