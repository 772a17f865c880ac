#pragma once
// What the 3DS and P3D importers share: the options seam, the nearest header colour, the node limit
// and the steps after the nodes are made (pointers, image, planes, shader normals).
#include "database/HdrFile.h"
#include "lodmodel/LodModel.h"
#include "platform/Ui.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ns {

// An imported model is one sibling chain, and the writer's layout stack holds the whole chain.
int maxImportNodes();
// "Total number of nodes is out of range (%d > 7999)." with n.
std::string nodeRangeMessage(int n);

struct ConversionOptions {
    int colorMode = 3;      // 0 "Single Color" .. 3 "Vertice Color/Shade"; added to the base pType
    int clipAdd = 0;        // 0, or 4 for "Clip": added to textured pTypes
    int transparentAdd = 0; // 0, or 12 for "Transparent": added to every pType
    bool operator==(const ConversionOptions&) const = default;
};

// What the options dialog shows before the user chooses.
struct ConversionSummary {
    int objects = 0;
    int materials = 0;
    int nodes = 0;
    int textures = 0;
    std::vector<std::string> textureLines; // "%d - %s" per texture number
};

// Answers the options question: the editor's dialog, the command line's flags, a test's script.
class ConversionOptionsSource {
  public:
    virtual ~ConversionOptionsSource() = default;
    // nullopt for "Abort".
    virtual std::optional<ConversionOptions> choose(const ConversionSummary& summary) = 0;
};

// Always the same answer (the command line).
class FixedOptions : public ConversionOptionsSource {
  public:
    explicit FixedOptions(ConversionOptions options) : options_(options) {}
    std::optional<ConversionOptions> choose(const ConversionSummary&) override { return options_; }

  private:
    ConversionOptions options_;
};

// Index of the header colour nearest to (red, green, blue), components 0..1, among the colours whose
// alpha is 1; -1 when none lies closer than 3.0.
int NearestColor(const HdrFile& hdr, float red, float green, float blue);

// After the nodes were made in their final order: pointers, image, planes of every polygon, and the
// plane normals copied into the owners' normal tables. Shows the importer's messages under title.
// On success image holds the finished model's bytes.
bool finishImportedModel(LodModel& model, Ui& ui, const std::string& title, std::vector<uint8_t>& image);

} // namespace ns
