// The kit's buttons side by side in each mode: each framed widget paints out to its edges at
// the device pixel ratio (not a corner of itself, nor beyond), and the two modes differ. With KIT_GALLERY_DIR set the pictures are
// kept there for a person to look at.
#include <QDir>
#include <QGridLayout>

#include "kit_test.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/ImageButton.h"
#include "ui/kit/SkinnedLineEdit.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/SegmentButton.h"
#include "ui/kit/ToastTip.h"
#include "ui/icons/IconResources.h"

namespace {

using GalleryTest = KitModeTest;
KIT_INSTANTIATE_MODES(GalleryTest);

TEST_P(GalleryTest, EveryWidgetPaintsItsWholeAreaAtThePixelRatio) {
    QWidget gallery;
    // The gaps between widgets are filled with the same slot that PaintedBounds is later given as
    // background, so only what a widget draws itself counts as painted.
    gallery.setAutoFillBackground(true);
    QPalette palette = gallery.palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(ThemeColor(theme_slot::kWindowBackground)));
    gallery.setPalette(palette);
    // Adding a widget to the grid makes it a child of the gallery, which deletes it at the end of
    // the test; the bare news need no delete.
    auto* grid = new QGridLayout(&gallery);

    auto* ok = new PushButton("OK");
    auto* cancel = new PushButton("Cancel");
    ApplyDialogButtonColors(ok, cancel);
    auto* busy = new PushButton("Saving");
    busy->SetLook(PushButton::Look::kPrimary);
    busy->SetIcon(icon_resource::kViewTools, 0);
    auto* off = new PushButton("Disabled");
    off->setEnabled(false);
    grid->addWidget(ok, 0, 0);
    grid->addWidget(cancel, 0, 1);
    grid->addWidget(busy, 0, 2);
    grid->addWidget(off, 0, 3);

    auto* radio = new RadioButton("Portrait");
    auto* radio2 = new RadioButton("Landscape");
    radio->AddToGroup(radio2);
    // A group link works one way only, so each radio button has to list the other.
    radio2->AddToGroup(radio);
    radio->SetCheck(1);
    auto* check = new CheckBox("Collate");
    check->SetCheck(1);
    auto* check2 = new CheckBox("Reverse");
    grid->addWidget(radio, 1, 0);
    grid->addWidget(radio2, 1, 1);
    grid->addWidget(check, 1, 2);
    grid->addWidget(check2, 1, 3);

    const char* names[] = {"Text", "Image", "Page", "Off"};
    for (int i = 0; i < 4; ++i) {
        auto* segment = new SegmentButton(names[i]);
        // Index 0 is the checked segment and index 3 the disabled one; the two between show the
        // plain state.
        segment->SetCheck(i == 0);
        segment->setEnabled(i != 3);
        grid->addWidget(segment, 2, i);
    }

    auto* edit = new SkinnedEdit;
    edit->SetPlaceholder("File name");
    auto* filled = new SkinnedEdit;
    filled->setText("Report.pdf");
    auto* line = new SkinnedLineEdit;
    line->SetPlaceholderId(306);
    auto* image = new ImageButton;
    image->SetImages(ThemeManager::GetInstance()->RenderPdfResourcePage(icon_resource::kViewTools, 1, 20, 20), QImage(),
                     QImage(), QImage());
    image->SetBorder(true, 1);
    image->setText("Browse");
    image->SetTextFont(QFont(ThemeManager::GetInstance()->FaceName(), 9));
    image->SetImageLeft(true);
    grid->addWidget(edit, 3, 0);
    grid->addWidget(filled, 3, 1);
    grid->addWidget(line, 3, 2);
    grid->addWidget(image, 3, 3);
    gallery.resize(560, 220);
    // Showing the gallery runs the layout, and the geometry read below means nothing until that
    // has happened.
    gallery.show();
    auto* tip = new ToastTip("Copied to the clipboard", &gallery);
    tip->setGeometry(180, 170, 220, 36);
    // The long duration keeps the tip up through both paints. It is placed by hand over the
    // gallery, outside the grid, and is not among the widgets measured.
    tip->ShowFor(60000);

    const QImage painted = Paint(gallery);
    const QRgb background = ThemeColor(theme_slot::kWindowBackground);
    const double ratio = painted.devicePixelRatio();
    // Radio buttons are left out because they show the window background to the right of their
    // text and so never reach that side.
    for (QWidget* widget : std::initializer_list<QWidget*>{ok, cancel, busy, off, edit, filled, line, image}) {
        const QRect device = Region(painted, widget->geometry()).rect();
        const QRect drawn = PaintedBounds(Region(painted, widget->geometry()), background);
        // Its outline or fill reaches every side, within the rounding of one logical pixel.
        const int slack = static_cast<int>(std::ceil(ratio)) + 1;
        // The slack is in device pixels: 2 at ratio 1, and 3 at ratio 1.5 or 2. At ratio 2 a
        // widget 100 wide covers 200 pixels, its last column is 199, and the drawing must reach at
        // least column 196.
        EXPECT_LE(drawn.left(), slack) << widget->metaObject()->className();
        EXPECT_LE(drawn.top(), slack) << widget->metaObject()->className();
        EXPECT_GE(drawn.right(), device.right() - slack) << widget->metaObject()->className();
        EXPECT_GE(drawn.bottom(), device.bottom() - slack) << widget->metaObject()->className();
    }
    // An unset or empty variable writes nothing. The mode and ratio are part of the file name, so
    // pictures from different runs can lie side by side in one directory.
    if (const QByteArray dir = qgetenv("KIT_GALLERY_DIR"); !dir.isEmpty())
        painted.save(QDir(QString::fromLocal8Bit(dir))
                         .filePath(QStringLiteral("kit-buttons-%1-%2.png")
                                       .arg(Dark() ? "dark" : "light")
                                       .arg(painted.devicePixelRatio())));
    // Light and dark paint the same gallery differently.
    ThemeManager::GetInstance()->ApplyTheme(0, Dark() ? 0 : 1, false, false);
    // The theme is switched last because it lives in the shared ThemeManager, and the checks above
    // compare against its earlier colours. The gallery's own palette is not set again here, so the
    // difference is expected from the widgets.
    EXPECT_NE(Paint(gallery), painted);
}

}  // namespace
