#pragma once
// Reads and writes PNG pictures without an outside library: screenshots and their checks.

#include <string>

#include "engine/render/Image.h"

namespace engine {

/// A small PNG codec of our own. Writing uses uncompressed deflate blocks (a 540x960 shot is
/// about 2 MB), which every PNG reader accepts; reading understands 8-bit RGB and RGBA files
/// with stored or Huffman-compressed data and every row filter, which covers our own files and
/// what common tools write for those formats.
class PngFile {
public:
    /// Writes `image` as 8-bit RGBA. False with a logged error when the file cannot be written.
    static bool Write(const std::string& path, const Image& image);
    /// Reads a file into `out`; false with `error` set when the file is missing or unsupported.
    static bool Read(const std::string& path, Image& out, std::string& error);
    /// The same on bytes in memory.
    static bool Decode(const std::string& bytes, Image& out, std::string& error);
    static std::string Encode(const Image& image);

    static uint32_t Crc32(const unsigned char* data, size_t size, uint32_t crc = 0);
    static uint32_t Adler32(const unsigned char* data, size_t size, uint32_t adler = 1);
};

} // namespace engine
