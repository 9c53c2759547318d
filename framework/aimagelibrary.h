#pragma once

#include <memory>
#include <string>

#include "platform/image.h"

// The process-wide picture cache. Every picture file is loaded once per frame
// count and load flags, however its path is written, and shared by everything
// that asks for it. The pictures held take at most 256 MiB of pixels
// together: past that a picture is refused, said once until pictures are
// released. What it holds lasts as long as the device it was loaded on.

struct AImageNode {
    std::shared_ptr<platform::Image> image;  // null when loading failed
    bool persistent = false;
    std::u16string path;
    int frameCount = 0;
    int flags = 0;
};

// The cached picture for the path, frame count and flags, loaded on the first
// request. A picture that cannot be loaded is reported once on standard error,
// named by the path it was read from, and answered as null from then on.
std::shared_ptr<platform::Image> GetImage(const std::u16string& path, int frameCount, int flags);

// Marks the first entry (in key order) whose path matches, whatever its frame
// count and flags; does nothing when the path was never requested.
void SetPersistent(const std::u16string& path, bool persistent);

// Frees every picture not marked persistent and forgets its entry.
void ReleaseTransient();

// Draws every cached picture once just off the left edge of the screen, so
// that all textures are resident before a scene's first visible frame.
void PreloadAll();

// Frees every picture, persistent or not, and forgets which were reported
// missing: what the device's end does.
void ResetImageLibrary();

// The cache key of a request: canonical path, "$$", frame count, "$$", flags.
std::u16string ImageKey(const std::u16string& path, int frameCount, int flags);

// The number of cached entries, failures included.
std::size_t ImageLibrarySize();
