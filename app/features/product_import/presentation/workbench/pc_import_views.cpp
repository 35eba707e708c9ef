/*
 * Builds the workbench's toolbar and the page shown in place of a table. Both widgets report
 * clicks and edits through callbacks given at construction and leave the decisions to their owner.
 * For the toolbar the answer comes back through setInputs, which rewrites texts, visibility and
 * progress from one Inputs value. That round trip must not set off the callbacks again, so the
 * search field is written with its signals blocked and the category box listens to a signal that
 * only the user can raise.
 */
#include "features/product_import/presentation/workbench/pc_import_views.h"

#include "features/product_import/domain/import_helpers.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::product_import {

// Builds the child widgets once and wires them to the callbacks. An empty callback is allowed, as
// each slot tests its own before calling it.
PcImportToolbar::PcImportToolbar(Actions actions, QWidget *parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
{
    setObjectName(u"pcImportToolbar"_qs);
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(parent);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 10);
    column->setSpacing(8);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);

    m_selectFile = core::makeOutlinedButton(l.productImportSelectJsonFile(), parent, u"upload_file"_qs);
    m_selectFile->setObjectName(u"pcToolbarSelectFileButton"_qs);
    m_selectFile->setMaximumWidth(260);
    connect(m_selectFile, &QPushButton::clicked, this, [this] {
        if (m_actions.selectFile)
            m_actions.selectFile();
    });
    row->addWidget(m_selectFile);

    auto *searchBox = new core::RoundedPanel(scheme.surfaceContainerHigh, scheme.outlineVariant, 8, this);
    auto *searchRow = new QHBoxLayout(searchBox);
    searchRow->setContentsMargins(10, 0, 4, 0);
    searchRow->setSpacing(6);
    searchRow->addWidget(new core::IconLabel(u"search"_qs, 20, scheme.onSurfaceVariant, searchBox));
    m_search = new QLineEdit(searchBox);
    m_search->setObjectName(u"pcToolbarSearchField"_qs);
    m_search->setPlaceholderText(l.productImportSearchProductsHint());
    m_search->setAccessibleName(l.productImportSearchProductsHint());
    m_search->setFrame(false);
    m_search->setMinimumHeight(36);
    searchRow->addWidget(m_search, 1);
    m_clearSearch = new core::PaintedToolButton(searchBox);
    m_clearSearch->setObjectName(u"pcToolbarClearSearchButton"_qs);
    m_clearSearch->setIcon(core::kitIcon(u"close"_qs, scheme.onSurfaceVariant, 18));
    m_clearSearch->setFixedSize(30, 30);
    m_clearSearch->setToolTip(core::plainToolTip(l.clear()));
    m_clearSearch->setAccessibleName(l.clear());
    m_clearSearch->setVisible(false);
    searchRow->addWidget(m_clearSearch);
    // Fires for typed text and for text set by code alike, which is why setInputs blocks the
    // signal while it writes.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_clearSearch->setVisible(!text.isEmpty());
        if (m_actions.searchChanged)
            m_actions.searchChanged(text);
    });
    // The button does not empty the field itself. The text goes only when the owner answers with
    // an empty `searchText` through setInputs.
    connect(m_clearSearch, &QToolButton::clicked, this, [this] {
        if (m_actions.clearSearch)
            m_actions.clearSearch();
    });
    row->addWidget(searchBox, 1);

    m_category = new QComboBox(this);
    m_category->setObjectName(u"pcToolbarCategoryFilter"_qs);
    m_category->setFixedWidth(200);
    m_category->setMinimumHeight(36);
    m_category->setAccessibleName(l.productImportAllCategories());
    // The entry for all categories carries an empty string as its data and has to stay at index 0,
    // where setInputs falls back to it.
    m_category->addItem(l.productImportAllCategories(), QString());
    // The enum's fallback for unknown wire values is no category a user could filter by, so it
    // gets no entry.
    for (const api::ProductCategoryEnum value : api::ProductCategoryEnum::values()) {
        if (value != api::ProductCategoryEnum::unknown_default_open_api)
            m_category->addItem(importCategoryName(value.wireText()), value.wireText());
    }
    // `activated` is raised by the user's choice and not by setCurrentIndex, so setInputs can move
    // the selection without calling back.
    connect(m_category, &QComboBox::activated, this, [this](int index) {
        if (!m_actions.categoryChanged)
            return;
        // Empty data means no filter and is passed on as none; other entries are turned back from
        // their wire text into the enum.
        const QString wire = m_category->itemData(index).toString();
        m_actions.categoryChanged(wire.isEmpty() ? std::nullopt : api::ProductCategoryEnum::fromWireText(wire));
    });
    row->addWidget(m_category);

    // The slot keeps its 140 pixels while the button inside is hidden, so the search field does
    // not change width when an import starts or ends.
    m_importSlot = new QWidget(this);
    m_importSlot->setFixedWidth(140);
    auto *importLayout = new QHBoxLayout(m_importSlot);
    importLayout->setContentsMargins(0, 0, 0, 0);
    m_import = core::makeFilledButton(QString(), parent, u"download"_qs);
    m_import->setObjectName(u"pcToolbarImportButton"_qs);
    connect(m_import, &QPushButton::clicked, this, [this] {
        if (m_actions.import)
            m_actions.import();
    });
    importLayout->addWidget(m_import);
    row->addWidget(m_importSlot);
    // Adding the row to this widget's own layout makes the row's widgets children of the toolbar,
    // whatever parent they were built with.
    column->addLayout(row);

    m_progressRow = new QWidget(this);
    m_progressRow->setObjectName(u"pcToolbarProgressRow"_qs);
    auto *progress = new QHBoxLayout(m_progressRow);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->setSpacing(12);
    progress->addWidget(new core::ProgressSpinner(16, 2, m_progressRow));
    m_progressBar = new QProgressBar(m_progressRow);
    m_progressBar->setObjectName(u"pcToolbarProgressBar"_qs);
    // A thousand steps let the bar move by tenths of a percent.
    m_progressBar->setRange(0, 1000);
    m_progressBar->setTextVisible(false);
    m_progressBar->setMaximumHeight(6);
    progress->addWidget(m_progressBar, 1);
    m_progressText = core::makePlainLabel(QString(), core::UIText::bodySmall(parent), m_progressRow);
    m_progressText->setObjectName(u"pcToolbarProgressText"_qs);
    progress->addWidget(m_progressText);
    column->addWidget(m_progressRow);
    // Default inputs give the first state: no progress row, no import button, and the file button
    // with its prompt.
    setInputs(Inputs());
}

