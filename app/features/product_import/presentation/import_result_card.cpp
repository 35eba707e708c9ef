/*
 * Draws a card summing up an import: a coloured header, rows of counts and, when failed products
 * are listed, an expandable section with their reasons. The constructor builds everything once
 * from the result it is given and does not keep the result, so a new outcome needs a new card.
 * Whether the failure count is zero is decided first and sets the colours, icon and title;
 * `ImportStatRow` draws the single counts.
 */
#include "features/product_import/presentation/import_result_card.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/secondary_flow_scaffold.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace porlu::features::product_import {

// Puts the label at the left and the value, in weight 700, at the right edge, with a stretch
// between them. Both take the given colour, because the row lies on a tinted card where the
// theme's normal text colour may not stand out.
ImportStatRow::ImportStatRow(const QString &label, const QString &value, QColor colour, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    QLabel *name = core::makePlainLabel(label, core::UIText::bodyMedium(this), this);
    name->setObjectName(u"importStatLabel"_qs);
    core::setTextColour(name, colour);
    QLabel *number = core::makePlainLabel(value, core::themeTextStyle(this, core::TextStyle::bodyMedium, 700), this);
    number->setObjectName(u"importStatValue"_qs);
    core::setTextColour(number, colour);
    row->addWidget(name);
    row->addStretch(1);
    row->addWidget(number);
}

ImportResultCard::ImportResultCard(const ProductImportResult &result, std::function<void()> onClose, QWidget *parent)
    : FrontstageCard(nullptr, parent)
    , m_success(result.failedCount == 0)
{
    setObjectName(u"importResultCard"_qs);
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(this);
    // Background and content colour are chosen as a matching pair from the scheme; changing one
    // without the other can make the text hard to read. With 8 successes and 2 failures the card
    // takes the error pair and the partial title; with 10 and 0 it takes the primary pair. An
    // import of nothing, 0 and 0, counts as a success.
    const QColor background = m_success ? scheme.primaryContainer : scheme.errorContainer;
    const QColor content = m_success ? scheme.onPrimaryContainer : scheme.onErrorContainer;
    const QColor border = core::withOpacity(m_success ? scheme.primary : scheme.error, 0.36);
    setBackgroundColor(background);
    setBorderColor(border);
    setMargin(QMargins(0, 0, 0, 8));
    setPadding(QMargins(16, 16, 16, 16));

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new core::IconLabel(m_success ? u"check_circle"_qs : u"error_outline"_qs, 24, content));
    QLabel *title =
        core::makePlainLabel(m_success ? l.productImportResultSuccessTitle() : l.productImportResultPartialTitle(),
                             core::themeTextStyle(this, core::TextStyle::bodyLarge, 700), body);
    title->setObjectName(u"importResultTitle"_qs);
    core::setTextColour(title, content);
    header->addWidget(title, 1);
    // Without a callback there is no close button at all, so the lambda below never calls an empty
    // function.
    if (onClose) {
        auto *close = new core::PaintedToolButton(body);
        close->setObjectName(u"importResultCloseButton"_qs);
        close->setIcon(core::kitIcon(u"close"_qs, content, 20));
        close->setIconSize(QSize(20, 20));
        close->setFixedSize(36, 36);
        close->setBox(QColor(), QColor(), -1);
        close->setHoverFill(core::withOpacity(content, 0.08));
        close->setToolTip(core::plainToolTip(l.adminClose()));
        close->setAccessibleName(l.adminClose());
        close->setCursor(Qt::PointingHandCursor);
        // The callback is captured by copy and lives as long as the connection. The card does not
        // hide or delete itself here: removing it is up to the callback.
        connect(close, &QToolButton::clicked, this, [onClose] { onClose(); });
        header->addWidget(close);
    }
    column->addLayout(header);
    column->addSpacing(12);
    auto *success = new ImportStatRow(l.userOrderSuccess(), QString::number(result.successCount), content, body);
    success->setObjectName(u"importResultSuccessRow"_qs);
    column->addWidget(success);
    // A count above zero means `m_success` is false, so this colour equals `content`.
    if (result.failedCount > 0) {
        auto *failed = new ImportStatRow(l.depositStatusFailed(), QString::number(result.failedCount),
                                         scheme.onErrorContainer, body);
        failed->setObjectName(u"importResultFailedRow"_qs);
        column->addWidget(failed);
    }
    // Shown as delivered in the result, not added up from the two counts above.
    auto *total = new ImportStatRow(l.productImportStatTotal(), QString::number(result.totalCount), content, body);
    total->setObjectName(u"importResultTotalRow"_qs);
    column->addWidget(total);
    // Depends on the list and not on the count: a result with 2 failures but no listed products
    // shows the failed row and no section.
    if (!result.failedProducts.isEmpty()) {
        QList<QWidget *> rows;
        for (const FailedProduct &failed : result.failedProducts) {
            // Made without a parent and collected in `rows`, which is handed to the expandable
            // section once the loop has finished.
            auto *row = new QWidget;
            row->setObjectName(u"importResultFailedProduct"_qs);
            auto *lines = new QVBoxLayout(row);
            lines->setContentsMargins(16, 4, 16, 4);
            lines->setSpacing(2);
            QLabel *name = core::makePlainLabel(failed.title, core::UIText::bodyMedium(this), row);
            name->setObjectName(u"importResultFailedTitle"_qs);
            QLabel *reason = core::makePlainLabel(failed.error, core::UIText::bodySmall(this), row);
            reason->setObjectName(u"importResultFailedError"_qs);
            // Error texts can be long, so the reason wraps; the product title above it is not set
            // to wrap.
            reason->setWordWrap(true);
            core::setTextColour(name, content);
            core::setTextColour(reason, content);
            lines->addWidget(name);
            lines->addWidget(reason);
            rows.append(row);
        }
        QLabel *sectionTitle =
            core::makePlainLabel(l.productImportViewFailedProducts(), core::UIText::bodyMedium(this));
        core::setTextColour(sectionTitle, content);
        auto *section = new core::SemanticExpansionTile(l.productImportViewFailedProducts(), sectionTitle, rows, false,
                                                        false, body);
        section->setObjectName(u"importResultFailedSection"_qs);
        column->addSpacing(12);
        column->addWidget(section);
    }
    // The base class was constructed with a null child, because the body takes its colours and
    // styles from this card and so could not exist before it. This call puts the finished body in
    // place.
    setChild(body);
}

} // namespace porlu::features::product_import

#include "moc_import_result_card.cpp"
