/*
 * Lays out one creator content as a framed card and turns its optional wire values into display
 * text. The static text functions hold no state and take what they need as arguments or from the
 * message catalogue. The constructor calls them once, builds the column from top to bottom and
 * connects the buttons to the caller's callbacks. Nothing here updates a card afterwards, so
 * changed content needs a new card. Label pointers stay null for lines that were left out.
 */
#include "features/seller/presentation/creator_contents/seller_creator_content_card.h"

#include "app_localizations.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/date_time_formatter.h"
#include "localizations_scope.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::seller {

using namespace core;

namespace {

const QString kCreatorContentNone = u"-"_qs;

// The date with the abbreviated month as each language writes it; the month names come from the locale.
struct CreatorContentDatePattern {
    // Compared with a lower-case language code, so entries have to be written in lower case.
    QStringView language;
    QStringView pattern;
};
// The first entry doubles as the fallback in publishedAtText, so English has to stay in front.
constexpr CreatorContentDatePattern kCreatorContentDatePatterns[] = {
    {u"en", u"MMM d, yyyy"},
    {u"th", u"d MMM yyyy"},
    {u"zh", u"yyyy年M月d日"},
};

// Gives null for a language without an entry, which publishedAtText takes as the sign to switch
// both pattern and locale to English.
const CreatorContentDatePattern *creatorContentDatePattern(QStringView language)
{
    for (const CreatorContentDatePattern &entry : kCreatorContentDatePatterns) {
        if (entry.language == language)
            return &entry;
    }
    return nullptr;
}

// A missing text and one of blanks only both come back empty, so callers need a single isEmpty()
// test.
QString creatorContentTrimmed(const std::optional<QString> &text)
{
    return text ? text->trimmed() : QString();
}

} // namespace

QString SellerCreatorContentCard::publishedAtText(const std::optional<api::WireDateTime> &publishedAt,
                                                  QStringView localeName)
{
    if (!publishedAt)
        return kCreatorContentNone;
    // The name may come as "zh-CN" or "zh_CN". With the separator made uniform, the part before
    // the first "_" is the language: "zh-CN" becomes "zh_CN", then "zh", which finds the third
    // pattern.
    QString name = localeName.toString();
    name.replace(u'-', u'_');
    const CreatorContentDatePattern *pattern = creatorContentDatePattern(name.section(u'_', 0, 0).toLower());
    // The month name comes from this locale, so it has to change together with the pattern;
    // otherwise an unlisted language would put its own month names into the English layout.
    const QLocale locale = pattern ? QLocale(name) : QLocale(QLocale::English, QLocale::UnitedStates);
    // The instant is moved to the local zone before either part is formatted, so date and time
    // belong to the same local day even when the UTC day differs.
    const QDateTime local =
        QDateTime::fromMSecsSinceEpoch(publishedAt->millisecondsSinceEpoch(), DateTimeFormatter::localTimeZone());
    // For "en_US", 9 March 2024 at five past nine in the morning reads "Mar 9, 2024 09:05".
    return locale.toString(local, (pattern ? pattern : &kCreatorContentDatePatterns[0])->pattern.toString()) + u' '
           + local.toString(u"HH:mm"_qs);
}

QString SellerCreatorContentCard::statusText(const std::optional<api::CreatorContentResponseStatusEnum> &status)
{
    if (!status)
        return kCreatorContentNone;
    const auto &l = l10n::catalogue();
    // The comparison is on the exact wire text, case included; an empty text ends as "-" like a
    // missing status.
    const QString wire = status->wireText();
    if (wire == u"DRAFT")
        return l.sellerCreatorContentStatusDraft();
    if (wire == u"PUBLISHED")
        return l.sellerCreatorContentStatusPublished();
    if (wire == u"ARCHIVED")
        return l.sellerCreatorContentStatusArchived();
    return wire.isEmpty() ? kCreatorContentNone : wire;
}

// Takes plain wire text, so it does not depend on which enum the text came from.
QString SellerCreatorContentCard::typeText(QStringView wireText)
{
    const auto &l = l10n::catalogue();
    if (wireText == u"ARTICLE")
        return l.sellerCreatorContentTypeArticle();
    if (wireText == u"VIDEO")
        return l.sellerCreatorContentTypeVideo();
    if (wireText == u"FILE")
        return l.sellerCreatorContentTypeFile();
    if (wireText == u"LINK")
        return l.sellerCreatorContentTypeLink();
    return wireText.isEmpty() ? kCreatorContentNone : wireText.toString();
}

QString SellerCreatorContentCard::publishedAtText(const std::optional<api::WireDateTime> &publishedAt)
{
    // The catalogue's own locale keeps the date in the same language as the label around it.
    return publishedAtText(publishedAt, l10n::catalogue().localeName());
}

