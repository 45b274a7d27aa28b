/*
 * Keeps the choice as one integer in the profile store, read afresh on each call; in-page is the
 * default.
 */
#include "annotations/media/VideoDockSetting.h"

#include <QString>

#include "base/settings/ProfileStore.h"

namespace {

constexpr char kMediaSection[] = "Media";
constexpr char kDockValue[] = "VideoDock";
constexpr int kInPage = 1;

}  // namespace

bool VideosPlayInPage() {
    // A stored number other than 0 counts as in-page.
    return ProfileStore().GetProfileInt(QString::fromLatin1(kMediaSection), QString::fromLatin1(kDockValue), kInPage) !=
           0;
}

void SetVideosPlayInPage(bool inPage) {
    ProfileStore().WriteProfileInt(QString::fromLatin1(kMediaSection), QString::fromLatin1(kDockValue),
                                   inPage ? kInPage : 0);
}
