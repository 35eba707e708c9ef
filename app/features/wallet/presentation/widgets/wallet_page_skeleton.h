#pragma once

#include <QScrollArea>

namespace porlu::features::wallet {

// The loading view of a wallet page: `itemCount` placeholder cards, the first shaped like a balance card
// and the others like sections, centred and at most `maxWidth` wide.
class WalletPageSkeleton : public QScrollArea
{
    Q_OBJECT

public:
    WalletPageSkeleton(qreal maxWidth, int itemCount, QWidget *parent = nullptr);
    int itemCount() const { return m_itemCount; }

private:
    int m_itemCount;
};

// The placeholder bars of a balance card: a caption and the amount.
class WalletBalanceSkeleton : public QWidget
{
    Q_OBJECT

public:
    explicit WalletBalanceSkeleton(QWidget *parent = nullptr);
};

// The placeholder bars of a section: a title, a block and a closing line.
class WalletSectionSkeleton : public QWidget
{
    Q_OBJECT

public:
    explicit WalletSectionSkeleton(QWidget *parent = nullptr);
};

} // namespace porlu::features::wallet
