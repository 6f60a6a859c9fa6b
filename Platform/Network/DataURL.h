#pragma once

#include <optional>
#include <string>
#include <string_view>

// The bytes of a "data:" URL: "data:[media type][;base64],payload", the payload percent-decoded,
// or base64-decoded with ";base64". None for text that is no data URL or a damaged payload.
std::optional<std::string> DecodeDataURL(std::string_view url);
