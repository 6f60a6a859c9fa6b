/*
 * Holds the one caps record as a function-local static, built on first call.
 */
#include "Runtime/GfxDevice/BatchingCaps.h"

BatchingCaps& GetBatchingCaps()
{
    static BatchingCaps caps;
    return caps;
}
