#pragma once

// The global output settings as scripts change them. Both setters rebuild the audio system, so
// every playing source falls silent until it is played again; a value the kit refuses is logged
// and the system is rebuilt all the same.

int GetOutputSampleRate();
// Nothing when the rate is the current one.
void SetOutputSampleRate(int rate);
// The length is kept within 64 .. 4096 samples; the count goes to the kit as it is.
void SetDSPBufferSize(int bufferLength, int numBuffers);
// A kit failure is logged and leaves the outputs as they were.
void GetDSPBufferSize(int& bufferLength, int& numBuffers);
