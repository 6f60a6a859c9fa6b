#pragma once

#include <string>

// A failed request: the domain the code belongs to, the code and a text for people.
struct SocialError
{
    std::string domain;
    int code = 0;
    std::string description;
};

// The domain of the service's own errors.
inline constexpr const char* kSocialErrorDomain = "GKErrorDomain";

// The codes of the service's own errors.
enum SocialErrorCode
{
    kSocialErrorUnknown = 1,
    kSocialErrorNotAuthenticated = 6,
    // The player has no photo (or the description no image).
    kSocialErrorNoPhoto = 3
};
