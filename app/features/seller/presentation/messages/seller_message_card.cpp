/*
 * Builds the widgets that present one notification: the card in the list, its icon, the
 * placeholder cards and the detail dialog. The read flag and the type of the message are read
 * once, at construction, and decide the colours, the weight of the title, the border and the dot,
 * so a message whose state changes needs a new card. Placeholder and card share their margins and
 * spacing, which keeps the rows in place when one replaces the other. The card only reports a tap
 * through its callback, and opening the dialog is up to the caller.
 */
#include "features/seller/presentation/messages/seller_message_card.h"

#include "app_localizations.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/date_time_formatter.h"
#include "features/seller/presentation/widgets/seller_tool_views.h"
#include "localizations_scope.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace porlu::features::seller {

using namespace core;
using api::NotificationResponseDTOTypeEnum;

namespace {

// Used by both the icon and the card, so the two can't disagree about the same message.
bool sellerMessageUnread(const api::NotificationResponseDTO &message)
{
    return !message.isRead.value_or(false);
}

} // namespace

MessageIcon::MessageIcon(const api::NotificationResponseDTO &message, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"sellerMessageIcon"_qs);
    const AppColorScheme &scheme = kitScheme(parent);
    const bool unread = sellerMessageUnread(message);
    const QColor colour = unread ? scheme.primary : scheme.onSurfaceVariant;
    // The same colour serves the icon and, made mostly transparent, the disc behind it: 14%
    // opacity for an unread message, 8% for a read one.
    m_disc = new IconDisc(iconFor(message.type), 40, 22, withOpacity(colour, unread ? 0.14 : 0.08), colour, this);
    m_disc->setCornerRadius(8);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_disc);
}

// An empty optional equals none of the enum values, so a message without a type falls through
// every test to the last return.
QString MessageIcon::iconFor(const std::optional<NotificationResponseDTOTypeEnum> &type)
{
    if (type == NotificationResponseDTOTypeEnum::SYSTEM)
        return u"notifications"_qs;
    if (type == NotificationResponseDTOTypeEnum::ORDER)
        return u"shopping_cart"_qs;
    if (type == NotificationResponseDTOTypeEnum::DISPUTE)
        return u"warning"_qs;
    return u"chat_bubble_outline"_qs;
}

