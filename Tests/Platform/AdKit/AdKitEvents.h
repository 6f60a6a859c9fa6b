#pragma once

#include <string>
#include <vector>

#include "Platform/AdKit/AdService.h"

// The events the kit's clients sent, as "receiver.message(argument)" or "receiver.message".
class AdKitEvents
{
public:
    static void Record(const AdKit::AdEvent& event)
    {
        std::string line = std::string(event.receiver.c_str()) + "." + event.message.c_str();
        if (event.hasArgument)
            line += "(" + std::string(event.argument.c_str()) + ")";
        Lines().push_back(line);
    }

    // The events since the last call.
    static std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(Lines());
        return taken;
    }

private:
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> s_Lines;
        return s_Lines;
    }
};
