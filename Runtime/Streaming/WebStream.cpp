/*
 * Moves a download from the appending thread through a bounded chunk queue to a decoder thread,
 * which parses the header, feeds a file stream and records the first error; a periodic update then
 * turns processed byte counts into ready levels. The chunk mutex guards the queue. The list mutex
 * guards the stream list, the reference counts and the file stream pointer, and a thread already
 * holding it locks it again, so it must stay recursive. The error, header and data-complete flags
 * are atomics set after the data they announce.
 */
#include "Runtime/Streaming/WebStream.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Streaming/CompressedFileStream.h"
#include "Runtime/Streaming/DiskCacheFileStreams.h"
#include "Runtime/Streaming/UncompressedFileStream.h"
#include "Runtime/Streaming/WebStreamChunkPool.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// The list of streams whose levels are not all ready; the mutex also guards every reference count
// and the file streams' creation and deletion.
Mutex s_ListMutex;
WebStream* s_First = nullptr;
WebStream* s_Last = nullptr;
}

WebStream* WebStream::Create(const char* cacheName, int cacheVersion, uint32_t expectedCRC)
{
    WebStream* stream = TAMSO_NEW(WebStream, kMemFile)(cacheName, cacheVersion, expectedCRC);
    stream->Retain();
    return stream;
}

WebStream::WebStream(const char* cacheName, int cacheVersion, uint32_t expectedCRC)
    : m_CacheName(cacheName != nullptr ? cacheName : ""), m_WritingToCache(!m_CacheName.empty()), m_CacheVersion(cacheVersion),
      m_ExpectedCRC(expectedCRC)
{
    {
        const Mutex::AutoLock lock(s_ListMutex);
        m_Previous = s_Last;
        if (s_Last != nullptr)
            s_Last->m_Next = this;
        else
            s_First = this;
        s_Last = this;
        m_Linked = true;
    }
    m_Thread.SetName("WebStream decoder");
    // Started last, since the decoder may run at once and uses the members set up before.
    m_Thread.Run(&DecompressionThread, this);
}

WebStream::~WebStream()
{
    m_Quit.store(true, std::memory_order_release);
    m_ChunkReady.Signal();
    // Joined before anything is freed, and without the list mutex: the decoder may be waiting for
    // that mutex in CreateFileStream, and holding it here would deadlock.
    m_Thread.WaitForExit();
    {
        const Mutex::AutoLock lock(s_ListMutex);
        m_FileStream.reset();
    }
    WebStreamChunk* chunk = m_QueueFirst;
    m_QueueFirst = m_QueueLast = nullptr;
    while (chunk != nullptr)
    {
        WebStreamChunk* const next = chunk->next;
        ReleaseChunk(chunk);
        chunk = next;
    }
    Unlink();
}

void WebStream::Retain()
{
    const Mutex::AutoLock lock(s_ListMutex);
    ++m_ReferenceCount;
}

void WebStream::Release()
{
    bool destroy = false;
    {
        const Mutex::AutoLock lock(s_ListMutex);
        destroy = --m_ReferenceCount <= 0;
    }
    // Deleted after the lock is dropped, because the destructor joins a decoder that may need the
    // same mutex.
    if (destroy)
        TAMSO_DELETE(this, kMemFile);
}

bool WebStream::IsLinked() const
{
    const Mutex::AutoLock lock(s_ListMutex);
    return m_Linked;
}

void WebStream::Unlink()
{
    const Mutex::AutoLock lock(s_ListMutex);
    if (!m_Linked)
        return;
    (m_Previous != nullptr ? m_Previous->m_Next : s_First) = m_Next;
    (m_Next != nullptr ? m_Next->m_Previous : s_Last) = m_Previous;
    m_Previous = m_Next = nullptr;
    m_Linked = false;
}

FileStream* WebStream::GetFileStream() const
{
    const Mutex::AutoLock lock(s_ListMutex);
    return m_FileStream.get();
}

EngineString WebStream::GetError() const
{
    return HasError() ? m_ErrorText : EngineString();
}

void WebStream::SetError(const char* text)
{
    // The text is not changed once the flag is set, so GetError can copy it without a lock.
    if (m_Error.load(std::memory_order_relaxed))
        return;
    m_ErrorText = text;
    m_Error.store(true, std::memory_order_release);
}

// Appending

