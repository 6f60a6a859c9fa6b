/*
 * Writes a material's inputs as a small XML-like text and applies such a text back. Reading isn't
 * real XML parsing: SetPreset walks the text line by line and picks attributes out by search, so
 * it depends on the one-input-per-line layout that GetPreset writes. Inputs that are unknown or
 * don't fit are skipped one by one, and the textures are rebuilt once at the end.
 */
#include "Runtime/Shaders/Procedural/ProceduralPreset.h"

#include <charconv>

#include "Runtime/Shaders/Procedural/ProceduralMaterial.h"
#include "Runtime/Shaders/Procedural/SubstanceSystem.h"

int ParsePresetAttribute(const std::string& name, const std::string& line, std::vector<std::string>& values)
{
    values.clear();
    const size_t at = line.find(name);
    if (at == std::string::npos)
        return 0;
    const std::string rest = line.substr(at + name.size());
    // At least one character must follow the opening quote, so a line cut off right after it
    // counts as having no values.
    if (rest.size() <= 2 || rest[0] != '=' || rest[1] != '"')
        return 0;
    std::string current;
    for (size_t i = 2; i < rest.size() && rest[i] != '"'; ++i)
    {
        if (rest[i] == ',')
        {
            values.push_back(current);
            current.clear();
        }
        else
            current += rest[i];
    }
    // An empty last piece is dropped but an empty middle one is kept: "1,2" gives 2 values, "1,"
    // gives 1, "1,,2" gives 3 and an empty attribute gives 0.
    if (!current.empty())
        values.push_back(current);
    return static_cast<int>(values.size());
}

std::string FormatPresetFloat(float value)
{
    // Large enough for any finite float: 39 digits, a sign, the point and 6 decimals make 47
    // characters. 0.5 becomes "0.500000".
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), static_cast<double>(value),
                                      std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

bool ParsePresetFloat(const std::string& text, float& value)
{
    const char* begin = text.data();
    const char* const end = text.data() + text.size();
    // from_chars accepts neither leading spaces nor a plus sign, so they are stepped over first.
    while (begin < end && (*begin == ' ' || *begin == '+'))
        ++begin;
    return std::from_chars(begin, end, value).ec == std::errc();
}

std::string ProceduralMaterial::GetPreset() const
{
    std::string text = "<sbspresets formatversion=\"1.0\" count=\"1\">\n";
    text += " <sbspreset pkgurl=\"\" description=\"\" label=\"\">\n";
    for (const SubstanceInput& input : m_Inputs)
    {
        text += " <presetinput identifier=\"";
        text += input.name.c_str();
        text += "\" uid=\"" + std::to_string(static_cast<int>(input.internalIdentifier));
        text += "\" type=\"" + std::to_string(input.internalType);
        text += "\" value=\"";
        const int components = SubstanceComponentCount(input.internalType);
        for (int c = 0; c < components; ++c)
        {
            if (c > 0)
                text += ",";
            if (SubstanceIsIntType(input.internalType))
                text += std::to_string(static_cast<int>(input.value.scalar[c]));
            else
                text += FormatPresetFloat(input.value.scalar[c]);
        }
        text += "\"/>\n";
    }
    text += " </sbspreset>\n";
    text += "</sbspresets>\n";
    return text;
}

bool ProceduralMaterial::SetPreset(const std::string& preset)
{
    const size_t firstEnd = preset.find('\n');
    const std::string first = preset.substr(0, firstEnd);
    if (first.find("formatversion=\"1.0\"") == std::string::npos)
        return false;
    size_t at = firstEnd == std::string::npos ? preset.size() : firstEnd + 1;
    std::vector<std::string> values;
    while (at < preset.size())
    {
        const size_t end = preset.find('\n', at);
        const std::string line = preset.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? preset.size() : end + 1;
        if (line.find("/sbspreset") != std::string::npos)
            break;
        if (line.find("presetinput") == std::string::npos)
            continue;
        if (ParsePresetAttribute("identifier", line, values) != 1)
            continue;
        // Copied because the later ParsePresetAttribute calls refill values.
        const std::string name = values[0];
        if (name == "$normalformat" || name == "$outputsize")
            continue;
        // Held to the end of this iteration, so that the input found stays valid through the
        // checks and the change. It is released before RebuildTextures runs.
        Mutex::AutoLock lock(GetSubstanceInputsLock().mutex);
        const SubstanceInput* const input = FindInput(name);
        if (input == nullptr || ParsePresetAttribute("type", line, values) != 1)
            continue;
        int type = 0;
        const std::string& typeText = values[0];
        // The type must be the one the material's own input has; type 5 is refused even when it
        // matches. typeText refers into values, so it has to be read before the next parse clears
        // them.
        if (std::from_chars(typeText.data(), typeText.data() + typeText.size(), type).ec != std::errc() ||
            type != input->internalType || type == 5)
            continue;
        const int components = SubstanceComponentCount(type);
        if (components == 0 || ParsePresetAttribute("value", line, values) != components)
            continue;
        float vector[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        bool read = true;
        // One unreadable component drops the whole input, so a vector is never applied in part.
        for (int c = 0; c < components; ++c)
            read = ParsePresetFloat(values[c], vector[c]) && read;
        if (!read)
            continue;
        SetProceduralVector(name, vector);
    }
    // Reached even when no input was applied; only a wrong first line makes the call fail.
    RebuildTextures();
    return true;
}
