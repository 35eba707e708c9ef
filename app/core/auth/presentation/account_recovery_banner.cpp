/*
 * Builds the box that reminds a user to secure account recovery, and the texts shown in it. The
 * two free functions turn an advisory into a message and a line of method names, and the banner's
 * constructor calls both. All the work happens in that constructor: texts are read from the
 * catalogue once, so a change of language or advisory needs a new banner.
 */
#include "core/auth/presentation/account_recovery_banner.h"

#include "core/theme/app_theme.h"
#include "core/ui_kit/plain_text.h"

#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::core {

namespace {

// Codes are matched without regard to case or outer spaces. An unknown code yields an empty
// string, which the caller takes as a sign to skip it.
QString recoveryMethodLabel(const QString &code, const l10n::AppLocalizations &l)
{
    const QString c = code.trimmed().toUpper();
    if (c == u"EMAIL_CODE"_qs)
        return u"Email"_qs;
    if (c == u"TELEGRAM_BOT"_qs)
        return u"Telegram"_qs;
    if (c == u"GOOGLE"_qs)
        return u"Google"_qs;
    if (c == u"WALLET_CONNECT"_qs)
        return l.wallet();
    if (c == u"PASSKEY_PRIMARY_DOMAIN"_qs)
        return l.accountRecoveryOfficialDomainPasskey();
    return {};
}

} // namespace

QString accountRecoveryAdvisoryMessage(const api::AccountRecoveryAdvisory &advisory, const l10n::AppLocalizations &l)
{
    // A missing message and one of spaces alone both end in the catalogue's default text.
    const QString message = advisory.message.value_or(QString()).trimmed();
    return message.isEmpty() ? l.accountRecoveryDefaultMessage() : message;
}

QString accountRecoveryRecommendedMethodsLabel(const api::AccountRecoveryAdvisory &advisory,
                                               const l10n::AppLocalizations &l)
{
    QStringList labels;
    for (const QString &code : advisory.recommendedMethods) {
        const QString label = recoveryMethodLabel(code, l);
        // Duplicates are judged by label, not by code: "google", "GOOGLE " and an unknown "X" give
        // the single entry "Google".
        if (!label.isEmpty() && !labels.contains(label))
            labels.append(label);
    }
    if (labels.isEmpty())
        return {};
    return l.accountRecoveryRecommendedMethods(labels.join(l.listSeparator()));
}

AccountRecoveryAdvisoryBanner::AccountRecoveryAdvisoryBanner(std::optional<api::AccountRecoveryAdvisory> advisory,
                                                             std::function<void()> action,
                                                             std::optional<QString> actionText, QWidget *parent)
    : QFrame(parent)
{
    // An unset shouldPrompt counts as false. Returning here leaves the frame without layout or
    // children, and the explicit hide() keeps it hidden when its parent is shown.
    if (!advisory || !advisory->shouldPrompt.value_or(false)) {
        hide();
        return;
    }
    const l10n::AppLocalizations &l = l10n::catalogue();
    setObjectName(u"accountRecoveryAdvisoryBanner"_qs);
    setProperty("variant", u"error"_qs);
    auto *row = new QHBoxLayout(this);
    auto *icon = core::makeTextLabel(this);
    icon->setPixmap(materialIcon(u"shield"_qs).pixmap(24, 24));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    auto *title = core::makeTextLabel(l.accountRecoveryAdvisoryTitle(), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);
    auto *message = core::makeTextLabel(accountRecoveryAdvisoryMessage(*advisory, l), this);
    // The message can come from the advisory, so it is shown literally and markup in it is not
    // rendered.
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    column->addWidget(message);
    const QString methods = accountRecoveryRecommendedMethodsLabel(*advisory, l);
    if (!methods.isEmpty()) {
        auto *line = core::makeTextLabel(methods, this);
        line->setTextFormat(Qt::PlainText);
        line->setProperty("textStyle", u"bodySmall"_qs);
        column->addWidget(line);
    }
    if (action) {
        auto *button = new QPushButton(actionText.value_or(l.accountRecoveryBindAction()), this);
        button->setObjectName(u"accountRecoveryAdvisoryAction"_qs);
        button->setProperty("variant", u"text"_qs);
        // The lambda holds its own copy of the action, because the constructor's parameter is gone
        // by the time of a click.
        connect(button, &QPushButton::clicked, this, [action] { action(); });
        column->addWidget(button, 0, Qt::AlignLeft);
    }
    row->addLayout(column, 1);
}

} // namespace porlu::core
