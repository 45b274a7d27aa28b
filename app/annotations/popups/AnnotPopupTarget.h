// AnnotPopupTarget: what a colour or property popup edits. In tool mode it is the defaults of
// one annotation type (the style the tool's next annotation gets); in annotation mode it is
// one annotation, held by handle, whose every change is one undo step and also becomes the
// default of its type. Annotation changes first pass the document's permission check.
#pragma once

#include "annotations/AnnotPropertyUndo.h"
#include "annotations/AnnotRef.h"

class IPDF_Annot;
class PageViewItem;
class QWidget;
class AppHost;

class AnnotPopupTarget {
public:
    static AnnotPopupTarget ForTool(AppHost& host, int type);
    static AnnotPopupTarget ForAnnotation(AppHost& host, PageViewItem* item, IPDF_Annot* annotation);

    bool IsAnnotation() const { return !ref_.IsEmpty(); }
    // The annotation's type (annotation mode) or the tool's.
    int Type() const { return type_; }
    // The annotation while it is still on its page; null in tool mode or when it left.
    IPDF_Annot* Annotation(PageViewItem** item = nullptr) const;
    bool Refers(IPDF_Annot* annotation) const { return ref_.Refers(annotation); }

    // Colours are 0x00BBGGRR, -1 for none. The fill colour of notes and text markup is their
    // one colour.
    int Color(AnnotProperty property) const;
    int OpacityPercent() const;
    int Thickness() const;

    // Each change goes to the annotation (when the document grants it; the refusal is shown
    // over parent) and to the type's defaults, which are saved. False when refused or when
    // the annotation is gone.
    bool ChangeColor(AnnotProperty property, int color, QWidget* parent) const;
    bool ChangeOpacity(int percent, QWidget* parent) const;
    bool ChangeThickness(int points, QWidget* parent) const;

private:
    AnnotPopupTarget(AppHost& host, int type) : host_(&host), type_(type) {}
    // The annotation and its page item when it may be changed now.
    IPDF_Annot* Changeable(PageViewItem** item, QWidget* parent) const;

    AppHost* host_;
    int type_;
    AnnotRef ref_;
};

// The thickness range of the popups, in points: up to the widest border an annotation keeps.
inline constexpr int kMinPopupThickness = 1;
inline constexpr int kMaxPopupThickness = 30;
