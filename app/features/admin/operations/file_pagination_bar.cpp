/*
 * Rebuilds the pager's widgets from a snapshot of the paging and reports the user's choices
 * through four callbacks. setPaging() stores the snapshot, discards the previous content and lays
 * out the position text, the navigation and the page size anew. buttonTexts() decides which page
 * buttons appear, and setPaging() parses its strings back into icons and numbers. A click does not
 * move the pager by itself: it runs a callback, and the display changes at the next setPaging().
 * Pages count from 0 in Paging and in the callbacks, and from 1 in the texts and object names.
 */
#include "features/admin/operations/file_pagination_bar.h"

#include "features/admin/operations/file_record_display.h"

#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/operations/app_version_management_page.h"
#include "features/admin/operations/file_dialogs.h"
#include "features/admin/shell/admin_routes.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/services/file_upload_service.h"
#include "core/services/jwt_token_service.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/text_styles.h"

#include "porlu/config/service_settings.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace porlu::features::admin {

using namespace core;

// For page index 5 of 10 the window is 3 to 7, which gives "first 1", "...", 4, 5, 6, 7, 8, "...",
// "last 10". The words "first" and "last", the space before the number and the exact "..." are a
// format that setPaging() parses, so both must change together.
QStringList FilePaginationBar::buttonTexts(int currentPage, int totalPages)
{
    QStringList texts;
    const int from = currentPage - 2;
    const int to = currentPage + 2;
    // The dots stand for at least one skipped page. With from == 1 only the first page lies
    // outside the window and the jump already covers it, so no dots are added; the end of the list
    // mirrors this.
    if (from > 0) {
        texts << u"first 1"_qs;
        if (from > 1)
            texts << u"..."_qs;
    }
    // The window may reach past either end and is clipped here: index 0 of 2 runs from -2 to 2 and
    // yields just "1" and "2".
    for (int at = from; at <= to; ++at) {
        if (at >= 0 && at < totalPages)
            texts << QString::number(at + 1);
    }
    if (to < totalPages - 1) {
        if (to < totalPages - 2)
            texts << u"..."_qs;
        texts << u"last "_qs + QString::number(totalPages);
    }
    return texts;
}

// The callbacks are called without a test for emptiness, so each one must hold a function; calling
// an empty std::function throws.
FilePaginationBar::FilePaginationBar(std::function<void()> onPrevious, std::function<void()> onNext,
                                     std::function<void(int page)> onOpenPage, std::function<void(int size)> onPageSize,
                                     QWidget *parent)
    : QWidget(parent)
    , m_onPrevious(std::move(onPrevious))
    , m_onNext(std::move(onNext))
    , m_onOpenPage(std::move(onOpenPage))
    , m_onPageSize(std::move(onPageSize))
{
    setObjectName(u"filePaginationBar"_qs);
    // This layout is the one setPaging() reaches through layout(), and it outlives every rebuild
    // of the content.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
}

QString FilePaginationBar::positionText() const
{
    // Reads the stored paging, so it also answers while the content is hidden. Before the first
    // setPaging() it says page 1 of 0.
    return u"第 %1 頁，共 %2 頁 (總計 %3 條記錄)"_qs.arg(m_paging.currentPage + 1)
        .arg(m_paging.totalPages)
        .arg(m_paging.totalElements);
}

