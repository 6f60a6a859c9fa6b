#include "Platform/CrashReports/CrashReporter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "Platform/CrashReports/CrashReportFormat.h"

namespace
{
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};
constexpr size_t kSignalCount = sizeof(kFatalSignals) / sizeof(kFatalSignals[0]);
constexpr size_t kPathCapacity = 4096;
constexpr size_t kAlternateStackSize = 64 * 1024;

char s_Folder[kPathCapacity];
size_t s_FolderLength = 0;
bool s_Installed = false;
struct sigaction s_Previous[kSignalCount];
alignas(16) char s_AlternateStack[kAlternateStackSize];

// Decimal digits of a non-negative value at the end of the buffer; returns where they start.
char* FormatDecimal(uint64_t value, char* end)
{
    char* at = end;
    do
    {
        *--at = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return at;
}

void Append(char* buffer, size_t& length, const char* text, size_t count)
{
    if (length + count >= kPathCapacity + 64)
        return;
    std::memcpy(buffer + length, text, count);
    length += count;
}

void WriteAll(int descriptor, const void* bytes, size_t length)
{
    const char* at = static_cast<const char*>(bytes);
    while (length > 0)
    {
        const ssize_t written = write(descriptor, at, length);
        if (written <= 0)
            return;
        at += written;
        length -= static_cast<size_t>(written);
    }
}

// The folder and every missing folder above it, with one mkdir a level.
void MakeFolders()
{
    char prefix[kPathCapacity];
    std::memcpy(prefix, s_Folder, s_FolderLength + 1);
    for (size_t i = 1; i < s_FolderLength; ++i)
    {
        if (prefix[i] != '/')
            continue;
        prefix[i] = '\0';
        mkdir(prefix, 0755);
        prefix[i] = '/';
    }
    mkdir(prefix, 0755);
}

void OnFatalSignal(int signal, siginfo_t*, void*)
{
    timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    void* frames[kCrashReportMaxFrames];
    const int frameCount = backtrace(frames, static_cast<int>(kCrashReportMaxFrames));

    MakeFolders();
    char path[kPathCapacity + 64];
    size_t length = 0;
    char digits[24];
    Append(path, length, s_Folder, s_FolderLength);
    Append(path, length, "/crash-", 7);
    const char* seconds = FormatDecimal(static_cast<uint64_t>(now.tv_sec), digits + sizeof(digits));
    Append(path, length, seconds, static_cast<size_t>(digits + sizeof(digits) - seconds));
    Append(path, length, "-", 1);
    const char* process = FormatDecimal(static_cast<uint64_t>(getpid()), digits + sizeof(digits));
    Append(path, length, process, static_cast<size_t>(digits + sizeof(digits) - process));
    Append(path, length, ".tcr", 5);

    const int descriptor = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor >= 0)
    {
        unsigned char header[kCrashReportHeaderSize];
        EncodeCrashReportHeader(header, now.tv_sec, static_cast<uint32_t>(now.tv_nsec), signal, syscall(SYS_gettid),
                                static_cast<uint32_t>(frameCount > 0 ? frameCount : 0));
        WriteAll(descriptor, header, sizeof(header));
        for (int i = 0; i < frameCount; ++i)
        {
            unsigned char frame[8];
            EncodeCrashReportFrame(frame, reinterpret_cast<uintptr_t>(frames[i]));
            WriteAll(descriptor, frame, sizeof(frame));
        }
        close(descriptor);
    }
    // The signal, the report and the stack on the standard error too, for a log that has nothing
    // else of the crash; the symbols are written without allocating.
    char line[kPathCapacity + 128];
    size_t lineLength = 0;
    Append(line, lineLength, "Crashed on signal ", 18);
    const char* number = FormatDecimal(static_cast<uint64_t>(signal), digits + sizeof(digits));
    Append(line, lineLength, number, static_cast<size_t>(digits + sizeof(digits) - number));
    if (descriptor >= 0)
        Append(line, lineLength, "; report ", 9);
    else
        Append(line, lineLength, "; no report could be written to ", 32);
    Append(line, lineLength, path, length - 1); // the path's length counts its terminating zero
    Append(line, lineLength, "\n", 1);
    WriteAll(STDERR_FILENO, line, lineLength);
    if (frameCount > 0)
        backtrace_symbols_fd(frames, frameCount, STDERR_FILENO);
    // Reached through the scripting runtime's handler, which passes on the faults outside managed
    // code, this handler was not reset on entry: the default course is set before the signal
    // goes on to it.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}
}

bool InstallCrashReporter(const char* folder)
{
    const size_t length = folder != nullptr ? std::strlen(folder) : 0;
    if (length == 0 || length >= kPathCapacity)
        return false;
    std::memcpy(s_Folder, folder, length + 1);
    s_FolderLength = length;
    if (s_Installed)
        return true;
    // The unwinder loads its library on first use, which a signal handler must not do.
    void* warm[1];
    backtrace(warm, 1);
    stack_t alternate = {};
    alternate.ss_sp = s_AlternateStack;
    alternate.ss_size = sizeof(s_AlternateStack);
    sigaltstack(&alternate, nullptr);
    struct sigaction action = {};
    action.sa_sigaction = &OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < kSignalCount; ++i)
        if (sigaction(kFatalSignals[i], &action, &s_Previous[i]) != 0)
            return false;
    s_Installed = true;
    return true;
}

void UninstallCrashReporter()
{
    if (!s_Installed)
        return;
    for (size_t i = 0; i < kSignalCount; ++i)
        sigaction(kFatalSignals[i], &s_Previous[i], nullptr);
    s_Installed = false;
}
