/*
 * Plays a movie into a view, or into a GL texture that the caller fetches with curFrameTexture.
 * loadVideo starts an asynchronous load; prepareAsset then builds the item and the player, whose
 * observers lead to onPlayerReady, and playing is refused before that. For textures a separate
 * AssetReader decodes the frames, and curFrameTexture keeps it in step with the player's clock.
 * unloadPlayer releases everything and returns the object to its unloaded state.
 */
#include "Classes/Movies/VideoPlayer.h"

#include <cstdio>

// Load callbacks hold this handle weakly: once the player is destroyed, lock() gives null and the
// callback does nothing.
VideoPlayer::VideoPlayer() : _alive(std::make_shared<VideoPlayer*>(this))
{
    _curTime = _duration = _lastFrameTimestamp = _curFrameTimestamp = MediaTimeZero();
}

VideoPlayer::~VideoPlayer()
{
    unloadPlayer();
}

bool VideoPlayer::CanPlayToTexture(const MediaURL& url)
{
    return url.IsFileURL();
}

void VideoPlayer::reportError(const std::string& description, const std::string& reason, const char* category)
{
    std::printf("[%s]Error: %s\n", category, description.c_str());
    std::printf("%s\n", reason.c_str());
    std::fflush(stdout);
}

void VideoPlayer::reportErrorWithString(const char* text, const char* category)
{
    std::printf("[%s]Error: %s\n", category, text);
    std::fflush(stdout);
}

bool VideoPlayer::loadVideo(const MediaURL& url)
{
    std::shared_ptr<MovieAsset> asset = MovieAsset::CreateWithURL(url);
    if (asset == nullptr)
        return false;
    const std::vector<std::string> keys = {"tracks", "playable"};
    std::weak_ptr<VideoPlayer*> alive = _alive;
    asset->LoadValuesAsynchronously(keys, [alive, asset, keys]() {
        if (std::shared_ptr<VideoPlayer*> self = alive.lock())
            (*self)->prepareAsset(asset, keys);
    });
    // True says only that loading has begun. Later failures are printed by prepareAsset and do not
    // reach the delegate.
    return true;
}

void VideoPlayer::prepareAsset(const std::shared_ptr<MovieAsset>& asset, const std::vector<std::string>& keys)
{
    for (const std::string& key : keys)
    {
        std::string error;
        if (asset->StatusOfValue(key, &error) == kMediaKeyFailed)
        {
            reportError(error, "The value could not be loaded.", "prepareAsset");
            return;
        }
    }
    if (!asset->IsPlayable())
    {
        reportErrorWithString("Item cannot be played", "prepareAsset");
        return;
    }
    // The old item's observers capture this, and their numbers are overwritten below, so they must
    // be removed now.
    if (_playerItem != nullptr)
    {
        _playerItem->RemoveStatusObserver(_statusObservation);
        _playerItem->RemoveEndObserver(_endObservation);
        _playerItem.reset();
    }
    _playerItem = PlayerItem::CreateWithAsset(asset);
    _statusObservation = _playerItem->AddStatusObserver([this](PlayerItemStatus status) { observeStatus(status); }, true);
    _endObservation = _playerItem->AddEndObserver([this]() { playerItemDidReachEnd(); });
    if (_player == nullptr)
    {
        _player = std::make_unique<MoviePlayer>(_playerItem);
        _itemObservation =
            _player->AddCurrentItemObserver([this](const std::shared_ptr<PlayerItem>& item) { observeCurrentItem(item); }, true);
    }
    // A player made just above already has this item and is only set to the start; one kept from
    // an earlier load gets its item exchanged.
    if (_player->CurrentItem() != _playerItem)
        _player->ReplaceCurrentItem(_playerItem);
    else
        _player->SeekToTime(MediaTimeZero());
}

