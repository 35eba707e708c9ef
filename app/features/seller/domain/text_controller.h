#pragma once

#include <QObject>
#include <QString>

namespace porlu::features::seller {

// One editable text of the product form, apart from the field that shows it: the form owns the texts, the
// sections bind their inputs to them, and the form listens to them all in one place.
class TextController : public QObject
{
    Q_OBJECT

public:
    explicit TextController(QString text = QString(), QObject *parent = nullptr);

    const QString &text() const { return m_text; }
    // Tells the listeners only when the text changes.
    void setText(const QString &text);
    void clear() { setText(QString()); }

Q_SIGNALS:
    void textChanged(const QString &text);

private:
    QString m_text;
};

} // namespace porlu::features::seller
