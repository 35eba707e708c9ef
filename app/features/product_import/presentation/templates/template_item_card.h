#pragma once

#include "features/product_import/domain/template.h"

#include "core/ui_kit/frontstage_card.h"

#include <QString>

#include <functional>
#include <optional>

class QMenu;
class QToolButton;

namespace porlu::features::product_import {

// One converter in the template drawer: the built-in one, or a saved template with its menu of "edit",
// "test", "export" and "delete". It holds no state; each action is the opener's.
class TemplateItemCard : public core::FrontstageCard
{
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> tap;
        std::function<void(const Template &)> edit;
        std::function<void(const Template &)> test;
        std::function<void(const Template &)> exportTemplate;
        std::function<void(const Template &)> remove;
    };

    TemplateItemCard(const QString &title, const QString &subtitle, const QString &icon, bool selected, bool builtIn,
                     std::optional<Template> value, Actions actions, QWidget *parent = nullptr);

    // Runs the menu entry of that value; any other value does nothing.
    void choose(const QString &value);
    // Null for the built-in card.
    QToolButton *menuButton() const { return m_menuButton; }
    QMenu *menu() const { return m_menu; }

private:
    std::optional<Template> m_template;
    Actions m_actions;
    QToolButton *m_menuButton = nullptr;
    QMenu *m_menu = nullptr;
};

} // namespace porlu::features::product_import
