/*
 * Lays out one row of the template drawer: an icon, a title over a subtitle and, where they apply,
 * a menu button and a check mark. Everything is built once in the constructor, and the check mark
 * depends on the `selected` given there, so a later setSelected() neither adds nor removes it. A
 * tap goes straight to the opener's tap action, while a menu entry goes through choose(), which
 * matches a text key to one of the other actions and passes it the stored template.
 */
#include "features/product_import/presentation/templates/template_item_card.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::product_import {

TemplateItemCard::TemplateItemCard(const QString &title, const QString &subtitle, const QString &icon, bool selected,
                                   bool builtIn, std::optional<Template> value, Actions actions, QWidget *parent)
    : core::FrontstageCard(nullptr, parent)
    , m_template(std::move(value))
    , m_actions(std::move(actions))
{
    const auto &scheme = core::kitScheme(parent ? parent : this);
    setMargin(QMargins(0, 0, 0, 8));
    setPadding(QMargins(12, 12, 12, 12));
    setSemanticLabel(title);
    setSelected(selected);
    // The opener may leave an action empty, and calling an empty std::function throws, hence the
    // test before the call.
    setOnTap([this] {
        if (m_actions.tap)
            m_actions.tap();
    });

    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new core::IconLabel(icon, 20, scheme.primary, content), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(4);
    // Plain text: a template's name and description are the seller's own.
    QLabel *titleLabel =
        core::makePlainLabel(title, core::themeTextStyle(this, core::TextStyle::bodyMedium, 600), content);
    titleLabel->setObjectName(u"templateItemTitle"_qs);
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setWordWrap(true);
    titleRow->addWidget(titleLabel, 1);
    // Reads m_template because `value` has already been moved from. Without a menu, m_menuButton
    // and m_menu stay null.
    if (!builtIn && m_template) {
        const auto &l = l10n::catalogue();
        m_menuButton = new QToolButton(content);
        m_menuButton->setObjectName(u"templateItemMenuButton"_qs);
        m_menuButton->setAutoRaise(true);
        m_menuButton->setIcon(core::kitIcon(u"more_vert"_qs, scheme.onSurfaceVariant, 18));
        m_menu = new QMenu(this);
        m_menu->setObjectName(u"templateItemMenu"_qs);
        // The first member is the key choose() compares with, so a new entry needs a branch there
        // too. The shown text is translated and can't serve as the key.
        const struct {
            const char *value;
            QString icon;
            QString text;
            bool danger;
        } entries[] = {{"edit", u"edit"_qs, l.edit(), false},
                       {"test", u"play_arrow"_qs, l.productImportTestTemplateAction(), false},
                       {"export", u"download"_qs, l.productImportExportTemplateAction(), false},
                       {"delete", u"delete"_qs, l.delete_(), true}};
        for (const auto &entry : entries) {
            QAction *action = m_menu->addAction(
                core::kitIcon(entry.icon, entry.danger ? scheme.error : scheme.onSurface, 18), entry.text);
            // The handler copies this string, since `entries` is gone once the constructor
            // returns.
            const QString choice = QString::fromLatin1(entry.value);
            action->setData(choice);
            action->setObjectName(u"templateItemMenu_"_qs + choice);
            connect(action, &QAction::triggered, this, [this, choice] { choose(choice); });
        }
        m_menu->setStyleSheet(u"QMenu::item { min-height: 40px; padding: 0 16px 0 8px; }"_qs);
        // The menu opens with its corner at the button's lower left: for a button 24 pixels high,
        // the point (0, 24) turned into screen coordinates.
        connect(m_menuButton, &QToolButton::clicked, this,
                [this] { m_menu->popup(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height()))); });
        titleRow->addWidget(m_menuButton);
    }
    texts->addLayout(titleRow);
    auto *subtitleLabel = new core::ElidedLabel(subtitle, 2, content);
    subtitleLabel->setObjectName(u"templateItemSubtitle"_qs);
    core::applyTextStyle(subtitleLabel,
                         core::themeTextStyle(this, core::TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant));
    texts->addWidget(subtitleLabel);
    row->addLayout(texts, 1);
    if (selected) {
        auto *check = new core::IconLabel(u"check_circle"_qs, 20, scheme.primary, content);
        check->setObjectName(u"templateItemSelectedMark"_qs);
        row->addWidget(check, 0, Qt::AlignVCenter);
    }
    setChild(content);
}

// A pointer picks the action without copying it. It stays null for an unknown key, and an action
// left empty by the opener is skipped as well. The action gets a reference to the card's own
// template, so one that needs it for longer than the card lives has to copy it.
void TemplateItemCard::choose(const QString &value)
{
    if (!m_template)
        return;
    const std::function<void(const Template &)> *action = nullptr;
    if (value == u"edit")
        action = &m_actions.edit;
    else if (value == u"test")
        action = &m_actions.test;
    else if (value == u"export")
        action = &m_actions.exportTemplate;
    else if (value == u"delete")
        action = &m_actions.remove;
    if (action && *action)
        (*action)(*m_template);
}

} // namespace porlu::features::product_import

#include "moc_template_item_card.cpp"
