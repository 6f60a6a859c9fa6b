/*
 * Turns a result code into a fixed English sentence for messages, through one switch over the
 * Result values.
 */
#include "Platform/AudioKit/AudioKitResult.h"

namespace AudioKit
{
// Takes an int rather than a Result, so a raw code can be passed without a cast. The text is a
// string literal: it lives as long as the program, is never null and must not be freed or changed.
const char* ErrorText(int result)
{
    switch (result)
    {
    case kResultOK: return "No errors.";
    case kResultBadCommand: return "This object does not offer that operation.";
    case kResultChannelAlloc: return "No free channel could be found to play the sound.";
    case kResultChannelStolen: return "The channel was taken over to play another sound.";
    case kResultDSPNotFound: return "The DSP unit is not part of any chain.";
    case kResultOutputFormat: return "The output cannot play the requested format or speaker mode.";
    case kResultHeaderMismatch: return "The size field of a record does not match this version of the audio kit.";
    case kResultFileBad: return "The file could not be read.";
    case kResultFileNotFound: return "The file was not found.";
    case kResultFileCouldNotSeek: return "The file could not be moved to the requested position.";
    // ByteSource::Read gives this code along with the bytes it did get, so it need not mean that
    // nothing was read.
    case kResultFileEndOfData: return "The end of the file was reached before the requested data.";
    case kResultFormat: return "The data is in a format the audio kit does not decode.";
    case kResultInitialized: return "This operation cannot be used once the system is initialised.";
    case kResultNotInitialized: return "The system is not initialised yet.";
    case kResultInternal: return "An internal error of the audio kit occurred.";
    // Channel::WithVoice gives this when the handle has no system or its voice is not found.
    case kResultInvalidHandle: return "The handle is not valid: the object has ended or was released.";
    case kResultInvalidParam: return "A parameter is out of range or missing.";
    case kResultInvalidPosition: return "The position is outside the sound.";
    case kResultInvalidSpeaker: return "The speaker mode is not valid for this output.";
    case kResultMemory: return "Not enough memory.";
    case kResultOutputCreateBuffer: return "The output could not create its buffer.";
    case kResultOutputDriverCall: return "The output device refused a request.";
    case kResultOutputInit: return "The output device could not be opened.";
    case kResultNotReady: return "The data is not available yet.";
    case kResultRecord: return "The recording device failed.";
    case kResultUnsupported: return "The audio kit does not support this operation.";
    // The codes have gaps: 4, for example, has no case and ends here. A new Result value needs its
    // own case.
    default: return "Unknown error.";
    }
}
}
