// MediaInsertTool: the "Movie" and "Sound" tools. Chosen from the tool strip they first ask
// for the file (see MediaInsertion); holding one, a drag on a page spans the box the media
// takes (a video keeps its picture's proportions), a click places a default box (320 wide at
// the picture's proportions, 72 square for a sound) centred on it. The page then embeds the
// file in a rich-media annotation with the poster of its first frame, as one undo step, and
// the hand tool comes back. A right click cancels. A converted copy never outlives its
// placement.
#pragma once

#include <functional>
#include <optional>

#include "annotations/media/MediaSelection.h"
#include "base/host/ToolInterface.h"

class AppHost;

// Asks for a file to insert; the selection, or nothing when the user gave none.
using MediaChooser = std::function<std::optional<MediaSelection>(bool sound)>;

class MediaInsertTool final : public ToolInterface {
public:
    static constexpr char kMovieName[] = "Movie";
    static constexpr char kSoundName[] = "Sound";
    static constexpr int kDefaultVideoWidth = 320;
    static constexpr int kSoundSide = 72;

    MediaInsertTool(AppHost& host, bool sound, MediaChooser chooser);
    ~MediaInsertTool() override { ClearMedia(); }

    void SetHost(AppHost*) override {}
    void Release() override { ClearMedia(); }
    const char* GetName() override { return sound_ ? kSoundName : kMovieName; }
    void Activate(int argument) override;
    void Deactivate(ToolInterface* replacement) override;
    int IsBusy() override { return capturing_ ? 1 : 0; }
    int OnLButtonDown(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnMouseMove(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnLButtonUp(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnRButtonUp(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int DrawOverlay(PageViewItem* item, QPainter* painter) override;

    // Takes the file to place; false for an empty path or an unreadable probe.
    bool SetMediaFile(MediaSelection selection);
    bool HasMedia() const { return !media_.path.isEmpty(); }
    void SetChooser(MediaChooser chooser) { chooser_ = std::move(chooser); }

    // The box a video of the probe's proportions takes inside the dragged one, centred on it.
    static IntRect FitToPicture(const IntRect& dragged, int width, int height);
    // The box a click places.
    static IntRect DefaultBox(IntPoint at, bool sound, int width, int height);
    // The box moved onto the page where it runs over an edge, and made smaller at its
    // proportions where it is larger than the page.
    static IntRect KeepOnPage(const IntRect& box, const IntRect& page);

private:
    void ClearMedia();
    void Place(PageViewItem* item, const IntRect& device);
    void Finish();

    AppHost& host_;
    bool sound_;
    MediaChooser chooser_;
    MediaSelection media_;
    bool capturing_ = false;
    PageViewItem* item_ = nullptr;
    IntPoint press_{0, 0};
    IntRect box_{0, 0, 0, 0};
};
