/*
 * Reads a movie's frames one by one, driven by a status that starts as unknown. StartReading opens
 * the file and finds the first frame, and each CopyNextSampleBuffer call hands out one frame until
 * the status becomes completed or failed. The output and the time range must be set before
 * StartReading.
 */
#include "Platform/Media/AssetReader.h"

std::unique_ptr<AssetReader> AssetReader::Create(const std::shared_ptr<MovieAsset>& asset, std::string* error)
{
    // Only the kind of URL is checked here; StartReading opens the file.
    if (asset == nullptr || !asset->URL().IsFileURL())
    {
        if (error != nullptr)
            *error = "The asset is not a local file";
        return nullptr;
    }
    std::unique_ptr<AssetReader> reader(new AssetReader());
    reader->m_Asset = asset;
    return reader;
}

void AssetReader::SetTimeRange(const MediaTime& start, const MediaTime& duration)
{
    // The start picks the first frame in StartReading; start plus duration is the end tested for
    // every frame. An invalid duration means no end.
    m_Start = start;
    m_RangeDuration = duration;
}

bool AssetReader::StartReading()
{
    // A repeated start while reading succeeds and keeps the position. A reader that has completed,
    // failed or been cancelled cannot be restarted.
    if (m_Status != kAssetReaderUnknown)
        return m_Status == kAssetReaderReading;
    if (!m_HasOutput)
    {
        m_Error = "The reader has no output";
        m_Status = kAssetReaderFailed;
        return false;
    }
    if (!m_File.Open(m_Asset->URL().path))
    {
        m_Error = "The movie file cannot be read";
        m_Status = kAssetReaderFailed;
        return false;
    }
    const MediaTime frame = m_Asset->FrameDuration();
    // The first frame shown at or after the start of the range.
    m_NextFrame = 0;
    // With frames of 1/30 s and a start of 1/10 s, frames 0 to 2 are skipped and frame 3, at
    // exactly 3/30 s, is the first.
    while (m_NextFrame < m_File.FrameCount() &&
           MediaTimeMake(frame.value * m_NextFrame, frame.timescale) < m_Start)
        ++m_NextFrame;
    m_Status = kAssetReaderReading;
    return true;
}

void AssetReader::CancelReading()
{
    // Completed and failed readers keep their status.
    if (m_Status == kAssetReaderReading || m_Status == kAssetReaderUnknown)
        m_Status = kAssetReaderCancelled;
}

bool AssetReader::CopyNextSampleBuffer(SampleBuffer& sample)
{
    if (m_Status != kAssetReaderReading)
        return false;
    const MediaTime frame = m_Asset->FrameDuration();
    const MediaTime time = MediaTimeMake(frame.value * m_NextFrame, frame.timescale);
    // The end is exclusive: a range of 1/10 s from zero at 30 frames a second gives frames 0, 1
    // and 2.
    const bool pastRange = m_RangeDuration.IsValid() && !(time < MediaTimeAdd(m_Start, m_RangeDuration));
    if (m_NextFrame >= m_File.FrameCount() || pastRange)
    {
        m_Status = kAssetReaderCompleted;
        return false;
    }
    sample.image = m_File.ReadFrame(m_NextFrame);
    if (sample.image == nullptr)
    {
        m_Error = "A frame of the movie cannot be read";
        m_Status = kAssetReaderFailed;
        return false;
    }
    sample.presentationTime = time;
    ++m_NextFrame;
    return true;
}
