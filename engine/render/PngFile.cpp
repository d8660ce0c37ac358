/*
 * Turns an Image into PNG bytes and back. Encoding puts a filter byte before each RGBA row, wraps
 * the rows uncompressed in a zlib stream and cuts the result into checksummed chunks. Decoding
 * goes the other way: it walks the chunks, joins the picture data, inflates it, then undoes the
 * row filters from top to bottom and widens RGB to RGBA. The block readers of the inflater share
 * one bit cursor and one growing output, so they must run strictly in stream order. Write logs its
 * failures, while Read and Decode hand theirs back through `error`.
 */
#include "engine/render/PngFile.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/log/Log.h"

namespace engine {

namespace {

constexpr unsigned char SIGNATURE[8] = {137, 80, 78, 71, 13, 10, 26, 10};

// Built on the first call and shared from then on. Entry n is the checksum effect of the byte n,
// worked out bit by bit with the lowest bit first, which is why the polynomial is in its reversed
// form and the shifts go right.
const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// PNG stores its integers with the highest byte first, whatever the machine's own order, so 540
// (0x21C) becomes 00 00 02 1C.
void PutU32(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>((v >> 24) & 0xFF));
    out.push_back(static_cast<char>((v >> 16) & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
    out.push_back(static_cast<char>(v & 0xFF));
}

// Reads four bytes, so the caller must have checked that they exist. The casts come before the
// shifts because a byte of 128 or more shifted by 24 would not fit a signed int.
uint32_t GetU32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// A chunk is length, type, data and checksum. The length counts the data alone, but the checksum
// covers type and data, hence the joined `typed` string.
void PutChunk(std::string& out, const char type[4], const std::string& data) {
    PutU32(out, static_cast<uint32_t>(data.size()));
    std::string typed(type, 4);
    typed += data;
    out += typed;
    PutU32(out, PngFile::Crc32(reinterpret_cast<const unsigned char*>(typed.data()), typed.size()));
}

/// Deflate decoder (RFC 1951): stored, fixed and dynamic Huffman blocks.
class Inflater {
public:
    // Keeps only the pointer, so the caller's bytes must stay alive and unmoved until Run is done.
    Inflater(const unsigned char* data, size_t size) : _data(data), _size(size) {}

    // Appends each block's bytes to `out`, which doubles as the history window: a copy in one
    // block may reach back into an earlier one. Reading stops after the block whose last flag is
    // set, so bytes behind it are ignored.
    bool Run(std::vector<unsigned char>& out, std::string& error) {
        bool last = false;
        while (!last) {
            if (!Bits(1, last) && Fail(error))
                return false;
            uint32_t type;
            if (!Bits(2, type))
                return Fail(error);
            // Block type 3 is not defined by deflate and takes the false branch, sharing its
            // message with data that is broken inside a block.
            bool ok = type == 0 ? Stored(out) : type == 1 ? Fixed(out) : type == 2 ? Dynamic(out) : false;
            if (!ok) {
                error = "corrupt or unsupported compressed data";
                return false;
            }
        }
        return true;
    }

private:
    // All a canonical Huffman code needs: how many codes there are of each length from 1 to 15,
    // and the symbols ordered by code length, then by value. The codes themselves are never
    // stored.
    struct Huffman {
        std::array<uint16_t, 16> counts{};
        std::vector<uint16_t> symbols;
    };

    bool Fail(std::string& error) {
        error = "compressed data ends early";
        return true;
    }
    template <class T>
    bool Bits(int n, T& out) {
        // Takes bits from the low end of each byte and makes the first one the lowest bit of the
        // result. From the byte 0x05, Bits(1) gives 1 and the next Bits(2) gives 2. Asking for 0
        // bits succeeds with 0, which the length and distance codes without extra bits rely on. On
        // failure `out` is not written.
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) {
            if (_pos >= _size)
                return false;
            uint32_t bit = (_data[_pos] >> _bit) & 1u;
            v |= bit << i;
            if (++_bit == 8) {
                _bit = 0;
                ++_pos;
            }
        }
        out = static_cast<T>(v);
        return true;
    }
    // Lengths must be 0 to 15, as they index `counts`. A length of 0 means that the symbol has no
    // code.
    static bool Build(Huffman& h, const uint8_t* lengths, int n) {
        h.counts.fill(0);
        for (int i = 0; i < n; ++i)
            ++h.counts[lengths[i]];
        // Unused symbols must not count, otherwise offs[1] would start past the front of the table
        // and Decode would look up the wrong symbols.
        h.counts[0] = 0;
        std::array<uint16_t, 16> offs{};
        for (int i = 1; i < 16; ++i)
            offs[i] = static_cast<uint16_t>(offs[i - 1] + h.counts[i - 1]);
        h.symbols.assign(static_cast<size_t>(n), 0);
        // Going through the symbols in rising order keeps those of equal length sorted by value.
        // Lengths {2, 1, 2} give the symbols 1, 0, 2.
        for (int i = 0; i < n; ++i)
            if (lengths[i])
                h.symbols[offs[lengths[i]]++] = static_cast<uint16_t>(i);
        return true;
    }
    // Reads one bit at a time and tests whether the code so far falls among the codes of that
    // length. `first` is the first code of the current length and `index` the place of its symbol.
    // With lengths {2, 1, 2}, the bit 0 gives symbol 1 at once; the bits 1, 1 reach code 3 at
    // length 2, where first is 2 and index is 1, so symbols[2] gives symbol 2.
    bool Decode(const Huffman& h, int& symbol) {
        int code = 0, first = 0, index = 0;
        for (int len = 1; len < 16; ++len) {
            uint32_t bit;
            if (!Bits(1, bit))
                return false;
            code |= static_cast<int>(bit);
            int count = h.counts[len];
            if (code - count < first) {
                symbol = h.symbols[static_cast<size_t>(index + (code - first))];
                return true;
            }
            index += count;
            first += count;
            first <<= 1;
            code <<= 1;
        }
        // Fifteen bits without a match: the code does not exist in this table.
        return false;
    }
    bool Stored(std::vector<unsigned char>& out) {
        // A stored block starts on a whole byte, so the unread bits of a partly used byte are
        // dropped.
        if (_bit != 0) {
            _bit = 0;
            ++_pos;
        }
        if (_pos + 4 > _size)
            return false;
        uint32_t len = _data[_pos] | (uint32_t(_data[_pos + 1]) << 8);
        uint32_t nlen = _data[_pos + 2] | (uint32_t(_data[_pos + 3]) << 8);
        _pos += 4;
        // The second length is the bitwise complement of the first, which catches a cursor that
        // has gone astray before anything is copied.
        if ((len ^ 0xFFFFu) != nlen || _pos + len > _size)
            return false;
        out.insert(out.end(), _data + _pos, _data + _pos + len);
        _pos += len;
        return true;
    }
    // Decodes symbols until the end marker 256. Smaller ones are plain bytes and larger ones start
    // a copy of earlier output. Symbol 266, for example, is entry 9: base 13 with one extra bit,
    // so a length of 13 or 14. A distance code follows in the same style.
    bool Codes(std::vector<unsigned char>& out, const Huffman& lit, const Huffman& dist) {
        static const uint16_t LBASE[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                           31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static const uint8_t LEXTRA[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        static const uint16_t DBASE[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                           33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                           1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        static const uint8_t DEXTRA[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                           6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
        for (;;) {
            int sym;
            if (!Decode(lit, sym))
                return false;
            if (sym < 256) {
                out.push_back(static_cast<unsigned char>(sym));
            } else if (sym == 256) {
                return true;
            } else {
                sym -= 257;
                if (sym >= 29)
                    return false;
                uint32_t extra;
                if (!Bits(LEXTRA[sym], extra))
                    return false;
                size_t len = LBASE[sym] + extra;
                int ds;
                if (!Decode(dist, ds) || ds >= 30)
                    return false;
                if (!Bits(DEXTRA[ds], extra))
                    return false;
                size_t d = DBASE[ds] + extra;
                // A distance may not reach back beyond the start of the output.
                if (d > out.size())
                    return false;
                size_t from = out.size() - d;
                // The copy must go byte by byte, because source and target may overlap: distance 1
                // with length 5 repeats the last byte five times, reading bytes that this same
                // loop has just added.
                for (size_t i = 0; i < len; ++i)
                    out.push_back(out[from + i]);
            }
        }
    }
    bool Fixed(std::vector<unsigned char>& out) {
        // The fixed code is described by its lengths only, so the same Build serves both kinds of
        // block. Literal lengths fill the first 288 entries and distance lengths the 30 behind
        // them.
        uint8_t lengths[288 + 30];
        for (int i = 0; i < 144; ++i)
            lengths[i] = 8;
        for (int i = 144; i < 256; ++i)
            lengths[i] = 9;
        for (int i = 256; i < 280; ++i)
            lengths[i] = 7;
        for (int i = 280; i < 288; ++i)
            lengths[i] = 8;
        for (int i = 0; i < 30; ++i)
            lengths[288 + i] = 5;
        Huffman lit, dist;
        Build(lit, lengths, 288);
        Build(dist, lengths + 288, 30);
        return Codes(out, lit, dist);
    }
    // The block carries its own two codes, whose lengths are themselves Huffman coded. So three
    // tables are built: first the small one for the lengths, then the literal and distance ones
    // read with it.
    bool Dynamic(std::vector<unsigned char>& out) {
        static const uint8_t ORDER[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        uint32_t nlen, ndist, ncode;
        if (!Bits(5, nlen) || !Bits(5, ndist) || !Bits(4, ncode))
            return false;
        nlen += 257;
        ndist += 1;
        ncode += 4;
        // Five bits can ask for up to 288 literal and 32 distance codes, but only 286 and 30 are
        // valid. The limit also keeps the total, at most 316, inside `lengths`.
        if (nlen > 286 || ndist > 30)
            return false;
        uint8_t lengths[320] = {};
        // The lengths come in ORDER, not by symbol, and those left out at the end stay 0, meaning
        // unused.
        for (uint32_t i = 0; i < ncode; ++i) {
            uint32_t v;
            if (!Bits(3, v))
                return false;
            lengths[ORDER[i]] = static_cast<uint8_t>(v);
        }
        Huffman lencode;
        Build(lencode, lengths, 19);
        uint32_t index = 0;
        std::memset(lengths, 0, sizeof(lengths));
        // Literal and distance lengths form one continuous run, so a repeat may cross from the
        // first group into the second. They are split only when the tables are built.
        while (index < nlen + ndist) {
            int sym;
            if (!Decode(lencode, sym))
                return false;
            if (sym < 16) {
                lengths[index++] = static_cast<uint8_t>(sym);
                continue;
            }
            uint8_t value = 0;
            uint32_t repeat;
            // Symbol 16 repeats the previous length 3 to 6 times and so cannot come first. Symbol
            // 17 writes 3 to 10 zeros and 18 writes 11 to 138.
            if (sym == 16) {
                if (index == 0 || !Bits(2, repeat))
                    return false;
                value = lengths[index - 1];
                repeat += 3;
            } else if (sym == 17) {
                if (!Bits(3, repeat))
                    return false;
                repeat += 3;
            } else {
                if (!Bits(7, repeat))
                    return false;
                repeat += 11;
            }
            // Tested before writing, so that a long repeat cannot run past the announced lengths.
            if (index + repeat > nlen + ndist)
                return false;
            while (repeat--)
                lengths[index++] = value;
        }
        Huffman lit, dist;
        Build(lit, lengths, static_cast<int>(nlen));
        Build(dist, lengths + nlen, static_cast<int>(ndist));
        return Codes(out, lit, dist);
    }

    const unsigned char* _data;
    size_t _size;
    size_t _pos = 0;
    int _bit = 0;
};

// Picks the neighbour closest to a + b - c. With a = 10, b = 20, c = 12 the estimate is 18, the
// differences are 8, 2 and 6, and b wins. Ties go to a, then b; changing that order would decode
// other pictures wrongly.
int Paeth(int a, int b, int c) {
    int p = a + b - c;
    int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

} // namespace

// The flips at both ends cancel out between calls, so passing an earlier result as `crc` continues
// the checksum over the next piece of data.
uint32_t PngFile::Crc32(const unsigned char* data, size_t size, uint32_t crc) {
    const auto& table = CrcTable();
    uint32_t c = crc ^ 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
        c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t PngFile::Adler32(const unsigned char* data, size_t size, uint32_t adler) {
    uint32_t a = adler & 0xFFFF, b = adler >> 16;
    for (size_t i = 0; i < size; ++i) {
        // Reducing at every step keeps both sums below 65521, so they cannot overflow and each
        // fits its half of the result.
        a = (a + data[i]) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

std::string PngFile::Encode(const Image& image) {
    const int w = image.Width(), h = image.Height();
    // Raw scanlines: a filter byte (0, none) and the row's RGBA bytes.
    std::string raw;
    raw.reserve(static_cast<size_t>(h) * (static_cast<size_t>(w) * 4 + 1));
    const auto& px = image.Pixels();
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        // Relies on Pixels holding four bytes per pixel, row after row without gaps.
        raw.append(reinterpret_cast<const char*>(px.data()) + static_cast<size_t>(y) * w * 4,
                   static_cast<size_t>(w) * 4);
    }
    // zlib stream of stored deflate blocks (at most 65535 bytes each).
    std::string z;
    z.push_back(0x78);
    z.push_back(0x01);
    size_t pos = 0;
    // The loop runs at least once, so even empty input gets the final block that the stream needs.
    // A 540x960 picture has 2,074,560 raw bytes and takes 32 blocks.
    do {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n >= raw.size();
        // Bit 0 is the last flag and the two type bits above it are 0 for stored. A whole byte is
        // enough because each block starts on a byte boundary here. The lengths after it go low
        // byte first, unlike PNG's own numbers.
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<char>(n & 0xFF));
        z.push_back(static_cast<char>((n >> 8) & 0xFF));
        z.push_back(static_cast<char>(~n & 0xFF));
        z.push_back(static_cast<char>((~n >> 8) & 0xFF));
        z.append(raw, pos, n);
        pos += n;
    } while (pos < raw.size());
    PutU32(z, Adler32(reinterpret_cast<const unsigned char*>(raw.data()), raw.size()));

    std::string out(reinterpret_cast<const char*>(SIGNATURE), 8);
    std::string ihdr;
    PutU32(ihdr, static_cast<uint32_t>(w));
    PutU32(ihdr, static_cast<uint32_t>(h));
    // The explicit size of 5 is needed: built from the literal alone, the string would end at the
    // first zero byte.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, filters, no interlace
    PutChunk(out, "IHDR", ihdr);
    PutChunk(out, "IDAT", z);
    PutChunk(out, "IEND", "");
    return out;
}

bool PngFile::Write(const std::string& path, const Image& image) {
    // Checked before the file is opened, since opening it would wipe an existing picture.
    if (image.Empty()) {
        Log::Error("PNG: nothing to write to '" + path + "' (empty picture)");
        return false;
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) {
        Log::Error("PNG: cannot open '" + path + "' for writing");
        return false;
    }
    std::string bytes = Encode(image);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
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
    std::stringstream ss;
    ss << f.rdbuf();
    return Decode(ss.str(), out, error);
}

bool PngFile::Decode(const std::string& bytes, Image& out, std::string& error) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t size = bytes.size();
    if (size < 8 || std::memcmp(p, SIGNATURE, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    size_t pos = 8;
    uint32_t width = 0, height = 0;
    int channels = 0;
    std::string idat;
    bool sawEnd = false;
    // Twelve bytes are the smallest chunk: length, type and checksum around no data.
    while (pos + 12 <= size && !sawEnd) {
        uint32_t len = GetU32(p + pos);
        if (pos + 12 + len > size) {
            error = "truncated chunk";
            return false;
        }
        std::string type(reinterpret_cast<const char*>(p + pos + 4), 4);
        const unsigned char* data = p + pos + 8;
        if (Crc32(p + pos + 4, len + 4) != GetU32(data + len)) {
            error = "bad checksum in chunk " + type;
            return false;
        }
        if (type == "IHDR") {
            if (len != 13) {
                error = "bad header";
                return false;
            }
            width = GetU32(data);
            height = GetU32(data + 4);
            int depth = data[8], colorType = data[9], interlace = data[12];
            if (depth != 8 || (colorType != 2 && colorType != 6) || interlace != 0) {
                error = "only 8-bit RGB / RGBA pictures without interlacing are read";
                return false;
            }
            channels = colorType == 6 ? 4 : 3;
        } else if (type == "IDAT") {
            // The zlib stream may be cut anywhere between IDAT chunks, so the pieces are joined
            // before inflating. Chunks of other types are skipped once their checksum has matched.
            idat.append(reinterpret_cast<const char*>(data), len);
        } else if (type == "IEND") {
            sawEnd = true;
        }
        pos += 12 + len;
    }
    // The 6 bytes are the zlib header (2) and checksum (4), without which the pointer steps below
    // would leave the buffer. The size limit keeps a tiny file from asking for an enormous
    // picture.
    if (width == 0 || height == 0 || channels == 0 || idat.size() < 6 || width > 16384 || height > 16384) {
        error = "missing header or picture data";
        return false;
    }
    std::vector<unsigned char> raw;
    Inflater inflater(reinterpret_cast<const unsigned char*>(idat.data()) + 2, idat.size() - 2);
    if (!inflater.Run(raw, error))
        return false;
    size_t stride = static_cast<size_t>(width) * static_cast<size_t>(channels);
    if (raw.size() < (stride + 1) * height) {
        error = "picture data too short";
        return false;
    }
    if (Adler32(raw.data(), (stride + 1) * height) !=
        GetU32(reinterpret_cast<const unsigned char*>(idat.data()) + idat.size() - 4)) {
        error = "bad picture data checksum";
        return false;
    }
    // The row above the first one counts as all zeros, so the filters need no special case for it.
    std::vector<unsigned char> prev(stride, 0), cur(stride);
    // Failures up to here leave `out` as it was; an unknown filter further down returns with it
    // resized and partly filled.
    out.Resize(static_cast<int>(width), static_cast<int>(height));
    auto& px = out.MutablePixels();
    for (uint32_t y = 0; y < height; ++y) {
        const unsigned char* line = raw.data() + y * (stride + 1);
        int filter = line[0];
        for (size_t i = 0; i < stride; ++i) {
            // The filters work on bytes, not pixels: `a` is the same channel one pixel to the
            // left, `b` the one above and `c` the one above left. Left of the row's start they
            // count as 0.
            int a = i >= static_cast<size_t>(channels) ? cur[i - channels] : 0;
            int b = prev[i];
            int c = i >= static_cast<size_t>(channels) ? prev[i - channels] : 0;
            int x = line[1 + i];
            switch (filter) {
            case 0:
                break;
            case 1:
                x += a;
                break;
            case 2:
                x += b;
                break;
            case 3:
                // The sum is taken in int, so it does not wrap before halving: 200 and 101 average
                // to 150. Added to a stored 120 this makes 270, and the mask below turns it into
                // 14.
                x += (a + b) / 2;
                break;
            case 4:
                x += Paeth(a, b, c);
                break;
            default:
                error = "unknown row filter";
                return false;
            }
            cur[i] = static_cast<unsigned char>(x & 0xFF);
        }
        for (uint32_t xx = 0; xx < width; ++xx) {
            size_t o = (static_cast<size_t>(y) * width + xx) * 4;
            px[o] = cur[xx * channels];
            px[o + 1] = cur[xx * channels + 1];
            px[o + 2] = cur[xx * channels + 2];
            px[o + 3] = channels == 4 ? cur[xx * channels + 3] : 255;
        }
        // The finished row becomes the row above for the next one. The old contents left in `cur`
        // do no harm, as each byte is written before it is read.
        prev.swap(cur);
    }
    out.MarkChanged();
    return true;
}

} // namespace engine
