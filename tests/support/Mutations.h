#pragma once
// Deterministic mutations of a file's bytes, for checks that replay the fuzz corpora and what lies near
// them: flipped bits, cuts, 32-bit words set to the edges of counts and capacities, garbage behind.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace ns::test {

struct NamedBytes {
    std::string name;
    std::vector<uint8_t> bytes;
};

// count mutations of base, named after it; the kinds take turns.
std::vector<NamedBytes> mutationsOf(const NamedBytes& base, std::mt19937& rng, int count);
// Every file of a folder, by name order.
std::vector<NamedBytes> filesIn(const std::string& folder, const std::string& namePrefix);

} // namespace ns::test
