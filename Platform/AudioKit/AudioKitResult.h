#pragma once

namespace AudioKit
{
// The result of every kit operation: 0 is success; every other value names a failure that
// ErrorText describes.
enum Result : int
{
    kResultOK = 0,
    kResultBadCommand = 1,
    kResultChannelAlloc = 2,
    kResultChannelStolen = 3,
    kResultDSPNotFound = 6,
    kResultOutputFormat = 11,
    kResultHeaderMismatch = 13,
    kResultFileBad = 18,
    kResultFileNotFound = 19,
    kResultFileCouldNotSeek = 20,
    kResultFileEndOfData = 22,
    kResultFormat = 25,
    kResultInitialized = 30,
    kResultNotInitialized = 31,
    kResultInternal = 34,
    kResultInvalidHandle = 36,
    kResultInvalidParam = 37,
    kResultInvalidPosition = 38,
    kResultInvalidSpeaker = 39,
    kResultMemory = 43,
    kResultOutputCreateBuffer = 51,
    kResultOutputDriverCall = 52,
    kResultOutputInit = 53,
    kResultNotReady = 54,
    kResultRecord = 56,
    kResultUnsupported = 63
};

// The text of a result; "Unknown error." for a value without one.
const char* ErrorText(int result);
}
