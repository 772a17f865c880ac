#pragma once
// The DOF editor ("DOF Matrix Edit") and the split-plane editor ("Split Plane Contol") without their
// widgets. The DOF editor works on the DOF node in the model at once and keeps a working copy of the
// same node in step, so the DOF dialog open beneath it never writes back a stale matrix.
#include "lodmodel/NodeClipboard.h"
#include "platform/Ui.h"
#include "session/Workspace.h"

#include <array>

namespace ns {

// A DOF's matrix as "Matrix Data" shows it ("%10.6f"): the nine values in order i, j, k.
std::array<float, 9> dofMatrixValues(const NodeRecord& dof);

class DofEditor {
  public:
    DofEditor(LodModel& model, int dof, WorkingCopy& wc, NodeDialogMemory& memory, Ui& ui, bool newDofMode);

    // Refused with "There are no vectors in this DOF." when the node is no DOF or has no vectors.
    bool open();
    int node() const { return dof_; }
    bool newDofMode() const { return newDof_; }
    bool applyToVectors() const { return applyToVectors_; }
    // Outside new-DOF mode only.
    void setApplyToVectors(bool on);

    // Fields.
    float zAxis = 0, xAxis = 0, yAxis = 0;
    Vec3 translation;

    // The area search's hit: true when it lay in the DOF's table and became the pivot.
    bool pickPivot(int vector);
    void applyRotation();
    void applyTranslation();
    void zeroMatrix();
    // "Exit": new-DOF mode ends.
    void exit() { newDof_ = false; }

  private:
    NodeRecord& dofNode();
    void changed();
    LodModel& model_;
    int dof_;
    WorkingCopy& wc_;
    NodeDialogMemory& mem_;
    Ui& ui_;
    bool newDof_;
    bool applyToVectors_;
};

// The split plane's normal as three angles (degrees) and back. X is the heading of the normal in the
// xy-plane (0 to 360), Z its elevation (-90 to 90); Y shows the elevation of its y component and follows
// the other two. The normal made of them is always of unit length.
struct SplitAngles {
    float x = 0, y = 0, z = 0;
};
SplitAngles splitAnglesOf(const std::array<float, 4>& plane);
Vec3 splitNormalOf(const SplitAngles& a);

class SplitPlaneEditor {
  public:
    explicit SplitPlaneEditor(std::array<float, 4>& plane);
    SplitAngles angles;
    float location = 0;
    enum class Axis { X, Y, Z };
    Axis axis = Axis::X;
    // "<-" and "+>" by 1, "<<" and ">>" by 10 degrees: X wraps within 0..360, Y and Z stop at -90, 90.
    void step(float degrees);
    // "Refresh": the normal from the fields; Y follows.
    Vec3 refresh();
    // "Exit": the plane from the fields; unchanged fields keep the plane as it was.
    void exit();

  private:
    std::array<float, 4>& plane_;
    SplitAngles opened_;
    float openedLocation_ = 0;
};

} // namespace ns
