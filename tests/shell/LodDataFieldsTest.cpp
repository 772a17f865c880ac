/*
 * Checks how a LOD number is asked for. The prompt starts at the workspace's current LOD, or at 0
 * when currentLod is -1 for an external model. It passes the header's LOD count along as the
 * prompt's limit, and the number the user typed is returned.
 */
#include "shell/LodDataFields.h"

#include "session/Workspace.h"
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

using namespace ns;
using namespace ns::test;

TEST(SelectLod, StartsAtTheCurrentLodOrZeroForAnExternalModel) {
    const std::pair<int, const char*> cases[] = {{7, "7"}, {-1, "0"}};
    for (auto [currentLod, start] : cases) {
        SCOPED_TRACE(currentLod);
        MemorySettingsStore store;
        Workspace ws(store);
        ws.hdr.lodCount = 12;
        ws.doc.source.currentLod = currentLod;
        ScriptedUi ui;
        ui.lodNumbers.push_back(3);
        EXPECT_EQ(askLodNumber(ws, ui), 3);
        auto asked = ui.ofKind(UiCall::Kind::GetLodNumber);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].text, start);
        EXPECT_EQ(asked[0].mode, 12); // the LOD count, for "Max. LOD:"
    }
}
