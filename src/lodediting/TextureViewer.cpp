/*
 * Builds the texture list a viewer shows, from the loaded model's Root node or from a parent's
 * first LOD image, then serves it as a grid of thumbnails split into equal sets. sets_ divides the
 * list into perSet() = count() / sets_ entries; set_ picks the set drawn, and selected_ indexes
 * the whole list. clampSelection keeps both in range after each change. Pictures are decoded
 * lazily through decoded() into cache_, one slot per entry; refresh and replaceSelected empty the
 * cache so the next draw decodes again. draw lays the current set out in ViewerGeometry cells and
 * outlines the selected one.
 */
#include "lodediting/TextureViewer.h"

#include "database/LodStore.h"
#include "database/LodTextureTables.h"
#include "database/TextureStore.h"
#include "drawing/Pens.h"
#include "lodediting/TextureMapping.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace ns {

namespace {

// Dialog units to pixels. px rounds half away from zero: px(75) = lround(112.5) = 113, px(371) =
// 557, px(298) = 447.
constexpr double kUnit = 1.5; // pixels per dialog unit

int px(double units) {
    return int(std::lround(units * kUnit));
}

} // namespace

// A negative currentLod marks a model read from a file. lodNumber -1 then makes labels show "N/A".
// When node 0 is not a Root the list stays empty and the viewer has nothing to show.
TextureViewerSource viewerSourceForModel(const LodDocument& doc) {
    TextureViewerSource s;
    const bool external = doc.source.currentLod < 0;
    s.name = external ? "External Model" : doc.parentClass;
    s.lodNumber = external ? -1 : doc.source.currentLod;
    if (!doc.model.empty() && doc.model.nodes[0].kind() == NodeKind::Root)
        s.textures.assign(doc.model.nodes[0].textures.begin(), doc.model.nodes[0].textures.end());
    s.sets = 1;
    return s;
}

std::optional<TextureViewerSource> viewerSourceForParent(const ObjectDatabase& db, long long parent,
                                                         const std::string& name, Ui& ui) {
    // Index 0 and anything at or past the held parents count give no source.
    if (parent <= 0 || parent >= (long long)db.hdr.heldParents().size()) return std::nullopt;
    const std::size_t p = std::size_t(parent);
    // Only the parent's first LOD entry is used, and its number must be one the header holds.
    const int lod = db.hdr.parentData[p].lods[0].lodNumber();
    if (!db.hdr.holdsLod(lod)) return std::nullopt;
    std::vector<uint8_t> image;
    if (!readLodImage(db, lod, ui, image)) return std::nullopt;
    TextureViewerSource s;
    s.name = name;
    s.lodNumber = lod;
    for (uint32_t t : lodImageTextureTable(image.data(), image.size()))
        s.textures.push_back(t > uint32_t(INT_MAX) ? -1 : int(t));
    // A textureSets of 0 or below still gives one set.
    s.sets = std::max<int>(1, db.hdr.parents[p].textureSets);
    return s;
}

IntRect ViewerGeometry::frame() {
    return {0, 0, px(371), px(298)};
}

// Cells run five to a row. For i = 7: column 2, row 1, left px(148) = 222, top px(75) = 113, right
// 335, bottom 226. Width 75 at pitch 74 makes neighbours overlap by one unit.
IntRect ViewerGeometry::cell(int i) {
    const int col = i % kViewerColumns, row = i / kViewerColumns;
    const int left = px(74.0 * col), top = px(1 + 74.0 * row);
    return {left, top, left + px(75), top + px(75)};
}

TextureViewer::TextureViewer(ObjectDatabase& db, Ui& ui, TextureViewerSource source)
    : db_(db), ui_(ui), source_(std::move(source)) {
    // sets_ is kept at 1 or more so perSet() never divides by zero.
    sets_ = std::max(1, source_.sets);
    cache_.assign(source_.textures.size(), {});
}

void TextureViewer::clampSelection() {
    // On an empty list selected_ clamps to 0, and the callers that read the list check empty()
    // first.
    set_ = std::clamp(set_, 0, sets_ - 1);
    selected_ = std::clamp(selected_, 0, std::max(0, count() - 1));
}

bool TextureViewer::readSets(const std::string& text) {
    std::optional<long long> v = parseWholeInteger(text);
    // Text that is not a whole number, or is outside 1..INT_MAX, sets one set. For example, "0"
    // gives sets_ 1 and returns false.
    const bool taken = v && *v >= 1 && *v <= INT_MAX;
    sets_ = taken ? int(*v) : 1;
    clampSelection();
    return taken;
}

void TextureViewer::refresh(const std::string& setsText) {
    readSets(setsText);
    // decodes_ is not reset, so it counts decodes across refreshes.
    cache_.assign(source_.textures.size(), {});
}

void TextureViewer::previous() {
    if (set_ <= 0) return;
    --set_;
    // The selection keeps its place within the set. For example, with perSet 6, entry 8 in set 1
    // becomes entry 2 in set 0.
    selected_ -= perSet();
    clampSelection();
}

void TextureViewer::next() {
    if (set_ >= sets_ - 1) return;
    ++set_;
    selected_ += perSet();
    clampSelection();
}

