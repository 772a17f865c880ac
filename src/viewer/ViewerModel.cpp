/*
 * Reads a model image into a node tree and draws it without recursion. readViewerModel reads a
 * count and a tag table, then TagOrderReader creates the nodes in tag-table order using an
 * explicit frame stack. An ImageReader bounds-checks offsets and caches decoded vector, word and
 * primitive tables by offset, so nodes that point at the same data share one copy. The model owns
 * its nodes through unique pointers in nodes, while the links between nodes are raw pointers.
 * Drawing goes through DrawQueue, a last-in-first-out work list whose pop markers restore renderer
 * state once a node's children are done.
 */
#include "viewer/ViewerModel.h"

#include "platform/TextFormat.h"

#include <algorithm>
#include <cstring>

namespace ns::viewer {

namespace {

// The kind names of the VFT message, indexed by tag.
constexpr const char* kVftNames[] = {"Unused", "SubTree", "Root", "Slot", "DOF",      "Switch",
                                     "Split",  "PT",      "LP",   "CP",   "SpecialX", "LitString"};

// Invalid requests get this single shared empty list, so callers always receive a non-null
// pointer.
const std::shared_ptr<const VectorList>& emptyVectors() {
    static const std::shared_ptr<const VectorList> empty = std::make_shared<const VectorList>();
    return empty;
}

const std::shared_ptr<const std::vector<int32_t>>& emptyWords() {
    static const std::shared_ptr<const std::vector<int32_t>> empty =
        std::make_shared<const std::vector<int32_t>>();
    return empty;
}

// The raw bits serve as part of the key, so transforms are compared exactly rather than as floats.
std::array<uint32_t, 12> bitsOf(const Transform12* t) {
    std::array<uint32_t, 12> bits{};
    if (t) std::memcpy(bits.data(), t->data(), sizeof bits);
    return bits;
}

} // namespace

void BoundingBox::add(const Vec3f& p) {
    min.x = std::min(min.x, p.x);
    min.y = std::min(min.y, p.y);
    min.z = std::min(min.z, p.z);
    max.x = std::max(max.x, p.x);
    max.y = std::max(max.y, p.y);
    max.z = std::max(max.z, p.z);
}

// Twice the largest coordinate magnitude, and never less than 2. For example, a box from (-3, 0,
// 0) to (1, 2, 0.5) gives the largest of 1, 1, 3, 2, 0, 0.5 and 0, which is 3, so the distance is
// 6.
float cameraDistance(const BoundingBox& b) {
    float d = std::max({1.0f, b.max.x, -b.min.x, b.max.y, -b.min.y, b.max.z, -b.min.z});
    return 2 * d;
}

// Refuses a number outside 0..kSlotModels-1 or a null model. A model already in that slot is
// replaced and destroyed.
bool ViewerModel::attachSlot(int number, std::unique_ptr<ViewerModel> slotModel) {
    if (number < 0 || number >= kSlotModels || !slotModel) return false;
    slotModel->attachedTo = this;
    slots[std::size_t(number)] = std::move(slotModel);
    return true;
}

const ViewerModel* ViewerModel::slotModel(int32_t number) const {
    if (number < 0 || number >= kSlotModels) return nullptr;
    return slots[std::size_t(number)].get();
}

// Tables are keyed by address, so a table shared by several nodes is scanned once, and each
// texture number reaches the renderer once per context.
void PrepareContext::loadTextures(const std::vector<int32_t>& table) {
    if (!tablesLoaded.insert(&table).second) return;
    for (int32_t n : table)
        if (texturesLoaded.insert(n).second) renderer.loadTexture(n);
}

// Each call uses a fresh context, so a second prepare sends the textures to the renderer again.
void ViewerModel::prepare(Renderer& renderer) {
    PrepareContext context(renderer);
    for (auto& node : nodes)
        node->prepare(context);
}

// Each pair of table and transform is added only once. Points are transformed before they enlarge
// the box.
void ViewerModel::addToBox(const std::shared_ptr<const VectorList>& table, const Transform12* transform) {
    if (!table || table->empty()) return;
    if (!boxed_.insert({table.get(), bitsOf(transform)}).second) return;
    for (const Vec3f& v : *table)
        box.add(transform ? applyTransform(*transform, v) : v);
}

ImageReader::ImageReader(const std::vector<uint8_t>& image, std::size_t dataStart, ViewerModel& model,
                         ViewerLog& log)
    : image_(image), dataStart_(dataStart), model_(model), log_(log) {}

// Offsets are relative to dataStart_. The sum is computed in 64-bit unsigned after negatives are
// refused, so 32-bit inputs cannot wrap.
bool ImageReader::holds(int64_t offset, int64_t length) const {
    if (offset < 0 || length < 0) return false;
    uint64_t end = uint64_t(dataStart_) + uint64_t(offset) + uint64_t(length);
    return end <= image_.size();
}

// An offset before the data or past the image places the reader at the end of the image.
ByteReader ImageReader::at(int64_t offset) const {
    ByteReader r(image_);
    int64_t pos = int64_t(dataStart_) + offset;
    if (offset < 0 || pos > int64_t(image_.size()))
        r.seek(image_.size()); // reads past the end give zeros
    else
        r.seek(std::size_t(pos));
    return r;
}

// Each vector takes 12 bytes, three floats. A non-positive count or an out-of-range table gives
// the shared empty list and is not cached.
std::shared_ptr<const VectorList> ImageReader::vectors(int32_t offset, int32_t count) {
    if (count <= 0 || !holds(offset, int64_t(count) * 12)) return emptyVectors();
    // The cache key is (offset, count), so the same offset read with another count is decoded
    // separately.
    auto& cached = vectors_[{offset, count}];
    if (!cached) {
        auto table = std::make_shared<VectorList>(std::size_t(count));
        ByteReader r = at(offset);
        for (Vec3f& v : *table) {
            v.x = r.f32();
            v.y = r.f32();
            v.z = r.f32();
        }
        cached = std::move(table);
    }
    return cached;
}

// Same scheme as vectors, with 4 bytes per word.
std::shared_ptr<const std::vector<int32_t>> ImageReader::words(int32_t offset, int32_t count) {
    if (count <= 0 || !holds(offset, int64_t(count) * 4)) return emptyWords();
    auto& cached = words_[{offset, count}];
    if (!cached) {
        auto table = std::make_shared<std::vector<int32_t>>(std::size_t(count));
        ByteReader r = at(offset);
        for (int32_t& w : *table)
            w = r.i32();
        cached = std::move(table);
    }
    return cached;
}

// Results are cached by offset, including the null result for a primitive that does not fit, so
// each offset is decoded only once.
std::shared_ptr<const PrimitiveData> ImageReader::primitive(int32_t offset) {
    if (auto it = primitives_.find(offset); it != primitives_.end()) {
        // A cache hit on a primitive of unknown type writes the message again, so the log shows
        // one line per use.
        if (it->second && it->second->flags == 0 && !primLayout(it->second->pType).valid)
            log_.write("  FUBAR!\n");
        return it->second;
    }
    std::shared_ptr<PrimitiveData> p;
    ByteReader r = at(offset);
    int32_t pType = r.i32();
    PrimLayout layout = primLayout(pType);
    // An unknown type is read as only four 32-bit fields: type, vertex count, vertex offset and
    // colour.
    int64_t fixed = layout.valid ? primitiveFixedLength(layout) : 16;
    if (holds(offset, fixed)) {
        p = std::make_shared<PrimitiveData>();
        p->pType = pType;
        p->nVert = r.i32();
        int32_t vertexOffset = r.i32();
        // Returns a copy of the word table with nVert entries; an invalid table gives an empty
        // vector.
        auto perVertex = [&](int32_t tableOffset) { return *words(tableOffset, p->nVert); };
        if (!layout.valid) {
            // Only the fields every type has, and drawn without flags.
            log_.write("  FUBAR!\n");
            p->color = r.i32();
        } else {
            p->flags = layout.flags;
            // Field order in the image after the first three is: plane (four floats) if present,
            // colour, normal if present, then texture and UV offset if textured.
            if (layout.plane)
                for (float& v : p->plane)
                    v = r.f32();
            int32_t color = r.i32();
            if (layout.color == PerVertex::Each)
                p->colors = perVertex(color);
            else
                p->color = color;
            if (layout.normal != PerVertex::None) {
                int32_t normal = r.i32();
                if (layout.normal == PerVertex::Each)
                    p->normals = perVertex(normal);
                else
                    p->normal = normal;
            }
            if (layout.textured) {
                p->texture = r.i32();
                int32_t uvOffset = r.i32();
                // The UVs take two floats per vertex. They stay empty when nVert is 0 or the table
                // does not fit.
                if (p->nVert > 0 && holds(uvOffset, int64_t(p->nVert) * 8)) {
                    p->uvs.resize(std::size_t(p->nVert));
                    ByteReader u = at(uvOffset);
                    for (auto& uv : p->uvs) {
                        uv[0] = u.f32();
                        uv[1] = u.f32();
                    }
                }
            }
        }
        // The vertex offset was read as the third field, but the vertex table is decoded last, for
        // both known and unknown types.
        p->vertices = perVertex(vertexOffset);
    }
    // Stored even when p is null, so an offset that failed is not decoded again.
    primitives_[offset] = p;
    return p;
}

namespace {

// The reader's explicit stack. A node is created (VFT, tag, next link) when its link is met; then the rest
// of its list is created; then it reads its own fields, and the nodes those link to are created one after
// another, each with everything below it. This is the order in which the tag table lists the nodes.
class TagOrderReader {
  public:
    TagOrderReader(ImageReader& in, ViewerModel& model, ViewerLog& log) : in_(in), model_(model), log_(log) {}

