/*
 * Holds the shared pieces for showing money flows: a check for typed transaction hashes, amount
 * texts, whole-unit counting, and builders for chips, buttons, cards and the reason dialog. The
 * builders return widgets parented to what the caller passes, and makeMoneyFlowCard puts together
 * lines, a chip and ready-made buttons from its settings. The reason dialog is a coroutine that
 * turns the dialog's closing into an optional text.
 */
#include "features/admin/finance/money_flow_display.h"

#include "core/async/completer.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/purchase_money_formatter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace porlu::features::admin {

using namespace core;

std::optional<QString> chainTransactionHashOf(const QString &typed)
{
    const QString hash = typed.trimmed();
    // Only this view skips the prefix; the returned hash keeps it. A prefixed input therefore
    // comes back with 66 characters, a bare one with 64.
    QStringView digits(hash);
    if (digits.startsWith(u"0x") || digits.startsWith(u"0X"))
        digits = digits.mid(2);
    if (digits.size() != 64)
        return std::nullopt;
    for (const QChar c : digits) {
        // The ranges are spelled out because QChar::isDigit also accepts digits of other scripts.
        // A second "0x" fails too, as x is outside them.
        const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (!hex)
            return std::nullopt;
    }
    return hash;
}

QString moneyFlowAmountText(const api::Number &value)
{
    return moneyFlowAmountText(core::DecimalAmount::from(value));
}

QString moneyFlowAmountText(const core::DecimalAmount &value)
{
    return value.toString();
}

QString moneyFlowMoneyText(const api::Number &value, const QString &currency)
{
    return core::PurchaseMoneyFormatter::value(value, currency);
}

QString moneyFlowMoneyWithCode(const api::Number &value, const QString &currency)
{
    return core::PurchaseMoneyFormatter::ownAmount(value, currency);
}

qint64 moneyFlowWholeUnits(const api::Number &value)
{
    // Integers skip the double below, which cannot hold every whole number above 2^53 exactly.
    if (value.isInteger())
        return value.toInt();
    const double units = std::trunc(value.toDouble());
    // Beyond 64 bits (or not a number) it counts nothing rather than an undefined value.
    if (!std::isfinite(units) || std::abs(units) >= 9.2e18)
        return 0;
    // The limit of 9.2e18 lies just under 2^63, about 9.223e18, so this cast stays in range. The
    // isfinite test is needed as well, because NaN compares false with any limit.
    return qint64(units);
}

QLabel *makeMoneyFlowChip(const QString &text, QColor color, QWidget *parent)
{
    auto *chip = core::makeTextLabel(parent);
    // Set before the text, so markup characters in it are shown as typed.
    chip->setTextFormat(Qt::PlainText);
    chip->setText(text);
    chip->setStyleSheet(u"QLabel { background: %1; color: white; border-radius: 12px; padding: 3px 10px;"
                        " font-size: 12pt; }"_qs.arg(cssColor(color)));
    // Keeps the chip from growing wider than its text when a column offers it the full width.
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return chip;
}

