/*
 * Draws the file list's filter panel from a copy of the filter values and turns user input into a
 * key and a value for the page's callbacks. A rebuild drops the child widgets and creates new ones
 * from m_values and m_expanded, so nothing a widget holds outlives it. Data runs in a circle: a
 * control reports through m_onChanged, the owner keeps the value, and setValues brings it back for
 * display. Choices, picked dates and removed chips also start a search after the report, while
 * typed numbers wait for one. Reports that lead to a rebuild mostly go through a queued call, so
 * the sender finishes its own event first.
 */
#include "features/admin/operations/file_filter_bar.h"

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

namespace {

// Stacks a small caption over the field and returns the box around both. The box becomes the
// field's parent, so callers can create the field without one. The caption is also set as the
// accessible name, because the label is not tied to the field in any other way.
QWidget *fileLabelled(const QString &label, QWidget *field, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(makePlainLabel(label, themeTextStyle(box, TextStyle::labelSmall), box));
    field->setParent(box);
    field->setAccessibleName(label);
    column->addWidget(field);
    return box;
}

// Surrounding spaces are dropped and a sign is accepted, so " 12 " gives 12 and "-5" gives -5.
// Empty text, "1.5", "12a" and numbers beyond 64 bits give none, which the caller reports as a
// cleared filter.
std::optional<qint64> fileWholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Searches the table by its first member and returns the second. A key the table lacks comes back
// unchanged, so a chip still shows something for it.
QString fileLabelOf(const QList<std::pair<QString, QString>> &table, const QString &key)
{
    for (const auto &[value, label] : table) {
        if (value == key)
            return label;
    }
    return key;
}

} // namespace

// Tests presence and not content: an uploader id of 0 counts as a filter, since the optional holds
// a value.
bool FileFilterValues::hasActiveFilters() const
{
    return businessType || contentType || uploaderId || startDate || endDate || minSizeKb || maxSizeKb;
}

// Key and label pairs; the key is what gets reported, the label is what is shown, and the order is
// that of the combo box. The list is built on the first call and lives as long as the program, so
// the returned reference stays valid.
const QList<std::pair<QString, QString>> &FileFilterBar::businessTypes()
{
    static const QList<std::pair<QString, QString>> types{
        {u"product"_qs, u"商品"_qs}, {u"store"_qs, u"商店"_qs},   {u"user"_qs, u"用戶"_qs},
        {u"order"_qs, u"訂單"_qs},   {u"dispute"_qs, u"糾紛"_qs}, {u"delivery"_qs, u"物流"_qs},
        {u"temp"_qs, u"臨時"_qs},    {u"system"_qs, u"系統"_qs},  {u"other"_qs, u"其他"_qs},
    };
    return types;
}

// Built once like businessTypes. Two of the types share the label Word文檔, so an entry has to be
// looked up by its key and not by its label.
const QList<std::pair<QString, QString>> &FileFilterBar::contentTypes()
{
    static const QList<std::pair<QString, QString>> types{
        {u"image/jpeg"_qs, u"JPEG圖片"_qs},
        {u"image/jpg"_qs, u"JPG圖片"_qs},
        {u"image/png"_qs, u"PNG圖片"_qs},
        {u"image/gif"_qs, u"GIF圖片"_qs},
        {u"image/bmp"_qs, u"BMP圖片"_qs},
        {u"image/webp"_qs, u"WebP圖片"_qs},
        {u"application/pdf"_qs, u"PDF文檔"_qs},
        {u"application/msword"_qs, u"Word文檔"_qs},
        {u"application/vnd.openxmlformats-officedocument.wordprocessingml.document"_qs, u"Word文檔"_qs},
        {u"text/plain"_qs, u"純文本"_qs},
        {u"video/mp4"_qs, u"MP4視頻"_qs},
        {u"audio/mpeg"_qs, u"MP3音頻"_qs},
    };
    return types;
}

// Builds the panel at once with no filters set, so it can be shown before the first setValues. The
// three callbacks are called without a check for emptiness, so the owner must give all of them.
FileFilterBar::FileFilterBar(ChangeHandler onChanged, std::function<void()> onSearch, std::function<void()> onReset,
                             QWidget *parent)
    : QWidget(parent)
    , m_onChanged(std::move(onChanged))
    , m_onSearch(std::move(onSearch))
    , m_onReset(std::move(onReset))
{
    // The style sheet in rebuild selects the panel by this name, which keeps the border off the
    // child widgets.
    setObjectName(u"fileFilterBar"_qs);
    rebuild();
}