SellerCreatorContentCard::SellerCreatorContentCard(const api::CreatorContentResponse &content, Actions actions,
                                                   const std::optional<QString> &productName, QWidget *parent)
    : QWidget(parent)
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    // A content with id 42 is named "sellerCreatorContentCard_42"; all contents without an id
    // share the ending "none".
    setObjectName(u"sellerCreatorContentCard_"_qs + (content.id ? QString::number(*content.id) : u"none"_qs));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    auto *icon = new IconLabel(u"article"_qs, 22, scheme.primary, body);
    icon->setObjectName(u"sellerCreatorContentIcon"_qs);
    header->addWidget(icon, 0, Qt::AlignTop);
    const QString title = creatorContentTrimmed(content.title);
    m_title = makePlainLabel(title.isEmpty() ? l.creatorContentUntitled() : title,
                             themeTextStyle(this, TextStyle::titleMedium, 700), body);
    m_title->setObjectName(u"sellerCreatorContentTitle"_qs);
    m_title->setWordWrap(true);
    // Ignoring the title's own width hint keeps a long title from widening the card: it takes the
    // width left by the icon and the status chip, and wraps there.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(m_title, 1);
    m_status = makePlainLabel(statusText(content.status),
                              themeTextStyle(this, TextStyle::labelSmall, 600, scheme.onSecondaryContainer), body);
    m_status->setObjectName(u"sellerCreatorContentStatus"_qs);
    m_status->setContentsMargins(8, 2, 8, 2);
    m_status->setStyleSheet(u"QLabel { background: %1; border: 1px solid %2; border-radius: 8px; }"_qs.arg(
        cssColor(scheme.secondaryContainer), cssColor(scheme.outlineVariant)));
    header->addWidget(m_status, 0, Qt::AlignTop);
    column->addLayout(header);

    // Adds a line at the end of the column, so the order of the calls below is the order on the
    // card. It holds `scheme` by reference and is meant for use inside this constructor only.
    const auto line = [this, body, column, &scheme](const QString &text, const QString &name) {
        QLabel *label = makePlainLabel(
            text, themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, scheme.onSurfaceVariant), body);
        label->setObjectName(name);
        label->setWordWrap(true);
        column->addWidget(label);
        return label;
    };
    const QString summary = creatorContentTrimmed(content.summary);
    // A summary of blanks only counts as none: no label is made and m_summary stays null.
    if (!summary.isEmpty()) {
        m_summary = makePlainLabel(summary, themeTextStyle(this, TextStyle::bodyMedium), body);
        m_summary->setObjectName(u"sellerCreatorContentSummary"_qs);
        m_summary->setWordWrap(true);
        column->addWidget(m_summary);
    }
    if (productName)
        m_productName = line(l.sellerCreatorContentsProductName(*productName), u"sellerCreatorContentProductName"_qs);
    m_productId = line(
        l.sellerCreatorContentsProductId(content.productId ? QString::number(*content.productId) : kCreatorContentNone),
        u"sellerCreatorContentProductId"_qs);
    m_type = line(l.sellerCreatorContentsType(content.contentType ? typeText(content.contentType->wireText())
                                                                  : kCreatorContentNone),
                  u"sellerCreatorContentType"_qs);
    m_publishedAt = line(l.sellerCreatorContentsPublishedAt(publishedAtText(content.publishedAt)),
                         u"sellerCreatorContentPublishedAt"_qs);
    column->addSpacing(6);

    auto *buttons = new QWidget(body);
    buttons->setObjectName(u"sellerCreatorContentActions"_qs);
    auto *flow = new FlowLayout(buttons, 8, 8, false);
    flow->setContentsMargins(0, 0, 0, 0);
    // The callback is copied into the click handler because the parameter is gone once this lambda
    // returns. An empty callback leaves a button that does nothing when pressed.
    const auto button = [this, buttons, flow](const QString &label, const QString &iconName, const QString &name,
                                              std::function<void()> onPressed) {
        QPushButton *pressable = makeOutlinedButton(label, this, iconName);
        pressable->setParent(buttons);
        pressable->setObjectName(name);
        pressable->setAccessibleName(label);
        pressable->setIconSize(QSize(18, 18));
        connect(pressable, &QPushButton::clicked, this, [onPressed] {
            if (onPressed)
                onPressed();
        });
        flow->addWidget(pressable);
        return pressable;
    };
    // Each action is moved out of `actions` here, so that struct must not be read for them further
    // down.
    m_edit = button(l.edit(), u"edit"_qs, u"sellerCreatorContentEditButton"_qs, std::move(actions.edit));
    m_publish = button(l.sellerCreatorContentsPublish(), u"publish"_qs, u"sellerCreatorContentPublishButton"_qs,
                       std::move(actions.publish));
    m_archive = button(l.sellerCreatorContentsArchive(), u"archive"_qs, u"sellerCreatorContentArchiveButton"_qs,
                       std::move(actions.archive));
    // What the content already is is not offered again.
    const QString status = content.status ? content.status->wireText() : QString();
    // A draft shows both buttons, a published content only archive and an archived one only
    // publish. A missing or unknown status matches neither text, so both stay. The buttons already
    // have a parent, so making them visible here does not open them as windows.
    m_publish->setVisible(status != u"PUBLISHED");
    m_archive->setVisible(status != u"ARCHIVED");
    column->addWidget(buttons);

    // The body was created without a parent and is handed to the frame once it is filled.
    auto *card = new FrontstageCard(body, this);
    card->setObjectName(u"sellerCreatorContentFrame"_qs);
    card->setPadding(QMargins(16, 16, 16, 16));
    outer->addWidget(card);
}

} // namespace porlu::features::seller

#include "moc_seller_creator_content_card.cpp"