// The base starts without a child because the row is put together in the body, where m_unread is
// already set; setChild() hands it over at the end.
SellerMessageCard::SellerMessageCard(const api::NotificationResponseDTO &message, std::function<void()> onTap,
                                     QWidget *parent)
    : FrontstageCard(nullptr, parent)
    , m_unread(sellerMessageUnread(message))
{
    // Id 42 gives "sellerMessageCard_42". Messages without an id all end in "null", so this name
    // is unique only among those that have one.
    setObjectName(u"sellerMessageCard_"_qs + (message.id ? QString::number(*message.id) : u"null"_qs));
    const AppColorScheme &scheme = kitScheme(parent);
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(16);
    // MessageIcon takes its colours from the parent it is given, hence the card here; the row's
    // layout then moves the icon into `inner`.
    row->addWidget(new MessageIcon(message, this), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *title = new ElidedLabel(message.title.value_or(QString()), 1);
    title->setObjectName(u"sellerMessageCardTitle"_qs);
    applyTextStyle(title, themeTextStyle(parent, TextStyle::titleMedium, m_unread ? 700 : 500));
    texts->addWidget(title);
    auto *content = new ElidedLabel(message.content.value_or(QString()), 2);
    content->setObjectName(u"sellerMessageCardContent"_qs);
    applyTextStyle(content, themeTextStyle(parent, TextStyle::bodyMedium, std::nullopt, scheme.onSurfaceVariant));
    texts->addWidget(content);
    // The stretch gives the texts all the width that is left, which keeps the dot at the far edge
    // however short the title is.
    row->addLayout(texts, 1);
    if (m_unread) {
        auto *dot = makeSellerDot(scheme.primary);
        dot->setObjectName(u"sellerMessageUnreadDot"_qs);
        row->addWidget(dot, 0, Qt::AlignVCenter);
    }
    setChild(inner);
    // This bottom margin is the gap between cards, as the list that holds them uses a spacing of
    // 0.
    setMargin(QMargins(0, 0, 0, 8));
    // The row brings its own margins of 16 and 12; padding on the card would add to them.
    setPadding(QMargins());
    if (m_unread)
        setBorderColor(withOpacity(scheme.primary, 0.5));
    setSemanticLabel(message.title.value_or(QString()));
    setOnTap(std::move(onTap));
}

SellerMessageSkeleton::SellerMessageSkeleton(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"sellerMessageSkeleton"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Each round copies the geometry of a real card: a 40 by 40 square for the icon, two bars for
    // title and content, and an 8 by 8 block with radius 4, so a circle, for the dot.
    for (int i = 0; i < kCards; ++i) {
        auto *inner = new QWidget;
        auto *row = new QHBoxLayout(inner);
        row->setContentsMargins(16, 12, 16, 12);
        row->setSpacing(16);
        row->addWidget(new SkeletonLoading(40, 40, 8), 0, Qt::AlignVCenter);
        auto *bars = new QVBoxLayout;
        bars->setSpacing(8);
        // The right margin of 90 ends the title bar before the content bar, as a title is usually
        // the shorter text.
        bars->addWidget(new SkeletonLoading(kInfinite, 15, 6, QMargins(0, 0, 90, 0)));
        bars->addWidget(new SkeletonLoading(kInfinite, 12, 6));
        row->addLayout(bars, 1);
        row->addWidget(new SkeletonLoading(8, 8, 4), 0, Qt::AlignVCenter);
        auto *card = new FrontstageCard(inner);
        card->setMargin(QMargins(0, 0, 0, 8));
        card->setPadding(QMargins());
        column->addWidget(card);
    }
    // Takes the spare height, so the cards stay together at the top instead of spreading out.
    column->addStretch(1);
    clipToGivenHeight(this);
}

QDialog *showSellerMessageDetail(const api::NotificationResponseDTO &message, QWidget *parent)
{
    const auto &l = l10n::catalogue();
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(u"sellerMessageDetailDialog"_qs);
    // The returned pointer dangles once the dialog has closed; a caller that keeps it needs a
    // QPointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const QString title = message.title.value_or(QString());
    dialog->setWindowTitle(title);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);
    QLabel *heading = makePlainLabel(title, UIText::headingSmall(parent), dialog);
    heading->setObjectName(u"sellerMessageDetailTitle"_qs);
    heading->setWordWrap(true);
    column->addWidget(heading);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"sellerMessageDetailScroll"_qs);
    // Lets the body follow the width of the viewport, so the wrapped labels break there and no
    // horizontal scroll bar is needed.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget;
    auto *texts = new QVBoxLayout(body);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    QLabel *content = makePlainLabel(message.content.value_or(QString()), UIText::bodyMedium(parent));
    content->setObjectName(u"sellerMessageDetailContent"_qs);
    content->setWordWrap(true);
    content->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(content);
    texts->addSpacing(16);
    const QString time = DateTimeFormatter::format(message.createdAt.value_or(DateTimeFormatter::now()),
                                                   DateTimeFormatType::dateTime, u"yyyy-MM-dd HH:mm"_qs);
    TextStyleSpec timeStyle =
        themeTextStyle(parent, TextStyle::bodySmall, std::nullopt, kitScheme(parent).onSurfaceVariant);
    // Replaces whatever size the bodySmall style came with; colour and weight stay those of the
    // style above.
    timeStyle.size = 12;
    QLabel *timeLabel = makePlainLabel(l.sellerMessageTime(time), timeStyle);
    timeLabel->setObjectName(u"sellerMessageDetailTime"_qs);
    texts->addWidget(timeLabel);
    texts->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *close = makeTextButton(l.adminClose(), dialog);
    close->setObjectName(u"sellerMessageDetailCloseButton"_qs);
    close->setAccessibleName(close->text());
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    buttons->addWidget(close);
    column->addLayout(buttons);
    dialog->setMinimumWidth(320);
    dialog->resize(480, 320);
    // Unlike exec(), open() returns at once, so the caller goes on running while the dialog is on
    // screen.
    dialog->open();
    return dialog;
}

} // namespace porlu::features::seller

#include "moc_seller_message_card.cpp"
