/*
 * Keeps, for each registered view, a list of the windows floating over it, and draws their shadows
 * as part of the view's own painting. The list lives in an OverlayRegistry child of the view,
 * found again by object name. Register the view first, then add windows with UpdateOwnerShadow;
 * from there an event filter on each window repaints the view when the window moves, resizes,
 * shows or hides. The view's painting must call DrawViewOverlayShadow for the shadows to appear.
 */
#include "ui/kit/OverlayShadows.h"

#include <QEvent>
#include <QObject>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "ui/kit/ShadowStyle.h"

namespace {

constexpr char kRegistryName[] = "OverlayShadowRegistry";

// The view's overlay records, a child object of the view.
class OverlayRegistry : public QObject {
public:
    struct Entry {
        QPointer<QWidget> floating;
        int kind = 0;
        float radius = 0;
        QRect last;  // in the view's coordinates; empty while hidden
    };

    explicit OverlayRegistry(QWidget* view) : QObject(view), view_(view) { setObjectName(kRegistryName); }

    // The class has no Q_OBJECT macro, so findChild tells it apart by the object name; no other
    // direct child of the view may use that name. The search stops at direct children so that a
    // nested view's registry is not mistaken for this one's.
    static OverlayRegistry* Of(const QWidget* view) {
        return view ? view->findChild<OverlayRegistry*>(kRegistryName, Qt::FindDirectChildrenOnly) : nullptr;
    }
    // Climbs from the window's parent upwards, since the view may be several levels above it, and
    // returns the nearest registry that lists the window.
    static OverlayRegistry* Holding(const QWidget* floating) {
        for (const QWidget* w = floating ? floating->parentWidget() : nullptr; w; w = w->parentWidget()) {
            OverlayRegistry* registry = Of(w);
            if (registry && registry->Find(floating))
                return registry;
        }
        return nullptr;
    }

    Entry* Find(const QWidget* floating) {
        for (Entry& entry : entries_)
            if (entry.floating == floating)
                return &entry;
        return nullptr;
    }

    void Set(QWidget* floating, int kind, float radius) {
        Entry* entry = Find(floating);
        if (!entry) {
            // The empty last rectangle makes Repaint below treat a visible window as newly
            // appeared. The filter is installed just for a new entry.
            entries_.push_back({floating, kind, radius, QRect()});
            floating->installEventFilter(this);
            entry = &entries_.back();
        }
        entry->kind = kind;
        entry->radius = radius;
        Repaint(*entry, false);
    }

    void Remove(QWidget* floating) {
        Entry* entry = Find(floating);
        if (!entry)
            return;
        // The shadow is erased at the last known place, which must be read before the entry goes.
        if (!entry->last.isEmpty())
            view_->update(Grown(*entry, entry->last));
        floating->removeEventFilter(this);
        entries_.erase(entries_.begin() + (entry - entries_.data()));
    }

    void Repaint(Entry& entry, bool now) {
        const QRect current = Current(entry);
        if (current == entry.last)
            return;
        // Covers the old and the new place together, so the old shadow is erased. A window 100
        // wide moving from x 10 to x 30 repaints 120 pixels across, plus the shadow's reach.
        const QRect united = current.united(entry.last);
        entry.last = current;
        if (united.isEmpty())
            return;
        // repaint() paints before returning, while update() waits for the event loop and merges
        // requests.
        if (now)
            view_->repaint(Grown(entry, united));
        else
            view_->update(Grown(entry, united));
    }

    void Draw(QPainter& painter) {
        // Entries of destroyed windows are dropped here, at the next painting.
        std::erase_if(entries_, [](const Entry& entry) { return entry.floating.isNull(); });
        for (const Entry& entry : entries_) {
            const QRect rect = Current(entry);
            const ShadowStyle style = GetShadowStyleForKind(entry.kind, entry.radius);
            if (rect.width() > 0 && rect.height() > 0 && style.UsedLayers() > 0)
                DrawShadowRect(painter, rect, style);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            if (Entry* entry = Find(static_cast<QWidget*>(watched)))
                Repaint(*entry, false);
            break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The window's contents rectangle in the view while it is shown; empty otherwise.
    QRect Current(const Entry& entry) const {
        QWidget* floating = entry.floating;
        // isVisibleTo asks whether the window would show if the view did, so the answer does not
        // depend on the view being on screen.
        if (!floating || !floating->isVisibleTo(view_) || floating->isHidden())
            return {};
        const QRect contents = floating->contentsRect();
        return QRect(floating->mapTo(view_, contents.topLeft()), contents.size());
    }
    QRect Grown(const Entry& entry, const QRect& rect) const {
        const int grow = GetShadowStyleForKind(entry.kind, entry.radius).margin + 2;
        return rect.adjusted(-grow, -grow, grow, grow);
    }

    QWidget* view_;
    std::vector<Entry> entries_;
};

}  // namespace

// Registering twice is harmless. The view is the registry's parent and deletes it with itself.
void RegisterOverlayOwner(QWidget* view) {
    if (view && !OverlayRegistry::Of(view))
        new OverlayRegistry(view);
}

bool IsRegisteredOverlayOwner(const QWidget* view) { return OverlayRegistry::Of(view) != nullptr; }

void UnregisterOverlayOwner(QWidget* view) { delete OverlayRegistry::Of(view); }

void UpdateOwnerShadow(QWidget* view, QWidget* floating, int kind, float radius) {
    OverlayRegistry* registry = OverlayRegistry::Of(view);
    // The window must lie inside the view, because mapTo needs an ancestor to map to.
    if (!registry || !floating || !view->isAncestorOf(floating))
        return;
    // A window moves to another view's overlays when it is given to another view.
    if (OverlayRegistry* previous = OverlayRegistry::Holding(floating); previous && previous != registry)
        previous->Remove(floating);
    registry->Set(floating, kind, radius);
}

void RepaintMovedShadowArea(QWidget* floating, bool updateNow) {
    // Find cannot return null here, as Holding returns a registry that lists the window.
    if (OverlayRegistry* registry = OverlayRegistry::Holding(floating))
        registry->Repaint(*registry->Find(floating), updateNow);
}

void UnregisterShadowOwner(QWidget* floating) {
    if (OverlayRegistry* registry = OverlayRegistry::Holding(floating))
        registry->Remove(floating);
}

void DrawViewOverlayShadow(QPainter& painter, const QWidget* view) {
    if (OverlayRegistry* registry = OverlayRegistry::Of(view))
        registry->Draw(painter);
}
