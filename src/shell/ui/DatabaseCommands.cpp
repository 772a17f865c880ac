/*
 * Binds each database command identifier to a handler that runs a header, LOD file, texture or
 * palette operation on the host's workspace and returns whether the command succeeded. Handlers
 * built through refreshing, and the delete-texture handler, also refresh the LOD data view after
 * the operation. The others leave the view alone.
 */
#include "shell/ui/DatabaseCommands.h"

#include "database/HdrCommands.h"
#include "database/LodStore.h"
#include "database/Palettes.h"
#include "database/TextureStore.h"
#include "session/Workspace.h"
#include "shell/Commands.h"

namespace ns {

void registerDatabaseCommands(CommandTable& table, ShellHost& host) {
    Workspace& ws = host.workspace();
    Ui& ui = host.ui();
    // Commands that change the header refresh the LOD data view, which shows its last indices.
    auto refreshing = [&host](auto operation) {
        return [&host, operation] {
            operation();
            host.refreshLodData();
            return true;
        };
    };

    table.add(cmd::ReloadHeader, refreshing([&] { reloadHeader(ws.hdr, ui); }));
    table.add(cmd::SaveHeader, [&] { return ws.hdr.save(ui); });
    table.add(cmd::SetMaxNodes, [&] { return setMaxNodes(ws.hdr, koreaObjLodPath(ws.settings), ui); });
    table.add(cmd::AppendParent, refreshing([&] { appendParentRecord(ws.hdr, ui); }));
    table.add(cmd::DeleteAppendedParent, refreshing([&] { deleteAppendedParentRecord(ws.hdr, ui); }));
    table.add(cmd::ShowLastIndices, [&] {
        showLastIndices(ws.hdr, ui);
        return true;
    });

    table.add(cmd::AppendModel, refreshing([&] { appendLod(ws, ui, AppendMode::Interactive); }));
    table.add(cmd::DeleteAppendedModel, refreshing([&] { deleteAppendedLod(ws.hdr, ui); }));
    // Checking passes its own result back and leaves the view as it is. Compacting changes the
    // file, so it is wrapped: it refreshes and reports true whatever it returns.
    table.add(cmd::CheckLodFile, [&] { return checkKoreaObjLod(ws, ui, LodCheckMode::Check); });
    table.add(cmd::CompactLodFile, refreshing([&] { checkKoreaObjLod(ws, ui, LodCheckMode::Compact); }));

    table.add(cmd::AppendTexture, refreshing([&] { appendTexturesCommand(ws, ui); }));
    // Unlike refreshing, this handler refreshes even when the delete fails and passes the real
    // outcome through.
    table.add(cmd::DeleteTexture, [&] {
        bool ok = deleteTextureCommand(ws, ui);
        host.refreshLodData();
        return ok;
    });
    table.add(cmd::ExportTexture, [&] {
        exportTextureCommand(ws, ui);
        return true;
    });
    // Both commands share one function and differ only in mode. Neither refreshes the LOD data
    // view.
    table.add(cmd::CheckTexFile, [&] { return compactTextureFile(ws, ui, TextureCompaction::CheckOnly); });
    table.add(cmd::CompactTexFile, [&] { return compactTextureFile(ws, ui, TextureCompaction::Compact); });
    table.add(cmd::BadTextures, [&] {
        checkBadTextures(ws, ui);
        return true;
    });
    table.add(cmd::UnusedTextures, [&] {
        findUnusedTextures(ws, ui, true);
        return true;
    });
    table.add(cmd::FindLodsUsingTexture, [&] {
        findTextureUsersCommand(ws, ui);
        return true;
    });

    table.add(cmd::AddPalette, [&] { return addReplacePaletteCommand(ws, ui); });
    table.add(cmd::DeletePalette, [&] { return deletePaletteCommand(ws.hdr, ui); });
    // The export functions return a result object whose ok() gives the command's success.
    table.add(cmd::PaletteExportPsp, [&] { return exportPspPalettesCommand(ws, ui).ok(); });
    table.add(cmd::PaletteExportPhotoShop, [&] { return exportActPalettesCommand(ws, ui).ok(); });
    table.add(cmd::CheckPalettes, [&] {
        checkPalettes(ws.hdr, ui);
        return true;
    });
    table.add(cmd::CompactPalettes, [&] { return compactPalettes(ws.hdr, ui); });
}

} // namespace ns
