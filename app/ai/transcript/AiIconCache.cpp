/*
 * Looks icons up by theme darkness, resource, page and size, and renders one on a miss, so that a
 * theme switch fills a second set of entries instead of replacing the first.
 */
#include "ai/transcript/AiIconCache.h"

#include <QPainter>

#include "ui/ThemeManager.h"

namespace {

// The program's icon resource of the panel's own set.
constexpr int kPanelIconResource = 731;
const QImage kNoIcon;

// Resource 731, page 3, size 20 gives 73103020. Keys stay distinct while size is below 1000 and
// page below 100.
int64_t IconKey(int resource, int page, int size) {
    return static_cast<int64_t>(resource) * 100000 + static_cast<int64_t>(page) * 1000 + size;
}

}  // namespace

AiIconCache& AiIconCache::Instance() {
    static AiIconCache cache;
    return cache;
}

const QImage& AiIconCache::GetIcon(int resource, int page, int size) {
    if (size <= 0)
        return kNoIcon;
    ThemeManager* theme = ThemeManager::GetInstance();
    if (!theme)
        return kNoIcon;
    const bool dark = theme->IsDarkMode();
    const auto key = std::make_pair(dark, IconKey(resource, page, size));
    if (const auto found = icons_.find(key); found != icons_.end())
        return found->second;
    ++renders_;
    QImage icon = theme->RenderPdfResourcePage(resource, page, size, size);
    // Grey drawings turn light on a dark theme; coloured ones keep their colours.
    if (!icon.isNull())
        theme->InvertGreyBitmapIfDark(icon);
    // Map nodes do not move on later insertions, so a returned reference stays good while other
    // icons are added.
    return icons_.emplace(key, std::move(icon)).first->second;
}

const QImage& AiIconCache::GetPanelIcon(int page, int size) { return GetIcon(kPanelIconResource, page, size); }

void DrawCachedIcon(QPainter& painter, const QImage& icon, int x, int y) {
    if (!icon.isNull())
        painter.drawImage(QPoint(x, y), icon);
}
