#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <variant>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace teklo::art {

// The libjpeg functions the decoder calls, looked up in the library loaded
// at run time.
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

// libjpeg is loaded when a picture is first read and let go once a
// picture has been decoded: a clock whose pictures all wait on the X
// server does not keep the decoder mapped, and a decode that is needed
// again loads it again. Gives the functions, or why they cannot be had.
std::variant<const JpegApi*, std::string> LoadJpegLibrary();

// Lets the library go; every decoder made from its functions must be
// gone. Nothing happens when it is not loaded.
void ReleaseJpegLibrary();

bool JpegLibraryLoaded();

}  // namespace teklo::art
