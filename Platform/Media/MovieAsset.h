#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Media/MediaTime.h"
#include "Platform/Media/MediaURL.h"

enum MediaKeyStatus
{
    kMediaKeyUnknown = 0,
    kMediaKeyLoading = 1,
    kMediaKeyLoaded = 2,
    kMediaKeyFailed = 3
};

struct MediaVideoTrack
{
    float naturalWidth = 0.0f;
    float naturalHeight = 0.0f;
};

// A movie at a URL. A local ".y4m" file is opened when the asset's values load; its one video
// track has the file's frame size and the asset lasts frame count / frame rate. A streamed URL
// plays to a view only: it has no tracks to read and an unknown (invalid) duration.
class MovieAsset : public std::enable_shared_from_this<MovieAsset>
{
public:
    // Null for an empty URL.
    static std::shared_ptr<MovieAsset> CreateWithURL(const MediaURL& url);

    explicit MovieAsset(const MediaURL& url) : m_URL(url) {}

    const MediaURL& URL() const { return m_URL; }

    // Loads the named values ("tracks", "playable", "duration"), then calls the completion on
    // the media main queue.
    void LoadValuesAsynchronously(const std::vector<std::string>& keys, std::function<void()> completion);
    // The error text is set for a failed value.
    MediaKeyStatus StatusOfValue(const std::string& key, std::string* error) const;

    bool IsPlayable() const { return m_Playable; }
    const std::vector<MediaVideoTrack>& VideoTracks() const { return m_VideoTracks; }
    MediaTime Duration() const { return m_Duration; }
    int FrameCount() const { return m_FrameCount; }
    // Seconds-per-frame as (denominator, numerator) of the file's frame rate.
    MediaTime FrameDuration() const { return m_FrameDuration; }

private:
    void Load();

    MediaURL m_URL;
    bool m_Loaded = false;
    bool m_Playable = false;
    std::vector<MediaVideoTrack> m_VideoTracks;
    MediaTime m_Duration = MediaTimeInvalid();
    MediaTime m_FrameDuration = MediaTimeInvalid();
    int m_FrameCount = 0;
};
