#pragma once

// The capture of a script's pending screenshot request (ScreenshotRequest.h): once per frame,
// after rendering and before presenting, on the thread that owns the GL context, the window is
// read back (at the request's size factor, rendering every camera once per tile) and handed to
// the writer thread, which stores it as a PNG file. One file is written at a time.
void CaptureScreenshotNow();
// Joins the writer; at engine shutdown.
void WaitForScreenshotWriter();
