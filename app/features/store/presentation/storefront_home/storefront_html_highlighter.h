#pragma once

#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace porlu::features::store {

// Colours storefront-home HTML on the dark code field: tag names, attribute names, quoted values, the
// template placeholders and comments (a comment carries over lines through the block state).
class StorefrontHtmlHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit StorefrontHtmlHighlighter(QTextDocument *document = nullptr);

protected:
    void highlightBlock(const QString &text) override;

private:
    QTextCharFormat m_tag;
    QTextCharFormat m_attribute;
    QTextCharFormat m_value;
    QTextCharFormat m_placeholder;
    QTextCharFormat m_comment;
};

} // namespace porlu::features::store
