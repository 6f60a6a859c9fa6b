#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <type_traits>

// The player runs once per process: its clean-up at the end cannot be undone. A benchmark that
// runs it more than once (each repetition, or each side of a comparison) runs every run in a
// child process of its own, forked before the parent has started any of the engine. The child
// starts from the figures it is given (what the run is to do, if anything), fills them and returns
// the player's exit status; figures and status come back through a pipe as bytes, so the figures
// are plain data.
template <typename Figures>
struct PlayerProcessResult
{
    bool ran = false;  // the child ran to its end and handed its figures back
    int status = -1;   // the player's exit status
    Figures figures{};
};

template <typename Figures>
PlayerProcessResult<Figures> RunInPlayerProcess(int (*run)(Figures& figures), const Figures& start = Figures())
{
    static_assert(std::is_trivially_copyable<Figures>::value, "figures cross the pipe as bytes");
    PlayerProcessResult<Figures> result;
    int ends[2];
    if (pipe(ends) != 0)
        return result;
    const pid_t child = fork();
    if (child == 0)
    {
        close(ends[0]);
        PlayerProcessResult<Figures> own;
        own.figures = start;
        own.status = run(own.figures);
        own.ran = true;
        const bool written = write(ends[1], &own, sizeof(own)) == static_cast<ssize_t>(sizeof(own));
        _exit(written ? 0 : 1);
    }
    close(ends[1]);
    const bool read = child > 0 && ::read(ends[0], &result, sizeof(result)) == static_cast<ssize_t>(sizeof(result));
    close(ends[0]);
    int exitStatus = 0;
    if (child > 0)
        waitpid(child, &exitStatus, 0);
    if (!read)
        result = PlayerProcessResult<Figures>();
    return result;
}
