#pragma once

// What the device allows the batching code beyond the capability record: cleared at start-up
// and never set by the OpenGL ES 2.0 device.
struct BatchingCaps
{
    // Passes that read the tangent channel are not dynamically batched.
    bool forbidsDynamicBatchingTangents = false;
};

// The process-wide record.
BatchingCaps& GetBatchingCaps();
