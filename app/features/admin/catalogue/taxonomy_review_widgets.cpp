/*
 * Builds the small widgets and text helpers that the review views are put together from. The
 * widgets lay themselves out in their constructors and pass clicks on through std::function
 * callbacks, which may be empty. The tinted ones paint a rounded box from a ColorFamily themselves
 * and let the icon and text draw over it. The formatting helpers turn absent or unreadable values
 * into "-", and replaceBody swaps the content widget of a page while keeping the caller's pointer
 * current.
 */
#include "features/admin/catalogue/taxonomy_review_widgets.h"

#include "features/admin/framework/admin_number_text.h"

#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::admin::taxonomy {

using namespace core;

ColorFamily ColorFamily::blue()
{
    // The order is that of the struct: shades 50, 200, 700 and 900. The boxes fill with 50 and
    // outline with 200, while icons take 700 and text 900. A colour built from a plain RGB number
    // is opaque.
    return {QColor(0xE3F2FD), QColor(0x90CAF9), QColor(0x1976D2), QColor(0x0D47A1)};
}

ColorFamily ColorFamily::orange()
{
    return {QColor(0xFFF3E0), QColor(0xFFCC80), QColor(0xF57C00), QColor(0xE65100)};
}

ColorFamily ColorFamily::green()
{
    return {QColor(0xE8F5E9), QColor(0xA5D6A7), QColor(0x388E3C), QColor(0x1B5E20)};
}

ColorFamily ColorFamily::red()
{
    return {QColor(0xFFEBEE), QColor(0xEF9A9A), QColor(0xD32F2F), QColor(0xB71C1C)};
}

ColorFamily ColorFamily::blueGrey()
{
    return {QColor(0xECEFF1), QColor(0xB0BEC5), QColor(0x455A64), QColor(0x263238)};
}

PageHeader::PageHeader(const QString &title, const QString &subtitle, std::function<void()> onRefresh, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    QLabel *titleLabel = makePlainLabel(title, themeTextStyle(this, TextStyle::headlineSmall));
    titleLabel->setObjectName(u"taxonomyPageTitle"_qs);
    titleLabel->setWordWrap(true);
    QLabel *subtitleLabel = makePlainLabel(subtitle, themeTextStyle(this, TextStyle::bodyMedium));
    subtitleLabel->setObjectName(u"taxonomyPageSubtitle"_qs);
    subtitleLabel->setWordWrap(true);
    texts->addWidget(titleLabel);
    texts->addWidget(subtitleLabel);
    // The stretch hands the spare width to the texts, so long titles wrap beside the button and
    // the button keeps its own size.
    row->addLayout(texts, 1);
    auto *refresh = new QToolButton;
    refresh->setObjectName(u"taxonomyRefreshButton"_qs);
    refresh->setToolTip(core::plainToolTip(l10n::catalogue().refresh()));
    refresh->setAccessibleName(l10n::catalogue().refresh());
    refresh->setIcon(kitIcon(u"refresh"_qs, kitScheme(this).onSurface, 24));
    refresh->setAutoRaise(true);
    // Calling an empty std::function throws, hence the test. With `this` as context the connection
    // ends together with the header.
    connect(refresh, &QToolButton::clicked, this, [onRefresh] {
        if (onRefresh)
            onRefresh();
    });
    row->addWidget(refresh, 0, Qt::AlignTop);
}

StatusDropdown::StatusDropdown(const QString &current, const QStringList &values,
                               std::function<void(QString)> onChanged, QWidget *parent)
    : QComboBox(parent)
{
    setObjectName(u"taxonomyStatusDropdown"_qs);
    setFixedWidth(180);
    setAccessibleName(l10n::catalogue().status());
    setToolTip(core::plainToolTip(l10n::catalogue().status()));
    addItems(values);
    // A current value that is not in the list gives index -1, which leaves the box without a
    // selection and not on the first entry.
    setCurrentIndex(int(values.indexOf(current)));
    // activated comes from the user's choice, not from setCurrentIndex, so filling or presetting
    // the box does not call onChanged. It also comes when the same entry is picked again, which
    // then repeats the callback.
    connect(this, &QComboBox::activated, this, [this, onChanged](int index) {
        if (index < 0 || !onChanged)
            return;
        onChanged(itemText(index));
    });
}

