#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tools/lib/dll_file/pe_image.h"

namespace {

// The loader's checksum written plainly: every 16-bit word of the file, the checksum field taken
// as zero, added up with each carry out of 16 bits added back in, then the file's length.
uint32_t PlainChecksum(const std::vector<uint8_t>& bytes, size_t field) {
    uint64_t sum = 0;
    for (size_t i = 0; i < bytes.size(); i += 2) {
        if (i >= field && i < field + 4) continue;
        sum += bytes[i] | (i + 1 < bytes.size() ? uint32_t{bytes[i + 1]} << 8 : 0u);
    }
    while (sum > 0xffff) sum = (sum & 0xffff) + (sum >> 16);
    return static_cast<uint32_t>(sum + bytes.size());
}

// Files whose sums carry: all ones, long enough for carries beyond one fold, words that sum to
// exactly 0x10000, an odd length, and the checksum field itself holding ones.
TEST(PeChecksum, IsTheOnesComplementSumOfTheWordsAndTheLength) {
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        size_t field;
    } kFiles[] = {
        {"128 KiB of 0xff", std::vector<uint8_t>(128 << 10, 0xff), 64},
        {"a word and its complement", {0xff, 0xff, 0x01, 0x00}, 100},
        {"an odd length", {0x01, 0x02, 0x03}, 100},
        {"ones in the field", {0xff, 0xff, 0xff, 0xff, 0x34, 0x12}, 0},
        {"1 MiB of 0xfe", std::vector<uint8_t>(1 << 20, 0xfe), 128},
    };
    for (const auto& file : kFiles) {
        EXPECT_EQ(PeChecksum(file.bytes, file.field), PlainChecksum(file.bytes, file.field)) << file.name;
    }
}

}  // namespace
