#pragma once

#include <GLES2/gl2.h>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Movies/CMVideoSampling.h"
#include "Platform/Display/View.h"
#include "Platform/Media/AssetReader.h"
#include "Platform/Media/MediaTime.h"
#include "Platform/Media/MediaURL.h"
#include "Platform/Media/MoviePlayer.h"

class VideoPlayerDelegate
{
public:
    virtual void onPlayerReady() = 0;
    virtual void onPlayerDidFinishPlayingVideo() = 0;

protected:
    ~VideoPlayerDelegate() = default;
};

// A view that shows a player's movie.
class VideoPlayerView : public View
{
public:
    using View::View;
    ~VideoPlayerView() override { SetPlayer(nullptr); }

    MoviePlayer* GetPlayer() const { return m_Player; }
    void SetPlayer(MoviePlayer* player) { m_Player = player; }

private:
    MoviePlayer* m_Player = nullptr;
};

struct VideoSize
{
    float width = 0.0f;
    float height = 0.0f;
};

// Plays a movie into a view or, frame by frame, into a GL texture. Loading is asynchronous:
// the delegate hears onPlayerReady once the item is ready and the player has it, and
// onPlayerDidFinishPlayingVideo at the end. Errors are printed as "[category]Error: text".
// Main thread only.
class VideoPlayer
{
public:
    VideoPlayer();
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    VideoPlayerDelegate* delegate = nullptr;  // not owned

    static bool CanPlayToTexture(const MediaURL& url);
    bool loadVideo(const MediaURL& url);
    bool playToView(VideoPlayerView* view);
    bool playToTexture();
    bool readyToPlay() const { return _playerReady; }
    bool isPlaying() const;
    void pause();
    void resume();
    void rewind();
    void seekTo(float seconds);
    void seekToTimestamp(const MediaTime& time);
    // The GL texture of the frame shown at the player's time; 0 without a reader or once its
    // frames run out.
    GLuint curFrameTexture();
    VideoSize videoSize() const { return _videoSize; }
    MediaTime duration() const { return _duration; }
    float durationSeconds() const;
    bool setAudioVolume(float volume);
    void unloadPlayer();

private:
    enum ObservationContext
    {
        kStatusContext = 1,
        kCurrentItemContext = 2
    };

    void prepareAsset(const std::shared_ptr<MovieAsset>& asset, const std::vector<std::string>& keys);
    bool _play(VideoPlayerView* view);
    void prepareReader();
    void playerItemDidReachEnd();
    void observeStatus(PlayerItemStatus status);
    void observeCurrentItem(const std::shared_ptr<PlayerItem>& item);
    void reportReadiness();
    void cleanupCVTextureCache();
    void cleanupAssetReader();
    void cleanupPlayer();
    static void reportError(const std::string& description, const std::string& reason, const char* category);
    static void reportErrorWithString(const char* text, const char* category);

    std::shared_ptr<PlayerItem> _playerItem;
    std::unique_ptr<MoviePlayer> _player;
    std::unique_ptr<AssetReader> _reader;
    SampleBuffer _cmSampleBuffer;
    CMVideoSampling _videoSampling;
    MediaTime _duration;
    MediaTime _curTime;
    MediaTime _curFrameTimestamp;
    MediaTime _lastFrameTimestamp;
    VideoSize _videoSize;
    bool _playerReady = false;
    bool _assetReady = false;
    bool _itemReady = false;

    int _statusObservation = 0;
    int _endObservation = 0;
    int _itemObservation = 0;
    // Completions that arrive after the player is gone find this expired.
    std::shared_ptr<VideoPlayer*> _alive;
};