SmallTextField::SmallTextField(const QString &label, const QString &text, bool numeric, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 10);
    column->setSpacing(2);
    column->addWidget(makePlainLabel(label, themeTextStyle(this, TextStyle::labelMedium)));
    m_edit = new QLineEdit(text);
    m_edit->setAccessibleName(label);
    // The hint advises on-screen keyboards and filters nothing: letters can still be typed or
    // pasted, so whoever reads the field has to parse its text.
    if (numeric)
        m_edit->setInputMethodHints(Qt::ImhDigitsOnly);
    column->addWidget(m_edit);
}

ErrorState::ErrorState(const QString &message, std::function<void()> onRetry, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"taxonomyErrorState"_qs);
    auto *outer = new QVBoxLayout(this);
    // This stretch and the one at the end share the free height, which keeps the icon, message and
    // button in the vertical middle.
    outer->addStretch(1);
    auto *icon = new IconLabel(u"error_outline"_qs, 40, QColor(0xD32F2F));
    outer->addWidget(icon, 0, Qt::AlignHCenter);
    outer->addSpacing(8);
    QLabel *text = makePlainLabel(message, themeTextStyle(this, TextStyle::bodyMedium));
    text->setObjectName(u"taxonomyErrorMessage"_qs);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    outer->addWidget(text);
    outer->addSpacing(16);
    QPushButton *retry = makeFilledButton(l10n::catalogue().walletRetry(), this);
    retry->setObjectName(u"taxonomyRetryButton"_qs);
    connect(retry, &QPushButton::clicked, this, [onRetry] {
        if (onRetry)
            onRetry();
    });
    outer->addWidget(retry, 0, Qt::AlignHCenter);
    outer->addStretch(1);
}

EmptyState::EmptyState(const QString &message, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"taxonomyEmptyState"_qs);
    auto *column = new QVBoxLayout(this);
    QLabel *text = makePlainLabel(message, themeTextStyle(this, TextStyle::titleMedium));
    text->setObjectName(u"taxonomyEmptyMessage"_qs);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text, 1);
}

NoticeBanner::NoticeBanner(const ColorFamily &family, const QString &icon, const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_family(family)
{
    auto *outer = new QVBoxLayout(this);
    // The 12 pixels at the bottom are the gap to whatever follows the banner. They belong to the
    // widget but not to the box, and paintEvent leaves them out, so both numbers have to change
    // together.
    outer->setContentsMargins(0, 0, 0, 12);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    row->addWidget(new IconLabel(icon, 18, family.shade700), 0, Qt::AlignTop);
    m_text = makePlainLabel(text, themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, family.shade900));
    m_text->setWordWrap(true);
    row->addWidget(m_text, 1);
    outer->addLayout(row);
}

QString NoticeBanner::text() const
{
    return m_text->text();
}

void NoticeBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half pixel puts the 1 pixel outline on whole pixels, and the bottom edge also gives up
    // the 12 pixel gap of the layout. In a widget 60 high the box runs from 0.5 to 47.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -12.5);
    painter.setPen(QPen(m_family.shade200, 1));
    painter.setBrush(m_family.shade50);
    painter.drawRoundedRect(box, 8, 8);
}

// A chip without a family is blue-grey. The family is settled before the body runs, as the text
// colour is taken from it.
Chip::Chip(const QString &label, std::optional<ColorFamily> family, QWidget *parent)
    : core::PlainLabel(parent)
    , m_family(family.value_or(ColorFamily::blueGrey()))
{
    // Set ahead of the text, so a label that looks like markup is shown letter by letter.
    setTextFormat(Qt::PlainText);
    setText(label);
    applyTextStyle(this, themeTextStyle(this, TextStyle::labelLarge, std::nullopt, m_family.shade900));
    setTextColour(this, m_family.shade900);
    // These margins are the padding between the text and the painted box, which fills the whole
    // widget. The fixed size policy then keeps a layout from stretching the chip beyond its size
    // hint.
    setContentsMargins(10, 4, 10, 4);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The box goes down first and QLabel draws the text over it. The inner block ends the painter
// before QLabel opens its own, as a widget can have just one active painter at a time.
void Chip::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_family.shade200, 1));
        painter.setBrush(m_family.shade50);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
    QLabel::paintEvent(event);
}

