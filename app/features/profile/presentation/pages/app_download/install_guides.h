#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

#include <optional>

class QBoxLayout;

namespace porlu::features::profile {

// The drawing of an illustrated iPhone step.
enum class IosPwaInstructionVisual {
    safari,
    share,
    addToHome
};

// A small picture of user-interface elements in the theme's colours, painted, no image files: the browser
// with the compass badge, the phone toolbar with the share button, or the share sheet's "加入" entry.
class IosInstructionDrawing : public QWidget
{
    Q_OBJECT

public:
    IosInstructionDrawing(IosPwaInstructionVisual visual, QColor accent, QWidget *parent = nullptr);
    IosPwaInstructionVisual visual() const { return m_visual; }
    QSize sizeHint() const override { return {120, 88}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    IosPwaInstructionVisual m_visual;
    QColor m_accent;
};

// The intro's install icon: a tinted rounded square with the kind's icon and a round "+" badge.
class PwaInstallIcon : public QWidget
{
    Q_OBJECT

public:
    PwaInstallIcon(QColor accent, const QString &icon, QWidget *parent = nullptr);
    QString iconName() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_accent;
    QString m_icon;
};

// A tinted rounded pill with an icon and a text in one colour.
QWidget *inlinePill(const QString &text, const QString &icon, QColor colour, QWidget *parent = nullptr);

// One illustrated iPhone step: the drawing in a tinted frame with the step number, beside the text from
// 340 wide, else above it; the description in at most 3 lines.
class IosVisualStep : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSideBySideMinWidth = 340;

    IosVisualStep(int number, const QString &title, const QString &description, IosPwaInstructionVisual visual,
                  QWidget *parent = nullptr);
    bool isSideBySide() const { return m_sideBySide; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange(int width);

    QBoxLayout *m_layout;
    QWidget *m_drawing;
    QWidget *m_text;
    bool m_sideBySide = false;
};

// A numbered step: the icon with the number in a badge beside the title and a description of at most 2
// lines. Consecutive steps stand 12 apart.
QWidget *buildInstructionStep(const QString &title, const QString &description, const QString &icon, int number,
                              QWidget *context);
QWidget *buildAndroidInstructionSteps(QWidget *context);
QWidget *buildDesktopInstructionSteps(QWidget *context);
QWidget *buildInAppBrowserInstructionSteps(bool telegram, QWidget *context);
QWidget *buildIosInstructionSteps(QWidget *context, bool includeHint = true);

struct InstallPlanTile {
    QString badge;
    QList<QWidget *> content;
    QString icon;
    bool initiallyExpanded = false;
    QString semanticLabel;
    QString subtitle;
    QString title;
    std::optional<QString> previewLine;
};

// A guide tile in a framed box: drawn in the accent when it starts open, faintly otherwise; the children
// keep their state while it is closed.
QWidget *buildInstallPlanTile(InstallPlanTile tile, QWidget *context);
// The three guide tiles shown when the device kind is not known, 16 apart; `windowsSection` is the
// content of the Windows tile.
QWidget *buildInstallPlanTiles(QWidget *windowsSection, QWidget *context);

} // namespace porlu::features::profile