// The percentage comes from `progress` alone and is not worked out from the two counts, so the
// caller has to keep them in step.
QString PcImportToolbar::progressText(double progress, int current, int total)
{
    if (total < 1)
        return l10n::catalogue().productImportImporting();
    // The fraction is cut off, not rounded: 50 of 120 with progress 0.4167 gives 41%.
    return u"%1 / %2 (%3%)"_qs.arg(current).arg(total).arg(int(progress * 100));
}

// Applies a complete set of inputs and can be called at any time after construction. A field left
// at its default is applied as well, so callers fill in everything that should stay on screen.
void PcImportToolbar::setInputs(const Inputs &inputs)
{
    const auto &l = l10n::catalogue();
    m_selectFile->setText(inputs.fileName ? *inputs.fileName : l.productImportSelectJsonFile());
    m_selectFile->setToolTip(core::plainToolTip(inputs.fileName.value_or(QString())));
    m_selectFile->setEnabled(!inputs.loading);
    // The owner may hand back the query in lower case. If the user typed "Shoe" and "shoe"
    // returns, the field is left alone, which keeps the typed capitals and the cursor's place.
    if (m_search->text() != inputs.searchText && m_search->text().toLower() != inputs.searchText) {
        const QSignalBlocker quiet(m_search);
        m_search->setText(inputs.searchText);
    }
    // With the signal blocked above, the slot that shows or hides this button did not run, so it
    // is set here from the field's final text.
    m_clearSearch->setVisible(!m_search->text().isEmpty());
    // findData gives -1 for a category that has no entry; the max below turns that into 0, the
    // entry for all categories.
    const int filterIndex = inputs.categoryFilter ? m_category->findData(inputs.categoryFilter->wireText()) : 0;
    m_category->setCurrentIndex(std::max(0, filterIndex));
    // The button needs a working list and no running import. A list with no products still shows
    // it, but disabled.
    const bool showImport = inputs.productCount.has_value() && !inputs.importing;
    m_import->setVisible(showImport);
    if (showImport) {
        m_import->setText(l.productImportImportCount(*inputs.productCount));
        m_import->setEnabled(*inputs.productCount >= 1);
    }
    m_progressRow->setVisible(inputs.importing);
    // Expects progress from 0 to 1: 0.4167 becomes 416. QProgressBar ignores a value outside its
    // range and would stay where it was.
    m_progressBar->setValue(int(inputs.progress * 1000));
    m_progressText->setText(progressText(inputs.progress, inputs.current, inputs.total));
}

