#include "engine/image/PngFile.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <vector>

#include <png.h>
#include <zlib.h>

#include "engine/log/Log.h"

namespace engine {

namespace {

/// Everything libpng and its callbacks touch during one read or write. libpng reports an error
/// by calling OnError, which must not return: it jumps back to the setjmp of the step that
/// called into libpng. So each step below is a plain function whose own frame holds nothing
/// with a destructor (a jump would skip it), and everything it works on lives here, owned by a
/// caller outside the jump.
struct PngSession {
    png_structp png = nullptr;
    png_infop info = nullptr;
    // Reading: the file's bytes and how far libpng has got.
    const unsigned char* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    // Writing: where the bytes go.
    std::string* out = nullptr;
    char message[192] = {};
};

void OnError(png_structp png, png_const_charp message) {
    auto* s = static_cast<PngSession*>(png_get_error_ptr(png));
    std::snprintf(s->message, sizeof s->message, "%s", message != nullptr ? message : "unknown error");
    png_longjmp(png, 1);
}

void OnWarning(png_structp /*png*/, png_const_charp /*message*/) {
    // Warnings concern ancillary chunks (text, colour profiles) that libpng skips; the picture
    // itself is still read whole, so they are not worth a log line per screenshot check.
}

void ReadBytes(png_structp png, png_bytep dst, size_t count) {
    auto* s = static_cast<PngSession*>(png_get_io_ptr(png));
    if (count > s->size - s->pos)
        png_error(png, "truncated file");
    std::memcpy(dst, s->data + s->pos, count);
    s->pos += count;
}

void WriteBytes(png_structp png, png_bytep src, size_t count) {
    auto* s = static_cast<PngSession*>(png_get_io_ptr(png));
    bool stored = true;
    try {
        s->out->append(reinterpret_cast<const char*>(src), count);
    } catch (const std::bad_alloc&) {
        stored = false;
    }
    if (!stored) // outside the handler: the jump must not leave an exception half caught
        png_error(png, "out of memory");
}

void FlushBytes(png_structp /*png*/) {}

/// Reads the header and sets up the conversion of any PNG layout to 8-bit RGBA. The stored
/// values are kept as they are: no gamma step is asked for, so a screenshot reads back the
/// bytes that were written.
bool ReadHeader(PngSession& s, png_uint_32& width, png_uint_32& height) {
    if (setjmp(png_jmpbuf(s.png)))
        return false;
    png_set_read_fn(s.png, &s, ReadBytes);
    png_set_user_limits(s.png, PngFile::MAX_SIDE, PngFile::MAX_SIDE);
    png_read_info(s.png, s.info);
    const int colorType = png_get_color_type(s.png, s.info);
    const int depth = png_get_bit_depth(s.png, s.info);
    const bool hasTransparency = png_get_valid(s.png, s.info, PNG_INFO_tRNS) != 0;
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(s.png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(s.png);
    if (hasTransparency)
        png_set_tRNS_to_alpha(s.png);
    if (depth == 16)
        png_set_scale_16(s.png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(s.png);
    if (!hasTransparency && (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_RGB ||
                             colorType == PNG_COLOR_TYPE_PALETTE))
        png_set_filler(s.png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(s.png);
    png_read_update_info(s.png, s.info);
    width = png_get_image_width(s.png, s.info);
    height = png_get_image_height(s.png, s.info);
    if (png_get_rowbytes(s.png, s.info) != static_cast<size_t>(width) * 4)
        png_error(s.png, "unsupported pixel layout");
    return true;
}

/// Reads every row, then the chunks after the picture up to the end marker, so a file cut
/// short or damaged after its pixels is still an error.
bool ReadRows(PngSession& s, png_bytep* rows) {
    if (setjmp(png_jmpbuf(s.png)))
        return false;
    png_read_image(s.png, rows);
    png_read_end(s.png, nullptr);
    return true;
}

bool WriteRows(PngSession& s, png_uint_32 width, png_uint_32 height, png_bytep* rows) {
    if (setjmp(png_jmpbuf(s.png)))
        return false;
    png_set_write_fn(s.png, &s, WriteBytes, FlushBytes);
    png_set_IHDR(s.png, s.info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(s.png, s.info);
    png_write_image(s.png, rows);
    png_write_end(s.png, nullptr);
    return true;
}

uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

/// Walks the chunks and checks each one's length and checksum before libpng decodes anything:
/// libpng inflates picture data as it arrives and only checks the chunk's checksum after, so a
/// damaged byte in the pixels would otherwise read as a baffling deflate error.
bool CheckChunks(const unsigned char* p, size_t size, std::string& error) {
    size_t pos = 8;
    for (;;) {
        if (size - pos < 12) {
            error = "truncated file";
            return false;
        }
        const uint32_t length = BigEndian32(p + pos);
        const std::string type(reinterpret_cast<const char*>(p + pos + 4), 4);
        if (length > 0x7FFFFFFFu) {
            error = "bad length in chunk " + type;
            return false;
        }
        if (size - pos - 12 < length) {
            error = "truncated file";
            return false;
        }
        const uint32_t stored = BigEndian32(p + pos + 8 + length);
        if (PngFile::Crc32(p + pos + 4, static_cast<size_t>(length) + 4) != stored) {
            error = "bad checksum in chunk " + type;
            return false;
        }
        pos += 12 + static_cast<size_t>(length);
        if (type == "IEND")
            return true;
    }
}

/// libpng's message as a sentence for our logs and checks.
std::string Explain(const char* message) {
    const std::string m = message;
    if (m.find("CRC error") != std::string::npos) {
        const size_t colon = m.find(':');
        return "bad checksum in chunk " + (colon != std::string::npos ? m.substr(0, colon) : std::string("?"));
    }
    if (m.find("truncated") != std::string::npos)
        return "truncated file";
    if (m.find("exceeds user limit") != std::string::npos)
        return "picture larger than " + std::to_string(PngFile::MAX_SIDE) + " pixels on a side";
    return "damaged PNG (" + m + ")";
}

} // namespace

uint32_t PngFile::Crc32(const unsigned char* data, size_t size, uint32_t crc) {
    return static_cast<uint32_t>(crc32_z(crc, data, size));
}

uint32_t PngFile::Adler32(const unsigned char* data, size_t size, uint32_t adler) {
    return static_cast<uint32_t>(adler32_z(adler, data, size));
}

std::string PngFile::Encode(const Image& image) {
    std::string bytes;
    if (image.Empty())
        return bytes;
    PngSession s;
    s.out = &bytes;
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s, OnError, OnWarning);
    if (s.png == nullptr) {
        Log::Error("PNG: libpng could not start a write");
        return bytes;
    }
    s.info = png_create_info_struct(s.png);
    const png_uint_32 w = static_cast<png_uint_32>(image.Width()), h = static_cast<png_uint_32>(image.Height());
    std::vector<png_bytep> rows(h);
    // libpng only reads the rows it is given when it has no transforms to apply.
    auto* px = const_cast<png_bytep>(image.Pixels().data());
    for (png_uint_32 y = 0; y < h; ++y)
        rows[y] = px + static_cast<size_t>(y) * w * 4;
    const bool ok = s.info != nullptr && WriteRows(s, w, h, rows.data());
    png_destroy_write_struct(&s.png, &s.info);
    if (!ok) {
        Log::Error(std::string("PNG: encoding failed (") + (s.message[0] ? s.message : "no memory") + ")");
        bytes.clear();
    }
    return bytes;
}

bool PngFile::Write(const std::string& path, const Image& image) {
    if (image.Empty()) {
        Log::Error("PNG: nothing to write to '" + path + "' (empty picture)");
        return false;
    }
    const std::string bytes = Encode(image);
    if (bytes.empty())
        return false;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) {
        Log::Error("PNG: cannot open '" + path + "' for writing");
        return false;
    }
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    f.close();
    if (!f) {
        Log::Error("PNG: writing '" + path + "' failed");
        return false;
    }
    return true;
}

bool PngFile::Read(const std::string& path, Image& out, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot open '" + path + "'";
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (f.bad()) {
        error = "cannot read '" + path + "'";
        return false;
    }
    return Decode(bytes, out, error);
}

bool PngFile::Decode(const std::string& bytes, Image& out, std::string& error) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < 8 || png_sig_cmp(p, 0, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    if (!CheckChunks(p, bytes.size(), error))
        return false;
    PngSession s;
    s.data = p;
    s.size = bytes.size();
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, OnError, OnWarning);
    if (s.png == nullptr) {
        error = "libpng could not start a read";
        return false;
    }
    s.info = png_create_info_struct(s.png);
    png_uint_32 w = 0, h = 0;
    bool ok = s.info != nullptr && ReadHeader(s, w, h);
    Image picture;
    std::vector<png_bytep> rows;
    if (ok) {
        picture.Resize(static_cast<int>(w), static_cast<int>(h));
        rows.resize(h);
        for (png_uint_32 y = 0; y < h; ++y)
            rows[y] = picture.MutablePixels().data() + static_cast<size_t>(y) * w * 4;
        ok = ReadRows(s, rows.data());
    }
    png_destroy_read_struct(&s.png, s.info != nullptr ? &s.info : nullptr, nullptr);
    if (!ok) {
        error = s.message[0] != 0 ? Explain(s.message) : "libpng could not start a read";
        return false;
    }
    picture.MarkChanged();
    out = std::move(picture);
    return true;
}

} // namespace engine
