/*
 * Turns a script into a scene ready to draw, so that a redraw need not sort items or stack labels
 * again. FillScene checks the line count and reads the model; CompleteScene then derives coverage,
 * extent and area boxes, and for each space the drawing order, label stacks and place index. The
 * order of these steps matters, as stacking walks the drawing order and the index stores positions
 * in it. A cancelled build gives a null scene, and an oversized script throws TScriptError.
 */
#include "preview/PictureScene.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "scripts/OutputFrame.h"

namespace {

bool Cancelled(const std::atomic<bool>* cancelled) {
    // A null flag means the work cannot be cancelled. Relaxed order is enough, as the flag
    // announces no other data.
    return cancelled && cancelled->load(std::memory_order_relaxed);
}

// Room for a text's content in every direction: a monospaced character is about 0.82
// heights wide (as the SVG picture reserves it).
double TextReach(const TScriptModel& model, const TDrawnText& text) {
    // The added 1 is one text height, so even empty content has some reach: 10 characters of
    // height 2 reach 2 * 9.2 = 18.4 units.
    return model.StyleOf(text).height * (0.82 * static_cast<double>(text.contentSize) + 1);
}

// The items of one space by layer, each layer's lines, texts and inserts in script order:
// the order in which every painter draws them.
std::vector<TItemRef> DrawingOrder(const TScriptModel& model, TSpace space) {
    const std::size_t layers = model.layers.size();
    // A counting sort by layer. Counts go one place higher than their layer, so that the running
    // sum below turns them into first positions: counts 3, 0, 2 become 0, 3, 3, 5, the last being
    // the total.
    std::vector<std::size_t> starts(layers + 1, 0);
    auto count = [&starts, &model, space](const auto& items) {
        for (const auto& item : items)
            if (SpaceOf(model, item) == space) ++starts[LayerOf(model, item) + 1];
    };
    count(model.lines);
    count(model.texts);
    count(model.inserts);
    for (std::size_t l = 0; l < layers; ++l)
        starts[l + 1] += starts[l];
    std::vector<TItemRef> order(starts[layers]);
    // The next free place of each layer; the total at the end is no layer and is left out.
    std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
    auto place = [&](const auto& items, TItemKind kind) {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (SpaceOf(model, items[i]) == space)
                order[next[LayerOf(model, items[i])]++] = TItemRef::Of(kind, i);
    };
    // Kind by kind, so that within a layer all lines come before all texts, all texts
    // before all inserts.
    place(model.lines, TItemKind::Line);
    place(model.texts, TItemKind::Text);
    place(model.inserts, TItemKind::Insert);
    return order;
}

// Stacks the labels of inserts at one point in drawing order.
void StackInsertLabels(TPictureScene& scene, TSpaceItems& items) {
    const TScriptModel& model = scene.model;
    TPointIndex points;
    std::vector<TInsertStack> stacks;
    for (const TItemRef item : items.order) {
        if (item.Kind() != TItemKind::Insert) continue;
        const TDrawnInsert& insert = model.inserts[item.Index()];
        const std::size_t k = points.Of(insert.at);
        if (k == stacks.size()) stacks.push_back({insert.at});
        TInsertStack& stack = stacks[k];
        const std::uint32_t needs = InsertLabelLines(insert);
        // A label is shown whole or not at all. After one of 10 lines, a label of 7 would make 17
        // and is hidden, while a later one of 3 still fits. Hidden inserts keep the NoLabel that
        // CompleteScene filled in.
        if (stack.lines > 0 && stack.lines + needs > MaxStackedLines) {
            ++stack.hidden;
            continue;
        }
        scene.insertLine[item.Index()] = stack.lines;
        items.insertLabels = true;
        stack.lines += needs;
    }
    for (const TInsertStack& stack : stacks)
        if (stack.hidden > 0) items.stacksWithHidden.push_back(stack);
}

TPoint Centre(const TBox& box) {
    return {box.minX + box.Width() / 2, box.minY + box.Height() / 2};
}

// About eight items a bucket, at most 1024 buckets a side, buckets about square.
TPlaceIndex BuildIndex(const TPictureScene& scene, const std::vector<TItemRef>& order,
                       const TBox& extent, const std::atomic<bool>* cancelled) {
    TPlaceIndex index;
    index.box = extent;
    const std::size_t items = order.size();
    if (index.box.Empty() || items == 0) return index;
    // A flat extent, such as a single horizontal line, gets a tiny side instead of zero, which the
    // divisions below could not take.
    const double width = std::max(index.box.Width(), 1e-9);
    const double height = std::max(index.box.Height(), 1e-9);
    if (!std::isfinite(width) || !std::isfinite(height)) {
        // An extent beyond a double: one bucket, every item listed apart.
        index.columns = index.rows = 1;
        index.bucketWidth = width;
        index.bucketHeight = height;
        // Two equal offsets describe the single bucket as empty.
        index.starts.assign(2, 0);
        for (std::size_t rank = 0; rank < items; ++rank)
            index.large.push_back(static_cast<std::uint32_t>(rank));
        return index;
    }
    const double buckets = std::clamp(static_cast<double>(items) / 8, 1.0, 1024.0 * 1024.0);
    // The side of a square bucket: 8000 items make 1000 buckets, and over 400 by 100 units the
    // side is about 6.32, giving 64 columns and 16 rows. Should the product overflow, the side is
    // infinite and the clamps leave one bucket.
    const double side = std::sqrt(width * height / buckets);
    index.columns = static_cast<std::uint32_t>(std::clamp(std::ceil(width / side), 1.0, 1024.0));
    index.rows = static_cast<std::uint32_t>(std::clamp(std::ceil(height / side), 1.0, 1024.0));
    index.bucketWidth = width / index.columns;
    index.bucketHeight = height / index.rows;

    // The bucket of each item, or none for the large ones; then counted and placed.
    constexpr std::uint32_t kLarge = UINT32_MAX;
    std::vector<std::uint32_t> bucketOf(items);
    const std::size_t bucketCount = std::size_t{index.columns} * index.rows;
    index.starts.assign(bucketCount + 1, 0);
    for (std::size_t rank = 0; rank < items; ++rank) {
        // Returns a half-built index; the caller looks at the flag again and drops the scene.
        if (rank % 65536 == 0 && Cancelled(cancelled)) return index;
        const TBox box = ItemBox(scene, order[rank]);
        // An item no larger than a bucket reaches at most half a bucket beyond the one holding its
        // centre, which is why widening a query by one bucket finds it. Empty boxes have a width
        // of minus infinity and also go apart, so the casts below only see finite centres.
        if (box.Width() > index.bucketWidth || box.Height() > index.bucketHeight ||
            !std::isfinite(box.Width()) || !std::isfinite(box.Height())) {
            bucketOf[rank] = kLarge;
            index.large.push_back(static_cast<std::uint32_t>(rank));
            continue;
        }
        const TPoint c = Centre(box);
        // A centre on the right edge of the extent comes out as one column too many and belongs to
        // the last: with 64 columns, 64 becomes 63.
        const double column = std::clamp(std::floor((c.x - index.box.minX) / index.bucketWidth),
                                         0.0, index.columns - 1.0);
        const double row = std::clamp(std::floor((c.y - index.box.minY) / index.bucketHeight), 0.0,
                                      index.rows - 1.0);
        bucketOf[rank] =
            static_cast<std::uint32_t>(row) * index.columns + static_cast<std::uint32_t>(column);
        ++index.starts[bucketOf[rank] + 1];
    }
    // The same running sum as in DrawingOrder: bucket b ends up owning ranks from starts[b] up to
    // starts[b + 1].
    for (std::size_t b = 0; b < bucketCount; ++b)
        index.starts[b + 1] += index.starts[b];
    index.ranks.resize(index.starts[bucketCount]);
    std::vector<std::uint32_t> next(index.starts.begin(), index.starts.end() - 1);
    // Going through the ranks upwards leaves them ascending within each bucket, so drawing order
    // survives the split.
    for (std::size_t rank = 0; rank < items; ++rank)
        if (bucketOf[rank] != kLarge)
            index.ranks[next[bucketOf[rank]]++] = static_cast<std::uint32_t>(rank);
    return index;
}

} // namespace

