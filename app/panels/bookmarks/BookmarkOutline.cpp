/*
 * Keeps a tree of nodes in step with a document's outline by making each edit on the nodes and,
 * where present, on the engine items they hold. Load builds the nodes by walking the engine's
 * children and siblings; Rebind later swaps in fresh items but keeps the nodes, so pointers to
 * them stay valid. Edits find the list that owns a node through its parent link. Engine items are
 * released before tree_, which made them.
 */
#include "panels/bookmarks/BookmarkOutline.h"

#include <algorithm>
#include <string>

#include "IPDF_Document.h"

namespace {

std::u16string Wide(const QString& text) { return text.toStdU16String(); }

}  // namespace

BookmarkOutline::~BookmarkOutline() { Clear(); }

void BookmarkOutline::Clear() {
    // The nodes' items go before the tree that made them.
    topLevel_.clear();
    tree_.reset();
    document_ = nullptr;
}

bool BookmarkOutline::Load(IPDF_Document* document) {
    // Clearing first means a failed load leaves an empty outline, not the previous document's
    // nodes.
    Clear();
    if (!document)
        return false;
    tree_.reset(document->CreateBookmarkTree());
    if (!tree_)
        return false;
    document_ = document;
    LoadChildren(nullptr, nullptr);
    return true;
}

bool BookmarkOutline::Rebind(IPDF_Document* document) {
    if (!tree_ || !document)
        return false;
    EngineHandle<IPDF_BookmarkTree> tree(document->CreateBookmarkTree());
    // Declared after tree so that an early return releases the collected items before the tree
    // they came from. No node is touched until the whole outline has matched, which is why a
    // failed rebind has no effect.
    std::vector<std::pair<BookmarkTreeNode*, EngineHandle<IPDF_Bookmark>>> pairs;
    if (!tree || !PairChildren(*tree, topLevel_, nullptr, pairs))
        return false;
    // The old items go before the tree that made them.
    for (auto& [node, item] : pairs)
        node->bookmark = std::move(item);
    tree_ = std::move(tree);
    document_ = document;
    return true;
}

bool BookmarkOutline::PairChildren(IPDF_BookmarkTree& tree, const std::vector<std::unique_ptr<BookmarkTreeNode>>& list,
                                   IPDF_Bookmark* engineParent,
                                   std::vector<std::pair<BookmarkTreeNode*, EngineHandle<IPDF_Bookmark>>>& pairs) {
    IPDF_Bookmark* previous = nullptr;
    for (const auto& node : list) {
        // The first node pairs with the parent's first child, each later one with the sibling
        // after the previous item; a null engineParent stands for the top level.
        EngineHandle<IPDF_Bookmark> item(previous ? tree.GetNextSibling(previous) : tree.GetFirstChild(engineParent));
        if (!item || !node->bookmark)
            return false;
        const char16_t* title = item->GetTitle();
        if ((title ? QString::fromStdU16String(title) : QString()) != node->title)
            return false;
        previous = item.get();
        pairs.emplace_back(node.get(), std::move(item));
        if (!PairChildren(tree, node->children, previous, pairs))
            return false;
    }
    // The list has run out, so the engine must have too: with two nodes against three engine
    // items, more holds the third and the match fails. For an empty list this asks for a first
    // child instead.
    const EngineHandle<IPDF_Bookmark> more(previous ? tree.GetNextSibling(previous) : tree.GetFirstChild(engineParent));
    return more == nullptr;
}

void BookmarkOutline::LoadChildren(BookmarkTreeNode* parent, IPDF_Bookmark* engineParent) {
    for (IPDF_Bookmark* item = tree_->GetFirstChild(engineParent); item;) {
        const char16_t* title = item->GetTitle();
        // The node takes ownership of item here, yet the pointer stays usable for the recursion
        // and the sibling step because the node lives on in the tree.
        BookmarkTreeNode* node = AddNode(parent, title ? QString::fromStdU16String(title) : QString(), item);
        LoadChildren(node, item);
        item = tree_->GetNextSibling(item);
    }
}

BookmarkTreeNode* BookmarkOutline::AddNode(BookmarkTreeNode* parent, const QString& title, IPDF_Bookmark* bookmark) {
    auto node = std::make_unique<BookmarkTreeNode>();
    node->parent = parent;
    node->level = parent ? parent->level + 1 : 0;
    node->title = title;
    node->bookmark.reset(bookmark);
    auto& list = parent ? parent->children : topLevel_;
    list.push_back(std::move(node));
    return list.back().get();
}

std::vector<std::unique_ptr<BookmarkTreeNode>>& BookmarkOutline::SiblingsOf(BookmarkTreeNode* node) {
    return node->parent ? node->parent->children : topLevel_;
}

BookmarkTreeNode* BookmarkOutline::AddBookmarkAfter(BookmarkTreeNode* reference, const QString& title,
                                                    const PDSDK_Destination& destination) {
    // The last top-level node stands in for a missing reference, so reference is null below only
    // when the top level is empty and the new node becomes its first.
    if (!reference && !topLevel_.empty())
        reference = topLevel_.back().get();
    BookmarkTreeNode* parent = reference ? reference->parent : nullptr;
    auto node = std::make_unique<BookmarkTreeNode>();
    node->parent = parent;
    node->level = parent ? parent->level + 1 : 0;
    node->title = title;
    if (tree_) {
        const std::u16string wide = Wide(title);
        node->bookmark.reset(tree_->InsertBookmarkW(wide.c_str(), parent ? parent->bookmark.get() : nullptr,
                                                    reference ? reference->bookmark.get() : nullptr));
        if (node->bookmark)
            node->bookmark->SetDest(&destination, document_);
    }
    auto& list = parent ? parent->children : topLevel_;
    auto place = list.end();
    if (reference) {
        place = std::find_if(list.begin(), list.end(), [&](const auto& item) { return item.get() == reference; });
        if (place != list.end())
            ++place;
    }
    return list.insert(place, std::move(node))->get();
}

