#pragma once

#include <memory>

#include "Platform/Media/AssetReader.h"
#include "Platform/Media/MediaTime.h"
#include "Platform/Media/MovieAsset.h"
#include "Platform/Media/PixelBuffer.h"

// The frame a local movie shows at a time of its playback: the frames are decoded forward as the
// time passes them, and a time before the frame shown reads the movie again from its start. Main
// thread only.
class MovieFrameReader
{
public:
    explicit MovieFrameReader(std::shared_ptr<MovieAsset> asset) : m_Asset(std::move(asset)) {}

    // The last frame whose presentation time is not after `time`; null before the first frame and
    // for a movie that cannot be read. `changed` tells whether another frame than the one the
    // call before gave is shown now.
    const SampleBuffer* FrameAt(const MediaTime& time, bool& changed);

private:
    bool StartReading();

    std::shared_ptr<MovieAsset> m_Asset;
    std::unique_ptr<AssetReader> m_Reader;
    bool m_Failed = false;
    SampleBuffer m_Shown;
    bool m_HasShown = false;
    // Read ahead: the frame after the one shown, once the reader gave one.
    SampleBuffer m_Next;
    bool m_HasNext = false;
};
