#pragma once

#include "core/ui_kit/plain_text.h"
#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QString>

namespace porlu::features::store {

// A fully rounded label: its colour at 10 % as the fill, at `borderOpacity` as the border, bold small text in
// the colour itself.
class EditorPill : public core::PlainLabel
{
    Q_OBJECT

public:
    EditorPill(const QString &text, QColor colour, QWidget *parent = nullptr, qreal borderOpacity = 0.32);

    void setColour(QColor colour);
    QColor colour() const { return m_colour; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
    qreal m_borderOpacity;
};

// The storefront home's status on the status page: a pill with a slightly stronger border.
class StatusChip : public EditorPill
{
    Q_OBJECT

public:
    StatusChip(const QString &text, QColor colour, QWidget *parent = nullptr)
        : EditorPill(text, colour, parent, 0.36)
    {}
};

// A count of the editor's toolbar: small monospace text in the muted colour.
QLabel *makeEditorMetric(const QString &text, QWidget *parent);

// An outlined button 280 wide whose content sits on the left: an icon of 22, then the bold title in the
// primary colour above the small muted description; disabled, both texts take the disabled colour.
class ActionTileButton : public QPushButton
{
    Q_OBJECT

public:
    ActionTileButton(const QString &icon, const QString &title, const QString &description, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    QLabel *descriptionLabel() const { return m_description; }

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyColours();

    QString m_icon;
    QLabel *m_iconLabel = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_description = nullptr;
};

} // namespace porlu::features::store