BookmarkTreeNode* BookmarkOutline::AddChild(BookmarkTreeNode* parent, const QString& title,
                                            const PDSDK_Destination& destination) {
    if (!parent)
        return nullptr;
    IPDF_Bookmark* after = parent->children.empty() ? nullptr : parent->children.back()->bookmark.get();
    IPDF_Bookmark* item = nullptr;
    if (tree_ && parent->bookmark) {
        const std::u16string wide = Wide(title);
        item = tree_->InsertBookmarkW(wide.c_str(), parent->bookmark.get(), after);
        if (item)
            item->SetDest(&destination, document_);
    }
    // Opened so that a walk over visible nodes can reach the new child.
    parent->expanded = true;
    return AddNode(parent, title, item);
}

bool BookmarkOutline::Rename(BookmarkTreeNode* node, const QString& title) {
    if (!node || node->title == title)
        return false;
    node->title = title;
    if (node->bookmark) {
        const std::u16string wide = Wide(title);
        node->bookmark->SetTitleW(wide.c_str());
    }
    return true;
}

void BookmarkOutline::SetDestination(BookmarkTreeNode* node, const PDSDK_Destination& destination) {
    if (node && node->bookmark && document_)
        node->bookmark->SetDest(&destination, document_);
}

bool BookmarkOutline::IsWithin(const BookmarkTreeNode* node, const BookmarkTreeNode* root) {
    for (; node; node = node->parent) {
        if (node == root)
            return true;
    }
    return false;
}

// Finds the owning list through the node's parent link, so it must run before that link is
// changed. The caller receives the node with its whole subtree; dropping the result destroys them.
std::unique_ptr<BookmarkTreeNode> BookmarkOutline::Detach(BookmarkTreeNode* node) {
    auto& list = SiblingsOf(node);
    const auto place = std::find_if(list.begin(), list.end(), [&](const auto& item) { return item.get() == node; });
    if (place == list.end())
        return nullptr;
    std::unique_ptr<BookmarkTreeNode> owned = std::move(*place);
    list.erase(place);
    return owned;
}

void BookmarkOutline::Remove(const std::vector<BookmarkTreeNode*>& nodes) {
    // A node inside another listed node goes with it.
    std::vector<BookmarkTreeNode*> roots;
    // Roots are settled before anything is deleted, because IsWithin follows parent links into
    // nodes that deletion would free. Given A, its child A1 and A again, one A remains: A1 is
    // inner, and the repeat is already in roots.
    for (BookmarkTreeNode* node : nodes) {
        const bool inner = std::any_of(nodes.begin(), nodes.end(), [&](const BookmarkTreeNode* other) {
            return other != node && IsWithin(node, other);
        });
        if (!inner && std::find(roots.begin(), roots.end(), node) == roots.end())
            roots.push_back(node);
    }
    for (BookmarkTreeNode* node : roots) {
        // The engine call needs the live item, so it comes before Detach, whose discarded result
        // destroys the node.
        if (tree_ && node->bookmark)
            tree_->RemoveBookmark(node->bookmark.get());
        Detach(node);
    }
}

// Renumbers the whole subtree: a node going from level 2 to 0 takes its children from 3 to 1.
void BookmarkOutline::SetLevels(BookmarkTreeNode* node, int level) {
    node->level = level;
    for (const auto& child : node->children)
        SetLevels(child.get(), level + 1);
}

bool BookmarkOutline::Move(const std::vector<BookmarkTreeNode*>& nodes, BookmarkTreeNode* target) {
    if (nodes.empty())
        return false;
    // Every node is checked before the first one moves, so a refusal leaves both orders untouched.
    for (const BookmarkTreeNode* node : nodes) {
        if (target && IsWithin(target, node))
            return false;
    }
    std::vector<BookmarkTreeNode*> moving;
    for (BookmarkTreeNode* node : nodes) {
        const bool inner = std::any_of(nodes.begin(), nodes.end(), [&](const BookmarkTreeNode* other) {
            return other != node && IsWithin(node, other);
        });
        if (!inner && std::find(moving.begin(), moving.end(), node) == moving.end())
            moving.push_back(node);
    }
    BookmarkTreeNode* parent = target ? target->parent : nullptr;
    BookmarkTreeNode* previous = target;
    // Each moved node becomes the anchor for the next, which keeps their order: moving A and B
    // behind D in A B C D gives C D A B. With D as the anchor each time, B would land before A.
    for (BookmarkTreeNode* node : moving) {
        if (tree_ && node->bookmark) {
            IPDF_Bookmark* after = previous ? previous->bookmark.get() : nullptr;
            tree_->MoveBookmark(node->bookmark.get(), parent ? parent->bookmark.get() : nullptr, after);
        }
        std::unique_ptr<BookmarkTreeNode> owned = Detach(node);
        if (!owned)
            continue;
        owned->parent = parent;
        SetLevels(owned.get(), parent ? parent->level + 1 : 0);
        auto& list = parent ? parent->children : topLevel_;
        // Looked up only after Detach, since erasing from the same list shifts positions. Without
        // a previous node the place stays at the front.
        auto place = list.begin();
        if (previous) {
            place = std::find_if(list.begin(), list.end(), [&](const auto& item) { return item.get() == previous; });
            if (place != list.end())
                ++place;
        }
        previous = list.insert(place, std::move(owned))->get();
    }
    return true;
}
