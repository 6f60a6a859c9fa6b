/*
 * Resolves a URL into playability, track size and timing. Load does its work once, synchronously
 * on the calling thread; only the completion is posted to the main queue, so the results are set
 * before it runs.
 */
#include "Platform/Media/MovieAsset.h"

#include "Platform/Media/MainQueue.h"
#include "Platform/Media/Y4MReader.h"

namespace
{
bool IsStreamScheme(const std::string& scheme)
{
    return scheme == "http" || scheme == "https";
}
}

std::shared_ptr<MovieAsset> MovieAsset::CreateWithURL(const MediaURL& url)
{
    if (url.IsEmpty())
        return nullptr;
    return std::make_shared<MovieAsset>(url);
}

void MovieAsset::Load()
{
    if (m_Loaded)
        return;
    m_Loaded = true;
    if (IsStreamScheme(m_URL.scheme))
    {
        m_Playable = true;
        return;
    }
    if (!m_URL.IsFileURL())
        return;
    Y4MReader reader;
    // A file with a good header but no frames opens, yet stays unplayable.
    if (!reader.Open(m_URL.path) || reader.FrameCount() == 0)
        return;
    const Y4MHeader& header = reader.Header();
    MediaVideoTrack track;
    track.naturalWidth = static_cast<float>(header.width);
    track.naturalHeight = static_cast<float>(header.height);
    m_VideoTracks.push_back(track);
    m_FrameCount = reader.FrameCount();
    // 60 frames at 30000:1001 give 60 * 1001 = 60060 over 30000, or 2.002 seconds. Widening first
    // keeps the product from overflowing an int.
    m_Duration = MediaTimeMake(static_cast<int64_t>(m_FrameCount) * header.rateDenominator, header.rateNumerator);
    m_FrameDuration = MediaTimeMake(header.rateDenominator, header.rateNumerator);
    m_Playable = true;
}

void MovieAsset::LoadValuesAsynchronously(const std::vector<std::string>&, std::function<void()> completion)
{
    Load();
    std::shared_ptr<MovieAsset> self = shared_from_this();
    // The captured self keeps the asset alive until the completion has run.
    MediaMainQueue::Get().Post([self, completion]() { completion(); });
}

MediaKeyStatus MovieAsset::StatusOfValue(const std::string& key, std::string* error) const
{
    if (!m_Loaded)
        return kMediaKeyUnknown;
    // Loaded means that loading was tried; IsPlayable tells whether it succeeded.
    if (key == "tracks" || key == "playable" || key == "duration")
        return kMediaKeyLoaded;
    if (error != nullptr)
        *error = "The requested value \"" + key + "\" is unknown";
    return kMediaKeyFailed;
}
