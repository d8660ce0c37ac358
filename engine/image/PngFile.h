#pragma once
// Reads and writes PNG pictures through libpng: screenshots, their checks and sprite sheets.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/image/Image.h"

namespace engine {

/// The PNG codec. Writing makes 8-bit RGBA with libpng's usual filters and deflate (a 540x960
/// game frame is tens of kilobytes, not the 2 MB of raw pixels). Reading takes any PNG libpng
/// understands (grey, palette, RGB, RGBA, 1 to 16 bits, interlaced) and hands back 8-bit RGBA
/// with the stored values unchanged (no gamma correction). A damaged, truncated or unsupported
/// file is a false return with one readable sentence, never a crash: libpng's own error jumps
/// end inside this class.
class PngFile {
public:
    /// Writes `image` as 8-bit RGBA. False with a logged error when the file cannot be written.
    static bool Write(const std::string& path, const Image& image);
    /// Reads a file into `out`; false with `error` set when the file is missing or unsupported.
    static bool Read(const std::string& path, Image& out, std::string& error);
    /// The same on bytes in memory.
    static bool Decode(const std::string& bytes, Image& out, std::string& error);
    /// The PNG bytes of `image`; empty when it is empty or libpng refuses it (logged).
    static std::string Encode(const Image& image);

    /// The checksums PNG chunks and their deflate streams carry (zlib's), for tools and tests.
    static uint32_t Crc32(const unsigned char* data, size_t size, uint32_t crc = 0);
    static uint32_t Adler32(const unsigned char* data, size_t size, uint32_t adler = 1);

    /// The largest side Decode accepts: bigger headers are refused before any memory is taken.
    static constexpr uint32_t MAX_SIDE = 16384;
};

} // namespace engine
