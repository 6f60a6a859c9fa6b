#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Streaming/FileStream.h"
#include "Runtime/Streaming/WebStreamHeader.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/EngineString.h"

struct WebStreamChunk;

// Reads one packed web stream while it arrives. The owner's thread appends the bytes, which queue
// in 128 KiB chunks (at most kMaxChunksInFlight per stream); the stream's decoder thread parses
// the header from the first chunk, creates the file stream and feeds it; once per frame
// UpdateWebStreams makes the levels whose unpacked bytes are present ready and rereads the
// directory so that their members are listed.
//
//     WebStream* stream = WebStream::Create(nullptr, 0, 0);  // reference count 1
//     stream->AppendData(bytes, length, true);
//     stream->WaitUntilDecoded();
//     ... stream->GetFileStream()->GetEntries() under its mutex ...
//     stream->Release();
class WebStream
{
public:
    static constexpr int kMaxChunksInFlight = 9;
    static constexpr double kWaitSeconds = 0.05;

    // A new stream (label "File") linked in the list of streams, its decoder thread started, with
    // the creator's reference. An empty cache name keeps the unpacked data in memory; expected CRC
    // 0 checks nothing.
    static WebStream* Create(const char* cacheName, int cacheVersion, uint32_t expectedCRC);

    void Retain();
    // Destroys the stream at the last reference: the decoder is told to quit and joined.
    void Release();

    // Queues the bytes on the owner's thread; isLast marks the end of the data. With
    // kMaxChunksInFlight chunks waiting this waits for the decoder, and drops the rest of the
    // bytes once the stream has an error.
    void AppendData(const void* bytes, size_t length, bool isLast);

    // With an error: true. Otherwise, when no CRC is expected or the data was finished: whether
    // the levels to download are ready.
    bool IsDone() const;
    float GetProgress() const;
    // 1 for a ready level, else the received bytes over the level's compressed end, in 0..1.
    float GetProgressForLevel(int index) const;

    // Joins the decoder thread, then updates once. Only after the last bytes were appended.
    void WaitUntilDecoded();

    bool HasError() const { return m_Error.load(std::memory_order_acquire); }
    // The first error; empty while HasError is false.
    EngineString GetError() const;
    bool IsFinished() const { return m_Finished.load(std::memory_order_acquire); }
    bool IsHeaderConsumed() const { return m_HeaderConsumed.load(std::memory_order_acquire); }
    // The parsed header; only once IsHeaderConsumed.
    const WebStreamHeader& GetHeader() const { return m_Header; }
    int GetLevelsReady() const { return m_LevelsReady.load(std::memory_order_acquire); }
    uint32_t GetReceived() const { return m_Received.load(std::memory_order_acquire); }
    // Whether the data goes to the disk cache; false once a disk-cache stream that failed at once
    // was replaced by one in memory.
    bool HasCacheName() const { return m_WritingToCache.load(std::memory_order_acquire); }
    bool IsLinked() const;
    int GetChunksInFlight() const { return m_ChunksInFlight.load(); }

    // Null until the header is consumed; readers of its entries hold its mutex.
    FileStream* GetFileStream() const;

    // The asset bundle built on this stream (an instance ID), kept for its loader.
    int GetAssetBundle() const { return m_AssetBundle; }
    void SetAssetBundle(int instanceID) { m_AssetBundle = instanceID; }

    Thread& GetDecoderThread() { return m_Thread; }

private:
    friend void UpdateWebStream(WebStream& stream);
    friend void UpdateWebStreams();
    template<class T>
    friend void DeleteWithLabel(T* ptr, MemLabelId label);

    WebStream(const char* cacheName, int cacheVersion, uint32_t expectedCRC);
    ~WebStream();

    static void* DecompressionThread(void* self);
    void RunDecoder();
    bool ProcessChunk(const uint8_t* bytes, size_t length);
    bool ConsumeHeader(const uint8_t*& bytes, size_t& length);
    bool CreateFileStream();
    bool CheckFileLength();
    void FinishStream();
    void SetError(const char* text);
    WebStreamChunk* AcquireChunk();
    void ReleaseChunk(WebStreamChunk* chunk);
    void Unlink();

    WebStream* m_Previous = nullptr;
    WebStream* m_Next = nullptr;
    bool m_Linked = false;
    std::atomic<int> m_ChunksInFlight{0};
    EngineString m_CacheName;  // decoder thread once started
    std::atomic<bool> m_WritingToCache{false};
    int m_CacheVersion = 0;
    std::atomic<int> m_LevelsReady{0};
    int m_ReferenceCount = 0;
    int m_AssetBundle = 0;
    uint32_t m_ExpectedCRC = 0;
    std::atomic<uint32_t> m_Received{0};
    std::atomic<bool> m_AllLevelsToDownloadReady{false};
    std::atomic<bool> m_HeaderConsumed{false};
    std::atomic<bool> m_Quit{false};
    std::atomic<bool> m_DataComplete{false};
    std::atomic<bool> m_Finished{false};
    std::atomic<bool> m_Error{false};
    EngineString m_ErrorText;  // written before m_Error is set, by the decoder thread only
    WebStreamHeader m_Header;
    OwnedPtr<FileStream, kMemFile> m_FileStream;  // created, replaced and deleted under the list mutex
    WebStreamChunk* m_QueueFirst = nullptr;
    WebStreamChunk* m_QueueLast = nullptr;
    Mutex m_ChunkMutex;
    // Posted when a chunk may be taken: the decoder's idle wait ends early.
    Semaphore m_ChunkReady;
    Thread m_Thread;
};

// Once per frame from the player loop: updates every linked stream.
void UpdateWebStreams();
// Makes the levels whose unpacked bytes are present ready; unlinks the stream when all are.
void UpdateWebStream(WebStream& stream);

inline constexpr char kCantParseHeaderError[] = "Invalid Tamso Web File (Can't parse header).";
inline constexpr char kBadFileLengthError[] = "Bad file length.";
