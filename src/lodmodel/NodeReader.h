#pragma once
// Reads one node record with its tables. In parse mode the reader works on the node area of an image,
// positioned at the node, and follows the stored table offsets; in block mode everything is read one
// after another from the current position. Every count and offset is checked against the
// bytes present before anything is allocated.
#include "lodmodel/LodModel.h"
#include "platform/BinaryIo.h"
#include "platform/Ui.h"

#include <cstddef>

namespace ns {

enum class ReadMode { Parse, Block };

// Bounds the table bytes a single image may make the reader allocate, since several nodes may point at
// the same bytes.
struct ReadBudget {
    std::size_t remaining = 0;
};

struct NodeReadOptions {
    ReadMode mode = ReadMode::Parse;
    // Primitive colour numbers outside 0..colorCount-1 are read as 0.
    int colorCount = 2000;
    ReadBudget* budget = nullptr;
};

// The messages the reader shows, all titled "LOD Error".
extern const char* const kMsgUnknownNode;  // "Unknown Node type reached."
extern const char* const kMsgDataPastEnd;  // a record or table lies outside the bytes present
extern const char* const kMsgDataRepeated; // the tables of an image add up to far more than its size

// Reads the node at the reader's position into out (links as stored). On failure shows the message,
// returns false and leaves out in an unspecified state.
bool readNode(ByteReader& in, const NodeReadOptions& options, Ui& ui, NodeRecord& out);
// The same into a record that is still as default-constructed, which saves clearing it (the parser reads
// every node of an image into a new record).
bool readIntoNewNode(ByteReader& in, const NodeReadOptions& options, Ui& ui, NodeRecord& out);

} // namespace ns