bool TextureViewer::release(Point p) {
    const IntRect f = ViewerGeometry::frame();
    const IntRect inset{f.left + 4, f.top + 6, f.right - 6, f.bottom - 4};
    if (p.x < inset.left || p.x >= inset.right || p.y < inset.top || p.y >= inset.bottom) return false;
    // Column and row come from the offset scaled by the whole frame size, not by the cell pitch.
    // For example, x = 300 gives (296·5)/557 = 2 and y = 200 gives (194·4)/447 = 1, so cell 7.
    // min() holds the far edge inside the grid.
    const int column = std::min(kViewerColumns - 1, (p.x - inset.left) * kViewerColumns / f.width());
    const int row = std::min(kViewerRows - 1, (p.y - inset.top) * kViewerRows / f.height());
    const int cell = row * kViewerColumns + column;
    // A click past the last entry of a short set selects nothing.
    if (cell >= perSet()) return false;
    selectCell(cell);
    return true;
}

void TextureViewer::selectCell(int cell) {
    if (cell < 0 || cell >= kViewerCells || cell >= perSet()) return;
    // The cell becomes an absolute list index within the current set.
    selected_ = set_ * perSet() + cell;
    clampSelection();
}

TextureViewer::Decoded& TextureViewer::decoded(int entry) {
    Decoded& d = cache_[std::size_t(entry)];
    if (d.done) return d;
    // The slot is marked done before decoding, so a failed entry is not retried until the cache is
    // emptied. decodes_ counts these attempts.
    d.done = true;
    ++decodes_;
    const int number = source_.textures[std::size_t(entry)];
    d.picture = texturePicture(db_, number);
    if (d.picture.width > 0) {
        // Without a picture the side still comes from decodeTextureNumber for a held number, so
        // the size label is filled.
        d.side = d.picture.width;
    } else if (number >= 0 && uint32_t(number) < heldTextures(db_.hdr)) {
        // The side decoded even when the palette is missing.
        DecodedTexture raw;
        if (decodeTextureNumber(db_, number, raw, nullptr) > 0) d.side = raw.side;
    }
    return d;
}

const Picture* TextureViewer::picture(int entry) {
    if (entry < 0 || entry >= count()) return nullptr;
    Decoded& d = decoded(entry);
    // Null when the entry is out of range or its picture has no width.
    return d.picture.width > 0 ? &d.picture : nullptr;
}

int TextureViewer::decodedSide(int entry) {
    if (entry < 0 || entry >= count()) return 0;
    return decoded(entry).side;
}

ViewerLabels TextureViewer::labels() {
    ViewerLabels l;
    l.model = source_.name;
    // setNumber is one-based. textId, size and palette stay blank on an empty list.
    l.lod = source_.lodNumber < 0 ? "N/A" : std::to_string(source_.lodNumber);
    l.textures = std::to_string(count());
    l.sets = std::to_string(sets_);
    l.perSet = std::to_string(perSet());
    l.setNumber = std::to_string(set_ + 1);
    l.setOf = std::to_string(sets_);
    if (!empty()) {
        const int number = source_.textures[std::size_t(selected_)];
        l.textId = std::to_string(number);
        l.size = std::to_string(decodedSide(selected_));
        l.palette = number >= 0 && uint32_t(number) < heldTextures(db_.hdr)
                        ? std::to_string(db_.hdr.textures[std::size_t(number)].paletteIndex)
                        : "N/A";
    }
    return l;
}

bool TextureViewer::replaceSelected() {
    if (empty()) return false;
    const int number = source_.textures[std::size_t(selected_)];
    // Numbers outside the header's textures, including the -1 from an oversized table value, warn
    // instead of replacing.
    if (number < 0 || uint32_t(number) >= heldTextures(db_.hdr)) {
        ui_.beep(Beep::Warning);
        return false;
    }
    Result<int> r = appendTexturesCommand(db_, ui_, TextureAppendMode::Replace, number);
    // The cache is emptied whatever the result, so a replaced bitmap is decoded afresh.
    cache_.assign(source_.textures.size(), {});
    return r.ok();
}

bool TextureViewer::exportSelected() {
    if (empty()) return false;
    return exportTextureToChosenFile(db_, source_.textures[std::size_t(selected_)], ui_).ok();
}

void TextureViewer::draw(Canvas& canvas, Rgb background) {
    canvas.setMapping(0, 0, 1.0);
    const IntRect f = ViewerGeometry::frame();
    canvas.fillRect(f.left, f.top, f.right, f.bottom, background);
    // At most 20 cells are drawn. Entries past the twentieth in a set have no cell and are never
    // outlined.
    const int shown = std::min(perSet(), kViewerCells);
    for (int i = 0; i < kViewerCells; ++i) {
        const IntRect c = ViewerGeometry::cell(i);
        // Cells past the set's size get the background.
        const Picture* pic = i < shown ? picture(set_ * perSet() + i) : nullptr;
        // A texture that cannot be decoded shows the background, not another set's picture.
        if (pic)
            canvas.stretchPicture(*pic, c.left, c.top, c.width(), c.height());
        else
            canvas.fillRect(c.left, c.top, c.right, c.bottom, background);
    }
    const int cell = selected_ - set_ * perSet();
    // No outline when the selection lies outside the drawn cells of the current set.
    if (empty() || cell < 0 || cell >= shown) return;
    const IntRect c = ViewerGeometry::cell(cell);
    canvas.setPen(kRed, 1);
    for (int inset = 0; inset < 2; ++inset) {
        // Two nested one-pixel rectangles make a two-pixel border. Right and bottom minus one keep
        // it inside the cell.
        const int l = c.left + inset, t = c.top + inset, r = c.right - 1 - inset, b = c.bottom - 1 - inset;
        canvas.moveTo(l, t);
        canvas.lineTo(r, t);
        canvas.lineTo(r, b);
        canvas.lineTo(l, b);
        canvas.lineTo(l, t);
    }
}

} // namespace ns
