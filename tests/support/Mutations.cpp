/*
 * Makes byte-level variants of a base file and gathers corpus files for replay checks. Mutation
 * kinds take turns by index, so k % 4 picks the kind. Every random choice comes from the caller's
 * rng, so the same seed and count repeat the same list.
 */
#include "support/Mutations.h"

#include "support/TempDir.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>

namespace ns::test {

std::vector<NamedBytes> mutationsOf(const NamedBytes& base, std::mt19937& rng, int count) {
    std::vector<NamedBytes> out;
    const std::size_t size = base.bytes.size();
    const uint32_t edges[] = {0,    1,    2,    3,    11,   12,   25,   26,         1000,
                              1001, 2000, 2001, 5000, 5001, 8000, 8001, 0x7FFFFFFF, 0xFFFFFFFF};
    for (int k = 0; k < count; ++k) {
        NamedBytes m{base.name + " mutation " + std::to_string(k), base.bytes};
        switch (k % 4) {
        case 0: // flipped bits
            // One to eight bit flips, none for an empty file.
            for (int f = 0, n = 1 + int(rng() % 8); f < n && size; ++f)
                m.bytes[rng() % size] ^= uint8_t(1u << (rng() % 8));
            break;
        case 1: // a cut
            // New length is below the old one, so every cut removes at least one byte; an empty
            // file stays empty.
            m.bytes.resize(size ? rng() % size : 0);
            break;
        case 2: { // a word on a word boundary (where counts and offsets lie) set to an edge value
            if (size < 4) break;
            // Picks a word-aligned offset; files under four bytes are left as they are.
            std::size_t at = (rng() % (size / 4)) * 4;
            uint32_t v = edges[rng() % std::size(edges)];
            // The edge value is copied in host byte order.
            std::memcpy(m.bytes.data() + at, &v, 4);
            break;
        }
        default: // garbage behind
            // Appends 1 to 64 random bytes.
            for (int g = 0, n = 1 + int(rng() % 64); g < n; ++g)
                m.bytes.push_back(uint8_t(rng()));
        }
        out.push_back(std::move(m));
    }
    return out;
}

std::vector<NamedBytes> filesIn(const std::string& folder, const std::string& namePrefix) {
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file()) paths.push_back(entry.path());
    // Sorting gives a fixed order, since directory_iterator's order is unspecified.
    std::sort(paths.begin(), paths.end());
    std::vector<NamedBytes> files;
    for (const auto& p : paths)
        files.push_back({namePrefix + p.filename().string(), readBytes(p)});
    return files;
}

} // namespace ns::test