TBox ItemBox(const TPictureScene& scene, TItemRef item) {
    TBox box;
    switch (item.Kind()) {
    case TItemKind::Line: {
        const TDrawnLine& line = scene.model.lines[item.Index()];
        box.Add(line.from);
        box.Add(line.to);
        break;
    }
    case TItemKind::Text: {
        const TDrawnText& text = scene.model.texts[item.Index()];
        box.Add(text.at, TextReach(scene.model, text));
        break;
    }
    case TItemKind::Insert:
        box.Add(scene.model.inserts[item.Index()].at);
        break;
    }
    return box;
}

namespace {

// Makes the rest of `scene` of its model and options, its script of `lines` lines; false when
// cancelled meanwhile.
bool CompleteScene(TPictureScene& scene, std::uint64_t lines, const std::atomic<bool>* cancelled) {
    scene.coverage = CellCoverage(scene.model, scene.options.grid);
    scene.extent = DrawnBox(scene.model, TSpace::Model);
    scene.extent.Add(GridBox(scene.options.grid));
    // Polygons without a finite point get an empty box rather than none, so areaBoxes keeps the
    // same indices as the area's polygons.
    if (const TArea* area = scene.options.area.get()) {
        // An area reaching past the grid shows whole.
        for (const TAreaPolygon& polygon : area->polygons)
            scene.areaBoxes.push_back(PolygonBox(polygon));
        if (const TBox box = AreaBox(area); !box.Empty()) scene.extent.Add(box);
    }
    // Cell sizes may be negative, hence the absolute values.
    if (const auto& grid = scene.options.grid; grid && grid->xd != 0 && grid->yd != 0)
        scene.smallestCell = std::min(std::fabs(static_cast<double>(grid->xd)),
                                      std::fabs(static_cast<double>(grid->yd)));
    // Must come before the stacking, which writes by insert index and skips hidden labels. Both
    // spaces share the vector, each writing only its own inserts.
    scene.insertLine.assign(scene.model.inserts.size(), TPictureScene::NoLabel);
    for (const TSpace space : {TSpace::Model, TSpace::Paper}) {
        TSpaceItems& items = scene.spaces[static_cast<int>(space)];
        items.order = DrawingOrder(scene.model, space);
        // Also keeps ranks within the 32 bits in which the place index stores them.
        if (items.order.size() > MaxPictureItems) throw TScriptError(PictureTooLargeMessage(lines));
        if (Cancelled(cancelled)) return false;
        StackInsertLabels(scene, items);
        items.insertEmFit = InsertLabelFit(scene.model, space);
        // Grid and area belong to model space only, so paper space is indexed over its drawn items
        // alone.
        const TBox extent = space == TSpace::Model ? scene.extent : DrawnBox(scene.model, space);
        items.index = BuildIndex(scene, items.order, extent, cancelled);
        if (Cancelled(cancelled)) return false;
    }
    return true;
}

// Reads `scriptText` into `scene` (its options set); false when cancelled meanwhile.
bool FillScene(TPictureScene& scene, std::string_view scriptText,
               const std::atomic<bool>* cancelled) {
    const std::uint64_t lines = ScriptLineCount(scriptText);
    // Refused before reading, so that a huge script costs no more than counting its lines.
    if (lines > MaxPictureScriptLines) throw TScriptError(PictureTooLargeMessage(lines));
    scene.model = ReadScript(scriptText, scene.options.blocks, cancelled);
    if (Cancelled(cancelled)) return false;
    return CompleteScene(scene, lines, cancelled);
}

} // namespace

