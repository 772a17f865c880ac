#pragma once
// Procedurally drawn textures for the sample database, packed with the texture codec.
#include "database/ObjectDatabase.h"
#include "platform/Ui.h"

#include <cstdint>
#include <vector>

namespace ns {

constexpr int kSampleTextureCount = 48;

// The indices of sample texture n (side x side, top row first) and its side and palette.
struct SampleTexture {
    int side = 0;
    int palette = 0;
    std::vector<uint8_t> pixels;
};
SampleTexture drawSampleTexture(int n);

// Writes KoreaObj.tex with the sample textures 0 .. kSampleTextureCount - 1 and fills the header's
// texture directory with them (the caller saves the header). False, with a message, on failure.
bool addSampleTextures(ObjectDatabase& db, Ui& ui);

} // namespace ns
