#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Screenshots that scripts ask for: the window's pixels are read back at the end of the frame and written as a
// 24-bit RGB PNG file in the documents folder. Main thread.

// Remembers the file name; a later request in the same frame replaces it. Names that would leave the documents
// folder (absolute paths, ".." parts) are refused with a report: false.
bool QueueScreenshot(const std::string& fileName);
// Writes the pending screenshot, if any; called by the frame loop after the render phase, every frame.
void ProcessPendingScreenshot();
// The window's current pixels, turned upright for the screen orientation: RGB24 rows of width * 3 bytes, bottom
// row first. False when there is no window or it cannot be read back.
bool ReadScreenPixelsUpright(std::vector<uint8_t>& rgb, int& width, int& height);