std::shared_ptr<const TPictureScene> BuildPictureScene(TScriptStreamReader& script,
                                                       TPreviewOptions options) {
    auto scene = std::make_shared<TPictureScene>();
    scene->model = script.Finish();
    scene->options = std::move(options);
    // Without a flag this cannot be cancelled, so the result needs no check.
    CompleteScene(*scene, script.Lines(), nullptr);
    return scene;
}

std::shared_ptr<TPictureScene> BuildPictureSceneOver(std::string_view scriptText,
                                                     TPreviewOptions options,
                                                     const std::atomic<bool>* cancelled) {
    auto scene = std::make_shared<TPictureScene>();
    // The options go in first, as FillScene reads their blocks and grid.
    scene->options = std::move(options);
    return FillScene(*scene, scriptText, cancelled) ? scene : nullptr;
}

std::shared_ptr<const TPictureScene> BuildPictureScene(std::string scriptText,
                                                       TPreviewOptions options,
                                                       const std::atomic<bool>* cancelled) {
    auto scene = std::make_shared<TPictureScene>();
    scene->script = std::move(scriptText); // first: the model's views point into it
    scene->options = std::move(options);
    // Reads the scene's own string, not the parameter just moved from. The views stay valid
    // because the scene stays put behind its pointer; a copy's model would still point into the
    // first scene's text.
    if (!FillScene(*scene, scene->script, cancelled)) return nullptr;
    return scene;
}

TBox PictureExtent(const TPictureScene& scene) {
    return scene.extent;
}

TColour LayerPaint(std::size_t layer) {
    const std::string_view hex = LayerColour(layer); // "#rrggbb"
    auto byte = [hex](std::size_t at) {
        // Relies on the lower-case digits LayerColour uses. For "#1f5fbf" the pairs at 1, 3 and 5
        // give 31, 95 and 191.
        auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
        return static_cast<std::uint8_t>(digit(hex[at]) * 16 + digit(hex[at + 1]));
    };
    return {byte(1), byte(3), byte(5)};
}
