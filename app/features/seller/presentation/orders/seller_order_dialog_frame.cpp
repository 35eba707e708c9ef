/*
 * Provides the frame for the seller's order dialogs, plus the summary and notice boxes that go
 * into it. Construction has two stages: the constructor makes the title and a scrolling body, the
 * derived dialog fills that body, and finishFrame adds the tick box, the hint and the buttons and
 * then fixes the height. The tick box is the state everything hangs on: its toggled signal enables
 * the confirm button and hides the hint. A confirmed click ends in the derived dialog's confirm().
 */
#include "features/seller/presentation/orders/seller_order_dialog_frame.h"

#include "features/seller/domain/seller_order_labels.h"

#include "app_localizations.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "localizations_scope.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace porlu::features::seller {

using namespace core;

namespace {

constexpr int kOrderDialogWidth = 480;
constexpr int kOrderDialogInset = 24;
// The least width of the label column in a summary box; a long word can raise it.
constexpr int kSummaryLabelWidth = 56;
// The title, the line of what the confirm button waits for and the actions around the scrolling body.
constexpr int kOrderDialogChrome = 190;

// The acknowledgement's text: it wraps, and a click on it ticks the box as a click on the box would.
class AcknowledgementText : public core::PlainLabel
{
public:
    // The box is only referred to, not owned, and has to exist before this label is made.
    AcknowledgementText(const QString &text, QCheckBox *box, QWidget *parent)
        : core::PlainLabel(text, parent)
        , m_box(box)
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The release counts only inside the label, so pressing on it and dragging away changes
        // nothing. Going through toggle() emits toggled, so the confirm button and the hint follow
        // just as with a click on the box.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_box->toggle();
        QLabel::mouseReleaseEvent(event);
    }

private:
    QCheckBox *m_box;
};

// Says, beside the grey confirm button, what it waits for; a click brings the box into sight and focuses it.
class AcknowledgementHint : public core::PlainLabel
{
public:
    AcknowledgementHint(const QString &text, QCheckBox *box, QScrollArea *scroll, QWidget *parent)
        : core::PlainLabel(text, parent)
        , m_box(box)
        , m_scroll(scroll)
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            // The box is the last thing in the scrolling body and may be out of sight, so it is
            // scrolled into view before it takes the focus. The hint does not tick it; that is
            // left to the seller.
            m_scroll->ensureWidgetVisible(m_box);
            m_box->setFocus(Qt::OtherFocusReason);
        }
        QLabel::mouseReleaseEvent(event);
    }

private:
    QCheckBox *m_box;
    QScrollArea *m_scroll;
};

} // namespace

// Leaves the dialog half built: it has no buttons until finishFrame has been called.
SellerOrderDialogFrame::SellerOrderDialogFrame(QWidget *context, const QString &objectName, const QString &title)
    : QDialog(context)
    , m_context(context)
{
    setObjectName(objectName);
    // Closing destroys the dialog, so whoever needs its result must read it no later than the
    // finished signal.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setWindowTitle(title);
    setFixedWidth(kOrderDialogWidth);
    m_outer = new QVBoxLayout(this);
    // The sides have no margin here so that the scroll area reaches the dialog's edges; title,
    // body, hint and actions each bring the inset themselves.
    m_outer->setContentsMargins(0, kOrderDialogInset, 0, 16);
    m_outer->setSpacing(16);
    m_title = makePlainLabel(title, UIText::headingMedium(context), this);
    m_title->setObjectName(objectName + u"Title"_qs);
    m_title->setWordWrap(true);
    m_title->setContentsMargins(kOrderDialogInset, 0, kOrderDialogInset, 0);
    m_outer->addWidget(m_title);

    auto *content = new QWidget;
    content->setObjectName(objectName + u"Content"_qs);
    m_body = new QVBoxLayout(content);
    m_body->setContentsMargins(kOrderDialogInset, 0, kOrderDialogInset, 0);
    m_body->setSpacing(16);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(objectName + u"Scroll"_qs);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport, so its labels wrap, and with the horizontal
    // bar switched off the body scrolls only up and down.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content already has its layout at this point, as QScrollArea requires; a layout set
    // afterwards would leave the content invisible.
    scroll->setWidget(content);
    // The body shows the dialog's own background, not the scroll area's. No sheet for it: a sheet here would reach
    // every field of the body, whose editors then paint a block of their own inside the field's box.
    scroll->viewport()->setAutoFillBackground(false);
    // setWidget turns this flag on for the content, so it has to be cleared after that call and
    // not before.
    content->setAutoFillBackground(false);
    m_outer->addWidget(scroll, 1);
}