    // The root frame is pushed by create; the loop then runs until every frame is finished.
    void run() {
        model_.root = create(0, nullptr, true);
        while (!frames_.empty()) {
            std::size_t top = frames_.size() - 1;
            Frame& f = frames_[top];
            // Each pass works on the top frame and stops with continue after any create, so the
            // newly pushed frame is handled before this one resumes. f is not used after create,
            // because push_back may move frames_.
            if (f.phase == Phase::Next) {
                f.phase = Phase::Fields;
                if (f.nextOffset >= 0) {
                    ViewerNode* node = f.node;
                    // A sibling shares this node's parent. Its frame, and so its whole subtree, is
                    // finished before this node reads its own fields.
                    node->next = create(f.nextOffset, node->parent, false);
                    continue;
                }
            }
            // Reading the fields fills f.links with the places still to be linked and the offsets
            // they point to.
            if (f.phase == Phase::Fields) {
                f.phase = Phase::Links;
                f.node->read(in_, f.links);
            }
            // One link is resolved per pass. The link is copied before create, because create may
            // move the frame.
            if (f.linkIndex < f.links.size()) {
                PendingLink link = f.links[f.linkIndex++];
                ViewerNode* parent = f.node;
                *link.slot = create(link.offset, parent, false);
                continue;
            }
            // Reached once the next link, the fields and all links are done.
            frames_.pop_back();
        }
    }

