// The slot file reader over hostile bytes: an accepted file applies to a model's slots, and the slots
// then written read back to the records the model holds.
#include "lodmodel/LodBuilder.h"
#include "lodmodel/SlotFile.h"
#include "platform/SilentUi.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ns::SilentUi ui;
    std::vector<uint8_t> bytes(data, data + size);
    std::vector<ns::SlotRecord> records;
    if (!ns::parseSlotFile(bytes, ui, records)) return 0;
    if (records.empty() || records.size() > 16) std::abort();
    ns::LodModel model = ns::newLodModel();
    for (int n : {0, 2, 2, 16})
        ns::addChild(model, 0, ns::makeSlot(n));
    ns::finishModel(model);
    ns::applySlotRecords(model, records);
    std::vector<ns::SlotRecord> written;
    if (!ns::parseSlotFile(ns::slotBytes(model), ui, written) || written.size() != 4) std::abort();
    for (const ns::SlotRecord& w : written) {
        const ns::SlotRecord* last = nullptr;
        for (const ns::SlotRecord& r : records)
            if (r.number == w.number) last = &r;
        if (last && !(std::memcmp(&last->location, &w.location, sizeof w.location) == 0)) std::abort();
    }
    return 0;
}
