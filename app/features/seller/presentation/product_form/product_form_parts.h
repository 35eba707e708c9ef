#pragma once

#include "core/ui_kit/app_text_field.h"

#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace porlu::core {
class IconLabel;
} // namespace porlu::core

namespace porlu::features::seller {

class TextController;

// A field of the product form over one of the form's texts: the field shows the text, its edits go to the
// text, and a change of the text from elsewhere shows in the field.
core::AppTextField *makeBoundTextField(core::AppTextField::Options options, TextController &text,
                                       const QString &objectName, QWidget *parent = nullptr);
// The same for a plain line edit (the hidden texts the map field writes, the dense rows of a list).
void bindLineEdit(QLineEdit *edit, TextController &text);

// A card of the form that opens and closes under its title: the title (bold), an optional subtitle and the
// chevron, then the body. Opening or closing tells `onExpansionChanged` when given.
class ProductFormExpansionCard : public QWidget
{
    Q_OBJECT

public:
    ProductFormExpansionCard(const QString &objectName, const QString &title, bool initiallyExpanded,
                             QWidget *parent = nullptr);

    QVBoxLayout *body() const { return m_bodyLayout; }
    QToolButton *header() const { return m_header; }
    bool isExpanded() const { return m_expanded; }
    // Opens or closes without telling anyone.
    void setExpanded(bool expanded);
    void setSubtitle(const QString &subtitle);
    QString subtitle() const;
    void setOnExpansionChanged(std::function<void(bool)> onExpansionChanged);

private:
    QToolButton *m_header = nullptr;
    core::IconLabel *m_chevron = nullptr;
    QLabel *m_subtitle = nullptr;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
    bool m_expanded = false;
    std::function<void(bool)> m_onExpansionChanged;
};

// A row with a title, an optional subtitle under it and a switch at its end. Moving the switch tells
// `onChanged` with the new value; setting the value from the form tells nobody.
class ProductFormSwitchRow : public QWidget
{
    Q_OBJECT

public:
    ProductFormSwitchRow(const QString &objectName, const QString &title, const QString &subtitle, bool value,
                         std::function<void(bool)> onChanged, QWidget *parent = nullptr);

    QCheckBox *switchControl() const { return m_switch; }
    QLabel *subtitleLabel() const { return m_subtitle; }
    void setValue(bool value);
    void setSubtitle(const QString &subtitle);

private:
    QCheckBox *m_switch = nullptr;
    QLabel *m_subtitle = nullptr;
    std::function<void(bool)> m_onChanged;
};

// A tinted box with an information icon and a text (or a title above a text).
QWidget *makeProductFormInfoBox(const QString &objectName, const QString &title, const QString &text, QWidget *context);

} // namespace porlu::features::seller