  private:
    enum class Phase { Next, Fields, Links };
    struct Frame {
        ViewerNode* node = nullptr;
        int32_t nextOffset = -1;
        Phase phase = Phase::Next;
        LinkQueue links;
        std::size_t linkIndex = 0;
    };

    // The node factory. Links of 0 (the Root's place), below 0 or outside the image make no node, and so
    // does every link once the tag table is used up.
    ViewerNode* create(int32_t offset, ViewerNode* parent, bool isRoot) {
        // Eight bytes are needed at the offset, for the VFT and the next link.
        if (offset < 0 || (offset == 0 && !isRoot) || offset >= kLinkLimit || !in_.holds(offset, 8))
            return nullptr;
        // Every node created takes the next tag, so the tag table order is the creation order.
        if (model_.nextTag >= model_.tags.size()) return nullptr;
        int32_t tag = model_.tags[model_.nextTag++];
        std::unique_ptr<ViewerNode> made = makeViewerNode(tag);
        // makeViewerNode returns nothing for tags it does not build; only tags outside 0..11 are
        // reported. The tag is used up either way.
        if (!made) {
            if (tag < 0 || tag > 11) log_.write("Node Table Error:  Type out of range.\n");
            return nullptr;
        }
        ViewerNode* node = made.get();
        model_.nodes.push_back(std::move(made));
        node->tag = tag;
        node->offset = offset;
        node->model = &model_;
        node->parent = parent;
        // The owner is the nearest ancestor that owns tables: the parent itself if it owns them,
        // otherwise the parent's owner.
        if (parent) node->owner = parent->ownsTables() ? parent : parent->owner;

        ByteReader r = in_.at(offset);
        node->vft = r.u32();
        uint32_t expected = vftOfKind(node->kind());
        // The text is built only when the log writes somewhere. A VFT mismatch is reported, but
        // the node is kept.
        if (log_.enabled()) {
            if (node->vft != expected)
                log_.write(formatText("Node Data Error: Found VFT %d.  %s Nodes expects VFT %d.",
                                      static_cast<int>(node->vft), kVftNames[tag],
                                      static_cast<int>(expected)));
            log_.write(formatText("%d\n", tag));
        }
        Frame frame;
        frame.node = node;
        frame.nextOffset = r.i32();
        frames_.push_back(std::move(frame));
        return node;
    }

