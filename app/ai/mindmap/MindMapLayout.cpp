/*
 * Places a mind map on a grid of columns and rows and derives pixel sizes and zoom factors from
 * it. BuildMindMap copies the items behind a root node, and LayoutMindMap links each node to its
 * parent by id, walks the tree from the root and records the largest level and row. The size
 * methods rely on those two maxima, so they hold good only after a layout run.
 */
#include "ai/mindmap/MindMapLayout.h"

#include <algorithm>

using namespace mindmap;

namespace {

// Places node and its subtree; returns how many leaves it spans.
int AssignTreeRows(std::vector<MindMapNode>& nodes, const std::vector<std::vector<size_t>>& children, size_t node,
                   int level, int nextRow) {
    nodes[node].level = level;
    const std::vector<size_t>& own = children[node];
    if (own.empty()) {
        nodes[node].row = nextRow;
        return 1;
    }
    int leaves = 0;
    // Each child starts below the leaves already placed, so sibling subtrees never share a leaf
    // row.
    for (size_t child : own)
        leaves += AssignTreeRows(nodes, children, child, level + 1, nextRow + leaves);
    // Needs the children's rows, so it follows the loop. Children in rows 0 and 3 put the parent
    // in row 1, as the division drops the half.
    nodes[node].row = (nodes[own.back()].row + nodes[own.front()].row) / 2;
    return leaves;
}

}  // namespace

QSize MindMapLayout::ContentSize() const {
    return QSize(maxLevel * kColumnPitch + kSpareWidth, maxRow * kRowPitch + kSpareHeight);
}

QSize MindMapLayout::TreeSize() const {
    // Levels and rows count from 0, so one box is added to the pitches: maxLevel 1 and maxRow 2
    // give 400 x 132.
    return QSize(maxLevel * kColumnPitch + kBoxWidth + 2 * kMarginX, maxRow * kRowPitch + kBoxHeight + 2 * kMarginY);
}

int MindMapLayout::ParentIndex(size_t index) const {
    if (index == 0 || index >= nodes.size())
        return -1;
    const QString& parentId = nodes[index].parentId;
    return parentId.isEmpty() ? 0 : FindMindMapNode(nodes, parentId);
}

QRectF MindMapLayout::BoxOf(const MindMapNode& node) const {
    return QRectF(node.level * kColumnPitch + kMarginX, node.row * kRowPitch + kMarginY, kBoxWidth, kBoxHeight);
}

int FindMindMapNode(const std::vector<MindMapNode>& nodes, const QString& id) {
    const auto found =
        std::find_if(nodes.begin(), nodes.end(), [&id](const MindMapNode& node) { return node.id == id; });
    return found == nodes.end() ? -1 : static_cast<int>(found - nodes.begin());
}

MindMapLayout BuildMindMap(const QString& rootTitle, const std::vector<MindMapItem>& items) {
    MindMapLayout layout;
    layout.nodes.reserve(items.size() + 1);
    layout.nodes.push_back({QString::fromUtf16(kRootId), rootTitle, QString(), 0, 0});
    for (const MindMapItem& item : items)
        layout.nodes.push_back({item.id, item.label, item.parentId, 0, 0});
    LayoutMindMap(layout);
    return layout;
}

void LayoutMindMap(MindMapLayout& layout) {
    layout.maxLevel = 0;
    layout.maxRow = 0;
    std::vector<MindMapNode>& nodes = layout.nodes;
    if (nodes.empty())
        return;
    // A parent id that names nothing hangs the node from the root.
    std::vector<std::vector<size_t>> children(nodes.size());
    for (size_t index = 1; index < nodes.size(); ++index)
        children[static_cast<size_t>(std::max(layout.ParentIndex(index), 0))].push_back(index);
    AssignTreeRows(nodes, children, 0, 0, 0);
    for (const MindMapNode& node : nodes) {
        layout.maxLevel = std::max(layout.maxLevel, node.level);
        layout.maxRow = std::max(layout.maxRow, node.row);
    }
}

double FitMindMapZoom(const QSize& client, const QSize& tree, double current) {
    if (client.width() <= 1 || client.height() <= 1 || tree.isEmpty())
        return current;
    // The tighter direction decides: a 1000 x 400 tree in an 802 x 602 client gives min(0.8, 1.5)
    // = 0.8.
    const double fitted = std::min(static_cast<double>(client.width() - 2) / tree.width(),
                                   static_cast<double>(client.height() - 2) / tree.height());
    return std::clamp(fitted, kMinZoom, kMaxFitZoom);
}

double StepMindMapZoom(double zoom, bool zoomIn) {
    return std::clamp(zoom + (zoomIn ? kZoomStep : -kZoomStep), kMinZoom, kMaxZoom);
}

// Scroll values grow downwards, hence the minus: a delta of 240 gives -204, and 60 gives 0.
int MindMapWheelScroll(int delta) { return -(delta / kWheelNotch) * kWheelScroll; }

QSize MindMapExportSize(const MindMapLayout& layout) { return layout.ContentSize() * kExportScale; }
