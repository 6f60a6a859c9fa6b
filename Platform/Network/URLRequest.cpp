#include "Platform/Network/URLRequest.h"

#include <strings.h>

const std::string* FindHTTPHeader(const HTTPHeaderList& headers, const std::string& name)
{
    for (const auto& header : headers)
        if (strcasecmp(header.first.c_str(), name.c_str()) == 0)
            return &header.second;
    return nullptr;
}