// Replaces the whole copy and redraws without calling any callback, so the page can call it while
// handling a change and start no loop. The input widgets are new afterwards: keyboard focus and
// cursor position in a number field are lost.
void FileFilterBar::setValues(const FileFilterValues &values)
{
    m_values = values;
    rebuild();
}

// Flips the state and redraws before it returns, unlike the expand button, which queues its redraw
// because it is itself among the widgets replaced.
void FileFilterBar::toggleExpanded()
{
    m_expanded = !m_expanded;
    Q_EMIT expandedChanged(m_expanded);
    rebuild();
}

// The change goes out before the search, so the search already runs with the new date. m_values
// stays as it was until the owner calls setValues.
void FileFilterBar::pickDate(const QString &key, const QDate &date)
{
    m_onChanged(key, date);
    m_onSearch();
}

// The order here must match the key list in rebuild, which pairs these texts with their keys by
// position. With a start date of 2024-05-01 and a minimum size of 100 the result is "開始日期:
// 2024-05-01", then "最小文件大小: 100 KB"; unset filters leave no gap.
QStringList FileFilterBar::chipTexts() const
{
    QStringList texts;
    // The value "all" gets no text. rebuild applies the same test for its flags; if the two
    // differed, later chips would carry the text of another filter.
    if (m_values.businessType && *m_values.businessType != u"all"_qs)
        texts << u"業務類型: "_qs + fileLabelOf(businessTypes(), *m_values.businessType);
    if (m_values.contentType)
        texts << u"內容類型: "_qs + fileLabelOf(contentTypes(), *m_values.contentType);
    if (m_values.uploaderId)
        texts << u"上傳者ID: "_qs + QString::number(*m_values.uploaderId);
    if (m_values.startDate)
        texts << u"開始日期: "_qs + m_values.startDate->toString(u"yyyy-MM-dd"_qs);
    if (m_values.endDate)
        texts << u"結束日期: "_qs + m_values.endDate->toString(u"yyyy-MM-dd"_qs);
    if (m_values.minSizeKb)
        texts << u"最小文件大小: "_qs + QString::number(*m_values.minSizeKb) + u" KB"_qs;
    if (m_values.maxSizeKb)
        texts << u"最大文件大小: "_qs + QString::number(*m_values.maxSizeKb) + u" KB"_qs;
    return texts;
}

// Builds one chip with its remove button. m_chips must already exist, as it becomes the parent.
// The key goes into both object names, so the chips can be told apart.
QWidget *FileFilterBar::makeChip(const QString &text, const QString &key)
{
    auto *chip = new QFrame(m_chips);
    chip->setObjectName(u"fileFilterChip_"_qs + key);
    const AppColorScheme &scheme = kitScheme(this);
    // Selecting by the chip's own name limits the tint and the rounding to the frame and leaves
    // its label and button alone.
    chip->setStyleSheet(u"QFrame#%1 { background: %2; border-radius: 14px; }"_qs.arg(
        chip->objectName(), cssColor(withOpacity(scheme.primary, 0.12))));
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(10, 2, 4, 2);
    row->setSpacing(4);
    row->addWidget(makePlainLabel(text, themeTextStyle(chip, TextStyle::labelMedium), chip));
    QToolButton *remove = fileIconButton(u"close"_qs, scheme.onSurfaceVariant, u"移除"_qs, u"移除 "_qs + text, chip);
    remove->setObjectName(u"fileFilterChipDelete_"_qs + key);
    connect(remove, &QToolButton::clicked, this, [this, key] {
        // Reported after this click has finished: the report rebuilds the bar and this chip with it.
        QMetaObject::invokeMethod(
            this,
            [this, key] {
                // An invalid QVariant means that the filter is cleared, the same value the 全部
                // entries of the combo boxes report.
                m_onChanged(key, QVariant());
                m_onSearch();
            },
            Qt::QueuedConnection);
    });
    row->addWidget(remove);
    return chip;
}

