// The tree of a mind map as the view draws it: the root and one node per item, each placed in a
// column (its depth) and a row (leaves one below the other, a parent in the middle of its
// children), and the rules that size, fit and zoom the drawing.
#pragma once

#include <QRectF>
#include <QSize>
#include <QString>

#include <vector>

// One item of the map as the service names it; an empty parent id means a child of the root.
struct MindMapItem {
    QString id;
    QString label;
    QString parentId;
};

struct MindMapNode {
    QString id;
    QString label;
    QString parentId;
    int level = 0;
    int row = 0;
};

namespace mindmap {

inline constexpr char16_t kRootId[] = u"__mind_root__";
inline constexpr int kColumnPitch = 200;
inline constexpr int kRowPitch = 34;
inline constexpr int kMarginX = 16;
inline constexpr int kMarginY = 16;
inline constexpr int kBoxWidth = 168;
inline constexpr int kBoxHeight = 32;
inline constexpr int kLabelInset = 8;
// Room beside the last column and around the rows.
inline constexpr int kSpareWidth = 400;
inline constexpr int kSpareHeight = 66;
inline constexpr double kMinZoom = 0.4;
inline constexpr double kMaxZoom = 3.0;
inline constexpr double kMaxFitZoom = 0.9;
inline constexpr double kZoomStep = 0.2;
inline constexpr int kWheelNotch = 120;
inline constexpr int kWheelScroll = 102;
// The exported image is drawn at twice the size of the drawing.
inline constexpr int kExportScale = 2;

}  // namespace mindmap

struct MindMapLayout {
    std::vector<MindMapNode> nodes;  // the root first, then the items in their order
    int maxLevel = 0;
    int maxRow = 0;

    // The unscaled size of the drawing: one spare column and a margin around the rows.
    QSize ContentSize() const;
    // The unscaled size the boxes take, with a margin round them: what the view shows.
    QSize TreeSize() const;
    // The index of the node an item hangs from; -1 for the root itself or a parent id that
    // names no node.
    int ParentIndex(size_t index) const;
    QRectF BoxOf(const MindMapNode& node) const;
};

// The root titled rootTitle, then the items; each placed by LayoutMindMap.
MindMapLayout BuildMindMap(const QString& rootTitle, const std::vector<MindMapItem>& items);
// Places every node reachable from the root; a node whose parent chain never reaches the root
// keeps column 0 and row 0.
void LayoutMindMap(MindMapLayout& layout);
// The first node whose id is exactly id; -1 when none.
int FindMindMapNode(const std::vector<MindMapNode>& nodes, const QString& id);

// A tree of the given size fitted whole into a view of the client size, never above 0.9 nor
// below 0.4; the current zoom when the view has no size yet.
double FitMindMapZoom(const QSize& client, const QSize& tree, double current);
// One zoom step in or out, kept within 0.4 and 3.0.
double StepMindMapZoom(double zoom, bool zoomIn);
// How far the wheel scrolls the map down: whole notches only.
int MindMapWheelScroll(int delta);
// The size of the exported image.
QSize MindMapExportSize(const MindMapLayout& layout);