WebStreamChunk* WebStream::AcquireChunk()
{
    // Reserves a place first and gives it back when over the limit: with 9 chunks in flight the
    // add yields 10, is undone, and the thread sleeps 0.05 s before trying again. The error check
    // ends the wait when the decoder has stopped and will release nothing more.
    for (;;)
    {
        if (m_ChunksInFlight.fetch_add(1) + 1 <= kMaxChunksInFlight)
            break;
        m_ChunksInFlight.fetch_sub(1);
        if (HasError())
            return nullptr;
        Thread::Sleep(kWaitSeconds);
    }
    WebStreamChunk* chunk = WebStreamChunkPool::Take();
    if (chunk == nullptr)
        m_ChunksInFlight.fetch_sub(1);
    return chunk;
}

void WebStream::ReleaseChunk(WebStreamChunk* chunk)
{
    m_ChunksInFlight.fetch_sub(1);
    WebStreamChunkPool::Give(chunk);
}

// Tops up the last queued chunk before taking new ones, so that small appends do not use up the
// in-flight limit. Appending 200000 bytes to an empty queue gives a full chunk of 131072 and a
// partial one of 68928; the next append puts up to 62144 bytes into the latter. The decoder leaves
// a partial chunk alone until the data is complete. Calls must not overlap, since a chunk being
// filled is in no list.
void WebStream::AppendData(const void* bytes, size_t length, bool isLast)
{
    const uint8_t* source = static_cast<const uint8_t*>(bytes);
    size_t position = 0;
    while (position < length)
    {
        WebStreamChunk* chunk = nullptr;
        {
            const Mutex::AutoLock lock(m_ChunkMutex);
            if (m_QueueLast != nullptr && m_QueueLast->length < WebStreamChunk::kCapacity)
            {
                // Taken out while it is refilled, so that the decoder cannot take it meanwhile.
                chunk = m_QueueLast;
                // The queue is singly linked, so the predecessor is found by walking; the
                // in-flight limit keeps that short.
                WebStreamChunk* previous = nullptr;
                for (WebStreamChunk* at = m_QueueFirst; at != chunk; at = at->next)
                    previous = at;
                (previous != nullptr ? previous->next : m_QueueFirst) = nullptr;
                m_QueueLast = previous;
            }
        }
        if (chunk == nullptr)
            chunk = AcquireChunk();
        if (chunk == nullptr)
            break;
        const size_t count = std::min<size_t>(WebStreamChunk::kCapacity - chunk->length, length - position);
        std::memcpy(chunk->data + chunk->length, source + position, count);
        chunk->length += static_cast<uint32_t>(count);
        position += count;
        // Once queued the chunk belongs to the decoder.
        const bool full = chunk->length == WebStreamChunk::kCapacity;
        {
            const Mutex::AutoLock lock(m_ChunkMutex);
            chunk->next = nullptr;
            (m_QueueLast != nullptr ? m_QueueLast->next : m_QueueFirst) = chunk;
            m_QueueLast = chunk;
        }
        if (full)
            m_ChunkReady.Signal();
    }
    if (isLast)
    {
        // Set after the last chunk is queued, so a decoder that reads true sees the whole queue.
        // The signal also wakes it for a final partial chunk.
        m_DataComplete.store(true, std::memory_order_release);
        m_ChunkReady.Signal();
    }
}

// Decoding

void* WebStream::DecompressionThread(void* self)
{
    static_cast<WebStream*>(self)->RunDecoder();
    return nullptr;
}

void WebStream::RunDecoder()
{
    for (;;)
    {
        if (m_Quit.load(std::memory_order_acquire))
        {
            // A disk-cache stream stopped before its data is complete keeps its partial files out
            // of the cache: its destructor deletes them.
            if (m_FileStream != nullptr && !IsDiskCacheKind(m_FileStream->GetKind()))
                m_FileStream->Finish();
            return;
        }
        // Read before the queue: if it is true, an empty queue really is the end. Read afterwards,
        // it could turn true just after the queue was found empty, and the last chunks would be
        // lost.
        const bool dataComplete = m_DataComplete.load(std::memory_order_acquire);
        WebStreamChunk* chunk = nullptr;
        bool queueEmpty = false;
        {
            const Mutex::AutoLock lock(m_ChunkMutex);
            queueEmpty = m_QueueFirst == nullptr;
            if (!queueEmpty && (m_QueueFirst->length == WebStreamChunk::kCapacity || dataComplete))
            {
                chunk = m_QueueFirst;
                m_QueueFirst = chunk->next;
                if (m_QueueFirst == nullptr)
                    m_QueueLast = nullptr;
            }
        }
        if (chunk == nullptr)
        {
            if (queueEmpty && dataComplete)
            {
                if (CheckFileLength())
                    FinishStream();
                return;
            }
            m_ChunkReady.WaitForSignal(kWaitSeconds);
            continue;
        }
        const bool processed = ProcessChunk(chunk->data, chunk->length);
        // Released on failure too, so that its in-flight place is given back.
        ReleaseChunk(chunk);
        if (!processed)
            return;
    }
}

