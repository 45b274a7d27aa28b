// The photo book's pictures in book order, the selection, and their grouping into pages. The
// book alone owns its pictures; pages and the selection name them by position or by key, so
// nothing can reach a picture once it is removed.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct PhotoBookImage {
    uint64_t key = 0;  // stays with the picture while the order changes
    QString path;
    QImage picture;      // the decoded file; null until read, or when it cannot be
    QImage thumbnail;    // the strip's copy
    QImage pagePicture;  // the page preview's copy; dropped when the grid or page size changes

    // Reads the file when it was not read yet; false when it cannot be.
    bool EnsurePicture();
    // The picture's size in pixels; 0 x 0 when the file cannot be read.
    QSize PixelSize();
};

class PhotoBookModel {
public:
    int Count() const { return static_cast<int>(images_.size()); }
    bool IsEmpty() const { return images_.empty(); }
    PhotoBookImage& At(int index) { return images_[static_cast<size_t>(index)]; }
    const PhotoBookImage& At(int index) const { return images_[static_cast<size_t>(index)]; }
    QStringList Paths() const;

    // Appended at the end in the given order; the same file may come more than once.
    void Add(const QStringList& paths);
    void RemoveImage(int index);
    // The pictures of that page leave the book; the pages after it move up unchanged.
    void RemovePage(int page);
    void RemoveSelected();

    // The grid; every page picture is dropped.
    void SetGrid(int columns, int rows);
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    int PerPage() const { return columns_ * rows_; }
    int PageCount() const;
    // The positions of the page's pictures, row by row.
    std::vector<int> ImagesOnPage(int page) const;
    int PageOf(int index) const { return index / PerPage(); }
    void DropPagePictures();

    // Without toggle the selection first empties; then the picture leaves the selection when it
    // was in it, else joins it at the end.
    void Select(int index, bool toggle);
    void ClearSelection() { selection_.clear(); }
    bool HasSelection() const { return !selection_.empty(); }
    bool IsSelected(int index) const;
    // The position of the picture selected first; -1 without a selection.
    int FirstSelected() const;

    // Moves the selected pictures as one block, in book order, to the front or after the
    // target; nothing moves without a target or when the target is selected. The selection
    // is emptied either way.
    void MoveSelection(int target, bool atFront);

private:
    void RemoveKeys(const std::vector<uint64_t>& keys);
    bool IsSelectedKey(uint64_t key) const;

    std::vector<PhotoBookImage> images_;
    std::vector<uint64_t> selection_;  // in the order of selecting
    uint64_t nextKey_ = 1;
    int columns_ = 2;
    int rows_ = 2;
};