void VideoPlayer::observeCurrentItem(const std::shared_ptr<PlayerItem>& item)
{
    if (item == nullptr)
        return;
    _itemReady = true;
    reportReadiness();
}

void VideoPlayer::observeStatus(PlayerItemStatus status)
{
    if (status == kPlayerItemFailed)
    {
        reportError(_playerItem->Error(), "The item failed to load.", "prepareAsset");
        return;
    }
    if (status != kPlayerItemReadyToPlay)
        return;
    const std::shared_ptr<MovieAsset>& asset = _playerItem->Asset();
    // The first video track decides the size, which curFrameTexture later passes on as the frame's
    // width and height.
    if (!asset->VideoTracks().empty())
        _videoSize = VideoSize{asset->VideoTracks()[0].naturalWidth, asset->VideoTracks()[0].naturalHeight};
    _duration = _playerItem->Duration();
    _assetReady = true;
    reportReadiness();
}

void VideoPlayer::reportReadiness()
{
    // The current item and the asset's status are reported by separate observers. Each calls this,
    // so their order does not matter, and the later one passes.
    if (!_itemReady || !_assetReady)
        return;
    _playerReady = true;
    if (delegate != nullptr)
        delegate->onPlayerReady();
}

void VideoPlayer::playerItemDidReachEnd()
{
    if (delegate != nullptr)
        delegate->onPlayerDidFinishPlayingVideo();
}

bool VideoPlayer::_play(VideoPlayerView* view)
{
    if (!_playerReady)
        return false;
    // A view draws the player's picture by itself; without one, a reader has to supply the frames
    // for curFrameTexture.
    if (view != nullptr)
        view->SetPlayer(_player.get());
    else
        prepareReader();
    _lastFrameTimestamp = _curFrameTimestamp = MediaTimeZero();
    _player->Play();
    return true;
}

bool VideoPlayer::playToView(VideoPlayerView* view)
{
    return _play(view);
}

bool VideoPlayer::playToTexture()
{
    return _play(nullptr);
}

void VideoPlayer::prepareReader()
{
    if (!_playerReady)
        return;
    // Each texture playback gets a new reader over the whole duration, so the old one is cancelled
    // first.
    cleanupAssetReader();
    const std::shared_ptr<MovieAsset>& asset = _playerItem->Asset();
    if (!asset->URL().IsFileURL())
    {
        reportErrorWithString("non-file url. no video to texture.", "prepareReader");
        return;
    }
    std::string error;
    _reader = AssetReader::Create(asset, &error);
    if (_reader == nullptr)
    {
        reportError(error, "The reader could not be made.", "prepareReader");
        return;
    }
    _reader->SetTimeRange(MediaTimeZero(), _duration);
    if (!_reader->CanAddVideoOutput())
    {
        reportErrorWithString("canAddOutput returned false", "prepareReader");
        return;
    }
    _reader->AddVideoOutput();
    if (_reader->StartReading())
    {
        // Releases the textures of an earlier playback before the sampling is initialised again.
        cleanupCVTextureCache();
        CMVideoSampling_Initialize(&_videoSampling);
    }
    else
        reportError(_reader->Error(), "The reader could not start.", "prepareReader");
}