// Succeeds only if the first chunk holds the whole header, because a result asking for more data
// counts as failure too. On success bytes and length are moved past the header, so that only body
// bytes reach the file stream.
bool WebStream::ConsumeHeader(const uint8_t*& bytes, size_t& length)
{
    if (ParseWebStreamHeader(m_Header, bytes, bytes + length) != kWebStreamHeaderParsed)
        return false;
    bytes += m_Header.headerSize;
    length -= m_Header.headerSize;
    m_HeaderConsumed.store(true, std::memory_order_release);
    return true;
}

// Picks one of four file streams from the header's compressed flag and whether a cache name is
// set. The size of an uncompressed body comes from the header: a complete size of 5000 with a
// 60-byte header gives 4940 expected bytes.
bool WebStream::CreateFileStream()
{
    const Mutex::AutoLock lock(s_ListMutex);
    const bool toCache = !m_CacheName.empty();
    if (m_Header.compressed)
    {
        if (toCache)
            m_FileStream = TAMSO_NEW_OWNED(CompressedFileStreamDiskCache, kMemFile)(m_CacheName.c_str(), m_CacheVersion);
        else
            m_FileStream = TAMSO_NEW_OWNED(CompressedFileStreamMemory, kMemFile)();
    }
    else
    {
        // Below version 2 there is no complete size, and a complete size below the header's
        // would wrap: neither can be unpacked.
        if (m_Header.streamVersion < 2 || m_Header.completeFileSize < m_Header.headerSize)
            return false;
        const uint32_t expected = m_Header.completeFileSize - m_Header.headerSize;
        if (toCache)
        {
            OwnedPtr<UncompressedFileStreamDiskCache, kMemFile> stream =
                TAMSO_NEW_OWNED(UncompressedFileStreamDiskCache, kMemFile)(m_CacheName.c_str(), m_CacheVersion);
            stream->SetExpectedSize(expected);
            m_FileStream = std::move(stream);
        }
        else
        {
            OwnedPtr<UncompressedFileStream, kMemFile> stream = TAMSO_NEW_OWNED(UncompressedFileStream, kMemFile)();
            stream->SetExpectedSize(expected);
            m_FileStream = std::move(stream);
        }
    }
    m_FileStream->SetExpectedCRC(m_ExpectedCRC);
    return true;
}

bool WebStream::ProcessChunk(const uint8_t* bytes, size_t length)
{
    bool fresh = false;
    if (!m_HeaderConsumed.load(std::memory_order_relaxed))
    {
        if (!ConsumeHeader(bytes, length) || !CreateFileStream())
        {
            SetError(kCantParseHeaderError);
            m_Quit.store(true, std::memory_order_release);
            return false;
        }
        fresh = true;
    }
    m_FileStream->FeedData(bytes, length);
    // Only the first feed can fall back: its bytes are still at hand to be fed again, while the
    // chunks before a later one have already been released.
    if (m_FileStream->HasError() && fresh && !m_CacheName.empty())
    {
        // A disk-cache stream that fails at once (no room, no cache folder): the download goes on
        // in memory and is not cached.
        {
            const Mutex::AutoLock lock(s_ListMutex);
            m_FileStream.reset();
            m_CacheName.clear();
            m_WritingToCache.store(false, std::memory_order_release);
        }
        CreateFileStream();
        m_FileStream->FeedData(bytes, length);
    }
    if (m_FileStream->HasError())
    {
        SetError(m_FileStream->GetError().c_str());
        m_FileStream->Finish();
        return false;
    }
    // Header bytes are not counted, because ConsumeHeader has already taken them off length.
    m_Received.fetch_add(static_cast<uint32_t>(length), std::memory_order_release);
    return true;
}

// Runs once the data is complete and the queue is empty. An uncompressed body that is shorter or
// longer than the header promised fails here. A null file stream means that no chunk was ever
// decoded.
bool WebStream::CheckFileLength()
{
    if (HasError())
        return true;
    if (m_FileStream == nullptr)
    {
        SetError(kCantParseHeaderError);
        m_Finished.store(true, std::memory_order_release);
        return false;
    }
    if (m_FileStream->GetProcessedSize() == m_FileStream->GetSize())
        return true;
    SetError(kBadFileLengthError);
    m_Finished.store(true, std::memory_order_release);
    m_FileStream->Finish();
    return false;
}

