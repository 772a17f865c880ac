#pragma once
// Real model files of the assimp test set, run through the command line import, the verification and
// the viewer the way a user would.
#include "lodmodel/LodModel.h"
#include "support/TempDir.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ns::test {

// Where the Debian package assimp-testmodels puts its files.
std::filesystem::path assimpModels();

// The number after "Faces:" in `assimp info <file> -r` (no post-processing), or nullopt.
std::optional<long> assimpFaceCount(const std::filesystem::path& file);

// The sample database written once per process by `nodesmith-cli make-sample`.
const std::filesystem::path& sampleDatabase();

struct ImportRun {
    int exitCode = -1;
    std::string out, err;
    std::filesystem::path lod;
};
// `nodesmith-cli import <sample> <file> <dir>/<name>.lod` with extra arguments.
ImportRun importWithCli(const std::filesystem::path& file, const std::filesystem::path& dir,
                        const std::vector<std::string>& extra = {});

// The lines of `nodesmith-cli verify` that report a number outside its table ("out of range"), or the
// failure's text when the command failed.
std::vector<std::string> outOfRangeFindings(const std::filesystem::path& lod,
                                            const std::filesystem::path& dir);

// Runs vistra --snapshot on the model in the sample database, from the start view and, when that shows
// nothing, from behind and from above; the count of pixels that are not the background, or -1 when no picture
// came out.
long snapshotModelPixels(const std::filesystem::path& lod, const std::filesystem::path& dir);
bool viewerAvailable();

} // namespace ns::test