    ImageReader& in_;
    ViewerModel& model_;
    ViewerLog& log_;
    std::vector<Frame> frames_;
};

} // namespace

std::unique_ptr<ViewerModel> readViewerModel(const std::vector<uint8_t>& image, ViewerLog& log) {
    auto model = std::make_unique<ViewerModel>();
    ByteReader r(image);
    int32_t count = r.i32();
    // The count is logged before it is checked, so even a refused table shows up in the log.
    log.write(formatText("; NodeCount %d\n", count));
    // The tag table must fit in the image, or no node is read.
    if (count <= 0 || (uint64_t(count) + 1) * 4 > image.size()) return model;
    model->nodeCount = count;
    model->tags.resize(std::size_t(count));
    for (int32_t& t : model->tags)
        t = r.i32();
    // Node offsets count from the byte just after the tag table. For example, a count of 3 puts
    // the tags at bytes 4..15, and offset 0 is byte 16.
    ImageReader in(image, (std::size_t(count) + 1) * 4, *model, log);
    TagOrderReader(in, *model, log).run();
    return model;
}

// Queues only the first node; run queues each next sibling as the chain is drawn.
void DrawQueue::list(const ViewerNode* first) {
    if (first) items_.push_back({Kind::List, first});
}

void DrawQueue::one(const ViewerNode* node) {
    if (node) items_.push_back({Kind::One, node});
}

void DrawQueue::popTransform() {
    items_.push_back({Kind::PopTransform, nullptr});
}

void DrawQueue::popTextures() {
    items_.push_back({Kind::PopTextures, nullptr});
}

void DrawQueue::splitMarker(const Plane* plane) {
    items_.push_back({Kind::SplitMarker, plane});
}

void DrawQueue::model(const ViewerModel* m) {
    if (!m || !m->root) return;
    // A model met again inside itself would be drawn without end.
    if (std::find(drawing_.begin(), drawing_.end(), m) != drawing_.end()) return;
    // LeaveModel is pushed beneath the root, so it is popped only after the root and everything it
    // queued have been drawn.
    drawing_.push_back(m);
    items_.push_back({Kind::LeaveModel, m});
    items_.push_back({Kind::One, m->root});
}

// Items are taken from the back. For a List item, the next sibling is pushed before draw, so
// everything the node queues (its children and pop markers) runs before that sibling.
void DrawQueue::run(Renderer& renderer) {
    while (!items_.empty()) {
        Item item = items_.back();
        items_.pop_back();
        switch (item.kind) {
        case Kind::List: {
            auto node = static_cast<const ViewerNode*>(item.what);
            if (node->next) items_.push_back({Kind::List, node->next});
            node->draw(renderer, *this);
            break;
        }
        case Kind::One:
            static_cast<const ViewerNode*>(item.what)->draw(renderer, *this);
            break;
        case Kind::PopTransform:
            renderer.popTransform();
            break;
        case Kind::PopTextures:
            renderer.popTextureTable();
            break;
        case Kind::SplitMarker:
            renderer.drawSplitPlane(*static_cast<const Plane*>(item.what));
            break;
        // Ends the guard for the model whose root has now been fully drawn, so the model may be
        // drawn again later in the same run.
        case Kind::LeaveModel:
            drawing_.pop_back();
            break;
        }
    }
}

void drawModel(const ViewerModel& model, Renderer& renderer) {
    DrawQueue q(model);
    q.model(&model);
    q.run(renderer);
}

} // namespace ns::viewer