// Paints the background and a line one pixel high along the bottom edge, at y = height() - 1. The
// colours are fetched at each paint instead of being stored.
void PcImportToolbar::paintEvent(QPaintEvent *)
{
    const core::AppColorScheme &scheme = core::kitScheme(this);
    QPainter painter(this);
    painter.fillRect(rect(), scheme.surface);
    painter.fillRect(QRect(0, height() - 1, width(), 1), scheme.outlineVariant);
}

// Centres a fixed-width column, using equal stretches above and below it and horizontal alignment
// for the sides. The two callbacks are copied into the slots, so the caller need not keep them,
// but whatever they capture must live as long as this widget can be clicked.
PcImportEmptyState::PcImportEmptyState(std::function<void()> selectFile, std::function<void()> showGuide,
                                       QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"pcImportEmptyState"_qs);
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(parent);
    auto *outer = new QVBoxLayout(this);
    outer->addStretch(1);
    auto *content = new QWidget(this);
    // The page shows only on wide windows, so the column takes its full width.
    content->setFixedWidth(600);
    auto *column = new QVBoxLayout(content);
    column->setSpacing(16);
    auto *disc =
        new core::IconDisc(u"cloud_upload"_qs, 140, 80, core::withOpacity(scheme.primary, 0.1), scheme.primary);
    disc->setFixedSize(140, 140);
    column->addWidget(disc, 0, Qt::AlignHCenter);
    QLabel *title = core::makePlainLabel(l.productImportPcEmptyTitle(),
                                         core::themeTextStyle(parent, core::TextStyle::titleLarge, 700), content);
    title->setObjectName(u"pcEmptyTitle"_qs);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    column->addWidget(title);
    QLabel *subtitle =
        core::makePlainLabel(l.productImportPcEmptySubtitle(), core::UIText::bodyMedium(parent), content);
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setWordWrap(true);
    core::setTextColour(subtitle, scheme.onSurfaceVariant);
    column->addWidget(subtitle);
    m_select = core::makeFilledButton(l.productImportSelectFile(), parent, u"upload_file"_qs);
    m_select->setObjectName(u"pcEmptySelectFileButton"_qs);
    connect(m_select, &QPushButton::clicked, this, [selectFile] {
        if (selectFile)
            selectFile();
    });
    column->addWidget(m_select, 0, Qt::AlignHCenter);
    QPushButton *guide = core::makeTextButton(l.productImportViewImportGuide(), parent, u"help_outline"_qs);
    guide->setObjectName(u"pcEmptyGuideButton"_qs);
    connect(guide, &QPushButton::clicked, this, [showGuide] {
        if (showGuide)
            showGuide();
    });
    column->addWidget(guide, 0, Qt::AlignHCenter);
    outer->addWidget(content, 0, Qt::AlignHCenter);
    outer->addStretch(1);
}

// Blocks only the file button, so that a second pick cannot start from here during a load. The
// guide stays available.
void PcImportEmptyState::setLoading(bool loading)
{
    m_select->setEnabled(!loading);
}

} // namespace porlu::features::product_import

#include "moc_pc_import_views.cpp"