GLuint VideoPlayer::curFrameTexture()
{
    if (_reader == nullptr)
        return 0;
    const GLuint last = CMVideoSampling_LastSampledTexture(&_videoSampling);
    const MediaTime now = _player != nullptr ? _player->CurrentTime() : MediaTimeZero();
    // While the clock stands still, repeated calls return the same texture and decode nothing. The
    // same holds once the reader has stopped reading.
    if (now == _curTime || _reader->Status() != kAssetReaderReading)
        return last;
    _curTime = now;
    // Skips frames the clock has passed and stops at the first one after it. With the clock at
    // 0.25 s and frames at 0, 0.1, 0.2 and 0.3 s, all four are read and the last is kept; at 0.28
    // s nothing more is read.
    while (_reader->Status() == kAssetReaderReading && _curFrameTimestamp <= _curTime)
    {
        _cmSampleBuffer = SampleBuffer();
        if (!_reader->CopyNextSampleBuffer(_cmSampleBuffer))
        {
            // No further sample came. The textures are released here, so the caller gets 0 and not
            // the name fetched in last.
            cleanupCVTextureCache();
            return 0;
        }
        _curFrameTimestamp = _cmSampleBuffer.presentationTime;
    }
    // Only a frame newer than the last one sampled is turned into a texture; otherwise the
    // previous texture still fits.
    if (_lastFrameTimestamp < _curFrameTimestamp)
    {
        _lastFrameTimestamp = _curFrameTimestamp;
        return CMVideoSampling_SampleBuffer(&_videoSampling, _cmSampleBuffer, static_cast<int>(_videoSize.width),
                                            static_cast<int>(_videoSize.height));
    }
    return last;
}

bool VideoPlayer::isPlaying() const
{
    // _playerReady is set only after a player exists and is cleared when it is unloaded, so
    // _player needs no test of its own. A rate of 0 means paused.
    return _playerReady && _player->Rate() != 0.0f;
}

void VideoPlayer::pause()
{
    if (_playerReady && _player->Rate() != 0.0f)
        _player->Pause();
}

void VideoPlayer::resume()
{
    if (_playerReady && _player->Rate() == 0.0f)
        _player->Play();
}

void VideoPlayer::rewind()
{
    seekToTimestamp(MediaTimeZero());
}

void VideoPlayer::seekTo(float seconds)
{
    seekToTimestamp(MediaTimeMakeWithSeconds(seconds, 1));
}

void VideoPlayer::seekToTimestamp(const MediaTime& time)
{
    if (_player != nullptr)
        _player->SeekToTime(time);
    // Both stamps take the new time, so a frame read afterwards counts as new only if it lies
    // later than that.
    _lastFrameTimestamp = _curFrameTimestamp = time;
}

float VideoPlayer::durationSeconds() const
{
    // Before the item is ready, or for a time that is not valid, the length is 0.
    if (!_duration.IsValid())
        return 0.0f;
    return static_cast<float>(MediaTimeGetSeconds(_duration));
}

bool VideoPlayer::setAudioVolume(float)
{
    // Our movies carry no audio tracks, so there is no mix to set.
    return _playerReady;
}

void VideoPlayer::cleanupCVTextureCache()
{
    // The sample is let go before the sampling is taken down. unloadPlayer also comes here when no
    // texture playback ever started.
    _cmSampleBuffer = SampleBuffer();
    CMVideoSampling_Uninitialize(&_videoSampling);
}

void VideoPlayer::cleanupAssetReader()
{
    if (_reader != nullptr)
        _reader->CancelReading();
    _reader.reset();
}

void VideoPlayer::cleanupPlayer()
{
    if (_player != nullptr)
    {
        // The observers call back into this object, so they are removed before the player and the
        // item are released.
        if (_player->CurrentItem() != nullptr)
            _player->CurrentItem()->RemoveStatusObserver(_statusObservation);
        _player->RemoveCurrentItemObserver(_itemObservation);
        _player->Pause();
        _player.reset();
    }
    if (_playerItem != nullptr)
    {
        _playerItem->RemoveEndObserver(_endObservation);
        _playerItem->RemoveStatusObserver(_statusObservation);
        _playerItem.reset();
    }
}

void VideoPlayer::unloadPlayer()
{
    // The frame side goes first, then the player and its item. The flags fall last, and playing is
    // refused again until another load has become ready.
    cleanupCVTextureCache();
    cleanupAssetReader();
    cleanupPlayer();
    _videoSize = VideoSize();
    _curTime = _duration = _lastFrameTimestamp = _curFrameTimestamp = MediaTimeZero();
    _playerReady = _assetReady = _itemReady = false;
}
