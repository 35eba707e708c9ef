/*
 * Lays out a heading over a given widget and paints a rounded card behind both. The constructor
 * builds the whole layout once, with the text and icon colours of that moment, while paintEvent
 * looks up the colour scheme again on each paint. The frame is drawn on the shell itself, so the
 * 16-pixel margins of the column are what keep the heading and the block clear of its border.
 */
#include "features/seller/presentation/product_form/product_form_section_shell.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace porlu::features::seller {

using namespace core;

ProductFormSectionShell::ProductFormSectionShell(const QString &objectName, const QString &title,
                                                 const QString &description, const QString &icon, QWidget *child,
                                                 QWidget *parent)
    : QWidget(parent)
    , m_child(child)
{
    setObjectName(objectName);
    setAccessibleName(title + u"，"_qs + description);
    const AppColorScheme &scheme = kitScheme(parent);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    auto *iconBox = new IconDisc(icon, 36, 20, withOpacity(scheme.primary, 0.12), scheme.primary, this);
    iconBox->setCornerRadius(10);
    iconBox->setObjectName(objectName + u"Icon"_qs);
    header->addWidget(iconBox, 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel *titleLabel = makePlainLabel(title, themeTextStyle(parent, TextStyle::titleMedium, 700), this);
    titleLabel->setObjectName(objectName + u"Title"_qs);
    titleLabel->setWordWrap(true);
    titles->addWidget(titleLabel);
    QLabel *descriptionLabel = makePlainLabel(
        description, themeTextStyle(parent, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant), this);
    descriptionLabel->setObjectName(objectName + u"Description"_qs);
    descriptionLabel->setWordWrap(true);
    titles->addWidget(descriptionLabel);
    header->addLayout(titles, 1);
    column->addLayout(header);
    // A null child leaves a shell with just its heading. Otherwise the shell becomes the child's
    // parent and deletes it with itself, so the caller must not delete it as well.
    if (child) {
        child->setParent(this);
        column->addWidget(child);
    }
}

void ProductFormSectionShell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppColorScheme &scheme = kitScheme(this);
    // The half-pixel inset keeps a 1-pixel border inside the widget: at a width of 100 the path
    // runs from 0.5 to 99.5, and a line centred on it covers 0 to 100. Without it the outer half
    // would be clipped.
    paintRoundedFrame(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, scheme.surfaceContainerLowest,
                      withOpacity(scheme.outlineVariant, 0.8), 1);
}

} // namespace porlu::features::seller

#include "moc_product_form_section_shell.cpp"