InfoText::InfoText(const QString &label, const std::optional<QString> &value, QWidget *parent)
    : core::PlainLabel(parent)
{
    setTextFormat(Qt::PlainText);
    // An absent and an empty value look the same, but a value of spaces is kept as it is.
    const QString shown = value && !value->isEmpty() ? *value : u"-"_qs;
    setText(label + u": "_qs + shown);
    applyTextStyle(this, themeTextStyle(this, TextStyle::bodyMedium));
}

JsonPreview::JsonPreview(const QString &label, const std::optional<QString> &body, QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Leaving here keeps m_bodyLabel null, which is what isBlank() and shownBody() go by, and the
    // zero margins set above keep the empty widget from taking up room.
    if (!body || body->trimmed().isEmpty())
        return;
    outer->setContentsMargins(0, 6, 0, 0);
    auto *box = new QFrame;
    box->setObjectName(u"taxonomyJsonBox"_qs);
    const QColor fill = kitScheme(this).surfaceContainerHighest.isValid() ? kitScheme(this).surfaceContainerHighest
                                                                          : kitScheme(this).surface;
    // The selector names the box, so the background and the radius do not spread to the labels
    // inside it.
    box->setStyleSheet(u"QFrame#taxonomyJsonBox { background: %1; border-radius: 8px; }"_qs.arg(cssColor(fill)));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);
    column->addWidget(makePlainLabel(label, themeTextStyle(this, TextStyle::labelMedium)));
    // A body of 600 characters is shown whole; one of 601 becomes its first 600 and three dots.
    // The cut takes no account of JSON structure, so the shown text may not parse.
    const QString shown = body->size() > kMaxShown ? body->left(kMaxShown) + u"..."_qs : *body;
    m_bodyLabel = makePlainLabel(shown, themeTextStyle(this, TextStyle::bodySmall));
    m_bodyLabel->setObjectName(u"taxonomyJsonBody"_qs);
    m_bodyLabel->setWordWrap(true);
    m_bodyLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(m_bodyLabel);
    outer->addWidget(box);
}

QString JsonPreview::shownBody() const
{
    // Gives the text as displayed, after the cut, and not the full body.
    return m_bodyLabel ? m_bodyLabel->text() : QString();
}

// Gives the trimmed text, so spaces around an entry are lost, and an entry of nothing but spaces
// counts as none.
std::optional<QString> blankToNull(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// Expects a ratio and not a ready percentage: 1 stands for one hundred per cent.
QString formatPercent(const std::optional<api::Number> &value)
{
    if (!value)
        return u"-"_qs;
    // On the wire's decimal digits, so 0.755 reads 75.5%, never a binary neighbour of it.
    const std::optional<AdminNumber> number = readAdminNumber(value->toString());
    if (!number)
        return u"-"_qs;
    return AdminNumberText::fixed(number->decimal * core::DecimalAmount(100), 1) + u"%"_qs;
}

QString formatDate(const std::optional<api::WireDateTime> &value)
{
    if (!value)
        return u"-"_qs;
    // Shown in the local time zone of the computer, so two admins in different zones can read
    // different hours for the same moment.
    return value->toQDateTime().toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_qs);
}

void showMessage(QWidget *page, const QString &text, bool isError)
{
    if (!page)
        return;
    if (isError)
        AppToast::error(page, text);
    else
        AppToast::info(page, text);
}

void replaceBody(QBoxLayout *host, QWidget *&current, QWidget *next)
{
    // The first call may come with no current widget. The old one is deleted later and not here
    // because the call can come from a signal of one of its own children, such as a retry button,
    // which must survive its handler. `next` has to be another widget than `current`, or it would
    // be added while already due for deletion.
    if (current) {
        host->removeWidget(current);
        current->hide();
        current->setParent(nullptr);
        current->deleteLater();
    }
    // `current` is the caller's own pointer, so it moves on to the new widget and is not left
    // pointing at the one being deleted.
    current = next;
    host->addWidget(current, 1);
}

} // namespace porlu::features::admin::taxonomy

#include "moc_taxonomy_review_widgets.cpp"
