#include "Tools/DataBuilder/SkinnedMeshDescription.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "Runtime/Utilities/Word.h"

namespace SkinnedMeshLineParsing
{
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// The words of the text, split at blanks.
std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < text.size())
    {
        while (at < text.size() && IsBlank(text[at]))
            ++at;
        size_t end = at;
        while (end < text.size() && !IsBlank(text[end]))
            ++end;
        if (end > at)
            words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// Every word a finite number; false for any other word.
bool ParseNumbers(const std::vector<std::string_view>& words, size_t first, std::vector<float>& numbers)
{
    for (size_t i = first; i < words.size(); ++i)
    {
        float value = 0.0f;
        const auto [end, error] = std::from_chars(words[i].data(), words[i].data() + words[i].size(), value);
        if (error != std::errc() || end != words[i].data() + words[i].size() || !std::isfinite(value))
            return false;
        numbers.push_back(value);
    }
    return true;
}

bool IsIndex(float value)
{
    return value >= 0.0f && value <= 65535.0f && value == std::floor(value);
}

bool ParseBone(std::string_view argument, BundleSkinnedMesh& mesh, EngineString& fault)
{
    const std::vector<std::string_view> words = Words(argument);
    std::vector<float> numbers;
    if (words.empty() || !ParseNumbers(words, 1, numbers) || (numbers.size() != 3 && numbers.size() != 7))
    {
        fault = "'meshbone' needs a path and a position (x y z), and optionally a rotation (x y z w)";
        return false;
    }
    BundleMeshBone& bone = mesh.bones.emplace_back();
    bone.path = EngineString(words[0].data(), words[0].size());
    bone.position = Vector3f(numbers[0], numbers[1], numbers[2]);
    if (numbers.size() == 7)
    {
        const float length = std::sqrt(numbers[3] * numbers[3] + numbers[4] * numbers[4] + numbers[5] * numbers[5] + numbers[6] * numbers[6]);
        if (length < 1e-6f)
        {
            mesh.bones.pop_back();
            fault = "the rotation of a 'meshbone' line must not be zero";
            return false;
        }
        bone.rotation = Quaternionf(numbers[3] / length, numbers[4] / length, numbers[5] / length, numbers[6] / length);
    }
    return true;
}

bool ParseVertex(std::string_view argument, BundleSkinnedMesh& mesh, EngineString& fault)
{
    std::vector<float> numbers;
    const bool parsed = ParseNumbers(Words(argument), 0, numbers);
    const size_t count = numbers.size();
    if (!parsed || count < 5 || count > 11 || count % 2 == 0)
    {
        fault = "'meshvertex' needs a position (x y z) and one to four pairs of a bone index and a weight";
        return false;
    }
    std::pair<float, int> influences[4] = {};
    float sum = 0.0f;
    const size_t pairs = (count - 3) / 2;
    for (size_t p = 0; p < pairs; ++p)
    {
        const float bone = numbers[3 + 2 * p];
        const float weight = numbers[4 + 2 * p];
        if (!IsIndex(bone) || weight < 0.0f)
        {
            fault = "a bone of a 'meshvertex' line must be a whole number from 0, its weight at least 0";
            return false;
        }
        influences[p] = {weight, static_cast<int>(bone)};
        sum += weight;
    }
    if (sum <= 0.0f)
    {
        fault = "the weights of a 'meshvertex' line must not all be 0";
        return false;
    }
    std::stable_sort(influences, influences + pairs, [](const auto& a, const auto& b) { return a.first > b.first; });
    BundleMeshVertex& vertex = mesh.vertices.emplace_back();
    vertex.position = Vector3f(numbers[0], numbers[1], numbers[2]);
    for (size_t p = 0; p < pairs; ++p)
    {
        vertex.bones[p] = influences[p].second;
        vertex.weights[p] = influences[p].first / sum;
    }
    return true;
}

bool ParseTriangle(std::string_view argument, BundleSkinnedMesh& mesh, EngineString& fault)
{
    std::vector<float> numbers;
    if (!ParseNumbers(Words(argument), 0, numbers) || numbers.size() != 3 || !std::all_of(numbers.begin(), numbers.end(), IsIndex))
    {
        fault = "'meshtriangle' needs three vertex indices";
        return false;
    }
    for (const float index : numbers)
        mesh.triangles.push_back(static_cast<uint32_t>(index));
    return true;
}
}

bool IsSkinnedMeshKeyword(std::string_view keyword)
{
    return keyword == "skinnedmesh" || keyword == "meshbone" || keyword == "meshvertex" || keyword == "meshtriangle";
}

bool ParseSkinnedMeshLine(std::string_view keyword, std::string_view argument, BundleSkinnedMeshes& meshes, EngineString& fault)
{
    if (keyword == "skinnedmesh")
    {
        meshes.emplace_back().name = EngineString(argument.data(), argument.size());
        return true;
    }
    if (meshes.empty())
    {
        fault = FormatString("a '%s' line must follow a 'skinnedmesh' line", EngineString(keyword.data(), keyword.size()).c_str());
        return false;
    }
    BundleSkinnedMesh& mesh = meshes.back();
    if (keyword == "meshbone")
        return SkinnedMeshLineParsing::ParseBone(argument, mesh, fault);
    if (keyword == "meshvertex")
        return SkinnedMeshLineParsing::ParseVertex(argument, mesh, fault);
    return SkinnedMeshLineParsing::ParseTriangle(argument, mesh, fault);
}
