// Generation-6 page parameters and page headers as the records carry them.
#include <gtest/gtest.h>

#include "HexBytes.h"
#include "areas/PageRecordsG6.h"

TEST(PageRecordsG6, HeaderBytesHandWorked) {
    const std::vector<uint8_t> given = HexBytes("00 04 02 03 04 05 06 FF FF 11 12 13 14 15 16 17 18 19");
    PageParamsG6 params = PageParamsG6::fromBytes(given.data());
    params.pageWidth = 0x0140;
    uint8_t header[30 + 2];
    header[30] = header[31] = 0xCC;
    writePageHeaderG6(header, params, 14, 100);
    EXPECT_EQ(ToHex(header, 32),
              ToHex(HexBytes("1A 00 00 00 00 04 02 03 04 05 06 40 01 11 12 13 14 15 16 17 18 19 "
                             "0E 00 00 00 64 00 00 00 CC CC")));
}

TEST(PageRecordsG6, TemplateKeepsTheFirstNineBytes) {
    const std::vector<uint8_t> given = HexBytes("09 26 02 03 04 05 06 07 08 11 12 13 14 15 16 17 18 19");
    const PageParamsG5 t = PageParamsG6::fromBytes(given.data()).toTemplateG5();
    uint8_t out[13];
    writePageParamsG5(out, t);
    EXPECT_EQ(ToHex(out, 13), ToHex(HexBytes("09 26 02 03 04 05 06 07 08 00 00 00 00")));
}
