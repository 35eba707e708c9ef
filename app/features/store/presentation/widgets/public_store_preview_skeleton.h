#pragma once

#include <QScrollArea>
#include <QWidget>

namespace porlu::features::store {

// The sign-in card while the preview loads: a circle, two text bars and two button bars side by side.
class PublicStoreAuthPromptSkeleton : public QWidget
{
    Q_OBJECT

public:
    explicit PublicStoreAuthPromptSkeleton(QWidget *parent = nullptr);
};

// The public store preview while its store loads: the header with its bar, a back-button placeholder, a
// circle and two bars at the lower left; below, at most 920 wide, the sign-in card's placeholder, a title bar
// and six product-card placeholders in two columns.
class PublicStorePreviewSkeleton : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int kMaxContentWidth = 920;
    explicit PublicStorePreviewSkeleton(QWidget *parent = nullptr);
};

} // namespace porlu::features::store
