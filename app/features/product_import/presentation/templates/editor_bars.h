#pragma once

#include "features/product_import/presentation/templates/template_editor_text.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;

namespace porlu::core {
class IconLabel;
class ProgressSpinner;
} // namespace porlu::core

namespace porlu::features::product_import {

// The editor's title bar: the file name (a field while renaming) with the unsaved dot on the left, the
// validate, test, save and discard buttons on the right.
class EditorTitleBar : public QWidget
{
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> applyFileName;
        std::function<void()> startNameEditing;
        std::function<void()> validate;
        std::function<void()> test;
        std::function<void()> save;
        std::function<void()> discard;
    };

    EditorTitleBar(Actions actions, QWidget *parent = nullptr);

    void setState(const QString &fileName, bool editingName, bool unsaved, bool validating);
    // The page's file-name field.
    QLineEdit *fileNameField() const { return m_field; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QToolButton *addAction(QHBoxLayout *row, const QString &objectName, const QString &icon, QColor colour,
                           const QString &label, std::function<void()> action);

    Actions m_actions;
    QWidget *m_leftPanel = nullptr;
    QStackedWidget *m_nameArea = nullptr;
    QToolButton *m_nameButton = nullptr;
    QWidget *m_unsavedDot = nullptr;
    QLabel *m_fileName = nullptr;
    QLineEdit *m_field = nullptr;
    QToolButton *m_validate = nullptr;
    core::ProgressSpinner *m_validating = nullptr;
    bool m_editingName = false;
};

// The editor's status bar: ready or error, the line and column counts, the characters and the "Krel" label.
class EditorStatusBar : public QWidget
{
    Q_OBJECT

public:
    explicit EditorStatusBar(QWidget *parent = nullptr);

    void setState(TemplateCodeStats stats, bool hasName, const std::optional<QString> &validationError);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    core::IconLabel *m_icon = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_line = nullptr;
    QLabel *m_column = nullptr;
    QLabel *m_characters = nullptr;
};

} // namespace porlu::features::product_import
