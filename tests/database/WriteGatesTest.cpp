// After a header that did not load completely, every command that writes the database from the
// header's tables is refused before it asks anything or touches a file.
#include "database/WriteGates.h"
#include "database/HdrCommands.h"
#include "database/LodStore.h"
#include "database/Palettes.h"
#include "database/TextureStore.h"
#include "platform/FileSystem.h"
#include "session/Workspace.h"
#include "shell/SampleDatabase.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace ns::test {
namespace {

// The sample database, made once for the test program.
const std::filesystem::path& sampleFolder() {
    // The folder and the flag are statics, so the sample is made once, on the first call, and kept
    // for the whole test program.
    static TempDir dir;
    static bool made = [] {
        ScriptedUi quiet;
        return makeSampleDatabase(dir / "objects", quiet);
    }();
    // This runs on every call, so each test that uses the sample fails if making it failed.
    EXPECT_TRUE(made);
    static const std::filesystem::path objects = dir / "objects";
    return objects;
}

// A copy of the sample database opened the way the editor opens it, with its header cut to `cut` bytes.
struct DamagedSample {
    TempDir dir;
    MemorySettingsStore store;
    Workspace ws{store};
    // This initialiser uses dir, which works only because dir is declared first and members are
    // built in declaration order.
    std::filesystem::path objects = dir / "objects";

