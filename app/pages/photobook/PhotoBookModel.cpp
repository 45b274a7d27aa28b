/*
 * Keeps the pictures in one vector whose order is the book, and works out pages from positions
 * alone. The selection is a separate vector of keys, so reordering leaves it valid, while a
 * removal has to clean both vectors. A position therefore holds only until the next change of
 * order or removal.
 */
#include "pages/photobook/PhotoBookModel.h"

#include <QImageReader>

#include <algorithm>

bool PhotoBookImage::EnsurePicture() {
    // A failed read leaves picture null, so the next call tries the file again.
    if (picture.isNull()) {
        QImageReader reader(path);
        // Turns the picture by the orientation stored in the file, so width and height are those
        // of the upright picture.
        reader.setAutoTransform(true);
        picture = reader.read();
    }
    return !picture.isNull();
}

QSize PhotoBookImage::PixelSize() { return EnsurePicture() ? picture.size() : QSize(); }

QStringList PhotoBookModel::Paths() const {
    QStringList paths;
    for (const PhotoBookImage& image : images_)
        paths << image.path;
    return paths;
}

void PhotoBookModel::Add(const QStringList& paths) {
    for (const QString& path : paths) {
        PhotoBookImage image;
        // Keys count up and are not reused, so two entries of one file stay distinct.
        image.key = nextKey_++;
        image.path = path;
        images_.push_back(std::move(image));
    }
}

void PhotoBookModel::RemoveKeys(const std::vector<uint64_t>& keys) {
    const auto gone = [&keys](uint64_t key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); };
    std::erase_if(images_, [&gone](const PhotoBookImage& image) { return gone(image.key); });
    std::erase_if(selection_, gone);
}

void PhotoBookModel::RemoveImage(int index) {
    if (index >= 0 && index < Count())
        RemoveKeys({At(index).key});
}

void PhotoBookModel::RemovePage(int page) {
    std::vector<uint64_t> keys;
    for (int index : ImagesOnPage(page))
        keys.push_back(At(index).key);
    RemoveKeys(keys);
}

void PhotoBookModel::RemoveSelected() {
    // A copy, because RemoveKeys erases from selection_ while it still looks keys up in its
    // argument.
    const std::vector<uint64_t> keys = selection_;
    RemoveKeys(keys);
    selection_.clear();
}

void PhotoBookModel::SetGrid(int columns, int rows) {
    // At least 1 each way, since PageCount and PageOf divide by the product.
    columns_ = std::max(columns, 1);
    rows_ = std::max(rows, 1);
    DropPagePictures();
}

// Rounds up: 10 pictures at 9 a page give 18 / 9 = 2, and no pictures give 0.
int PhotoBookModel::PageCount() const { return (Count() + PerPage() - 1) / PerPage(); }

std::vector<int> PhotoBookModel::ImagesOnPage(int page) const {
    std::vector<int> indexes;
    if (page < 0)
        return indexes;
    for (int index = page * PerPage(); index < std::min(Count(), (page + 1) * PerPage()); ++index)
        indexes.push_back(index);
    return indexes;
}

void PhotoBookModel::DropPagePictures() {
    for (PhotoBookImage& image : images_)
        image.pagePicture = QImage();
}

void PhotoBookModel::Select(int index, bool toggle) {
    if (index < 0 || index >= Count())
        return;
    if (!toggle)
        selection_.clear();
    const uint64_t key = At(index).key;
    const auto found = std::find(selection_.begin(), selection_.end(), key);
    if (found != selection_.end())
        selection_.erase(found);
    else
        selection_.push_back(key);
}

bool PhotoBookModel::IsSelected(int index) const {
    return index >= 0 && index < Count() && IsSelectedKey(At(index).key);
}

bool PhotoBookModel::IsSelectedKey(uint64_t key) const {
    return std::find(selection_.begin(), selection_.end(), key) != selection_.end();
}

int PhotoBookModel::FirstSelected() const {
    if (selection_.empty())
        return -1;
    for (int index = 0; index < Count(); ++index)
        if (At(index).key == selection_.front())
            return index;
    return -1;
}

void PhotoBookModel::MoveSelection(int target, bool atFront) {
    if (target >= 0 && target < Count() && !IsSelected(target)) {
        const uint64_t targetKey = At(target).key;
        std::vector<PhotoBookImage> block;
        std::vector<PhotoBookImage> rest;
        // Both parts keep book order: with A B C D E, D and B selected and C as target, the block
        // is B D and the result A C B D E.
        for (PhotoBookImage& image : images_)
            (IsSelectedKey(image.key) ? block : rest).push_back(std::move(image));
        // The target is unselected, so it is in rest and the search cannot run to the end.
        auto at =
            atFront ? rest.begin() : std::find_if(rest.begin(), rest.end(), [targetKey](const PhotoBookImage& image) {
                                         return image.key == targetKey;
                                     }) + 1;
        rest.insert(at, std::make_move_iterator(block.begin()), std::make_move_iterator(block.end()));
        images_ = std::move(rest);
        DropPagePictures();
    }
    selection_.clear();
}
