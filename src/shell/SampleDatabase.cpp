#include "shell/SampleDatabase.h"

#include "database/ObjectDatabase.h"
#include "database/SampleTextures.h"
#include "platform/FileSystem.h"
#include "shell/SampleClasses.h"
#include "shell/SampleLods.h"
#include "shell/SampleObjectives.h"

#include <cmath>
#include <system_error>

namespace ns {

namespace {

// Fourteen palettes in the spirit of the game's: a grey ramp, then colour ramps with black at 0.
void fillPalettes(HdrFile& hdr) {
    hdr.paletteCount = 14;
    for (int p = 0; p < 14; ++p) {
        PaletteEntry& pal = hdr.palettes[p];
        float hue = p * (6.0f / 14.0f);
        for (int s = 0; s < 256; ++s) {
            float level = s / 255.0f;
            float r = level, g = level, b = level;
            if (p > 0) {
                // A ramp from black through the palette's hue to white.
                float hr = std::fabs(std::fmod(hue, 6.0f) - 3.0f) - 1.0f;
                float hg = 2.0f - std::fabs(std::fmod(hue, 6.0f) - 2.0f);
                float hb = 2.0f - std::fabs(std::fmod(hue, 6.0f) - 4.0f);
                auto clamp01 = [](float v) { return v < 0 ? 0.0f : (v > 1 ? 1.0f : v); };
                hr = clamp01(hr), hg = clamp01(hg), hb = clamp01(hb);
                float t = level * 2.0f;
                if (t <= 1.0f) {
                    r = hr * t, g = hg * t, b = hb * t;
                } else {
                    t -= 1.0f;
                    r = hr + (1 - hr) * t, g = hg + (1 - hg) * t, b = hb + (1 - hb) * t;
                }
            }
            pal.red[s] = static_cast<uint8_t>(r * 255.0f + 0.5f);
            pal.green[s] = static_cast<uint8_t>(g * 255.0f + 0.5f);
            pal.blue[s] = static_cast<uint8_t>(b * 255.0f + 0.5f);
            pal.fourth[s] = 0;
        }
    }
}

// A few hundred colours: a 6x6x6 cube plus a grey ramp.
void fillColors(HdrFile& hdr) {
    uint32_t n = 0;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                hdr.colors[n++] = ColorEntry{r / 5.0f, g / 5.0f, b / 5.0f, 1.0f};
    for (int i = 0; i < 40; ++i) {
        float v = i / 39.0f;
        hdr.colors[n++] = ColorEntry{v, v, v, 1.0f};
    }
    hdr.colorCount = n;
    hdr.colorCount2 = n;
}

// The tables the other steps of the sample do not fill: colour table and palettes.
void fillSampleHeader(HdrFile& hdr) {
    hdr.clear();
    hdr.headerWord = 1;
    fillColors(hdr);
    fillPalettes(hdr);
    hdr.maxNodes = kMinMaxNodes;
}

} // namespace

bool makeSampleDatabase(const std::filesystem::path& dir, Ui& ui) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        ui.message("Could not create the folder " + dir.string() + ": " + ec.message(), "Error", Icon::Error);
        return false;
    }
    MemorySettingsStore store;
    ObjectDatabase db(store);
    useHeaderPath(db.settings, store, (dir / "KoreaObj.hdr").string());
    db.settings.startFolder = withTrailingSeparator(dir.string());
    db.settings.tempLodPath = (dir / "Temp.lod").string();
    db.hdr.path = dir / "KoreaObj.hdr";
    fillSampleHeader(db.hdr);

    // Each step writes its own file and fills its tables of the header.
    if (!addSampleTextures(db, ui) || !addSampleLods(db, ui) || !addSampleClasses(db, ui) ||
        !addSampleObjectives(db, ui))
        return false;

    return db.hdr.save(ui);
}

} // namespace ns
