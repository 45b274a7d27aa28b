// AiIconCache: the small icons of the assistant panel's windows (mode bar, header, transcript
// cards), each rendered from the program's icon resources once per size and per light or dark
// theme and kept for the life of the process. A page that does not render is remembered as a
// null image and not tried again. UI thread only.
#pragma once

#include <QImage>

#include <cstdint>
#include <map>

class QPainter;

// Pages of the panel's own icon set.
enum AiPanelIcon {
    kAiIconSummary = 0,
    kAiIconDocumentChat = 1,
    kAiIconMindMap = 2,
    kAiIconSend = 3,
    kAiIconChat = 4,
    kAiIconLanguage = 5,
};

class AiIconCache {
public:
    static AiIconCache& Instance();

    // The icon of that resource page at size x size; null for a size that is not positive.
    const QImage& GetIcon(int resource, int page, int size);
    // An icon of the panel's own set.
    const QImage& GetPanelIcon(int page, int size);
    // How many icons were rendered so far (each is rendered once).
    int RenderCount() const { return renders_; }

private:
    AiIconCache() = default;

    // Keyed by dark theme, then resource x 100000 + page x 1000 + size.
    std::map<std::pair<bool, int64_t>, QImage> icons_;
    int renders_ = 0;
};

// Draws the icon with its top-left corner at (x, y); nothing for a null icon.
void DrawCachedIcon(QPainter& painter, const QImage& icon, int x, int y);
