/*
 * Gives the property popups one way to read and change values, whether they serve an annotation or
 * a tool. Reads come from the live annotation, or from the stored defaults of the type. A change
 * goes to the annotation first, if there is one, and then into the defaults of its type, which are
 * saved at once. When the annotation is gone or the right is refused, the change returns false and
 * the defaults stay untouched.
 */
#include "annotations/popups/AnnotPopupTarget.h"

#include <algorithm>

#include "IPDF_Annot.h"
#include "annotations/AnnotProperties.h"
#include "annotations/tools/AnnotSettings.h"
#include "base/host/AppHost.h"
#include "view/PageViewItem.h"
#include "view/PermissionGate.h"

namespace {

// Has to hold before AnnotSettings::Entry is called, since the type serves as the entry's index.
bool HasEntry(int type) { return type >= 0 && type < AnnotSettings::kEntryCount; }

// Notes and text markup keep their one colour as the fill colour of their defaults too.
bool IsSingleColorType(int type) { return type < kAnnotLine || type > kAnnotInk; }

}  // namespace

AnnotPopupTarget AnnotPopupTarget::ForTool(AppHost& host, int type) { return AnnotPopupTarget(host, type); }

AnnotPopupTarget AnnotPopupTarget::ForAnnotation(AppHost& host, PageViewItem* item, IPDF_Annot* annotation) {
    // A null annotation gets type 0 instead of being dereferenced.
    AnnotPopupTarget target(host, annotation ? annotation->GetType() : 0);
    target.ref_ = AnnotRef::Of(item, annotation);
    return target;
}

IPDF_Annot* AnnotPopupTarget::Annotation(PageViewItem** item) const {
    return IsAnnotation() ? ref_.Resolve(item) : nullptr;
}

int AnnotPopupTarget::Color(AnnotProperty property) const {
    if (IsAnnotation())
        return ReadProperty(Annotation(), property);
    if (!HasEntry(type_))
        return -1;
    const AnnotStyleDefaults& entry = AnnotSettings::Entry(type_);
    // Only types with a separate fill reach fillColor. A single-colour type asked for its fill
    // gets borderColor, which ChangeColor keeps equal to it.
    if (property == AnnotProperty::FillColor && !IsSingleColorType(type_))
        return entry.fillColor;
    // The colour the user last picked for the kind is what the tool uses first.
    const int picked = host_->GetAnnotKindValue(type_);
    return picked != -1 && property == AnnotProperty::LineColor ? picked : entry.borderColor;
}

int AnnotPopupTarget::OpacityPercent() const {
    if (IsAnnotation()) {
        IPDF_Annot* annotation = Annotation();
        // The leading :: is needed because this method hides the free function of the same name. A
        // vanished annotation reads as fully opaque.
        return annotation ? ::OpacityPercent(annotation->GetOpacity()) : 100;
    }
    return HasEntry(type_) ? AnnotSettings::Entry(type_).opacityPercent : 100;
}

int AnnotPopupTarget::Thickness() const {
    if (IsAnnotation()) {
        IPDF_Annot* annotation = Annotation();
        return annotation ? annotation->GetBorderWidth() : kMinPopupThickness;
    }
    return HasEntry(type_) ? AnnotSettings::Entry(type_).borderWidth : kMinPopupThickness;
}

// The item pointer must not be null, because it is dereferenced after the lookup.
IPDF_Annot* AnnotPopupTarget::Changeable(PageViewItem** item, QWidget* parent) const {
    IPDF_Annot* annotation = ref_.Resolve(item);
    if (!annotation || !*item)
        return nullptr;
    return EnsureDocumentRight((*item)->GetDocument(), DocumentRight::AnnotateAndFill, parent) ? annotation : nullptr;
}

bool AnnotPopupTarget::ChangeColor(AnnotProperty property, int color, QWidget* parent) const {
    if (IsAnnotation()) {
        PageViewItem* item = nullptr;
        IPDF_Annot* annotation = Changeable(&item, parent);
        if (!annotation)
            return false;
        ChangeAnnotProperty(*host_, item, annotation, property, color);
    } else if (property == AnnotProperty::LineColor || IsSingleColorType(type_)) {
        host_->SetAnnotKindValue(type_, color);
    }
    // A type without an entry has no defaults to update, yet the call still reports success.
    if (!HasEntry(type_))
        return true;
    AnnotStyleDefaults& entry = AnnotSettings::Entry(type_);
    // For a single-colour type, a colour given as FillColor lands in both fields; for the others
    // it changes fillColor alone.
    if (property == AnnotProperty::LineColor || IsSingleColorType(type_))
        entry.borderColor = color;
    if (property == AnnotProperty::FillColor)
        entry.fillColor = color;
    AnnotSettings::Save(type_);
    return true;
}

bool AnnotPopupTarget::ChangeOpacity(int percent, QWidget* parent) const {
    percent = std::clamp(percent, 0, 100);
    if (IsAnnotation()) {
        PageViewItem* item = nullptr;
        IPDF_Annot* annotation = Changeable(&item, parent);
        if (!annotation)
            return false;
        // The annotation takes a fraction and the defaults keep the percentage: 150 is clamped to
        // 100 and becomes 1.0, and 35 becomes 0.35.
        ChangeAnnotOpacity(item, annotation, static_cast<float>(percent) / 100.0f);
    }
    if (HasEntry(type_)) {
        AnnotSettings::Entry(type_).opacityPercent = percent;
        AnnotSettings::Save(type_);
    }
    return true;
}

bool AnnotPopupTarget::ChangeThickness(int points, QWidget* parent) const {
    // Clamped before either use, so the annotation and the saved default get the same width.
    points = std::clamp(points, kMinPopupThickness, kMaxPopupThickness);
    if (IsAnnotation()) {
        PageViewItem* item = nullptr;
        IPDF_Annot* annotation = Changeable(&item, parent);
        if (!annotation)
            return false;
        ChangeAnnotProperty(*host_, item, annotation, AnnotProperty::BorderWidth, points);
    }
    if (HasEntry(type_)) {
        AnnotSettings::Entry(type_).borderWidth = points;
        AnnotSettings::Save(type_);
    }
    return true;
}
