// The clickable areas of the painted scanner dialog, rebuilt at every paint, and the scale
// that turns its 96-DPI lengths into the window's pixels.
#pragma once

#include <QPoint>
#include <QRect>

#include <vector>

enum class ScanHit : int {
    CloseButton = 1,
    DetectAgain = 2,
    DropdownField = 3,
    DriverWindow = 4,
    Duplex = 5,
    AskAfterBatch = 6,
    KeepSettings = 7,
    NewDocumentCard = 8,
    AppendCard = 9,
    SettingsCancel = 10,
    Scan = 11,
    CancelScan = 12,
    FinishAndCreate = 13,
    ScanMore = 14,
    CancelBuild = 15,
    DoneOrSaveLater = 16,
    Save = 17,
    CloseAfterError = 18,
    Retry = 19,
    DropdownCatcher = 20,
    DropdownItem = 21,
};

// The dropdown fields, by the setting each sets.
enum class ScanDropdown : int { Device = 1, Source = 2, Color = 3, Resolution = 4, Paper = 5, Quality = 6 };

struct ScanHitItem {
    QRect rect;
    ScanHit kind;
    int data = 0;  // the dropdown of a field, the row of a list item
};

class ScanHitList {
public:
    void Clear() { items_.clear(); }
    void Add(const QRect& rect, ScanHit kind, int data = 0) { items_.push_back({rect, kind, data}); }
    // The last item added that holds the point; -1 for none.
    int HitTest(const QPoint& point) const;
    // The last item of the kind (and data, unless negative); -1 for none.
    int Find(ScanHit kind, int data = -1) const;
    const ScanHitItem& operator[](int index) const { return items_[size_t(index)]; }
    int Size() const { return int(items_.size()); }
    const std::vector<ScanHitItem>& Items() const { return items_; }

private:
    std::vector<ScanHitItem> items_;
};

// Lengths designed at 96 DPI, scaled for the window: n × scale rounded, or n itself where
// that comes to less than 1.
class ScanScale {
public:
    // The scale of a DPI, to two decimals.
    static ScanScale ForDpi(double dpi);
    explicit ScanScale(double factor = 1.0) : factor_(factor) {}
    int operator()(double length) const;
    double Factor() const { return factor_; }

private:
    double factor_;
};
