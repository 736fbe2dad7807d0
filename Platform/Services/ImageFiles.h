#pragma once
#include <string>
#include <vector>

struct ViewSnapshot;

// Image files of the native UI package: the game view's snapshot as PNG, and PNG or JPEG files resized or copied.

// The host's snapshot of the game view as PNG bytes; false when the host has none or it cannot be encoded.
bool TakeSnapshotPng(std::string& png);
// PNG bytes of a snapshot.
bool EncodeSnapshotPng(const ViewSnapshot& snapshot, std::string& png);

// Redraws the image in the file (PNG or JPEG) at width x height pixels and writes it back as PNG; false
// (reported) when the file holds no image or the size is not 1 to 4096 pixels a side.
bool ResizeImageFile(const std::string& path, float width, float height);
// Whether the file exists and holds a PNG or JPEG image.
bool IsImageFile(const std::string& path);
