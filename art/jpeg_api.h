#pragma once

#include <cstddef>
#include <cstdio>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace teklo::art {

// The libjpeg functions the decoder calls, looked up in the library loaded
// at run time (see JpegLibrary).
struct JpegApi {
    jpeg_error_mgr* (*StdError)(jpeg_error_mgr* manager);
    void (*CreateDecompress)(j_decompress_ptr info, int version, std::size_t structSize);
    void (*DestroyDecompress)(j_decompress_ptr info);
    void (*MemSrc)(j_decompress_ptr info, const unsigned char* data, unsigned long size);
    int (*ReadHeader)(j_decompress_ptr info, boolean requireImage);
    boolean (*StartDecompress)(j_decompress_ptr info);
    JDIMENSION (*ReadScanlines)(j_decompress_ptr info, JSAMPARRAY rows, JDIMENSION count);
    boolean (*FinishDecompress)(j_decompress_ptr info);
};

}  // namespace teklo::art