// Must be called once, after the derived dialog has filled the body, since it appends to the body
// and measures it. The dialog takes over the confirm button.
void SellerOrderDialogFrame::finishFrame(const QString &acknowledgement, QPushButton *confirmButton)
{
    const l10n::AppLocalizations &texts = l10n::catalogue();
    auto *ackRow = new QHBoxLayout;
    ackRow->setSpacing(8);
    m_acknowledgement = new QCheckBox(this);
    m_acknowledgement->setObjectName(objectName() + u"Acknowledge"_qs);
    m_acknowledgement->setAccessibleName(acknowledgement);
    ackRow->addWidget(m_acknowledgement, 0, Qt::AlignTop);
    auto *ackText = new AcknowledgementText(acknowledgement, m_acknowledgement, this);
    ackText->setObjectName(objectName() + u"AcknowledgeText"_qs);
    applyTextStyle(ackText, UIText::bodyMedium(this));
    ackRow->addWidget(ackText, 1);
    m_body->addLayout(ackRow);
    // The constructor keeps no pointer to the scroll area, so it is found again by name. This
    // works only while the dialog's object name is the one given to the constructor.
    auto *scroll = findChild<QScrollArea *>(objectName() + u"Scroll"_qs);

    // The hint goes into the outer layout, not the body, so it stays visible next to the actions
    // while the body scrolls.
    m_missing = new AcknowledgementHint(texts.sellerOrderDialogTickToConfirm(), m_acknowledgement, scroll, this);
    m_missing->setObjectName(objectName() + u"MissingHint"_qs);
    applyTextStyle(m_missing, themeTextStyle(this, TextStyle::bodySmall, 600, kitScheme(this).error));
    m_missing->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_missing->setContentsMargins(kOrderDialogInset, 0, kOrderDialogInset, 0);
    m_outer->addWidget(m_missing);

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(kOrderDialogInset, 0, kOrderDialogInset, 0);
    actions->setSpacing(8);
    actions->addStretch(1);
    m_cancel = makeTextButton(texts.cancel(), this);
    m_cancel->setObjectName(objectName() + u"CancelButton"_qs);
    m_cancel->setAccessibleName(m_cancel->text());
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    actions->addWidget(m_cancel);
    m_confirm = confirmButton;
    // The button was made with another parent. It is moved here before it gets its name and
    // connections, so it belongs to the dialog and is destroyed with it.
    m_confirm->setParent(this);
    m_confirm->setObjectName(objectName() + u"ConfirmButton"_qs);
    m_confirm->setAccessibleName(m_confirm->text());
    // Matches the box, which starts unticked. toggled fires only on a change, so the first state
    // has to be set by hand; the hint starts visible for the same reason.
    m_confirm->setEnabled(false);
    // Enter never confirms: only the button does, and only while the box is ticked.
    m_confirm->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    connect(m_acknowledgement, &QCheckBox::toggled, m_confirm, &QPushButton::setEnabled);
    connect(m_acknowledgement, &QCheckBox::toggled, m_missing, &QWidget::setHidden);
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        // Checks the box itself and does not rely on the button's enabled state alone, so
        // confirm() runs only with the box ticked.
        if (m_acknowledgement->isChecked())
            confirm();
    });
    actions->addWidget(m_confirm);
    m_outer->addLayout(actions);

    // The body takes the height it needs, up to what the window leaves; beyond that it scrolls.
    QWidget *content = m_body->parentWidget();
    // Wrapped text becomes taller as it gets narrower, so where the content supports it the height
    // is asked for the dialog's fixed width.
    const int contentHeight =
        content->hasHeightForWidth() ? content->heightForWidth(kOrderDialogWidth) : content->sizeHint().height();
    const QWidget *window = m_context ? m_context->window() : nullptr;
    // Nine tenths of the page's window, less the fixed parts around the body: a window 800 high
    // leaves 720 - 190 = 530. Without a window 560 is used.
    const int available = window ? int(window->height() * 0.9) - kOrderDialogChrome : 560;
    // With 530 available, a content height of 300 gives 300 and one of 700 gives 530 and scrolls.
    // In a window 300 high only 80 would be left, so the floor of 120 applies.
    scroll->setMinimumHeight(qMax(120, qMin(contentHeight, available)));
}

