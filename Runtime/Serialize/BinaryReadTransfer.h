#pragma once
#include <string>

#include "Runtime/Serialize/BinaryReadTransferBase.h"

class ResourceImage;

// The transfer kind that reads an object's fields in native byte order through a CachedReader. A container
// read while a resource image is active stands in the stream only as its place in that image.
class BinaryReadTransfer : public BinaryReadTransferBase<BinaryReadTransfer, false>
{
public:
    enum
    {
        kResourceImageCount = 3
    };

    BinaryReadTransfer();

    // The images of the file being read (entries may be null); the transfer does not own them.
    void SetResourceImage(int index, ResourceImage* image);
    // Makes entry index the active image: the next container is stored in it as ("ri_size", "ri_offset").
    void ActivateResourceImage(int index);
    // Takes back an activation whose container the caller reads itself (or does not find in an image).
    void DeactivateResourceImage()
    {
        m_ActiveImage = nullptr;
        m_ActiveImageRequested = false;
    }
    bool IsResourceImageActive() const { return m_ActiveImage != nullptr || m_ActiveImageRequested; }
    // The address offset bytes into the active image; null (reported) with no image or a bad range.
    const unsigned char* GetResourceImageData(unsigned int offset, unsigned int size);
    // Where data of the active image lies, for data streamed later instead of read now; the path is empty
    // with no active image.
    std::string GetResourceImagePath() const;

private:
    friend class BinaryReadTransferBase<BinaryReadTransfer, false>;

    bool TryReadFromResourceImage()
    {
        if (!IsResourceImageActive())
            return false;
        ReadFromActiveResourceImage();
        return true;
    }
    void ReadFromActiveResourceImage();

    ResourceImage* m_ActiveImage;
    ResourceImage* m_Images[kResourceImageCount];
    bool m_ActiveImageRequested;
};
