#include "shell/SampleDatabase.h"

#include "database/SampleTextures.h"
#include "platform/FileSystem.h"
#include "shell/SampleClasses.h"
#include "shell/SampleLods.h"
#include "shell/Workspace.h"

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

} // namespace

void fillSampleHeader(Workspace& ws) {
    HdrFile& hdr = ws.hdr;
    hdr.clear();
    hdr.headerWord = 1;
    fillColors(hdr);
    fillPalettes(hdr);
    hdr.maxNodes = kMinMaxNodes;

    // Placeholder directories; the LOD and texture steps replace them with real entries.
    hdr.textureCount = 4;
    hdr.lodCount = 4;

    hdr.parentCount = 3;
    for (uint32_t i = 0; i < hdr.parentCount; ++i) {
        ParentRecord& p = hdr.parents[i];
        ParentData& d = hdr.parentData[i];
        p.radius = 10.0f + 5.0f * i;
        p.minX = p.minY = p.minZ = -p.radius;
        p.maxX = p.maxY = p.maxZ = p.radius;
        p.textureSets = 1;
        p.nLOD = 1;
        d.lods[0] = LodRef{LodRef::fromLodNumber(static_cast<int>(i)), 10000.0f};
        p.nSlot = static_cast<uint8_t>(i);
        for (uint32_t s = 0; s < i; ++s)
            d.slots[s] = Position{1.0f * s, 2.0f, -1.0f};
        p.dynamicCount = static_cast<uint16_t>(i == 2 ? 2 : 0);
        for (uint32_t s = 0; s < p.dynamicCount; ++s)
            d.dynamics[s] = Position{0.5f, 0.0f, 1.0f * s};
    }
}

bool makeSampleDatabase(const std::filesystem::path& dir, Ui& ui) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        ui.message("Could not create the folder " + dir.string() + ": " + ec.message(), "Error", Icon::Error);
        return false;
    }
    MemorySettingsStore store;
    Workspace ws(store);
    useHeaderPath(ws.settings, store, (dir / "KoreaObj.hdr").string());
    ws.settings.startFolder = withTrailingSeparator(dir.string());
    ws.settings.tempLodPath = (dir / "Temp.lod").string();
    ws.hdr.path = dir / "KoreaObj.hdr";
    fillSampleHeader(ws);

    for (const char* name : {"KoreaObj.lod", "KoreaObj.tex"}) {
        auto path = dir / name;
        if (!writeFileAtomic(path, {})) {
            ui.message("Could not write " + path.string() + ".", "Error", Icon::Error);
            return false;
        }
    }

    // Later steps of the sample add their content here.
    if (!addSampleTextures(ws, ui) || !addSampleLods(ws, ui) || !addSampleClasses(ws, ui)) return false;

    return ws.hdr.save(ui);
}

} // namespace ns