// Shows a calendar for one of the two date fields and returns at once; the result comes later
// through the accepted signal. Any key other than startDate is treated as the end date.
void FileFilterBar::openDatePicker(const QString &key)
{
    const std::optional<QDate> &given = key == u"startDate"_qs ? m_values.startDate : m_values.endDate;
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"fileFilterDatePicker"_qs);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(key == u"startDate"_qs ? u"開始日期"_qs : u"結束日期"_qs);
    auto *column = new QVBoxLayout(dialog);
    auto *calendar = new QCalendarWidget(dialog);
    calendar->setObjectName(u"fileFilterCalendar"_qs);
    // The calendar offers days from 1 January 2020 up to the day the dialog is opened, both
    // included.
    calendar->setMinimumDate(QDate(2020, 1, 1));
    calendar->setMaximumDate(QDate::currentDate());
    calendar->setSelectedDate(given.value_or(QDate::currentDate()));
    column->addWidget(calendar);
    // Enter or a double click on a day confirms it without the button.
    connect(calendar, &QCalendarWidget::activated, dialog, [dialog] { dialog->accept(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = makeTextButton(l10n::catalogue().cancel(), dialog);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    buttons->addWidget(cancel);
    QPushButton *ok = makeFilledButton(l10n::catalogue().confirm(), dialog);
    ok->setObjectName(u"fileFilterCalendarConfirm"_qs);
    connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    // The button and the activated day both arrive here, while a cancelled dialog changes nothing.
    // The dialog's deletion on close is deferred, so the calendar can still be read at this point.
    connect(dialog, &QDialog::accepted, this, [this, key, calendar] { pickDate(key, calendar->selectedDate()); });
    dialog->open();
}

// Recreates the panel in order: main row, advanced area if open, chips if a filter is set. It
// reads m_values and m_expanded and changes neither.
void FileFilterBar::rebuild()
{
    // A widget takes just one layout, so the old one must go before a new one is installed.
    // Deleting it does not delete the widgets it arranged; the loop below sees to those.
    delete layout();
    for (QObject *child : children()) {
        // Dialogs are spared, because an open date picker is a child of the bar and must survive a
        // redraw that happens behind it.
        if (auto *widget = qobject_cast<QWidget *>(child); widget && !qobject_cast<QDialog *>(widget)) {
            // Hidden at once, or the old widgets would stay visible among the new ones until the
            // event loop deletes them.
            widget->hide();
            // Deferred, since this can run inside a handler of one of these widgets, such as the
            // search button, whose click calls the page directly.
            widget->deleteLater();
        }
    }
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    setStyleSheet(u"QWidget#fileFilterBar { border: 1px solid %1; border-radius: 12px; }"_qs.arg(
        cssColor(withOpacity(scheme.outline, 0.4))));
    // A plain QWidget subclass does not paint a style sheet's border unless this attribute is set.
    setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(12);

    // Created without a parent because it is nested into the column further down.
    auto *main = new FlowLayout(nullptr, 12, 8, false);
    m_businessBox = new QComboBox;
    m_businessBox->setObjectName(u"fileFilterBusinessType"_qs);
    // This entry has no data, so choosing it reports an invalid QVariant, which means no filter.
    m_businessBox->addItem(u"全部"_qs);
    for (const auto &[key, label] : businessTypes())
        m_businessBox->addItem(label, key);
    // findData gives -1 for a value the box does not list, and max turns that into 0, the 全部
    // entry. "order" is fourth in the table and so sits at index 4, after that entry.
    m_businessBox->setCurrentIndex(m_values.businessType ? std::max(0, m_businessBox->findData(*m_values.businessType))
                                                         : 0);
    m_businessBox->setMinimumWidth(200);
    // activated fires for a user's choice and not for setCurrentIndex, so a redraw reports
    // nothing.
    connect(m_businessBox, &QComboBox::activated, this, [this](int index) {
        // Read before the call is queued, as the member may point to a newer box by the time the
        // call runs.
        const QVariant key = m_businessBox->itemData(index);
        QMetaObject::invokeMethod(
            this,
            [this, key] {
                m_onChanged(u"businessType"_qs, key);
                m_onSearch();
            },
            Qt::QueuedConnection);
    });
    main->addWidget(fileLabelled(l.businessType2(), m_businessBox, this));
    QPushButton *search = makeFilledButton(u"搜尋"_qs, this, u"search"_qs);
    search->setObjectName(u"fileFilterSearch"_qs);
    search->setAccessibleName(u"搜尋文件記錄"_qs);
    connect(search, &QPushButton::clicked, this, [this] { m_onSearch(); });
    main->addWidget(search);
    QPushButton *reset = makeOutlinedButton(u"重置"_qs, this, u"clear"_qs);
    reset->setObjectName(u"fileFilterReset"_qs);
    reset->setAccessibleName(u"重置文件篩選條件"_qs);
    // Queued because a reset brings new values, and with them a redraw that removes this button.
    connect(reset, &QPushButton::clicked, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { m_onReset(); }, Qt::QueuedConnection);
    });
    main->addWidget(reset);
    QPushButton *expand =
        makeTextButton(m_expanded ? u"收起"_qs : u"展開"_qs, this, m_expanded ? u"expand_less"_qs : u"expand_more"_qs);
    expand->setObjectName(u"fileFilterExpand"_qs);
    connect(expand, &QPushButton::clicked, this, [this] {
        // The state turns at the click, so a bar the page builds anew before the queued rebuild (an answer that
        // arrives meanwhile) opens as asked; the button itself goes on the next turn.
        m_expanded = !m_expanded;
        Q_EMIT expandedChanged(m_expanded);
        QMetaObject::invokeMethod(
            this, [this] { rebuild(); }, Qt::QueuedConnection);
    });
    main->addWidget(expand);
    column->addLayout(main);

    m_advanced = nullptr;
    // A closed area is not hidden but absent, so its values have to come from m_values when it
    // opens again.
    if (m_expanded) {
        m_advanced = new QWidget(this);
        m_advanced->setObjectName(u"fileFilterAdvanced"_qs);
        auto *grid = new FlowLayout(m_advanced, 16, 8, false);
        m_contentBox = new QComboBox;
        m_contentBox->setObjectName(u"fileFilterContentType"_qs);
        m_contentBox->addItem(u"全部"_qs);
        for (const auto &[type, label] : contentTypes())
            m_contentBox->addItem(label, type);
        m_contentBox->setCurrentIndex(m_values.contentType ? std::max(0, m_contentBox->findData(*m_values.contentType))
                                                           : 0);
        m_contentBox->setMinimumWidth(200);
        connect(m_contentBox, &QComboBox::activated, this, [this](int index) {
            const QVariant type = m_contentBox->itemData(index);
            QMetaObject::invokeMethod(
                this,
                [this, type] {
                    m_onChanged(u"contentType"_qs, type);
                    m_onSearch();
                },
                Qt::QueuedConnection);
        });
        grid->addWidget(fileLabelled(l.contentType(), m_contentBox, m_advanced));
        // The members are filter key, caption, placeholder and object name. The keys are those
        // passed to the change handler and compared below to find the held value.
        const QList<std::tuple<QString, QString, QString, QString>> numbers{
            {u"uploaderId"_qs, l.uploaderId(), l.enterUploaderId(), u"fileFilterUploader"_qs},
            {u"minFileSize"_qs, l.minFileSizeKb(), l.eG100(), u"fileFilterMinSize"_qs},
            {u"maxFileSize"_qs, l.maxFileSizeKb(), l.eG1024(), u"fileFilterMaxSize"_qs},
        };
        const QList<std::pair<QString, QString>> dates{{u"startDate"_qs, u"開始日期"_qs},
                                                       {u"endDate"_qs, u"結束日期"_qs}};
        for (int at = 0; at < numbers.size(); ++at) {
            const auto &[key, label, hint, name] = numbers[at];
            auto *edit = new QLineEdit;
            edit->setObjectName(name);
            edit->setPlaceholderText(hint);
            // Just a hint to on-screen keyboards: letters can still be entered, and
            // fileWholeNumber then yields none.
            edit->setInputMethodHints(Qt::ImhDigitsOnly);
            edit->setMinimumWidth(160);
            // A rebuild (another filter changed, a search) shows what the page holds, so a value typed here and
            // still applied is never shown as an empty field.
            const std::optional<qint64> &held = key == u"uploaderId"_qs    ? m_values.uploaderId
                                                : key == u"minFileSize"_qs ? m_values.minSizeKb
                                                                           : m_values.maxSizeKb;
            // setText does not emit textEdited, so filling the field in is not reported as an
            // edit.
            if (held)
                edit->setText(QString::number(*held));
            // Each edit reports at once and never searches.
            // Captured by a copy of its own: clang 14 cannot capture a structured binding.
            connect(edit, &QLineEdit::textEdited, this, [this, key = key](const QString &text) {
                // Typing 12 reports 1 and then 12; emptying the field, or adding a letter, reports
                // the filter as cleared.
                const std::optional<qint64> value = fileWholeNumber(text);
                m_onChanged(key, value ? QVariant(*value) : QVariant());
            });
            grid->addWidget(fileLabelled(label, edit, m_advanced));
            // Puts the two date fields right after the uploader, ahead of the sizes.
            if (at == 0) {
                for (const auto &[dateKey, dateLabel] : dates) {
                    auto *field = new QLineEdit;
                    field->setObjectName(dateKey == u"startDate"_qs ? u"fileFilterStartDate"_qs
                                                                    : u"fileFilterEndDate"_qs);
                    // The text is for display; a date is changed through the calendar.
                    field->setReadOnly(true);
                    field->setMinimumWidth(160);
                    field->addAction(kitIcon(u"calendar_today"_qs, scheme.onSurfaceVariant, 18),
                                     QLineEdit::TrailingPosition);
                    const std::optional<QDate> &given =
                        dateKey == u"startDate"_qs ? m_values.startDate : m_values.endDate;
                    field->setText(given ? given->toString(u"yyyy-MM-dd"_qs) : QString());
                    // A line edit has no click signal, so the bar watches its mouse events. The
                    // property set next tells eventFilter which date the field stands for.
                    field->installEventFilter(this);
                    field->setProperty("porluDateKey", dateKey);
                    (dateKey == u"startDate"_qs ? m_startField : m_endField) = field;
                    grid->addWidget(fileLabelled(dateLabel, field, m_advanced));
                }
            }
        }
        auto *line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        column->addWidget(line);
        column->addWidget(m_advanced);
    }

    m_chipBox = nullptr;
    m_chips = nullptr;
    if (m_values.hasActiveFilters()) {
        m_chipBox = new QFrame(this);
        m_chipBox->setObjectName(u"fileFilterActive"_qs);
        m_chipBox->setStyleSheet(u"QFrame#fileFilterActive { background: %1; border-radius: 8px; }"_qs.arg(
            cssColor(withOpacity(scheme.primary, 0.05))));
        auto *box = new QVBoxLayout(m_chipBox);
        box->setContentsMargins(12, 8, 12, 8);
        auto *header = new QHBoxLayout;
        header->addWidget(new IconLabel(u"filter_list"_qs, 16, scheme.primary, m_chipBox));
        QLabel *title =
            makePlainLabel(u"當前搜尋條件:"_qs, themeTextStyle(m_chipBox, TextStyle::labelLarge), m_chipBox);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        header->addWidget(title);
        header->addStretch(1);
        box->addLayout(header);
        // Must be set before the first makeChip call, which uses it as the parent.
        m_chips = new QWidget(m_chipBox);
        auto *flow = new FlowLayout(m_chips, 8, 6, false);
        const QStringList keys{u"businessType"_qs, u"contentType"_qs, u"uploaderId"_qs, u"startDate"_qs,
                               u"endDate"_qs,      u"minFileSize"_qs, u"maxFileSize"_qs};
        const QList<bool> shown{m_values.businessType && *m_values.businessType != u"all"_qs,
                                bool(m_values.contentType),
                                bool(m_values.uploaderId),
                                bool(m_values.startDate),
                                bool(m_values.endDate),
                                bool(m_values.minSizeKb),
                                bool(m_values.maxSizeKb)};
        const QStringList texts = chipTexts();
        qsizetype text = 0;
        // The text index moves on just for shown chips. With a content type and a maximum size
        // set, positions 1 and 6 are shown and take texts 0 and 1.
        for (qsizetype at = 0; at < keys.size(); ++at) {
            if (shown[at])
                flow->addWidget(makeChip(texts.value(text++), keys[at]));
        }
        box->addWidget(m_chips);
        column->addWidget(m_chipBox);
    }
}

// Turns the release of a mouse button over a date field into opening its calendar. Widgets without
// the date property give an empty key, and their events pass on to the base class.
bool FileFilterBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const QString key = watched->property("porluDateKey").toString();
        if (!key.isEmpty()) {
            // Queued so that the dialog opens after the mouse event has been dealt with.
            QMetaObject::invokeMethod(
                this, [this, key] { openDatePicker(key); }, Qt::QueuedConnection);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace porlu::features::admin

#include "moc_file_filter_bar.cpp"
