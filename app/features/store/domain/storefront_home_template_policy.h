#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::features::store {

// The outcome of checking a storefront-home text: the localized messages in the order they were found (one
// text may come more than once).
struct StorefrontHomeTemplateValidation {
    QStringList errors;

    bool isValid() const { return errors.isEmpty(); }
    QString message() const { return errors.join(u'\n'); }
};

enum class ForbiddenRuleCode {
    script,
    iframe,
    form,
    apiCall,
    addToCart,
    checkout,
    payment,
    externalCheckout
};

// One construct a storefront home may not hold: the pattern it is known by and the code of its message.
struct ForbiddenRule {
    QString pattern;
    ForbiddenRuleCode code;

    QString localizedMessage(const l10n::AppLocalizations &l) const;
    // Whether the construct occurs anywhere in the text.
    bool matches(const QString &text) const;
};

// Checks a storefront-home text before it may be saved: it is not too long, a platform product list must be
// there, every action element must name a supported type, and none of the forbidden constructs may occur.
class StorefrontHomeTemplatePolicy
{
public:
    // The longest storefront home, in characters; the server refuses a longer one too.
    static constexpr qsizetype kMaxHtmlChars = 500000;

    static StorefrontHomeTemplateValidation validate(const QString &html, const l10n::AppLocalizations &l);
    static bool hasProductListBlock(const QString &html);
    // The forbidden constructs in the order they are tried.
    static const QList<ForbiddenRule> &forbiddenRules();

private:
    static QStringList validateActionBlocks(const QString &html, const l10n::AppLocalizations &l);
};

} // namespace porlu::features::store