void WebStream::FinishStream()
{
    if (m_FileStream == nullptr)
        return;
    m_FileStream->Finish();
    // Errors raised while finishing are recorded before m_Finished is set, so a reader that sees
    // the flag also sees the error.
    if (m_FileStream->HasError())
        SetError(m_FileStream->GetError().c_str());
    m_Finished.store(true, std::memory_order_release);
}

void WebStream::WaitUntilDecoded()
{
    m_Thread.WaitForExit();
    // The frame update may not have run since the last chunk was decoded, so the levels are made
    // ready here.
    UpdateWebStream(*this);
}

// Queries

bool WebStream::IsDone() const
{
    if (HasError())
        return true;
    // With a CRC expected, ready levels are not reported until the stream has finished.
    if (m_ExpectedCRC == 0 || IsFinished())
        return m_AllLevelsToDownloadReady.load(std::memory_order_acquire);
    return false;
}

float WebStream::GetProgress() const
{
    if (!IsHeaderConsumed())
        return 0.0F;
    return GetProgressForLevel(static_cast<int>(m_Header.levelsToDownload) - 1);
}

float WebStream::GetProgressForLevel(int index) const
{
    const int levelCount = IsHeaderConsumed() ? static_cast<int>(m_Header.levels.size()) : 0;
    if (index < 0 || index >= levelCount)
    {
        ErrorString("GetProgressForLevel level index is out of range");
        return 0.0F;
    }
    if (index < GetLevelsReady())
        return 1.0F;
    const uint32_t end = m_Header.levels[static_cast<size_t>(index)].compressedEnd;
    const int received = static_cast<int>(GetReceived());
    // A level with nothing to receive has all it needs.
    if (end == 0)
        return received >= 0 ? 1.0F : 0.0F;
    // Receiving 100000 bytes of a compressed end of 400000 gives 0.25. The clamp covers bytes of
    // later levels, which carry the count past this level's end.
    const float progress = static_cast<float>(received) / static_cast<float>(end);
    return std::clamp(progress, 0.0F, 1.0F);
}

// The per-frame update

void UpdateWebStream(WebStream& stream)
{
    // Held throughout, so that the decoder cannot replace or delete the file stream while its
    // directory is read.
    const Mutex::AutoLock lock(s_ListMutex);
    if (stream.HasError() || stream.m_FileStream == nullptr)
        return;
    FileStream& fileStream = *stream.m_FileStream;
    const WebStreamHeader& header = stream.m_Header;
    const int levelCount = static_cast<int>(header.levels.size());
    const int ready = stream.GetLevelsReady();
    if (ready >= levelCount)
        return;
    int level = ready;
    const uint32_t processed = fileStream.GetProcessedSize();
    // Stops at the first level whose end is not reached: with ends 1000, 5000 and 9000 and 6000
    // bytes processed, level goes from 0 to 2.
    while (level < levelCount && processed >= header.levels[static_cast<size_t>(level)].uncompressedEnd)
        ++level;
    if (level == ready)
        return;
    // If the directory cannot be read, no level is published and the next update tries again. On
    // success the directory has been reread before the levels count as ready. Disk-cache streams
    // make no level ready until they have finished.
    switch (fileStream.GetKind())
    {
        case kFileStreamCompressedMemory:
            if (!static_cast<CompressedFileStreamMemory&>(fileStream).ReadDirectoryFromBlocks(true))
                return;
            break;
        case kFileStreamUncompressedMemory:
            if (!static_cast<UncompressedFileStream&>(fileStream).ReadDirectoryFromBlocks(true))
                return;
            break;
        case kFileStreamCompressedDiskCache:
        case kFileStreamUncompressedDiskCache:
            if (!stream.IsFinished())
                return;
            break;
    }
    stream.m_LevelsReady.store(level, std::memory_order_release);
    stream.m_AllLevelsToDownloadReady.store(static_cast<uint32_t>(level) >= header.levelsToDownload,
                                            std::memory_order_release);
    // A stream whose levels to download are ready stays linked until the remaining levels are
    // ready too.
    if (level >= levelCount)
        stream.Unlink();
}

void UpdateWebStreams()
{
    const Mutex::AutoLock lock(s_ListMutex);
    for (WebStream* stream = s_First; stream != nullptr;)
    {
        // Taken first, because UpdateWebStream may unlink the stream, which clears its m_Next.
        WebStream* const next = stream->m_Next;
        UpdateWebStream(*stream);
        stream = next;
    }
}
