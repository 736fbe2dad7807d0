#pragma once

class Texture2D;

// Textures read on the loading thread wait here for their upload on the main thread. The list holds no
// ownership: a texture leaves it when it is uploaded or destroyed.

// Loading thread (or any thread): appends the texture.
void QueueTextureUpload(Texture2D* texture);
// Removes the texture wherever it waits; called when it is destroyed.
void ForgetTextureUpload(Texture2D* texture);
// Main thread: uploads every queued texture that still has pixels and is not uploaded yet. Called by the
// background loader every frame while it integrates, and before a loaded level is integrated. A batch above
// 512 KiB keeps the queue locked while it uploads, so the loading thread cannot queue more meanwhile.
void UploadPendingTextures();
int GetPendingTextureUploadCount();
