#pragma once

#include <QString>
#include <QStringList>

namespace porlu::sandbox {

// What a storefront home breaks of the dialect's rules, one English sentence per rule, in the order the client's
// own check tries them: the text is not empty, a platform product list is there, every action element names a
// supported type, none of the forbidden constructs occurs; and no address of the text points at a local file.
// Empty when the home may be saved and published.
QStringList storefrontHomeRuleBreaches(const QString &html);

} // namespace porlu::sandbox
