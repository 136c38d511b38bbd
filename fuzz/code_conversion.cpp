// Conversions and packing on arbitrary bytes: no overrun, sizes as promised.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "areas/KWarea.h"
#include "text/CodeConvert.h"
#include "text/PixelPacker.h"

// Puts one input through three whole-string conversions, a counted-buffer conversion and, from 4
// bytes up, the pixel packer, aborting when a reported size breaks its bound. The static area only
// lends its gamma tables, so one serves every run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static KWarea area;
    CodeConvert conv;
    const std::string in(reinterpret_cast<const char*>(data), size);

    std::string a = in;
    conv.GbkToUtf8(a);
    std::string b = in;
    conv.GbkToUcs2le(b);
    std::string c = in;
    conv.Ucs2leToUtf8(c);
    if (a.size() > 3 * size || b.size() > 3 * size || c.size() > 3 * size) std::abort();

    // The spare byte keeps the vector non-empty for an empty input; the converter is still offered
    // only size bytes.
    std::vector<char> out(size + 1);
    uint64_t inBytes = size;
    uint64_t room = size;
    conv.Ucs2leToUtf8Buffer(in.data(), &inBytes, out.data(), &room);
    if (inBytes > size || room > size) std::abort();

    // First bytes choose the packing, the rest is the page.
    if (size >= 4) {
        const int colour = data[0] % 6;
        const int mode = data[1] % 6;
        const int x = data[2];
        const int w = 1 + data[3] % 40;
        // Whole rows of 4-byte pixels that fit behind the head: size 100 with w 3 gives 96 / 12 =
        // 8, less than one row gives 0.
        const int h = static_cast<int>((size - 4) / (4 * static_cast<size_t>(w)));
        std::vector<uint8_t> packed(packedSize(colour, mode, x, w, h));
        uint32_t len = 0;
        packPixelsWith(area.m_gammaRed, area.m_gammaGreen, area.m_gammaBlue, data + 4,
                       packed.data(), packed.size(), &len, x, w, h, {colour, mode, data[0] & 1});
        if (len != packed.size()) std::abort();
    }
    return 0;
}
