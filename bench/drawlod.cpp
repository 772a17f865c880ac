// The wireframe pass over a 20 000-polygon LOD into an image, as a ratio to drawing the same lines
// straight with QPainter on the same image.
#include "drawing/DrawLod.h"
#include "drawing/image/ImageCanvas.h"
#include "lodmodel/LodBuilder.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

// Also fixes the SubTree count in bigModel: kPolygons / 500 = 40 SubTrees of 500 quads each.
constexpr int kPolygons = 20000;
constexpr int kSize = 800;

// 40 SubTrees of 500 quads each, scattered over ±50 ft.
ns::LodModel bigModel() {
    ns::LodModel m = ns::newLodModel();
    // A fixed seed makes bigModel give the same points on every run; each call of next() takes one
    // linear congruential step.
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits over 2^24 give a value in [0, 1), scaled to [-50, 50): a top part of
        // 2^23 gives 0.5 * 100 - 50 = 0.
        return float(seed >> 8) / float(1u << 24) * 100.0f - 50.0f;
    };
    // The first SubTree goes under node 0 with addChild and each later one after the previous with
    // addSibling; the quads below each SubTree are chained the same way through prev.
    int prevSub = -1;
    for (int s = 0; s < kPolygons / 500; ++s) {
        ns::VectorTable v;
        for (int k = 0; k < 400; ++k)
            v.push_back({next(), next(), next()});
        ns::NodeRecord sub = ns::makeSubTree(v);
        int subIndex = prevSub < 0 ? ns::addChild(m, 0, sub) : ns::addSibling(m, prevSub, sub);
        prevSub = subIndex;
        int prev = -1;
        for (int k = 0; k < 500; ++k) {
            // b steps by four and wraps at 400, so quad k and quad k + 100 use the same four
            // vectors, and the largest index used is 399.
            int b = (k * 4) % 400;
            // The colour index cycles 0, 1, 2, one for each entry of the colour list in
            // BM_DrawLod.
            ns::Primitive p = ns::makePrimitive(2, {b, b + 1, b + 2, b + 3}, k % 3);
            p.plane = {0, 0, 1, 0};
            ns::NodeRecord pt = ns::makePrimitiveNode(ns::NodeKind::PT, p);
            prev = prev < 0 ? ns::addChild(m, subIndex, pt) : ns::addSibling(m, prev, pt);
        }
    }
    ns::finishModel(m);
    m.viewExtent = 55.0f;
    return m;
}

// Collects the lines a pass draws, in logical coordinates.
struct LineCollector : ns::NullCanvas {
    std::vector<QLine> lines;
    QPoint at;
    void moveTo(int x, int y) override { at = QPoint(x, y); }
    void lineTo(int x, int y) override {
        lines.emplace_back(at, QPoint(x, y));
        at = QPoint(x, y);
    }
};

void BM_DrawLod(benchmark::State& state) {
    // Built once and shared by the fill and no-fill runs.
    static const ns::LodModel model = bigModel();
    std::vector<ns::ColorEntry> colours = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    ns::LodScene scene{&model, colours, {}};
    ns::DrawOptions options;
    options.fill = state.range(0) != 0;
    QImage image(kSize, kSize, QImage::Format_RGB32);

    auto pass = [&](ns::Canvas& canvas) {
        ns::DrawingArea area;
        ns::SetupView(area, canvas, {0, 0, kSize, kSize});
        area.view.modelExtent = model.viewExtent;
        area.view.Xs = 30;
        area.view.Ys = 20;
        return ns::DrawLod(canvas, area, scene, options);
    };
    // One untimed pass gives the lines for the QPainter baseline, drawn with this run's fill
    // setting.
    LineCollector collector;
    pass(collector);

    // The same lines straight with QPainter, best of a few runs.
    double direct = 1e9;
    for (int r = 0; r < 5; ++r) {
        auto start = std::chrono::steady_clock::now();
        QPainter painter(&image);
        // The collected coordinates are logical, so shifting by half the image side puts their
        // origin at the image centre.
        painter.translate(kSize / 2, kSize / 2);
        QPen pen(Qt::black);
        // A cosmetic pen keeps its width whatever the painter's transform.
        pen.setCosmetic(true);
        painter.setPen(pen);
        for (const QLine& l : collector.lines)
            painter.drawLine(l);
        painter.end();
        direct =
            std::min(direct, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }

    double total = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        // Building the canvas and calling finish() fall inside the timed span, so the pass is
        // charged for both.
        ns::ImageCanvas canvas(image);
        ns::DrawResult r = pass(canvas);
        canvas.finish();
        if (!r.ran || !r.error.empty()) state.SkipWithError("the pass did not run");
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    state.counters["polygons"] = kPolygons;
    state.counters["lines"] = double(collector.lines.size());
    // Mean pass time over best direct time: 12 ms per pass against 4 ms gives 3; no runs gives 0.
    state.counters["ratio_to_direct_lines"] = runs ? (total / double(runs)) / direct : 0;
}
BENCHMARK(BM_DrawLod)->Arg(0)->Arg(1)->ArgName("fill")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
