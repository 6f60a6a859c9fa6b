#include "Platform/Network/URLText.h"

#include <algorithm>
#include <cctype>

#include "Runtime/Utilities/Word.h"

namespace
{
std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The authority's bounds: after "scheme://", up to the first '/', '?' or '#'.
bool FindAuthority(std::string_view url, size_t& begin, size_t& end)
{
    const size_t separator = url.find("://");
    if (separator == std::string_view::npos || GetURLScheme(url).empty())
        return false;
    begin = separator + 3;
    end = url.find_first_of("/?#", begin);
    if (end == std::string_view::npos)
        end = url.size();
    return true;
}

std::string_view HostPort(std::string_view url)
{
    size_t begin = 0;
    size_t end = 0;
    if (!FindAuthority(url, begin, end))
        return std::string_view();
    std::string_view authority = url.substr(begin, end - begin);
    const size_t at = authority.rfind('@');
    return at == std::string_view::npos ? authority : authority.substr(at + 1);
}

void SplitHostPort(std::string_view hostPort, std::string_view& host, std::string_view& port)
{
    size_t colon = std::string_view::npos;
    if (!hostPort.empty() && hostPort.front() == '[')
    {
        const size_t close = hostPort.find(']');
        if (close != std::string_view::npos && close + 1 < hostPort.size() && hostPort[close + 1] == ':')
            colon = close + 1;
    }
    else
        colon = hostPort.rfind(':');
    host = colon == std::string_view::npos ? hostPort : hostPort.substr(0, colon);
    port = colon == std::string_view::npos ? std::string_view() : hostPort.substr(colon + 1);
}
}

std::optional<std::string> PercentDecode(std::string_view text, PercentEscapes escapes)
{
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '%')
        {
            decoded.push_back(text[i]);
            continue;
        }
        if (i + 2 < text.size() && HexDigitValue(text[i + 1]) >= 0 && HexDigitValue(text[i + 2]) >= 0)
        {
            decoded.push_back(static_cast<char>(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2])));
            i += 2;
        }
        else if (escapes == PercentEscapes::kStrict)
            return std::nullopt;
        else
            decoded.push_back(text[i]);
    }
    return decoded;
}

std::string GetURLScheme(std::string_view url)
{
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0])))
        return std::string();
    for (size_t i = 1; i < colon; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return std::string();
    }
    return Lower(url.substr(0, colon));
}

URLWithoutUserInfo SplitURLUserInfo(std::string_view url)
{
    URLWithoutUserInfo split;
    split.url = std::string(url);
    size_t begin = 0;
    size_t end = 0;
    if (!FindAuthority(url, begin, end))
        return split;
    const std::string_view authority = url.substr(begin, end - begin);
    const size_t at = authority.rfind('@');
    if (at == std::string_view::npos)
        return split;
    const std::string_view userInfo = authority.substr(0, at);
    const size_t colon = userInfo.find(':');
    split.user = *PercentDecode(userInfo.substr(0, colon), PercentEscapes::kLenient);
    if (colon != std::string_view::npos)
        split.password = *PercentDecode(userInfo.substr(colon + 1), PercentEscapes::kLenient);
    split.hasUser = true;
    split.url = std::string(url.substr(0, begin)) + std::string(url.substr(begin + at + 1));
    return split;
}

std::string GetURLOrigin(std::string_view url)
{
    const std::string scheme = GetURLScheme(url);
    const std::string_view hostPort = HostPort(url);
    if (hostPort.empty())
        return std::string();
    std::string_view host;
    std::string_view port;
    SplitHostPort(hostPort, host, port);
    std::string portText(port);
    if (portText.empty())
        portText = scheme == "https" ? "443" : scheme == "http" ? "80" : "";
    return scheme + "://" + Lower(host) + ":" + portText;
}

bool IsLoopbackURL(std::string_view url)
{
    std::string_view host;
    std::string_view port;
    SplitHostPort(HostPort(url), host, port);
    const std::string name = Lower(host);
    if (name == "localhost" || name == "[::1]")
        return true;
    // A dotted IPv4 address in 127.0.0.0/8.
    return name.rfind("127.", 0) == 0 && name.find_first_not_of("0123456789.") == std::string::npos &&
           std::count(name.begin(), name.end(), '.') == 3;
}
