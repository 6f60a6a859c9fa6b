#include "Runtime/Shaders/ShaderProgram.h"

#include <algorithm>
#include <bit>
#include <climits>

namespace ShaderScript
{
namespace
{
const int kMissingKeywordWeight = 16;

int Score(const ShaderKeywordSet& variant, const ShaderKeywordSet& active)
{
    const uint64_t v = variant.GetMask();
    const uint64_t k = active.GetMask();
    return std::popcount(v & k) - kMissingKeywordWeight * std::popcount(v & ~k);
}
}

Program::Program(int capacity)
    : ThreadSharedObject(kMemShader), m_Keywords(kMemShader), m_CachedIndex(-1),
      m_HasPrograms(false), m_HadErrors(false), m_UsesShadowKeywords(false)
{
    m_SubPrograms.reserve(static_cast<size_t>(std::max(capacity, 0)));
    m_Keywords.reserve(static_cast<size_t>(std::max(capacity, 0)));
}

void Program::AddSubProgram(OwnedPtr<SubProgram, kMemShader> subProgram, uint32_t keywordsLow, uint32_t keywordsHigh,
                            bool acceptEveryProgram)
{
    if (subProgram == nullptr)
        return;
    m_HasPrograms = true;
    if (!acceptEveryProgram && !subProgram->IsValid())
    {
        m_HadErrors = true;
        return;
    }
    m_SubPrograms.push_back(std::move(subProgram));
    m_Keywords.push_back(ShaderKeywordSet{keywordsLow, keywordsHigh});
    m_CachedIndex = -1;
}

SubProgram* Program::GetMatchingSubProgram()
{
    const ShaderKeywordSet active = GetActiveShaderKeywords();
    if (m_CachedIndex != -1 && m_CachedKeywords == active)
        return m_SubPrograms[m_CachedIndex].get();
    m_CachedKeywords = active;
    m_CachedIndex = -1;
    int best = INT_MIN;
    for (int index = 0; index < GetSubProgramCount(); ++index)
    {
        const int score = Score(m_Keywords[index], active);
        if (score > best)
        {
            best = score;
            m_CachedIndex = index;
        }
    }
    return m_CachedIndex != -1 ? m_SubPrograms[m_CachedIndex].get() : nullptr;
}

int Program::GetSourceChannels()
{
    int channels = 0;
    for (int index = 0; index < GetSubProgramCount(); ++index)
    {
        const ShaderKeywordSet& keywords = m_Keywords[index];
        if (keywords.IsEnabled(kKeywordShadowsDepth) || keywords.IsEnabled(kKeywordShadowsCube) ||
            keywords.IsEnabled(kKeywordShadowsScreen))
            m_UsesShadowKeywords = true;
        channels |= m_SubPrograms[index]->GetSourceChannels();
    }
    return channels;
}
}
