#pragma once

#include <memory>
#include <string>

#include "Platform/Media/MovieAsset.h"
#include "Platform/Media/PixelBuffer.h"
#include "Platform/Media/Y4MReader.h"

enum AssetReaderStatus
{
    kAssetReaderUnknown = 0,
    kAssetReaderReading = 1,
    kAssetReaderCompleted = 2,
    kAssetReaderFailed = 3,
    kAssetReaderCancelled = 4
};

// Hands out the frames of a local movie's video track in order, as BGRA sample buffers stamped
// with their presentation times, within the reader's time range.
class AssetReader
{
public:
    // Null, with the error text set, for an asset that is not a local readable movie.
    static std::unique_ptr<AssetReader> Create(const std::shared_ptr<MovieAsset>& asset, std::string* error);

    void SetTimeRange(const MediaTime& start, const MediaTime& duration);
    // One video track output, BGRA only.
    bool CanAddVideoOutput() const { return !m_HasOutput && !m_Asset->VideoTracks().empty(); }
    void AddVideoOutput() { m_HasOutput = true; }
    bool StartReading();
    void CancelReading();
    AssetReaderStatus Status() const { return m_Status; }
    const std::string& Error() const { return m_Error; }

    // The next frame; false once the range is read (the status then becomes completed).
    bool CopyNextSampleBuffer(SampleBuffer& sample);

private:
    std::shared_ptr<MovieAsset> m_Asset;
    Y4MReader m_File;
    MediaTime m_Start = MediaTimeZero();
    MediaTime m_RangeDuration = MediaTimeInvalid();
    int m_NextFrame = 0;
    bool m_HasOutput = false;
    AssetReaderStatus m_Status = kAssetReaderUnknown;
    std::string m_Error;
};
