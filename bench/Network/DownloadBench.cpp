/*
 * Downloads the same 64 MiB body from a local HTTP server in two ways and reports bytes per
 * second: through the engine's download object driven by a run loop, and through libcurl's
 * blocking easy interface. Both check the received size, so a failed transfer is reported as an
 * error and not as a fast run.
 */
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <string>

#include "Classes/Web/iPhoneWWW.h"
#include "Platform/Application/RunLoop.h"
#include "Platform/Network/ConnectionService.h"
#include "Support/LoopbackHTTPServer.h"

namespace
{
constexpr size_t kBodySize = 64u * 1024u * 1024u;

LoopbackHTTPServer& Server()
{
    // Made on the first call and kept until the process ends; it is not deleted, so no static
    // destructor tears it down.
    static LoopbackHTTPServer* server = [] {
        LoopbackHTTPServer* made = new LoopbackHTTPServer();
        LoopbackRoute route;
        route.body.assign(kBodySize, 'b');
        made->Route("/big", std::move(route));
        return made;
    }();
    return *server;
}

size_t Append(char* data, size_t size, size_t count, void* buffer)
{
    static_cast<std::string*>(buffer)->append(data, size * count);
    // libcurl takes any value other than the number of bytes offered as a write error and ends the
    // transfer.
    return size * count;
}

void BM_TransportDownload(benchmark::State& state)
{
    const std::string url = Server().URL("/big");
    RunLoop loop(kRunLoopRealTime);
    ConnectionService service(loop);
    // Shared before the first download is created and withdrawn after the loop, before the local
    // service is destroyed, so the shared pointer never outlives it.
    ConnectionService::SetShared(&service);
    for (auto _ : state)
    {
        iPhoneWWW* download = new iPhoneWWW(url.c_str(), nullptr, 0, WWWRequestHeaders());
        // Also ends when the loop has nothing left to run, so a download that stops early reaches
        // the size check and does not spin here.
        while (!download->IsDone() && loop.HasScheduledWork())
            loop.RunTurn();
        if (download->GetSize() != static_cast<int>(kBodySize))
            state.SkipWithError("short download");
        download->Release();
    }
    ConnectionService::SetShared(nullptr);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBodySize));
}

void BM_EasyInterfaceDownload(benchmark::State& state)
{
    const std::string url = Server().URL("/big");
    for (auto _ : state)
    {
        std::string buffer;
        // Reserved in full, so appending does not reallocate and copy during the transfer. The
        // easy handle is new each time too, so its setup and connection are measured.
        buffer.reserve(kBodySize);
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Append);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &buffer);
        curl_easy_perform(easy);
        curl_easy_cleanup(easy);
        if (buffer.size() != kBodySize)
            state.SkipWithError("short download");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBodySize));
}
}

// Measured by wall clock, because time spent waiting for data does not show up as CPU time of this
// thread.
BENCHMARK(BM_TransportDownload)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EasyInterfaceDownload)->Unit(benchmark::kMillisecond)->UseRealTime();
