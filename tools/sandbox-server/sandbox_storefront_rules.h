#pragma once

#include <QString>
#include <QStringList>

namespace porlu::sandbox {

// What a storefront home breaks of the dialect's rules, one English sentence per rule broken, in the order the
// client's own check tries them: the text is not empty, a platform product list is there, every action element
// names a supported type, none of the forbidden constructs occurs; then what the tree a browser builds of the text
// holds beyond the allow-list: elements, attributes, addresses that are not http or https (or name another site
// without saying which scheme), styles that load something. Empty when the home may be saved and published.
// The most start tags a storefront home may open: a page of products needs a few hundred.
inline constexpr qsizetype kMaxStorefrontHomeTags = 10000;

QStringList storefrontHomeRuleBreaches(const QString &html);

} // namespace porlu::sandbox