// Tries the name, then the user name, then the bare id. Trimming serves only the test for blanks;
// the text is returned as stored, so " Li " keeps its spaces.
QString sellerOrderBuyerText(const api::Order &order)
{
    if (order.buyerName && !order.buyerName->trimmed().isEmpty())
        return *order.buyerName;
    if (order.buyerUsername && !order.buyerUsername->trimmed().isEmpty())
        return *order.buyerUsername;
    return QString::number(order.buyerId);
}

QWidget *sellerOrderSummaryBox(const QList<std::pair<QString, QString>> &rows, const QWidget *context,
                               const QString &objectName)
{
    const AppColorScheme &scheme = kitScheme(context);
    auto *box = new RoundedPanel(scheme.surfaceContainerLow, withOpacity(scheme.outlineVariant, 0.6), 8);
    box->setObjectName(objectName);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    const QColor muted = sellerMutedColor(scheme);
    const TextStyleSpec labelStyle = themeTextStyle(context, TextStyle::bodySmall, 700, muted);
    const TextStyleSpec valueStyle = themeTextStyle(context, TextStyle::bodyMedium);
    // The labels wrap within their column; a single word wider than it (a long word of some language) widens
    // the column for every row rather than being cut.
    const QFontMetrics metrics(labelStyle.font(box->font()));
    // All labels are measured before any row is built, because the rows share one width. If the
    // longest word measures 70, the 2 spare pixels make the column 72 for every row; if no word
    // needs more than 56, it stays at 56.
    int labelWidth = kSummaryLabelWidth;
    for (const auto &row : rows) {
        for (const QString &word : row.first.split(u' ', Qt::SkipEmptyParts))
            labelWidth = qMax(labelWidth, metrics.horizontalAdvance(word) + 2);
    }
    int index = 0;
    for (const auto &[label, value] : rows) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        QLabel *name = makePlainLabel(label, labelStyle, box);
        name->setObjectName(objectName + u"Label_%1"_qs.arg(index));
        name->setWordWrap(true);
        // The fixed width makes the values line up, although each row is a layout of its own.
        name->setFixedWidth(labelWidth);
        row->addWidget(name, 0, Qt::AlignTop);
        auto *shown = new ElidedLabel(value, 2, box);
        shown->setObjectName(objectName + u"Value_%1"_qs.arg(index));
        applyTextStyle(shown, valueStyle);
        row->addWidget(shown, 1);
        column->addLayout(row);
        ++index;
    }
    return box;
}

// Each line gets its own icon from the look, and all colours come from the look too, so the same
// box can serve as a warning or a milder note. The context only supplies the text styles.
QWidget *sellerOrderNoticeBox(const QString &title, const QStringList &lines, const SellerNoticeBoxLook &look,
                              const QWidget *context, const QString &objectName)
{
    auto *box = new RoundedPanel(look.fill, look.border, 8);
    box->setObjectName(objectName);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    QLabel *heading = makePlainLabel(title, themeTextStyle(context, TextStyle::bodyMedium, 700, look.titleColour), box);
    heading->setObjectName(objectName + u"Title"_qs);
    heading->setWordWrap(true);
    column->addWidget(heading);
    int index = 0;
    for (const QString &line : lines) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(new IconLabel(look.icon, 18, look.iconColour, box), 0, Qt::AlignTop);
        QLabel *text =
            makePlainLabel(line, themeTextStyle(context, TextStyle::bodySmall, std::nullopt, look.textColour), box);
        // The index is raised here, where it is used, so the lines are numbered from 0 in the
        // order given.
        text->setObjectName(objectName + u"Line_%1"_qs.arg(index++));
        text->setWordWrap(true);
        row->addWidget(text, 1);
        column->addLayout(row);
    }
    return box;
}

} // namespace porlu::features::seller

#include "moc_seller_order_dialog_frame.cpp"
