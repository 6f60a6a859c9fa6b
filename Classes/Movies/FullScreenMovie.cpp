/*
 * Turns a movie request into a checked media location and hands it to MoviePlayerContext.
 * PlayMovie checks the mode numbers and decides whether the text is a URL; PlayFullScreenMovie
 * puts the raw folder before relative names and has MovieURL resolve them. A refusal travels back
 * as an empty MediaURL, which becomes false for the caller. No state is kept here:
 * MoviePlayerContext knows whether a movie plays.
 */
#include "Classes/Movies/FullScreenMovie.h"

#include <filesystem>
#include <sys/stat.h>

#include "Classes/Input/Keyboard.h"
#include "Classes/Movies/MoviePlayerContext.h"
#include "Runtime/Files/SystemFolders.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr const char kRawFolder[] = "Data/Raw";

bool IsRegularFile(const std::string& path)
{
    // stat follows symbolic links, so a link to a regular file passes, while a folder or a missing
    // path fails.
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

MediaURL Refuse(const std::string& path, const char* why)
{
    ErrorString(FormatString("The movie '%s' is refused: %s", path.c_str(), why).c_str());
    return MediaURL();
}

MediaURL LocalMovie(const std::string& displayName, const std::string& filePath)
{
    if (!IsRegularFile(filePath))
        return Refuse(displayName, "not a regular file");
    return MediaURLWithFilePath(filePath);
}
}

MovieControlStyle MovieControlStyleForMode(FullScreenMovieControlMode controlMode)
{
    switch (controlMode)
    {
    case kMovieControlModeFull: return kMovieControlStyleFullscreen;
    case kMovieControlModeMinimal: return kMovieControlStyleEmbedded;
    // The cancel-on-input and hidden modes both end here; what sets them apart is the cancel flag
    // that PlayFullScreenMovie passes on.
    default: return kMovieControlStyleNone;
    }
}

MediaURL MovieURL(const std::string& moviePath, bool isURL)
{
    if (isURL)
    {
        const MediaURL url = MediaURLWithString(moviePath);
        if (url.IsFileURL())
            return LocalMovie(moviePath, url.path);
        if (url.scheme != "http" && url.scheme != "https")
            return Refuse(moviePath, "only file, http and https URLs are played");
        return url;
    }
    if (!moviePath.empty() && moviePath[0] == '/')
        return LocalMovie(moviePath, moviePath);
    // A relative name must stay inside the raw folder once "." and ".." are resolved.
    const std::filesystem::path normal = std::filesystem::path(moviePath).lexically_normal();
    // "Data/Raw/a/../b.mp4" is by now "Data/Raw/b.mp4" and gives "b.mp4", which passes.
    // "Data/Raw/../x.mp4" is "Data/x.mp4" and gives "../x.mp4", which is refused. A result of "."
    // is the raw folder itself.
    const std::filesystem::path inside = normal.lexically_relative(kRawFolder);
    if (inside.empty() || *inside.begin() == ".." || *inside.begin() == ".")
        return Refuse(moviePath, "the name leaves the raw folder");
    return LocalMovie(moviePath, (std::filesystem::path(GetBundlePath().c_str()) / normal).string());
}

bool PlayFullScreenMovie(const std::string& path, const MovieColorBytes& color, FullScreenMovieControlMode controlMode,
                         MovieScalingMode scalingMode, bool isURL)
{
    if (MoviePlayerContext::isPlaying() || path.empty())
        return false;
    const std::string moviePath = isURL || path[0] == '/' ? path : std::string(kRawFolder) + "/" + path;
    const MediaURL url = MovieURL(moviePath, isURL);
    // MovieURL has already logged the reason.
    if (url.IsEmpty())
        return false;
    // A streamed movie has no length the player can reach, so it would keep the engine paused
    // for good: only movie files play over the whole screen.
    if (!url.IsFileURL())
    {
        Refuse(path, "streamed movies cannot play full screen, only movie files");
        return false;
    }
    // Comes after the last refusal, so a refused request leaves the keyboard as it was.
    HideKeyboard();
    const ColorRGBAf background(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
    // The context gets the caller's own path as its name, without the raw folder, so later errors
    // show the text that was asked for.
    MoviePlayerContext::initAndPlay(url, path, background, MovieControlStyleForMode(controlMode), scalingMode,
                                    controlMode == kMovieControlModeCancelOnInput);
    return true;
}

bool PlayMovie(const std::string& path, const MovieColorBytes& color, FullScreenMovieControlMode controlMode,
               MovieScalingMode scalingMode)
{
    if (controlMode < kMovieControlModeFull || controlMode > kMovieControlModeHidden ||
        scalingMode < kMovieScalingModeNone || scalingMode > kMovieScalingModeFill)
    {
        ErrorString(FormatString("The movie '%s' is refused: control mode %d and scaling mode %d must be 0 to 3",
                                 path.c_str(), static_cast<int>(controlMode), static_cast<int>(scalingMode))
                        .c_str());
        return false;
    }
    return PlayFullScreenMovie(path, color, controlMode, scalingMode, path.find("://") != std::string::npos);
}


void StopFullScreenMovie()
{
    // The context is current from initAndPlay on, so this also stops a movie whose start is still
    // waiting in the main queue.
    if (MoviePlayerContext* context = MoviePlayerContext::currentPlayingContext())
        context->stop();
}
