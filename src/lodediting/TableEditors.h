#pragma once
// The vector and normal table dialogs, the vertex vector editor, the Root's texture list and the move
// of the whole model, without their widgets. The table dialogs work on the working copy's side tables;
// their "Accept" writes the owner's tables in the model and in the working copy alike, so a node dialog
// accepted afterwards carries the same tables.
#include "lodmodel/NodeClipboard.h"
#include "lodmodel/PolygonConvert.h"
#include "platform/Ui.h"
#include "session/Workspace.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ns {

// Every vertex and shader normal number (and LitString point) above a deleted number moves down by the
// count of deleted numbers below it; a number that named a deleted entry moves down by those below it
// alone. Works on the polygon and LitString nodes whose tableOwner is owner.
void renumberAfterDeletion(LodModel& model, int owner, const std::vector<int>& deletedVectors,
                           const std::vector<int>& deletedNormals);
// The same, one deleted number at a time from the highest to the lowest (the dialog's own order).
void renumberAfterDeletionStepwise(LodModel& model, int owner, const std::vector<int>& deletedVectors,
                                   const std::vector<int>& deletedNormals);

// A data dialog's "Cancel": the side tables go back to the owner's tables, which hold every change
// accepted so far.
void restoreSideTables(WorkingCopy& wc, const LodModel& model);

class VectorTableDialog {
  public:
    // readouts: the editor window's rotation read-outs (" X", "Y", "Z").
    VectorTableDialog(WorkingCopy& wc, LodModel& model, NodeDialogMemory& memory, Vec3& readouts, Ui& ui);

    const VectorTable& vectors() const { return wc_.vectors; }
    const NormalTable& normals() const { return wc_.normals; }
    const std::vector<int>& deleted() const { return deleted_; }
    // Whether the normal table runs beside the vector table (one normal per vector).
    bool normalsParallel() const { return parallel_; }
    bool changedTables() const { return touched_; }

    // Rows chosen in the list; out-of-range rows are dropped.
    void select(const std::vector<int>& rows);
    const std::vector<int>& selection() const { return sel_; }

    // Fields, preset as the dialog opens.
    Vec3 offsets, pivot, scale{1, 1, 1};
    float zAxis = 0, xAxis = 0, yAxis = 0;
    bool offsetsSelected = false, scaleSelected = false, rotateSelected = false, mirrorSelected = false;
    bool mirrorX = false, mirrorY = false, mirrorZ = false;
    bool shadow = false;

    void applyOffsets();
    // Refused with "Zero Scaler found" for a zero X or Y factor.
    bool applyScaling();
    void setShadow(bool on);
    void applyRotation();
    void applyMirror();
    void copyToClipboard();
    void paste();
    void addVector();
    // Records the pairs of old and new numbers (at most 100) as the batch's renumber list.
    void copyAndAppend(RenumberList& renumberList);
    // Only with at least 2 vectors; the last vector stays.
    bool deleteSelected();
    // "LODEditDlg" on a row.
    bool setRow(int row, Vec3 value);
    // Writes the tables into the owner and renumbers; result 10.
    int accept();

  private:
    std::vector<int> affected(bool selectedOnly) const;
    void appendRows(const std::vector<Vec3>& vectors, const std::vector<Vec3>& normals);
    WorkingCopy& wc_;
    LodModel& model_;
    NodeDialogMemory& mem_;
    Vec3& readouts_;
    Ui& ui_;
    std::vector<int> sel_;
    std::vector<int> deleted_; // numbers of the table as it was opened
    std::vector<int> origin_;  // per row its number when opened, -1 for a new row
    bool parallel_ = false;
    bool touched_ = false;
};

// "LODNormalDataDlg" over a node's normal table, or in polygon mode over the shader normals of the side
// of the working copy's polygon.
class NormalTableDialog {
  public:
    NormalTableDialog(WorkingCopy& wc, LodModel& model, NodeDialogMemory& memory, Ui& ui,
                      bool polygonMode = false, bool sideB = false);

    // The rows shown: the whole table, or in polygon mode the normals the polygon's entries use.
    std::vector<Vec3> rows() const;
    // Polygon mode: the normal number each entry uses.
    std::vector<int> entries() const;
    void select(const std::vector<int>& rows);
    bool selectedOnly = false;
    void addNormal();
    void copyAndAppend();
    bool deleteSelected();
    bool copyToClipboard();
    bool paste();
    // Polygon mode ("New Normal"): the selected entry gets a copy of its normal of its own.
    bool newNormal();
    bool setRow(int row, Vec3 value);
    int accept();

  private:
    Primitive& prim();
    const Primitive& prim() const;
    bool ownerTakesNormals() const;
    WorkingCopy& wc_;
    LodModel& model_;
    NodeDialogMemory& mem_;
    Ui& ui_;
    bool polygon_, sideB_;
    std::vector<int> sel_;
    std::vector<int> deleted_;
    std::vector<int> origin_;
};

// "Shader Normal Sharing": the nodes (other than node) whose polygons use shader normal n of owner.
std::vector<int> nodesSharingNormal(const LodModel& model, int owner, int normal);

// "NodeVectorEditDlg": the vectors the vertices of a polygon side or LitString use.
class VertexVectorDialog {
  public:
    VertexVectorDialog(WorkingCopy& wc, LodModel& model, Ui& ui, bool sideB = false);
    struct Row {
        int vert = 0, vector = 0;
        Vec3 at;
    };
    std::vector<Row> rows() const;
    // "Source Vector Table": "Root Node #" ... and the owner's number.
    std::string sourceName() const;
    Vec3 offsets;
    void select(const std::vector<int>& rows) { sel_ = rows; }
    void applyOffsets();
    bool assignNewVector();
    bool setVector(int row, Vec3 at);
    int accept();

  private:
    std::vector<int32_t>& numbers();
    const std::vector<int32_t>& numbers() const;
    bool ownerEditable() const;
    WorkingCopy& wc_;
    LodModel& model_;
    Ui& ui_;
    bool sideB_;
    std::vector<int> sel_;
};

// "LODTextureDlg": the Root's texture list.
class TextureListDialog {
  public:
    TextureListDialog(std::vector<int32_t> textures, int directoryCount, Ui& ui);
    const std::vector<int32_t>& textures() const { return list_; }
    bool add(int number);
    bool change(int line, int number);
    bool remove(int line);
    void copyAndAppend(const std::vector<int>& lines);
    // Validated like the node dialogs; the list to store.
    std::vector<int32_t> accept();

  private:
    bool allowed(int number);
    std::vector<int32_t> list_;
    int directoryCount_;
    Ui& ui_;
};

// "Move": the offsets added to every Slot location, DOF translation and the Root, SubTree and Special
// vector tables (DOF tables stay, they are in the DOF's frame). Sets changed.
void moveModel(LodModel& model, Vec3 offsets);

} // namespace ns
