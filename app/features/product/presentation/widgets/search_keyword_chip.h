#pragma once

#include <QPushButton>
#include <QString>

class QLabel;
class QToolButton;

namespace porlu::features::product {

// A keyword as a chip: the text as plain text, tappable, optionally with a delete icon at its end.
class SearchKeywordChip : public QPushButton
{
    Q_OBJECT

public:
    SearchKeywordChip(const QString &keyword, const QString &accessibleLabel, bool deletable,
                      QWidget *parent = nullptr);

    QString keyword() const { return m_keyword; }
    QLabel *label() const { return m_label; }
    // Null for a chip without delete icon.
    QToolButton *deleteButton() const { return m_delete; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void deleteRequested(const QString &keyword);

private:
    QString m_keyword;
    QLabel *m_label = nullptr;
    QToolButton *m_delete = nullptr;
};

} // namespace porlu::features::product
