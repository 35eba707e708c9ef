#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace porlu::core {
class CodeEditor;
}

namespace porlu::features::product_import {

// The template's code field: the shared code editor in a rounded frame. Every change of the text or the
// cursor hands the whole text to the callback.
class EditorWidget : public QWidget
{
    Q_OBJECT

public:
    EditorWidget(const QString &code, std::function<void(const QString &)> onChanged, QWidget *parent = nullptr);

    // A code that differs from the field's text replaces it.
    void setCode(const QString &code);
    core::CodeEditor *editor() const { return m_editor; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    core::CodeEditor *m_editor = nullptr;
    QString m_givenCode;
    std::function<void(const QString &)> m_onChanged;
};

} // namespace porlu::features::product_import
