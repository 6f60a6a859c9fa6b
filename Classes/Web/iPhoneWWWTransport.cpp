/*
 * Turns the engine's WWWRequest into a running iPhoneWWW. The transport registers itself as the
 * WWWTransport seam while it lives, and Create converts the request's header text to a map and its
 * post length to an int on the way.
 */
#include "Classes/Web/iPhoneWWWTransport.h"

#include <climits>
#include <string_view>

#include "Classes/Web/iPhoneWWW.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

// "Accept: a:b" gives the name "Accept" and the value "a:b", since only the first colon splits. A
// line starting with a colon has no name and is skipped, and a repeated name keeps its last value.
WWWRequestHeaders ParseWWWRequestHeaders(const char* lines)
{
    WWWRequestHeaders headers;
    if (lines == nullptr)
        return headers;
    std::string_view rest(lines);
    while (!rest.empty())
    {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0)
            continue;
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        headers[std::string(line.substr(0, colon))] = std::string(value);
    }
    return headers;
}

iPhoneWWWTransport::iPhoneWWWTransport()
{
    Seams::Set<WWWTransport>(this);
}

iPhoneWWWTransport::~iPhoneWWWTransport()
{
    // Another transport may have been registered since, and that one must stay.
    if (Seams::Get<WWWTransport>() == this)
        Seams::Set<WWWTransport>(nullptr);
}

WWW* iPhoneWWWTransport::Create(const WWWRequest& request)
{
    // iPhoneWWW takes the length as an int, so a larger one could not survive the cast below.
    if (request.postLength > static_cast<size_t>(INT_MAX))
    {
        ErrorString("The post data of a download is larger than 2147483647 bytes");
        return nullptr;
    }
    return new iPhoneWWW(request.url, reinterpret_cast<const char*>(request.postData),
                         request.postData != nullptr ? static_cast<int>(request.postLength) : 0,
                         ParseWWWRequestHeaders(request.headers), request.cache, request.cacheVersion, request.crc);
}
