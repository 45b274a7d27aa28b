// BookmarkOutline: the bookmarks panel's tree of nodes over the document's outline. Every
// node holds the engine item it shows; every edit of the tree (add, add child, rename, delete,
// move, set destination) is made in the engine outline as well, so the document's outline
// always reads back as the tree shows it. Nodes are never shared: a node belongs to its
// parent's child list or to the top level.
#pragma once

#include <QRect>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

#include "IPDF_Bookmark.h"
#include "base/engine/EngineHandle.h"

class IPDF_Document;

struct BookmarkTreeNode {
    BookmarkTreeNode* parent = nullptr;
    std::vector<std::unique_ptr<BookmarkTreeNode>> children;
    int level = 0;
    QString title;
    EngineHandle<IPDF_Bookmark> bookmark;  // null for a node without an engine item
    bool expanded = false;
    bool hot = false;
    bool marked = false;  // in the multi-selection, or being renamed
    bool selected = false;
    QRect row;      // content coordinates
    QRect chevron;  // empty without children
    QRect text;
};

class BookmarkOutline {
public:
    BookmarkOutline() = default;
    ~BookmarkOutline();
    BookmarkOutline(const BookmarkOutline&) = delete;
    BookmarkOutline& operator=(const BookmarkOutline&) = delete;

    // Reads the document's outline (collapsed); false when the document gives no outline
    // object. The document must outlive the outline.
    bool Load(IPDF_Document* document);
    void Clear();
    bool IsLoaded() const { return tree_ != nullptr; }
    // After the document read its file again (every save does): the engine items made before
    // belong to the document as it was, and edits through them would be lost. The nodes take
    // the items of the outline as the document reads it now, keeping what is expanded.
    // False, with nothing changed, when that outline is not the tree's (then load it anew).
    bool Rebind(IPDF_Document* document);

    std::vector<std::unique_ptr<BookmarkTreeNode>>& TopLevel() { return topLevel_; }
    const std::vector<std::unique_ptr<BookmarkTreeNode>>& TopLevel() const { return topLevel_; }

    // A new last node under parent (null: top level), in the tree only.
    BookmarkTreeNode* AddNode(BookmarkTreeNode* parent, const QString& title, IPDF_Bookmark* bookmark = nullptr);
    // A new bookmark right after the reference node on its level (no reference: the last
    // top-level one), pointing at the destination; the engine item goes to the same place.
    BookmarkTreeNode* AddBookmarkAfter(BookmarkTreeNode* reference, const QString& title,
                                       const PDSDK_Destination& destination);
    // A new last child of the node, pointing at the destination.
    BookmarkTreeNode* AddChild(BookmarkTreeNode* parent, const QString& title, const PDSDK_Destination& destination);
    // True when the title changed.
    bool Rename(BookmarkTreeNode* node, const QString& title);
    void SetDestination(BookmarkTreeNode* node, const PDSDK_Destination& destination);
    // Removes the nodes (each with its children) from the tree and the outline.
    void Remove(const std::vector<BookmarkTreeNode*>& nodes);
    // Moves the nodes, in order, right behind the target on the target's level (null target:
    // in front of the first top-level node). A target that is one of the nodes or lies inside
    // one of their subtrees changes nothing: false.
    bool Move(const std::vector<BookmarkTreeNode*>& nodes, BookmarkTreeNode* target);

    // Whether node is inside the subtree of root (root itself included).
    static bool IsWithin(const BookmarkTreeNode* node, const BookmarkTreeNode* root);
    // Calls visit for every node in display order (children only of expanded nodes when
    // visibleOnly).
    template <typename Visit>
    void ForEach(Visit visit, bool visibleOnly) const {
        Walk(topLevel_, visit, visibleOnly);
    }

private:
    template <typename Visit>
    static void Walk(const std::vector<std::unique_ptr<BookmarkTreeNode>>& list, Visit& visit, bool visibleOnly) {
        for (const auto& node : list) {
            visit(node.get());
            if (!visibleOnly || node->expanded)
                Walk(node->children, visit, visibleOnly);
        }
    }
    void LoadChildren(BookmarkTreeNode* parent, IPDF_Bookmark* engineParent);
    // Pairs the nodes of the list, in order, with the children of engineParent in the tree;
    // false when the two differ in number or titles.
    static bool PairChildren(IPDF_BookmarkTree& tree, const std::vector<std::unique_ptr<BookmarkTreeNode>>& list,
                             IPDF_Bookmark* engineParent,
                             std::vector<std::pair<BookmarkTreeNode*, EngineHandle<IPDF_Bookmark>>>& pairs);
    std::vector<std::unique_ptr<BookmarkTreeNode>>& SiblingsOf(BookmarkTreeNode* node);
    std::unique_ptr<BookmarkTreeNode> Detach(BookmarkTreeNode* node);
    static void SetLevels(BookmarkTreeNode* node, int level);

    IPDF_Document* document_ = nullptr;
    EngineHandle<IPDF_BookmarkTree> tree_;
    std::vector<std::unique_ptr<BookmarkTreeNode>> topLevel_;
};
