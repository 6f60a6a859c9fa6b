#include "Tools/DataBuilder/BundleDescription.h"

#include "Runtime/Utilities/Word.h"

namespace
{
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

EngineString ToEngineString(std::string_view text)
{
    return EngineString(text.data(), text.size());
}

BundleNames* ListFor(BundleFileDescription& file, std::string_view keyword)
{
    if (keyword == "manager")
        return &file.managers;
    if (keyword == "level")
        return &file.levels;
    if (keyword == "assembly")
        return &file.assemblies;
    if (keyword == "gameobject")
        return &file.gameObjects;
    return nullptr;
}

bool ParseLine(std::string_view line, BundleDescription& description, EngineString& fault)
{
    size_t split = 0;
    while (split < line.size() && !IsBlank(line[split]))
        ++split;
    const std::string_view keyword = line.substr(0, split);
    const std::string_view argument = Trim(line.substr(split));
    if (argument.empty())
    {
        fault = FormatString("'%s' needs an argument", ToEngineString(keyword).c_str());
        return false;
    }
    if (keyword == "file")
    {
        for (const BundleFileDescription& file : description.files)
        {
            if (file.name == argument)
            {
                fault = FormatString("file '%s' is described twice", file.name.c_str());
                return false;
            }
        }
        description.files.emplace_back().name = ToEngineString(argument);
        return true;
    }
    if (description.files.empty())
    {
        fault = "a 'file' line must come first";
        return false;
    }
    BundleNames* list = ListFor(description.files.back(), keyword);
    if (list == nullptr)
    {
        fault = FormatString("unknown keyword '%s'", ToEngineString(keyword).c_str());
        return false;
    }
    list->push_back(ToEngineString(argument));
    return true;
}
}

bool ParseBundleDescription(std::string_view text, BundleDescription& description, EngineString& error)
{
    description.files.clear();
    int lineNumber = 0;
    while (!text.empty())
    {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;

        const size_t comment = line.find('#');
        line = Trim(line.substr(0, comment));
        if (line.empty())
            continue;
        EngineString fault;
        if (!ParseLine(line, description, fault))
        {
            error = FormatString("line %d: %s", lineNumber, fault.c_str());
            return false;
        }
    }
    return true;
}
