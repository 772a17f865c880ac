// The header's block reads and writes against the field-by-field reference: the sample database's
// header, hand-laid headers, the fuzz corpus and mutations of all of them load into the same tables
// with the same status and save to the same bytes. One header object takes every input in turn, so a
// table cleared only up to its high-water mark would show stale entries.
#include "database/HdrFile.h"
#include "platform/SilentUi.h"
#include "shell/SampleDatabase.h"
#include "support/HeaderBytes.h"
#include "support/HeaderReference.h"
#include "support/Mutations.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace ns {
namespace {

using test::headerDifference;

using Input = test::NamedBytes;

std::vector<Input> baseInputs() {
    std::vector<Input> inputs;
    test::TempDir dir;
    SilentUi ui;
    if (makeSampleDatabase(dir / "objects", ui))
        inputs.push_back({"sample database", test::readBytes(dir / "objects" / "KoreaObj.hdr")});
    test::HeaderShape small;
    inputs.push_back({"hand-laid", test::headerBytes(small)});
    test::HeaderShape wide;
    wide.colors = 300;
    wide.palettes = 12;
    wide.textures = 400;
    wide.lods = 500;
    wide.parents = 120;
    wide.seed = 7;
    wide.parentCounts = [](uint32_t p, uint32_t& slots, uint32_t& dynamics, uint32_t& lodRefs) {
        slots = p % 26;
        dynamics = p % 11;
        lodRefs = p % 11;
    };
    inputs.push_back({"hand-laid wide", test::headerBytes(wide)});
    for (test::NamedBytes& f : test::filesIn(NODESMITH_SOURCE_DIR "/fuzz/corpus/header", "corpus "))
        inputs.push_back(std::move(f));
    return inputs;
}

TEST(HdrFileIdentity, BlockLoadAndSaveMatchTheFieldByFieldReference) {
    std::vector<Input> inputs = baseInputs();
    ASSERT_GE(inputs.size(), 5u); // sample, two hand-laid, the corpus
    ASSERT_EQ(inputs[0].name, "sample database");
    {
        // The sample's header loads completely and saves as it was read.
        auto hdr = std::make_unique<HdrFile>();
        ASSERT_EQ(hdr->load(inputs[0].bytes), HdrOk);
        ASSERT_TRUE(hdr->loadedCompletely());
        EXPECT_EQ(hdr->serialize(), inputs[0].bytes);
    }
    std::mt19937 rng(22);
    const std::size_t bases = inputs.size();
    for (std::size_t b = 0; b < bases; ++b)
        for (Input& m : test::mutationsOf(inputs[b], rng, 200))
            inputs.push_back(std::move(m));

    auto fast = std::make_unique<HdrFile>();
    auto reference = std::make_unique<HdrFile>();
    int completeLoads = 0, overruns = 0, shortFiles = 0;
    for (const Input& in : inputs) {
        SCOPED_TRACE(in.name);
        HdrStatus got = fast->load(in.bytes);
        HdrStatus want = test::referenceLoad(*reference, in.bytes);
        ASSERT_EQ(got, want);
        ASSERT_EQ(headerDifference(*fast, *reference), "");
        completeLoads += fast->loadedCompletely();
        overruns += got != HdrOk;
        shortFiles += fast->endsAt >= 0;
        // The save clamps and rewrites fields in place; both sides must do the same.
        std::vector<uint8_t> saved = fast->serialize();
        ASSERT_EQ(saved, test::referenceSerialize(*reference));
        ASSERT_EQ(headerDifference(*fast, *reference), "");
    }
    // The mutations reach every way a load can end.
    EXPECT_GT(completeLoads, 50);
    EXPECT_GT(overruns, 50);
    EXPECT_GT(shortFiles, 50);
}

TEST(HdrFileIdentity, ClearZeroesWhatEveryKindOfWriteTouched) {
    auto hdr = std::make_unique<HdrFile>();
    hdr->colors[1999].red = 1;           // one entry
    hdr->textures.first(3)[2].flags = 5; // a prefix
    hdr->lods.data()[7999].byteSize = 9; // the whole table
    hdr->heldPalettes();                 // a count of zero marks nothing
    hdr->paletteCount = 4;
    hdr->heldPalettes()[3].word1 = 6; // the held entries
    hdr->parentData[10].lods[0].reference = -1;
    EXPECT_EQ(hdr->colors.mark(), 2000u);
    EXPECT_EQ(hdr->textures.mark(), 3u);
    EXPECT_EQ(hdr->lods.mark(), 8000u);
    EXPECT_EQ(hdr->palettes.mark(), 4u);
    EXPECT_EQ(hdr->parentData.mark(), 11u);
    hdr->clear();
    auto fresh = std::make_unique<HdrFile>();
    EXPECT_EQ(headerDifference(*hdr, *fresh), "");
    EXPECT_EQ(hdr->colors.mark(), 0u);
    EXPECT_EQ(hdr->lods.mark(), 0u);
}

} // namespace
} // namespace ns