    explicit DamagedSample(std::size_t cut, ScriptedUi& ui) {
        // Each instance damages its own copy, so the shared sample stays whole for later cases.
        std::filesystem::copy(sampleFolder(), objects);
        auto header = objects / "KoreaObj.hdr";
        auto bytes = readBytes(header);
        // std::min lets SIZE_MAX keep the header whole.
        bytes.resize(std::min(cut, bytes.size()));
        writeBytes(header, bytes);
        useHeaderPath(ws.settings, store, header.string());
        std::filesystem::create_directories(dir / "start");
        // The start folder and temporary LOD path lie inside the temporary folder, so any report
        // or scratch file a command writes stays there.
        ws.settings.startFolder = withTrailingSeparator((dir / "start").string());
        ws.settings.tempLodPath = (dir / "start" / "Temp.lod").string();
        ws.hdr.path = header;
        // Load problems are reported through ui; a damaged header is expected to produce exactly
        // one message.
        reloadHeader(ws.hdr, ui);
    }
};

struct WritingCommand {
    const char* name;
    std::function<bool(Workspace&, Ui&)> run; // true when it claims to have done its work
};

std::vector<WritingCommand> writingCommands() {
    return {
        {"Compact KoreaObj.lod",
         [](Workspace& ws, Ui& ui) { return checkKoreaObjLod(ws, ui, LodCheckMode::Compact); }},
        {"Compact KoreaObj.tex",
         [](Workspace& ws, Ui& ui) { return compactTextureFile(ws, ui, TextureCompaction::Compact); }},
        {"silent texture compaction",
         [](Workspace& ws, Ui& ui) { return compactTextureFile(ws, ui, TextureCompaction::Silent); }},
        {"Append Model", [](Workspace& ws, Ui& ui) { return appendLod(ws, ui, AppendMode::Interactive).ok; }},
        {"install a model",
         [](Workspace& ws, Ui& ui) { return appendLod(ws, ui, AppendMode::Install, "x.lod").ok; }},
        {"Delete Appended Model", [](Workspace& ws, Ui& ui) { return deleteAppendedLod(ws.hdr, ui); }},
        {"Save Model into KoreaObj.lod",
         [](Workspace& ws, Ui& ui) {
             // Both model-saving commands get LOD 0 as the current LOD.
             ws.doc.source.currentLod = 0;
             return saveModel(ws, ui);
         }},
        {"Replace Model",
         [](Workspace& ws, Ui& ui) {
             ws.doc.source.currentLod = 0;
             return replaceModel(ws, ui);
         }},
        {"Append Texture", [](Workspace& ws, Ui& ui) { return bool(appendTexturesCommand(ws, ui)); }},
        {"Delete Texture", [](Workspace& ws, Ui& ui) { return deleteTextureCommand(ws, ui); }},
        {"Add/Replace Palette", [](Workspace& ws, Ui& ui) { return addReplacePaletteCommand(ws, ui); }},
        {"Delete Palette", [](Workspace& ws, Ui& ui) { return deletePaletteCommand(ws.hdr, ui); }},
        {"Compact Palettes", [](Workspace& ws, Ui& ui) { return compactPalettes(ws.hdr, ui); }},
        {"Append Parent Record", [](Workspace& ws, Ui& ui) { return appendParentRecord(ws.hdr, ui); }},
        {"Delete Appended Parent Record",
         [](Workspace& ws, Ui& ui) { return deleteAppendedParentRecord(ws.hdr, ui); }},
        {"Set HDR Max Nodes",
         [](Workspace& ws, Ui& ui) { return setMaxNodes(ws.hdr, koreaObjLodPath(ws.settings), ui); }},
        {"save the header", [](Workspace& ws, Ui& ui) { return ws.hdr.save(ui); }},
    };
}

TEST(WriteGates, AHeaderThatDidNotLoadCompletelyIsNeverWrittenFrom) {
    struct Damage {
        const char* what;
        std::size_t cut;
        std::string problem; // the load report
    };
    ScriptedUi probe;
    // Loading the whole copy first shows that only the cut causes the load messages, and it gives
    // the header's full size.
    DamagedSample whole(SIZE_MAX, probe);
    ASSERT_TRUE(probe.messages().empty()) << probe.lastMessage().text;
    const std::size_t size = readBytes(whole.objects / "KoreaObj.hdr").size();
    const std::vector<Damage> damages = {
        // The colour table of the sample ends before byte 5000, so the cut lands among the palettes and
        // the texture count then reads as 0.
        {"cut to 5000 bytes", 5000,
         "Hdr Array #3 Overrun \nKoreaObj.hdr ends at byte 5000, inside the palette table."},
        // Every count is in range; only the last parent's LOD references are missing.
        {"cut inside the parent data", size - 3,
         "KoreaObj.hdr ends at byte " + std::to_string(size - 3) + ", inside the parent data table."},
    };
    // Every command is tried against every kind of damage on a fresh copy, so one command's
    // effects cannot reach another case.
    for (const Damage& d : damages) {
        for (const WritingCommand& c : writingCommands()) {
            SCOPED_TRACE(std::string(d.what) + ": " + c.name);
            ScriptedUi loadUi;
            DamagedSample db(d.cut, loadUi);
            ASSERT_EQ(loadUi.messages().size(), 1u);
            EXPECT_EQ(loadUi.lastMessage().text, d.problem);
            EXPECT_EQ(loadUi.lastMessage().title, "Error");
            EXPECT_FALSE(db.ws.hdr.loadedCompletely());
            const std::string before = folderFingerprint(db.objects);

            ScriptedUi ui; // answers nothing: a refused command asks no question and opens no dialog
            // Each command must report failure when refused.
            EXPECT_FALSE(c.run(db.ws, ui));
            ASSERT_FALSE(ui.messages().empty());
            const UiCall m = ui.lastMessage();
            // The refusal repeats the load report and then explains why the command was refused.
            EXPECT_EQ(m.text,
                      d.problem +
                          "\nKoreaObj.hdr did not load completely, so this command was refused: it would "
                          "write the object database from the header's incomplete tables.\nNo file was "
                          "changed.");
            EXPECT_EQ(m.icon, Icon::Error);
            // A single recorded call shows the command asked nothing and opened no dialog before
            // refusing.
            EXPECT_EQ(ui.calls.size(), 1u) << "the refusal must come before anything else";
            EXPECT_EQ(folderFingerprint(db.objects), before);
            // writeRefusal gives the same text the commands show, so it is the one source of that
            // message.
            EXPECT_EQ(writeRefusal(db.ws.hdr), m.text);
        }
    }
}

TEST(WriteGates, ReloadingTheMendedHeaderLiftsTheRefusal) {
    ScriptedUi ui;
    DamagedSample db(5000, ui);
    ASSERT_FALSE(db.ws.hdr.loadedCompletely());
    ScriptedUi fresh;
    // Rewriting the sample over the damaged copy restores a whole header on disk.
    ASSERT_TRUE(makeSampleDatabase(db.objects, fresh));
    ScriptedUi reload;
    reloadHeader(db.ws.hdr, reload);
    EXPECT_TRUE(reload.messages().empty());
    EXPECT_TRUE(db.ws.hdr.loadedCompletely());
    // Once the header loads completely, neither the write refusal nor the read refusal has any
    // text.
    EXPECT_EQ(writeRefusal(db.ws.hdr), "");
    EXPECT_EQ(readRefusal(db.ws.hdr), "");
    ScriptedUi append;
    // A writing command that was refused before now succeeds.
    EXPECT_TRUE(appendParentRecord(db.ws.hdr, append));
}

} // namespace
} // namespace ns::test