void FilePaginationBar::setPaging(const Paging &paging)
{
    // Stored before the early return below, so positionText() is current even for a single page.
    m_paging = paging;
    // Deletes the whole content with its child widgets at once. The pointer is cleared because the
    // early return would otherwise leave it dangling for the next call to delete again.
    delete m_content;
    m_content = nullptr;
    // Shown only when there is more than one page; the bar itself stays in its place, empty.
    if (paging.totalPages <= 1)
        return;
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    m_content = new QWidget(this);
    m_content->setObjectName(u"filePaginationContent"_qs);
    auto *flow = new FlowLayout(m_content, 16, 8, true);
    QLabel *position = makePlainLabel(positionText(), themeTextStyle(this, TextStyle::bodyMedium), m_content);
    position->setObjectName(u"filePaginationPosition"_qs);
    flow->addWidget(position);

    auto *navigation = new QWidget(m_content);
    auto *row = new QHBoxLayout(navigation);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    QToolButton *previous =
        fileIconButton(u"chevron_left"_qs, scheme.onSurface, l.previous(), l.previous(), navigation);
    previous->setObjectName(u"filePaginationPrevious"_qs);
    // Whether previous and next can be clicked follows the caller's flags, not a calculation from
    // the page numbers.
    previous->setEnabled(paging.hasPrevious);
    // Every report comes after the click has finished: the page answers it by giving this bar a new paging,
    // which deletes the button that was clicked.
    connect(
        previous, &QToolButton::clicked, this, [this] { m_onPrevious(); }, Qt::QueuedConnection);
    row->addWidget(previous);
    for (const QString &text : buttonTexts(paging.currentPage, paging.totalPages)) {
        // The dots become a plain label and must be skipped here: parsed as a number they would
        // give 0, and so a button for page -1.
        if (text == u"..."_qs) {
            row->addWidget(makePlainLabel(text, themeTextStyle(this, TextStyle::bodyMedium), navigation));
            continue;
        }
        const bool jump = text.startsWith(u"first"_qs) || text.startsWith(u"last"_qs);
        // Takes what follows the last space, or the whole text when there is none: "last 10" gives
        // 10 and "7" gives 7.
        const int number = text.section(u' ', -1).toInt();
        const QString label = u"跳轉到第 %1 頁"_qs.arg(number);
        QAbstractButton *button = nullptr;
        if (jump) {
            QToolButton *icon = fileIconButton(text.startsWith(u"first"_qs) ? u"first_page"_qs : u"last_page"_qs,
                                               scheme.onSurface, label, label, navigation);
            button = icon;
        } else {
            auto *numbered = new QPushButton(QString::number(number), navigation);
            numbered->setAccessibleName(label);
            numbered->setFlat(true);
            numbered->setFixedSize(36, 32);
            numbered->setCursor(Qt::PointingHandCursor);
            // The number counts from 1 and currentPage from 0, hence the + 1: index 4 highlights
            // the button "5".
            if (number == paging.currentPage + 1) {
                numbered->setCheckable(true);
                numbered->setChecked(true);
                numbered->setStyleSheet(u"QPushButton { background: %1; color: %2; border-radius: 6px; }"_qs.arg(
                    cssColor(scheme.primary), cssColor(scheme.onPrimary)));
            }
            button = numbered;
        }
        // The names come out as "firstPage_1", "lastPage_10" and "filePage_4", so a jump and a
        // numbered button stay distinct.
        button->setObjectName((jump ? text.section(u' ', 0, 0) + u"Page_"_qs : u"filePage_"_qs)
                              + QString::number(number));
        // Captures the number by value, so the queued call needs nothing from the button. It turns
        // back to an index here: "last 10" opens page 9.
        connect(
            button, &QAbstractButton::clicked, this, [this, number] { m_onOpenPage(number - 1); },
            Qt::QueuedConnection);
        row->addWidget(button);
    }
    QToolButton *next = fileIconButton(u"chevron_right"_qs, scheme.onSurface, l.next(), l.next(), navigation);
    next->setObjectName(u"filePaginationNext"_qs);
    next->setEnabled(paging.hasNext);
    connect(
        next, &QToolButton::clicked, this, [this] { m_onNext(); }, Qt::QueuedConnection);
    row->addWidget(next);
    flow->addWidget(navigation);

    auto *sizes = new QWidget(m_content);
    auto *sizeRow = new QHBoxLayout(sizes);
    sizeRow->setContentsMargins(0, 0, 0, 0);
    sizeRow->addWidget(makePlainLabel(l.perPage2(), themeTextStyle(this, TextStyle::bodyMedium), sizes));
    auto *box = new QComboBox(sizes);
    box->setObjectName(u"filePaginationSize"_qs);
    box->setAccessibleName(l.perPage2());
    for (int size : {10, 20, 50, 100})
        box->addItem(QString::number(size), size);
    // findData() gives -1 for a size that is not offered, and the box then shows its first entry:
    // a page size of 30 displays as 10, while m_paging keeps 30.
    box->setCurrentIndex(std::max(0, box->findData(paging.pageSize)));
    // activated() fires for a user's choice and not for the setCurrentIndex() above, so a rebuild
    // reports nothing. The size is read from the box at once and only the number travels into the
    // queued call, because that call may lead to a rebuild that deletes the box.
    connect(box, &QComboBox::activated, this, [this, box](int index) {
        const int size = box->itemData(index).toInt();
        QMetaObject::invokeMethod(
            this, [this, size] { m_onPageSize(size); }, Qt::QueuedConnection);
    });
    sizeRow->addWidget(box);
    flow->addWidget(sizes);
    layout()->addWidget(m_content);
}

} // namespace porlu::features::admin

#include "moc_file_pagination_bar.cpp"
