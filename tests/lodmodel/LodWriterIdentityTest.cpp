// The LOD reader and writer against their earlier output: the fuzz corpora, the sample database's
// images and mutations of all of them are parsed and saved, and read and written entry by entry in
// block mode; what came out (messages, labels, links, bytes) is digested per input and compared with
// the digests recorded from the straightforward reader and writer. Run with NODESMITH_UPDATE_GOLDEN=1
// to record them again after a deliberate change of the output.
#include "database/HdrFile.h"
#include "lodmodel/LodParser.h"
#include "lodmodel/LodWriter.h"
#include "lodmodel/NodeReader.h"
#include "shell/SampleDatabase.h"
#include "support/Mutations.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace ns {
namespace {

const char* const kDigests = NODESMITH_SOURCE_DIR "/tests/lodmodel/data/lod-writer-identity.txt";

class Digest {
  public:
    void add(const void* data, std::size_t n) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (std::size_t i = 0; i < n; ++i)
            hash_ = (hash_ ^ p[i]) * 0x100000001b3ull;
    }
    void add(const std::string& s) { add(s.data(), s.size() + 1); }
    void add(int64_t v) { add(&v, sizeof v); }
    std::string hex() const {
        std::ostringstream out;
        out << std::hex << hash_;
        return out.str();
    }

  private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

std::string messagesOf(const test::ScriptedUi& ui) {
    Digest d;
    for (const test::UiCall& c : ui.calls) {
        d.add(c.text);
        d.add(c.title);
    }
    return d.hex();
}

// One line: the parse and save, then the block-mode reading.
std::string outcome(const std::vector<uint8_t>& bytes) {
    std::ostringstream line;
    test::ScriptedUi ui;
    LodModel model;
    bool parsed = parseLodImage(bytes, {5000, 300}, ui, model);
    line << "parse=" << parsed;
    if (parsed) {
        Digest tree;
        for (const NodeRecord& n : model.nodes) {
            tree.add(n.label);
            for (int link : {n.chPtr, n.nxPtr, n.frontPtr, n.backPtr, n.tableOwner, n.normalOwner})
                tree.add(int64_t(link));
            for (int s : n.states)
                tree.add(int64_t(s));
        }
        std::vector<uint8_t> saved;
        bool ok = saveImage(model, ui, saved);
        Digest image;
        image.add(saved.data(), saved.size());
        line << " nodes=" << model.nodeCount() << " tree=" << tree.hex() << " save=" << ok
             << " size=" << saved.size() << " image=" << image.hex();
    }
    line << " messages=" << messagesOf(ui);

    test::ScriptedUi blockUi;
    ByteReader in(bytes.data(), bytes.size());
    NodeReadOptions block;
    block.mode = ReadMode::Block;
    block.colorCount = 300;
    ByteWriter out;
    int entries = 0;
    while (in.remaining() > 0 && entries < 2000) {
        NodeRecord node;
        if (!readNode(in, block, blockUi, node)) break;
        writeNodeRecord(out, node, [](int link) { return int32_t(link); });
        writeNodeTables(out, node);
        ++entries;
    }
    Digest written;
    written.add(out.buffer().data(), out.buffer().size());
    line << " block=" << entries << ":" << written.hex() << ":" << messagesOf(blockUi);
    return line.str();
}

std::vector<test::NamedBytes> inputs() {
    std::vector<test::NamedBytes> bases =
        test::filesIn(NODESMITH_SOURCE_DIR "/fuzz/corpus/lodimage", "lodimage ");
    for (auto& f : test::filesIn(NODESMITH_SOURCE_DIR "/fuzz/corpus/block", "block "))
        bases.push_back(std::move(f));
    {
        // Every image of the sample database.
        test::TempDir dir;
        test::ScriptedUi ui;
        if (makeSampleDatabase(dir / "objects", ui)) {
            auto hdr = std::make_unique<HdrFile>();
            hdr->load(test::readBytes(dir / "objects" / "KoreaObj.hdr"));
            const std::vector<uint8_t> lods = test::readBytes(dir / "objects" / "KoreaObj.lod");
            int n = 0;
            for (const LodRecord& l : hdr->heldLods()) {
                if (l.byteSize == 0 || uint64_t(l.fileOffset) + l.byteSize > lods.size()) continue;
                bases.push_back({"sample LOD " + std::to_string(n++),
                                 std::vector<uint8_t>(lods.begin() + l.fileOffset,
                                                      lods.begin() + l.fileOffset + l.byteSize)});
            }
        }
    }
    std::vector<test::NamedBytes> all = bases;
    for (const auto& b : bases) {
        // Seeded by the name, so that a file added to a corpus leaves the other inputs as they were.
        Digest seed;
        seed.add(b.name);
        std::mt19937 rng(uint32_t(std::stoull(seed.hex(), nullptr, 16)));
        for (auto& m : test::mutationsOf(b, rng, 120))
            all.push_back(std::move(m));
    }
    return all;
}

// Every recorded input gives its recorded line. Inputs added to a corpus after the recording have none
// and are left to the fuzz target, which writes, parses and writes again whatever parses.
TEST(LodWriterIdentity, CorporaAndMutationsGiveTheRecordedOutput) {
    const bool record = std::getenv("NODESMITH_UPDATE_GOLDEN") != nullptr;
    std::map<std::string, std::string> recorded;
    if (!record) {
        std::ifstream file(kDigests);
        ASSERT_TRUE(file) << kDigests;
        std::string entry;
        while (std::getline(file, entry)) {
            const std::size_t tab = entry.find('\t');
            ASSERT_NE(tab, std::string::npos) << entry;
            recorded[entry.substr(0, tab)] = entry.substr(tab + 1);
        }
        ASSERT_GT(recorded.size(), 1500u);
    }
    std::map<std::string, std::string> now;
    int parsed = 0, samples = 0;
    for (const test::NamedBytes& in : inputs()) {
        if (!record && !recorded.count(in.name)) continue;
        std::string line = outcome(in.bytes);
        parsed += line.rfind("parse=1", 0) == 0;
        samples += in.name.rfind("sample LOD", 0) == 0;
        now[in.name] = line;
    }
    // The check means something only when many inputs parse and the sample's images are among them.
    ASSERT_GT(samples, 3);
    ASSERT_GT(parsed, int(now.size()) / 10);
    if (record) {
        std::ofstream out(kDigests);
        for (const auto& [name, line] : now)
            out << name << "\t" << line << "\n";
        GTEST_SKIP() << "recorded " << kDigests;
    }
    for (const auto& [name, line] : recorded) {
        auto it = now.find(name);
        ASSERT_NE(it, now.end()) << "no input " << name;
        EXPECT_EQ(it->second, line) << name;
    }
}

} // namespace
} // namespace ns