QToolButton *makeMoneyFlowIconButton(const QString &objectName, const QString &icon, QColor color,
                                     const QString &tooltip, const QString &accessibleName, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(kitIcon(icon, color, 20));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(core::plainToolTip(tooltip));
    button->setAccessibleName(accessibleName);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QPushButton *makeMoneyFlowCardButton(const QString &objectName, const QString &icon, const QString &text,
                                     std::optional<QColor> color, const QString &accessibleName, QWidget *parent)
{
    QPushButton *button = makeTextButton(text, parent, icon);
    button->setObjectName(objectName);
    button->setAccessibleName(accessibleName);
    if (color) {
        // Replaces the icon makeTextButton was given with one drawn in the card button's colour.
        button->setIcon(kitIcon(icon, *color, 18));
        button->setStyleSheet(u"QPushButton { background: %1; color: %2; border: none; border-radius: 8px;"
                              " padding: 8px 14px; }"_qs.arg(cssColor(withOpacity(*color, 0.12)), cssColor(*color)));
    }
    return button;
}

QWidget *makeMoneyFlowCard(const MoneyFlowCardSettings &settings, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(settings.objectName);
    const AppColorScheme &scheme = kitScheme(parent);
    // The #name selector keeps the border and background off the child labels, since QLabel is
    // itself a QFrame. The object name must therefore be usable in a style sheet selector.
    card->setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }"_qs.arg(
        settings.objectName, cssColor(scheme.surface), cssColor(withOpacity(scheme.outline, 0.4))));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 12);
    column->setSpacing(6);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    // An id of "ab12" shows "A"; an empty one shows "?".
    const QString initial = settings.id.isEmpty() ? u"?"_qs : settings.id.left(1).toUpper();
    auto *disc = core::makeTextLabel(initial, card);
    disc->setTextFormat(Qt::PlainText);
    disc->setAlignment(Qt::AlignCenter);
    // The radius of 20 in the style is half this size, which makes the disc a circle.
    disc->setFixedSize(40, 40);
    disc->setStyleSheet(u"QLabel { background: %1; color: white; border-radius: 20px; font-weight: 700; }"_qs.arg(
        cssColor(settings.statusColor)));
    header->addWidget(disc);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel *title = makePlainLabel(settings.title, themeTextStyle(card, TextStyle::titleMedium), card);
    title->setWordWrap(true);
    titles->addWidget(title);
    QLabel *subtitle = makePlainLabel(
        settings.subtitle, themeTextStyle(card, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant), card);
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    column->addLayout(header);
    column->addSpacing(6);

    for (int at = 0; at < settings.lines.size(); ++at) {
        const MoneyFlowLine &line = settings.lines[at];
        QLabel *label = makePlainLabel(line.label + line.value, UIText::bodyMedium(card), card);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // A hash or an address has no break: cut at the card's edge, whole in the tooltip and the details.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        label->setToolTip(core::plainToolTip(line.value));
        column->addWidget(label);
        // An empty optional equals no index, so no chip is added. A value of 0 puts it after the
        // first line, and a position past the last line shows none.
        if (settings.chipAfterLine == at)
            column->addWidget(makeMoneyFlowChip(settings.chipText, settings.statusColor, card));
    }
    if (!settings.buttons.isEmpty()) {
        column->addSpacing(6);
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        for (QWidget *button : settings.buttons) {
            // The card takes over the buttons and deletes them with itself. Using the same
            // settings for a second card would move the buttons out of the first.
            button->setParent(card);
            row->addWidget(button, 1);
        }
        column->addLayout(row);
    }
    return card;
}

// The parameters are taken by value because a coroutine can outlive its caller's arguments.
QCoro::Task<std::optional<QString>> showMoneyFlowReasonDialog(AdminReasonSettings settings, QString cancelAccessible,
                                                              QString confirmAccessible)
{
    auto *dialog = new AdminReasonDialog(std::move(settings));
    dialog->cancelButton()->setAccessibleName(cancelAccessible);
    dialog->confirmButton()->setAccessibleName(confirmAccessible);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    Completer<std::optional<QString>> closed;
    // The reason is read here, while the dialog still exists; after closing it is deleted. A
    // result other than Accepted gives none, whatever was typed.
    QObject::connect(dialog, &QDialog::finished, dialog, [closed, dialog](int result) mutable {
        closed.complete(result == QDialog::Accepted ? std::optional<QString>(dialog->confirmedReason())
                                                    : std::optional<QString>());
    });
    // Covers a dialog destroyed without finishing, for example along with its parent; otherwise
    // the await below would never end. After a normal close this runs too, but later than
    // finished, so the first completion has to stand.
    QObject::connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(std::nullopt); });
    // Opened only after both handlers are connected, so no closing can be missed.
    dialog->open();
    co_return co_await closed.value();
}

} // namespace porlu::features::admin
