#include "Platform/ImageKit/ImageCodecs.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

namespace
{
struct JumpingErrorManager
{
    jpeg_error_mgr manager;
    jmp_buf jump;
    ImageCodecMessageHandler messages;
};

// The library's messages go to the caller's handler instead of standard error.
void ForwardMessage(j_common_ptr info)
{
    ImageCodecMessageHandler messages = reinterpret_cast<JumpingErrorManager*>(info->err)->messages;
    if (!messages)
        return;
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    messages(text);
}

// libjpeg's fatal errors must not return: pass the library's message on, then jump back to the decoder.
[[noreturn]] void ExitToDecoder(j_common_ptr info)
{
    (*info->err->output_message)(info);
    longjmp(reinterpret_cast<JumpingErrorManager*>(info->err)->jump, 1);
}

// A source over bytes in memory. Data that ends early is followed by a made-up end-of-image marker (after the
// library's premature-end warning), so truncated files decode as far as they go.
const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

void InitSource(j_decompress_ptr) {}
void TerminateSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr info)
{
    WARNMS(info, JWRN_JPEG_EOF);
    info->src->next_input_byte = kEndOfImage;
    info->src->bytes_in_buffer = sizeof(kEndOfImage);
    return TRUE;
}

void SkipInputData(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* source = info->src;
    while (count > static_cast<long>(source->bytes_in_buffer))
    {
        count -= static_cast<long>(source->bytes_in_buffer);
        FillInputBuffer(info);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= static_cast<size_t>(count);
}

void SetMemorySource(j_decompress_ptr info, const uint8_t* data, size_t size)
{
    jpeg_source_mgr* source = static_cast<jpeg_source_mgr*>(
        (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(jpeg_source_mgr)));
    source->init_source = &InitSource;
    source->fill_input_buffer = &FillInputBuffer;
    source->skip_input_data = &SkipInputData;
    source->resync_to_restart = &jpeg_resync_to_restart;
    source->term_source = &TerminateSource;
    source->next_input_byte = data;
    source->bytes_in_buffer = size;
    info->src = source;
}

// Scan line k goes to the destination row height - 1 - k; grey samples are repeated into all three channels.
void ReadScanLines(jpeg_decompress_struct& info, JSAMPARRAY sampleRow, uint8_t* bottomRow)
{
    const size_t width = info.output_width;
    const size_t height = info.output_height;
    while (info.output_scanline < info.output_height)
    {
        const size_t line = info.output_scanline;
        jpeg_read_scanlines(&info, sampleRow, 1);
        uint8_t* out = bottomRow + (height - 1 - line) * width * 3;
        const JSAMPLE* in = sampleRow[0];
        if (info.output_components == 3)
            std::copy(in, in + width * 3, out);
        else
            for (size_t x = 0; x < width; ++x, out += 3)
                out[0] = out[1] = out[2] = in[x];
    }
}
} // namespace

bool DecodeJPEG(const uint8_t* data, size_t size, const ImageDecodeDestination& destination,
                ImageCodecMessageHandler messages)
{
    // Anything that does not start with the start-of-image marker is not handed to the library, which would print
    // its complaint for every PNG tried here first.
    if (!data || size < 2 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    jpeg_decompress_struct info = {};
    JumpingErrorManager errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = &ExitToDecoder;
    errors.manager.output_message = &ForwardMessage;
    errors.messages = messages;
    if (setjmp(errors.jump))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    SetMemorySource(&info, data, size);
    jpeg_read_header(&info, TRUE);
    // The size is checked before the library allocates anything for the image.
    const bool isAccepted = (info.num_components == 3 || info.num_components == 1) &&
                            info.image_width <= static_cast<JDIMENSION>(kMaxDecodedImageSide) &&
                            info.image_height <= static_cast<JDIMENSION>(kMaxDecodedImageSide);
    if (isAccepted)
        jpeg_start_decompress(&info);
    uint8_t* bottomRow = isAccepted && (info.output_components == 3 || info.output_components == 1)
                             ? destination(static_cast<int>(info.output_width), static_cast<int>(info.output_height))
                             : nullptr;
    if (!bottomRow)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    JSAMPARRAY sampleRow = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                     info.output_width * info.output_components, 1);
    ReadScanLines(info, sampleRow, bottomRow);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}
